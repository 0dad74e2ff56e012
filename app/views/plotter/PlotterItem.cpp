#include "app/views/plotter/PlotterItem.h"

#include "app/core/PlotBusyLock.h"
#include "app/core/PlotData.h"
#include "app/views/plotter/PlotterScene.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

// First logical index whose time is not below `time` (count when none is).
quint64 LowerBound(const CirArrayI& times, quint64 count, double time)
{
    quint64 lo = 0;
    quint64 hi = count;
    while (lo < hi) {
        const quint64 mid = lo + (hi - lo) / 2;
        if (double(times.GetAt(mid)) < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

PlotterItem::PlotterItem(PlotData* channel, QGraphicsItem* parent)
    : QGraphicsPathItem(parent)
    , m_channel(channel)
{
    m_pen = QPen(QBrush(QColor(channel->m_red, channel->m_green, channel->m_blue)), 1.0,
        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

PlotterItem::~PlotterItem() = default;

QRectF PlotterItem::boundingRect() const
{
    return m_bounds;
}

QPainterPath PlotterItem::path() const
{
    QPainterPath path;
    bool started = false;
    for (const QPointF& p : m_points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        if (started)
            path.lineTo(p);
        else
            path.moveTo(p);
        started = true;
    }
    return path;
}

QPainterPath PlotterItem::shape() const
{
    QPainterPathStroker stroker(m_pen);
    return stroker.createStroke(path());
}

void PlotterItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_channel->m_visible.load(std::memory_order_relaxed) || m_points.empty())
        return;
    // The pixels a one-pixel pen without antialiasing covers, filled as rectangles: the curve
    // holds about one vertical min/max stroke per pixel column, which needs no smoothing, and
    // filling runs costs far less than stroking them pixel by pixel.
    const QRect clip = scene() ? scene()->sceneRect().toAlignedRect() : m_bounds.toAlignedRect();
    if (m_rasterStale || clip != m_rasterClip) {
        m_raster.Rasterize(m_points.data(), int(m_points.size()), clip);
        m_rasterClip = clip;
        m_rasterStale = false;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_pen.brush());
    painter->drawRects(m_raster.Rects().data(), int(m_raster.Rects().size()));
    painter->restore();
}

QVariant PlotterItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    return QGraphicsItem::itemChange(change, value);
}

bool PlotterItem::IsActive() const
{
    return m_channel->m_dataReceived.load(std::memory_order_acquire) != 0;
}

void PlotterItem::GetVisibleRange_X(double& first, double& last) const
{
    first = m_firstVisibleTime;
    last = m_lastVisibleTime;
}

quint64 PlotterItem::BucketWidth(double samplesPerPixel)
{
    // Any k below 2 (and a k that is no number) gives one sample per bucket.
    const double w = std::floor(samplesPerPixel - 1.0);
    if (!(w >= 1.0))
        return 1;
    return w >= 9.0e18 ? quint64(9e18) : quint64(w);
}

void PlotterItem::Update(
    quint64 firstIndex, quint64 lastIndex, double samplesPerPixel, PlotterScene* scene)
{
    const quint64 width = BucketWidth(samplesPerPixel);
    bool startOnly = false;
    bool drawn = false;
    {
        PlotBusyLock lock(m_channel);
        drawn = m_buckets.WalkLocked(*m_channel, firstIndex, lastIndex, width, startOnly);
    }
    if (drawn)
        BuildPoints(scene->Mapping(), startOnly);
}

void PlotterItem::UpdateTimeWindow(
    double firstTime, double lastTime, double pixels, PlotterScene* scene)
{
    {
        PlotBusyLock lock(m_channel);
        const CirArrayI* times = m_channel->m_times;
        const quint64 n = times && m_channel->m_values ? times->GetCount() : 0;
        if (n == 0)
            return; // the old curve stays
        quint64 s = LowerBound(*times, n, firstTime);
        quint64 e = LowerBound(*times, n, lastTime);
        // One sample beyond each end, so the curve runs up to the plot's edges.
        s = s > 0 ? s - 1 : 0;
        e = std::min(e, n - 1);
        if (s > e)
            s = e;
        // Samples a pixel from the time span and the sample step, so the bucket width stays
        // the same while the ring fills and slides, and kept buckets stay valid.
        const double step = double(m_channel->m_para.plot_step);
        const double span = lastTime - firstTime;
        double perPixel = 1.0;
        if (pixels > 0.0)
            perPixel = step > 0.0 && span > 0.0 ? span / step / pixels : double(e - s + 1) / pixels;
        // About one bucket per pixel column (narrower buckets only add points to the same
        // columns); under two samples a pixel every sample is drawn as it is.
        const quint64 width = perPixel >= 2.0 ? BucketWidth(perPixel + 1.0) : 1;
        if (width <= 1) {
            m_buckets.CopyLocked(*m_channel, s, e);
        } else {
            m_buckets.ReduceWindowLocked(*m_channel, s, e, width);
        }
    }
    BuildPoints(scene->Mapping(), false);
}

void PlotterItem::Append(double x, double y)
{
    if (!m_points.empty() && m_points.back().x() == x && m_points.back().y() == y)
        return;
    m_points.emplace_back(x, y);
}

void PlotterItem::BuildPoints(const PlotterMapping& mapping, bool startOnly)
{
    const PlotterBuckets::Bucket& start = m_buckets.Start();
    m_firstVisibleTime = start.time;
    if (!startOnly && !m_buckets.Empty())
        m_lastVisibleTime = m_buckets.Last().time;
    m_points.clear();
    double yLast = mapping.Y(start.lo);
    Append(mapping.X(start.time), yLast);
    if (!startOnly) {
        m_buckets.ForEach([&](const PlotterBuckets::Bucket& bucket) {
            const double x = mapping.X(bucket.time);
            const double yLo = mapping.Y(bucket.lo);
            const double yHi = mapping.Y(bucket.hi);
            if (std::fabs(yLo - yHi) < 1e-6) {
                Append(x, yLo);
                yLast = yLo;
            } else if (std::fabs(yLast - yHi) < std::fabs(yLast - yLo)) {
                // Start at the extreme nearer to where the curve is.
                Append(x, yHi);
                Append(x, yLo);
                yLast = yLo;
            } else {
                Append(x, yLo);
                Append(x, yHi);
                yLast = yHi;
            }
        });
    }
    // The bounds of the points that are numbers (a path leaves the others out as well).
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const QPointF& p : m_points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    QRectF bounds;
    if (left <= right)
        bounds = QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-1, -1, 1, 1);
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }
    m_rasterStale = true;
}

void PlotterItem::CalculateMinMaxAvg(
    PlotData* channel, quint64 from, quint64 to, double* min, double* max)
{
    PlotBusyLock lock(channel);
    const CirArrayF* values = channel->m_values;
    const quint64 n = values ? values->GetCount() : 0;
    if (n == 0 || from >= n)
        return;
    to = std::min(to, n - 1);
    for (quint64 i = from; i <= to; ++i) {
        const double v = values->GetAt(i);
        *min = std::min(*min, v);
        *max = std::max(*max, v);
    }
}
