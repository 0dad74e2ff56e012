#pragma once

#include "app/views/plotter/PlotterLabels.h"

#include <QGraphicsScene>
#include <QList>
#include <QPoint>
#include <array>
#include <cstdint>
#include <vector>

class PlotData;
class PlotterItem;
class QGraphicsItem;

// The scene's data-to-pixel mapping as two affine maps, for the curves' inner loops: the same
// result as MapToViewport_X and MapToViewport_Y, with the divisions done once per redraw.
struct PlotterMapping
{
    double xOrigin = 0, xScale = 1, xOffset = 0; // x = (t - xOrigin) * xScale + xOffset
    double yOrigin = 0, yScale = 1, yOffset = 0; // y = (v - yOrigin) * yScale + yOffset
    double X(double t) const { return (t - xOrigin) * xScale + xOffset; }
    double Y(double v) const { return (v - yOrigin) * yScale + yOffset; }
};

// The graphics scene behind one plotter pane: one curve item per channel, the data limits of
// the channels, the plot area inside the viewport, a zoom window, and the factors that turn
// nanoseconds and values into viewport pixels. Draws margins, axes, grid, labels and the
// measurement line in its foreground. The zoom window (x0..x1, y0..y1) is held in unzoomed
// plot-area pixels; y counts up from the bottom.
//
// GUI thread only; the channel rings are read under each channel's busy flag. The channels are
// borrowed, the curve items owned.
class PlotterScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr double kFloatMax = 3.4028234663852886e38;
    static constexpr int kLeftMargin = 120;

    PlotterScene(const QList<PlotData*>& channels, bool timeAxis, QObject* parent);
    ~PlotterScene() override;

    void ResetScene();
    void UpdateLimits();
    void UpdateMultiplicationFactors();
    void ResetTransforms();
    void ResetLimits();
    // Redraws from the rings, unless no channel changed since the last time (nothing new, the
    // same limits and visibility): then nothing is rebuilt and nothing is painted anew.
    void PlotDataUpdated();
    void UpdateScene();

    // Factors below 1 zoom in, above 1 out. Neither redraws.
    void Zoom(double px, double py, double fx, double fy, bool noBand);
    void Translate(int dx, int dy);

    void ShowMeasurementLine(bool show, const QPoint& p);
    void MoveMeasurementLine(int dx);
    bool IsMeasurementShown() const { return m_measurementShown; }
    int MeasurementX() const { return m_measurementPoint.x(); }
    int MeasurementEdge() const { return m_measurementEdge; }

    void ViewportSizeChanged(double width, double height);

    void MapToViewport_X(double& t) const;
    void MapToViewport_Y(double& v) const;
    void MapToScene_X(double& px) const;
    void MapToScene_Y(double& py) const;
    PlotterMapping Mapping() const;

    void MouseInWidget(bool) { }
    void Helper_GetVisibleLimits_X(double& first, double& last) const;
    static void Helper_GetStrTypePrecision(double a, double b, char& format, int& precision);
    void DeleteSceneItems();

    // Read-outs of the state above, for the window and its tests.
    const QList<PlotData*>& Channels() const { return m_channels; }
    QRectF PlotArea() const { return QRectF(m_left, m_top, m_right - m_left, m_bottom - m_top); }
    QRectF ZoomWindow() const { return QRectF(m_x0, m_y0, m_x1 - m_x0, m_y1 - m_y0); }
    void SetZoomWindow(double x0, double x1, double y0, double y1);
    double XMin() const { return m_xMin; }
    double XMax() const { return m_xMax; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }
    double XFactor() const { return m_xFactor; }
    double YFactor() const { return m_yFactor; }
    double SamplesPerPixel() const { return m_samplesPerPixel; }
    // The grid's spacing in pixels and the label step for a span over `pixels` pixels.
    static void GridStep(double pixels, double span, double& spacing, double& step);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    double Width() const { return m_right - m_left; }
    double Height() const { return m_bottom - m_top; }
    void ClampMeasurement();
    void DrawTimeLabels(QPainter* painter);
    void DrawValueLabels(QPainter* painter);
    void DrawMeasurement(QPainter* painter);
    // What PlotDataUpdated compares: per channel its resets, samples taken, limits, visibility.
    std::vector<std::array<uint64_t, 4>> DataState() const;

    bool m_timeAxis;
    bool m_measurementShown = false;
    QPoint m_measurementPoint;
    int m_measurementEdge = 0;
    QGraphicsItem* m_itemParent = nullptr;
    QList<PlotData*> m_channels;
    QList<PlotterItem*> m_curves; // the curve items, in channel order (owned through the scene)
    double m_x0 = 0.0, m_x1 = 1.0, m_y0 = 0.0, m_y1 = 1.0;
    double m_left = -1.0, m_right = -1.0, m_top = -1.0, m_bottom = -1.0;
    // Neutral values until the first limits are known: one unit per pixel from 0.
    double m_xFactor = 1.0;
    double m_samplesPerPixel = 1.0;
    double m_yFactor = 1.0;
    double m_yMin = kFloatMax;
    double m_yMax = -kFloatMax;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    std::vector<std::array<uint64_t, 4>> m_drawnState; // DataState() at the last redraw
    PlotterLabels m_labels;
};
