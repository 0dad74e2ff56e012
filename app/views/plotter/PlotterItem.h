#pragma once

#include <QGraphicsPathItem>
#include <QPen>
#include <QPointF>
#include <QVector>
#include <cstdint>
#include <vector>

class PlotData;
class PlotterScene;

// The curve of one time-plot channel inside a plotter scene. On each redraw the scene names the
// visible part of the rings; the item reduces it under the channel's busy flag to one
// minimum/maximum pair per bucket of samples (a bucket is about one pixel wide), releases the
// flag, and only then maps the buckets to viewport pixels and builds its path. So the model
// thread waits at most for one pass over the visible samples, never for path building or paint.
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

    // Rebuilds the path from ring indices first..last (counted from the oldest sample) with
    // samplesPerPixel samples on one pixel. Indices beyond the stored samples are clamped.
    void Update(quint64 firstIndex, quint64 lastIndex, double samplesPerPixel, PlotterScene* scene);
    // The same over the samples whose times lie in [firstTime, lastTime] (ns), found by binary
    // search, bucketed so that about `pixels` buckets cover them (one sample on each side is
    // taken along so that the curve reaches the plot edges).
    void UpdateTimeWindow(double firstTime, double lastTime, double pixels, PlotterScene* scene);

    // Widens min and max by the channel's values from..to (inclusive, clamped to the stored ones).
    static void CalculateMinMaxAvg(
        PlotData* channel, quint64 from, quint64 to, double* min, double* max);

    const QPen& Pen() const { return m_pen; }
    PlotData* Channel() const { return m_channel; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // One bucket: the time of its last sample and the extremes of its values.
    struct Bucket
    {
        double time;
        double lo;
        double hi;
    };
    // Under the busy flag: fills m_buckets from ring indices s..e with bucket width `width`.
    // False when the ring is empty (the old path stays).
    bool ReduceLocked(quint64 s, quint64 e, quint64 width, bool& startOnly);
    void BuildPath(PlotterScene* scene, bool startOnly);
    static quint64 BucketWidth(double samplesPerPixel);

    PlotData* m_channel;
    QPen m_pen;
    double m_firstVisibleTime = -1.0;
    double m_lastVisibleTime = -1.0;
    Bucket m_start {};
    std::vector<Bucket> m_buckets; // reused between updates
    QVector<QPointF> m_points; // the path's points, painted as one polyline
};
