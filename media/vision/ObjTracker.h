#pragma once
// Internal to the multimedia library: the compressive tracker behind ObjTracking*.
// One tracker follows one square box through frames of a fixed size and pixel format. It is
// used by one thread at a time; its owner (the exported functions' caller) deletes it.

#include <opencv2/core.hpp>
#include <vector>

class ObjTracker
{
public:
    ObjTracker(int width, int height, int pixelFormat);

    // Starts tracking the square of side rows x boxScale in the middle of the frame. A side
    // that would not fit the frame with its 2-pixel margin is clamped to it, one below 3 is
    // raised to 3; a frame too small for a 3-pixel box leaves the tracker idle.
    void init(cv::Mat& frame, float boxScale);
    // Moves the box to the best candidate near it and retrains on the new position.
    void processFrame(cv::Mat& frame);

    const cv::Rect& box() const { return m_box; }
    int width() const { return m_frameWidth; }
    int height() const { return m_frameHeight; }
    int pixelFormat() const { return m_pixelFormat; }
    bool tracking() const { return m_tracking; }

    void HaarFeature(cv::Rect& box, int count);
    // Ring sampling: offsets at distance [inner, outer) kept with probability maxCount / cells.
    void sampleRect(cv::Mat& frame, cv::Rect& box, float outerRadius, float innerRadius,
        int maxCount, std::vector<cv::Rect>& boxes);
    // Search sampling: every offset closer than radius.
    void sampleRect(cv::Mat& frame, cv::Rect& box, float radius, std::vector<cv::Rect>& boxes);
    void getFeatureValue(cv::Mat& integral, std::vector<cv::Rect>& boxes, cv::Mat& values);
    void classifierUpdate(
        cv::Mat& values, std::vector<float>& means, std::vector<float>& deviations, float rate);
    void radioClassifier(std::vector<float>& positiveMeans, std::vector<float>& positiveDeviations,
        std::vector<float>& negativeMeans, std::vector<float>& negativeDeviations, cv::Mat& values,
        float& best, int& bestIndex);

private:
    void Train(const cv::Mat& integral);

    cv::Rect m_box;
    int m_frameWidth;
    int m_frameHeight;
    int m_pixelFormat;
    int m_minRectangles = 2;
    int m_maxRectangles = 4;
    int m_featureCount = 50;
    std::vector<std::vector<cv::Rect>> m_features;
    std::vector<std::vector<float>> m_featureWeights;
    int m_positiveRadius = 4;
    std::vector<cv::Rect> m_positiveBoxes;
    std::vector<cv::Rect> m_negativeBoxes;
    int m_searchRadius = 25;
    cv::Mat m_integral;
    cv::Mat m_positiveValues;
    cv::Mat m_negativeValues;
    std::vector<float> m_positiveMeans;
    std::vector<float> m_positiveDeviations;
    std::vector<float> m_negativeMeans;
    std::vector<float> m_negativeDeviations;
    float m_learnRate = 0.85f;
    std::vector<cv::Rect> m_detectionBoxes;
    cv::Mat m_detectionValues;
    cv::RNG m_rng;
    cv::Mat m_grey;
    bool m_tracking = false;
};
