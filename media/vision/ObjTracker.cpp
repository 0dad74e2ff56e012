/*
 * Follows a square box by learning to tell its contents from its surroundings. init places the
 * box, picks random rectangle features and trains on them; processFrame scores boxes near the last
 * position, moves to the best one and trains again there. A feature is a weighted sum of rectangle
 * sums read from an integral image, with a running mean and deviation for positive and for
 * negative samples. Both paths must refresh m_grey and m_integral before calling Train, and
 * processFrame does nothing until init has found room for a box.
 */
#include "media/vision/ObjTracker.h"

#include "media/vision/TrackerFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// Smallest side for which every feature rectangle lies inside the box.
constexpr int MinimumSide = 3;
// Candidate boxes keep this many pixels clear of the right and bottom edges.
constexpr int EdgeMargin = 2;

// Inclusive limits for the top-left corner of a sample box; a box too large for the frame makes
// the range empty.
struct SampleRange
{
    int firstRow, lastRow, firstColumn, lastColumn;
    bool empty() const { return lastRow < firstRow || lastColumn < firstColumn; }
};

// Clips the square of offsets round the box so that shifted boxes stay inside the frame. A 40 x 40
// box at (100, 50) in a 320 x 240 frame with radius 25 gives rows 25 to 75 and columns 75 to 125.
SampleRange RangeAround(const cv::Mat& frame, const cv::Rect& box, int radius)
{
    return { std::max(0, box.y - radius),
        std::min(box.y + radius, frame.rows - box.height - EdgeMargin), std::max(0, box.x - radius),
        std::min(box.x + radius, frame.cols - box.width - EdgeMargin) };
}

int Distance2(const cv::Rect& box, int row, int column)
{
    return (box.y - row) * (box.y - row) + (box.x - column) * (box.x - column);
}

// Gaussian density without its constant factor, which cancels when radioClassifier subtracts the
// two logarithms. The 1e-30 terms prevent a division by zero when a feature has no spread.
float Likelihood(float value, float mean, float deviation)
{
    const float p
        = float(std::exp(-(value - mean) * (value - mean) / (2.0f * deviation * deviation + 1e-30f))
            / (deviation + 1e-30f));
    return p;
}

} // namespace

ObjTracker::ObjTracker(int width, int height, int pixelFormat)
    : m_frameWidth(width)
    , m_frameHeight(height)
    , m_pixelFormat(pixelFormat)
    , m_positiveMeans(size_t(m_featureCount), 0.0f)
    , m_positiveDeviations(size_t(m_featureCount), 1.0f)
    , m_negativeMeans(size_t(m_featureCount), 0.0f)
    , m_negativeDeviations(size_t(m_featureCount), 1.0f)
{
}

void ObjTracker::init(cv::Mat& frame, float boxScale)
{
    const int largest = std::min(frame.rows, frame.cols) - EdgeMargin;
    // The side follows the frame height alone. A 100 x 80 frame with boxScale 0.5 gets side 40 at
    // (30, 20); boxScale 2 asks for 160 and is cut to 78.
    int side = int(frame.rows * double(boxScale));
    side = std::max(MinimumSide, std::min(side, largest));
    m_box = cv::Rect(
        int(frame.cols * 0.5 - side * 0.5), int(frame.rows * 0.5 - side * 0.5), side, side);
    m_tracking = largest >= MinimumSide;
    if (!m_tracking) {
        // Too small a frame for any box: report the frame itself and do not track.
        m_box &= cv::Rect(0, 0, frame.cols, frame.rows);
        return;
    }
    TrackerFrame::ToGrey(frame, m_pixelFormat, m_grey);
    // The features are drawn for this box size and must exist before Train measures them; later
    // frames reuse them because the box never changes size.
    HaarFeature(m_box, m_featureCount);
    cv::integral(m_grey, m_integral, CV_32F);
    Train(m_integral);
}

void ObjTracker::processFrame(cv::Mat& frame)
{
    if (!m_tracking)
        return;
    TrackerFrame::ToGrey(frame, m_pixelFormat, m_grey);
    sampleRect(m_grey, m_box, float(m_searchRadius), m_detectionBoxes);
    cv::integral(m_grey, m_integral, CV_32F);
    // Without candidates the box stays put, and the index 0 that radioClassifier would return has
    // no element to refer to.
    if (m_detectionBoxes.empty())
        return;
    getFeatureValue(m_integral, m_detectionBoxes, m_detectionValues);
    float best = 0.0f;
    int bestIndex = 0;
    radioClassifier(m_positiveMeans, m_positiveDeviations, m_negativeMeans, m_negativeDeviations,
        m_detectionValues, best, bestIndex);
    m_box = m_detectionBoxes[size_t(bestIndex)];
    // Training comes after the move, so the new position supplies the positive samples.
    Train(m_integral);
}

// Samples positives right at the box and negatives in a ring round it, then updates both
// classifiers from their feature values.
void ObjTracker::Train(const cv::Mat& integral)
{
    // A second header on the same pixels, needed because getFeatureValue takes a non-const
    // reference.
    cv::Mat integralImage = integral;
    // The huge count lifts the keep probability above 1, so every offset closer than 4 pixels is
    // taken: 45 boxes away from the frame edges.
    sampleRect(m_grey, m_box, float(m_positiveRadius), 0.0f, 1000000, m_positiveBoxes);
    // Negatives start 8 pixels out, which leaves a gap to the positives, and end at 37.5.
    sampleRect(
        m_grey, m_box, m_searchRadius * 1.5f, float(m_positiveRadius + 4), 100, m_negativeBoxes);
    // An empty sample set leaves its classifier's statistics as they were.
    if (!m_positiveBoxes.empty()) {
        getFeatureValue(integralImage, m_positiveBoxes, m_positiveValues);
        classifierUpdate(m_positiveValues, m_positiveMeans, m_positiveDeviations, m_learnRate);
    }
    if (!m_negativeBoxes.empty()) {
        getFeatureValue(integralImage, m_negativeBoxes, m_negativeValues);
        classifierUpdate(m_negativeValues, m_negativeMeans, m_negativeDeviations, m_learnRate);
    }
}

void ObjTracker::HaarFeature(cv::Rect& box, int count)
{
    m_features.assign(size_t(count), {});
    m_featureWeights.assign(size_t(count), {});
    for (int i = 0; i < count; ++i) {
        // The upper bound is exclusive, so a feature has 2 or 3 rectangles.
        const int rectangles
            = int(std::floor(m_rng.uniform(double(m_minRectangles), double(m_maxRectangles))));
        for (int k = 0; k < rectangles; ++k) {
            cv::Rect r;
            r.x = int(std::floor(m_rng.uniform(0.0, double(box.width - 3))));
            r.y = int(std::floor(m_rng.uniform(0.0, double(box.height - 3))));
            // Leaves a margin at the far edge: in a 40-pixel box, x is at most 36 and x + width at
            // most 38. A side of 3 still gives valid bounds.
            r.width = int(std::ceil(m_rng.uniform(0.0, double(box.width - r.x - 2))));
            r.height = int(std::ceil(m_rng.uniform(0.0, double(box.height - r.y - 2))));
            m_features[size_t(i)].push_back(r);
            // The sign is +1 or -1 at random, and dividing by the root of the count gives weights
            // of 0.707 for two rectangles and 0.577 for three.
            const double sign = std::pow(-1.0, std::floor(m_rng.uniform(0.0, 2.0)));
            m_featureWeights[size_t(i)].push_back(float(sign / std::sqrt(double(rectangles))));
        }
    }
}

void ObjTracker::sampleRect(cv::Mat& frame, cv::Rect& box, float outerRadius, float innerRadius,
    int maxCount, std::vector<cv::Rect>& boxes)
{
    boxes.clear();
    const SampleRange range = RangeAround(frame, box, int(outerRadius));
    if (range.empty())
        return;
    // For negatives, a full 75 x 75 range gives 100 / 5625, about 0.018. Offsets outside the ring
    // are dropped as well, so roughly 75 boxes remain, not exactly maxCount.
    const float keep = float(maxCount) / float(range.lastRow - range.firstRow + 1)
        / float(range.lastColumn - range.firstColumn + 1);
    const float outer2 = outerRadius * outerRadius;
    const float inner2 = innerRadius * innerRadius;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            // Drawn for every cell, even one that the distance test rejects; skipping draws would
            // shift the random sequence and change all later samples.
            const double draw = m_rng.uniform(0.0, 1.0);
            const int d = Distance2(box, row, column);
            if (draw < keep && d < outer2 && d >= inner2)
                boxes.emplace_back(column, row, box.width, box.height);
        }
    }
}

void ObjTracker::sampleRect(
    cv::Mat& frame, cv::Rect& box, float radius, std::vector<cv::Rect>& boxes)
{
    boxes.clear();
    const SampleRange range = RangeAround(frame, box, int(radius));
    const float radius2 = radius * radius;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (Distance2(box, row, column) < radius2)
                boxes.emplace_back(column, row, box.width, box.height);
        }
    }
}

// Fills one row per feature and one column per box, the layout that classifierUpdate and
// radioClassifier read.
void ObjTracker::getFeatureValue(cv::Mat& integral, std::vector<cv::Rect>& boxes, cv::Mat& values)
{
    values.create(m_featureCount, int(boxes.size()), CV_32F);
    for (int i = 0; i < m_featureCount; ++i) {
        const std::vector<cv::Rect>& rectangles = m_features[size_t(i)];
        const std::vector<float>& weights = m_featureWeights[size_t(i)];
        float* row = values.ptr<float>(i);
        for (size_t j = 0; j < boxes.size(); ++j) {
            float sum = 0.0f;
            for (size_t k = 0; k < rectangles.size(); ++k) {
                const int x0 = boxes[j].x + rectangles[k].x;
                const int y0 = boxes[j].y + rectangles[k].y;
                const int x1 = x0 + rectangles[k].width;
                const int y1 = y0 + rectangles[k].height;
                // Four corner reads give the pixel sum whatever the rectangle's size. The integral
                // has one row and column more than the frame and must be CV_32F for at<float>.
                sum += weights[k]
                    * (integral.at<float>(y0, x0) + integral.at<float>(y1, x1)
                        - integral.at<float>(y0, x1) - integral.at<float>(y1, x0));
            }
            row[j] = sum;
        }
    }
}

void ObjTracker::classifierUpdate(
    cv::Mat& values, std::vector<float>& means, std::vector<float>& deviations, float rate)
{
    for (int i = 0; i < m_featureCount; ++i) {
        cv::Scalar mean, deviation;
        cv::meanStdDev(values.row(i), mean, deviation);
        const float m = float(mean[0]);
        const float s = float(deviation[0]);
        float& mu = means[size_t(i)];
        float& sigma = deviations[size_t(i)];
        // Blends the old and new spread plus the shift between the means, so it must run before mu
        // changes. With rate 0.85, mu 0, sigma 1, m 10 and s 2, the variance is 0.85 + 0.6 + 12.75
        // = 14.2, sigma is about 3.77 and mu becomes 1.5.
        sigma = std::sqrt(rate * sigma * sigma + (1.0f - rate) * s * s
            + rate * (1.0f - rate) * (mu - m) * (mu - m));
        mu = rate * mu + (1.0f - rate) * m;
    }
}

void ObjTracker::radioClassifier(std::vector<float>& positiveMeans,
    std::vector<float>& positiveDeviations, std::vector<float>& negativeMeans,
    std::vector<float>& negativeDeviations, cv::Mat& values, float& best, int& bestIndex)
{
    best = -FLT_MAX;
    bestIndex = 0;
    for (int j = 0; j < values.cols; ++j) {
        float sum = 0.0f;
        for (int i = 0; i < m_featureCount; ++i) {
            const float v = values.at<float>(i, j);
            const float pPos
                = Likelihood(v, positiveMeans[size_t(i)], positiveDeviations[size_t(i)]);
            const float pNeg
                = Likelihood(v, negativeMeans[size_t(i)], negativeDeviations[size_t(i)]);
            // Adds the log ratio of the two likelihoods, treating features as independent. The
            // 1e-30 limits the logarithm of a vanished likelihood to about -69, so one feature
            // cannot make the sum infinite.
            sum += std::log(pPos + 1e-30f) - std::log(pNeg + 1e-30f);
        }
        // On a tie the earlier candidate wins.
        if (sum > best) {
            best = sum;
            bestIndex = j;
        }
    }
}
