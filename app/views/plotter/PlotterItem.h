#pragma once

#include "app/views/plotter/PlotterBuckets.h"
#include "app/views/plotter/PlotterRaster.h"

#include <QGraphicsPathItem>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

class PlotData;
class PlotterScene;
struct PlotterMapping;

// The curve of one time-plot channel inside a plotter scene. On each redraw the scene names the
// visible part of the rings; the item reduces it under the channel's busy flag to one
// minimum/maximum pair per bucket of samples (a bucket is about one pixel wide), keeping the
// buckets that hold the same samples as at the last redraw, releases the flag, and only then
// maps the buckets to viewport pixels. So the model thread waits at most for the new samples'
// scan, never for mapping or paint. No path object is built per redraw: the curve is its
// points, painted as the pixel runs they cover; path() builds a path from them on request.
// GUI thread only; the rings are filled by the model thread through PlotData::AddData.
class PlotterItem : public QGraphicsPathItem
{
public:
    PlotterItem(PlotData* channel, QGraphicsItem* parent);
    ~PlotterItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return QGraphicsItem::UserType; }

    // The channel has taken its first sample.
    bool IsActive() const;
    // Times (ns) of the first sample and the last bucket end drawn by the last Update; -1 before.
    void GetVisibleRange_X(double& first, double& last) const;

    // Rebuilds the curve from ring indices first..last (counted from the oldest sample) with
    // samplesPerPixel samples on one pixel. Indices beyond the stored samples are clamped.
    void Update(quint64 firstIndex, quint64 lastIndex, double samplesPerPixel, PlotterScene* scene);
    // The same over the samples whose times lie in [firstTime, lastTime] (ns), found by binary
    // search, bucketed so that about `pixels` buckets cover that span (one sample on each side
    // is taken along so that the curve reaches the plot edges). Fewer than two samples a pixel
    // are drawn one by one. This is the scene's redraw.
    void UpdateTimeWindow(double firstTime, double lastTime, double pixels, PlotterScene* scene);

    // Widens min and max by the channel's values from..to (inclusive, clamped to the stored ones).
    static void CalculateMinMaxAvg(
        PlotData* channel, quint64 from, quint64 to, double* min, double* max);

    // The curve's points in scene pixels, as the last update left them.
    const std::vector<QPointF>& Points() const { return m_points; }
    // The points as a path (the base's own path is never set).
    QPainterPath path() const;
    const QPen& Pen() const { return m_pen; }
    PlotData* Channel() const { return m_channel; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void BuildPoints(const PlotterMapping& mapping, bool startOnly);
    void Append(double x, double y);
    static quint64 BucketWidth(double samplesPerPixel);

    PlotData* m_channel;
    QPen m_pen;
    double m_firstVisibleTime = -1.0;
    double m_lastVisibleTime = -1.0;
    PlotterBuckets m_buckets;
    std::vector<QPointF> m_points; // reused between updates
    QRectF m_bounds;
    PlotterRaster m_raster; // the pixel runs of m_points, made when painted
    QRect m_rasterClip;
    bool m_rasterStale = true;
};
