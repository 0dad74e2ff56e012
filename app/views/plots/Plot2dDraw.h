#pragma once

#include "app/views/plots/Plot2dRaster.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QWidget>
#include <map>
#include <utility>
#include <vector>

class Plot2dWgt;
struct Plot2dShownSet;

// The painting surface of the 2-D plot view: axes through the origin, limits, grid and the
// points the view's last refresh selected. It paints from the view's copy of the data, never
// from the rings, so painting never waits for the model. The still part (background, grid,
// axes and their labels) is drawn once per size, range and colour into an image; each paint
// copies it into a frame image, writes the data sets' lines and dots into that straight from
// pre-drawn dot stamps (Plot2dRaster), and puts the frame on the widget in one call. GUI thread.
class Plot2dDraw : public QWidget
{
    Q_OBJECT
public:
    explicit Plot2dDraw(Plot2dWgt* view);

    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const { return m_background; }
    QPen AxisPen() const { return m_axisPen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointF Map(float x, float y) const;
    void DrawAxes(QPainter& painter, int x0, int y0);
    void DrawGrid(QPainter& painter, int x0, int y0);
    void DrawDataSets(QPainter& painter);
    // Brings the still layer up to date with the size, ranges, origin and colours.
    void UpdateStillLayer();
    const Plot2dRaster::Stamp& DotStamp(qreal radius, qreal penWidth);
    void DrawSetIntoFrame(const Plot2dShownSet& set, QPainter& text);
    void DrawSets(QPainter& painter, const Plot2dShownSet* sets, size_t count);

    Plot2dWgt* m_view = nullptr;
    QColor m_background;
    QPen m_axisPen;
    float m_left = 0;
    float m_top = 0;
    float m_right = 0;
    float m_bottom = 0;
    QImage m_still; // background, grid, axes, labels
    QImage m_frame; // the still layer with the data sets on it
    QString m_stillKey; // what m_still was drawn for
    std::map<std::pair<qreal, qreal>, Plot2dRaster::Stamp> m_stamps; // by radius and pen width
    std::vector<QPointF> m_mapped; // a data set's points in pixels, storage reused
};
