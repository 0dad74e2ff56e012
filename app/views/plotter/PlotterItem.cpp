#include "app/views/plotter/PlotterItem.h"

#include "app/core/PlotBusyLock.h"
#include "app/core/PlotData.h"
#include "app/views/plotter/PlotterScene.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kScanMax = 3.4028234663852886e38;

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

// Folds values[from..to] into lo and hi, over the ring's contiguous stretches so the loop runs
// on plain memory.
void ScanMinMax(const CirArrayF& values, quint64 from, quint64 to, float& lo, float& hi)
{
    quint64 index = from;
    while (index <= to) {
        uint64_t length = 0;
        const float* data = values.Segment(index, length);
        if (!data)
            return;
        length = std::min<uint64_t>(length, to - index + 1);
        // Eight independent lanes, folded at the end: the compiler turns them into vector
        // minimum and maximum instructions.
        float l8[8], h8[8];
        for (int k = 0; k < 8; ++k) {
            l8[k] = lo;
            h8[k] = hi;
        }
        quint64 i = 0;
        for (; i + 8 <= length; i += 8) {
            for (int k = 0; k < 8; ++k) {
                const float v = data[i + k];
                h8[k] = v > h8[k] ? v : h8[k];
                l8[k] = v < l8[k] ? v : l8[k];
            }
        }
        float l = lo, h = hi;
        for (int k = 0; k < 8; ++k) {
            h = h8[k] > h ? h8[k] : h;
            l = l8[k] < l ? l8[k] : l;
        }
        for (; i < length; ++i) {
            const float v = data[i];
            h = v > h ? v : h;
            l = v < l ? v : l;
        }
        lo = l;
        hi = h;
        index += length;
    }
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
    return QGraphicsPathItem::boundingRect();
}

QPainterPath PlotterItem::shape() const
{
    return QGraphicsPathItem::shape();
}

void PlotterItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_channel->m_visible.load(std::memory_order_relaxed))
        return;
    // The points as one polyline with a cosmetic one-pixel pen and no antialiasing: the path
    // holds about one vertical min/max stroke per pixel column, which needs no smoothing, and
    // the raster engine then draws plain spans instead of blending every covered pixel.
    QPen pen = m_pen;
    pen.setCosmetic(true);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen);
    painter->drawPolyline(m_points.constData(), m_points.size());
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
        drawn = ReduceLocked(firstIndex, lastIndex, width, startOnly);
    }
    if (drawn)
        BuildPath(scene, startOnly);
}

void PlotterItem::UpdateTimeWindow(
    double firstTime, double lastTime, double pixels, PlotterScene* scene)
{
    bool startOnly = false;
    bool drawn = false;
    {
        PlotBusyLock lock(m_channel);
        const CirArrayI* times = m_channel->m_times;
        const quint64 n = times ? times->GetCount() : 0;
        if (n > 0) {
            quint64 s = LowerBound(*times, n, firstTime);
            quint64 e = LowerBound(*times, n, lastTime);
            // One sample beyond each end, so the curve runs up to the plot's edges.
            s = s > 0 ? s - 1 : 0;
            e = std::min(e, n - 1);
            if (s > e)
                s = e;
            const double perPixel = pixels > 0.0 ? double(e - s + 1) / pixels : 1.0;
            drawn = ReduceLocked(s, e, BucketWidth(perPixel), startOnly);
        }
    }
    if (drawn)
        BuildPath(scene, startOnly);
}

bool PlotterItem::ReduceLocked(quint64 s, quint64 e, quint64 width, bool& startOnly)
{
    const CirArrayF* values = m_channel->m_values;
    const CirArrayI* times = m_channel->m_times;
    if (!values || !times || values->IsEmpty())
        return false;
    const quint64 n = times->GetCount();
    // A start index beyond the stored samples draws only the newest one as its start point.
    const quint64 start = std::min(s, n - 1);
    m_start = { double(times->GetAt(start)), double(values->GetAt(start)), 0.0 };
    m_start.hi = m_start.lo;
    m_firstVisibleTime = m_start.time;
    m_buckets.clear();
    startOnly = s >= n || s > e;
    if (startOnly)
        return true;
    // At most one bucket per `width` samples; the vector keeps its storage between updates.
    const quint64 last = std::min(e, n - 1);
    const quint64 bound = (last - s) / width + 1;
    if (m_buckets.capacity() < bound)
        m_buckets.reserve(std::min<quint64>(bound, 1u << 22));
    quint64 prev = s;
    quint64 cur = s;
    for (;;) {
        Bucket bucket { double(times->GetAt(cur)), 0.0, 0.0 };
        if (cur > prev) {
            float lo = float(kScanMax);
            float hi = float(-kScanMax);
            ScanMinMax(*values, prev + 1, cur, lo, hi);
            bucket.lo = lo;
            bucket.hi = hi;
        } else {
            bucket.lo = bucket.hi = values->GetAt(cur);
        }
        m_buckets.push_back(bucket);
        m_lastVisibleTime = bucket.time;
        const quint64 next = cur + width;
        if (next >= n || next > e)
            break;
        prev = cur;
        cur = next;
    }
    return true;
}

void PlotterItem::BuildPath(PlotterScene* scene, bool startOnly)
{
    QPainterPath path;
    m_points.clear();
    double x = m_start.time;
    double yLast = m_start.lo;
    scene->MapToViewport_X(x);
    scene->MapToViewport_Y(yLast);
    path.moveTo(x, yLast);
    m_points.append(QPointF(x, yLast));
    if (!startOnly) {
        path.reserve(int(std::min<size_t>(m_buckets.size() * 2 + 1, 1u << 24)));
        for (const Bucket& bucket : m_buckets) {
            double bx = bucket.time;
            double yLo = bucket.lo;
            double yHi = bucket.hi;
            scene->MapToViewport_X(bx);
            scene->MapToViewport_Y(yLo);
            scene->MapToViewport_Y(yHi);
            if (std::fabs(yLo - yHi) < 1e-6) {
                path.lineTo(bx, yLo);
                m_points.append(QPointF(bx, yLo));
                yLast = yLo;
            } else if (std::fabs(yLast - yHi) < std::fabs(yLast - yLo)) {
                // Start at the extreme nearer to where the curve is.
                path.lineTo(bx, yHi);
                path.lineTo(bx, yLo);
                m_points.append(QPointF(bx, yHi));
                m_points.append(QPointF(bx, yLo));
                yLast = yLo;
            } else {
                path.lineTo(bx, yLo);
                path.lineTo(bx, yHi);
                m_points.append(QPointF(bx, yLo));
                m_points.append(QPointF(bx, yHi));
                yLast = yHi;
            }
        }
    }
    setPath(path);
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
