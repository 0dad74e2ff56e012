#include "app/views/plots/Plot2dRaster.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// floor() and ceil() for values well inside the int range, without a library call.
inline int FloorInt(double v)
{
    const int i = int(v);
    return i - (double(i) > v ? 1 : 0);
}

inline int CeilInt(double v)
{
    const int i = int(v);
    return i + (double(i) < v ? 1 : 0);
}

// One pair of bounds of a line's rectangle: from <= k x + rowK y <= to, as an interval of x
// that moves linearly with y.
struct Slab
{
    bool flat = false; // k is 0: a row is inside or not, whatever x
    double lo0 = 0, hi0 = 0, step = 0; // the interval's ends at y = 0, their change per unit y
    double from = 0, to = 0, rowK = 0;
};

// Narrows [lo, hi] to the slab's interval at y; false when the row misses the slab.
inline bool Narrow(const Slab& s, double y, double& lo, double& hi)
{
    if (s.flat) {
        const double v = s.rowK * y;
        return v >= s.from && v <= s.to;
    }
    double x0 = s.lo0 + s.step * y, x1 = s.hi0 + s.step * y;
    if (x0 > x1)
        std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
    return true;
}

} // namespace

Plot2dRaster::Stamp Plot2dRaster::MakeDot(qreal radius, qreal penWidth)
{
    Stamp stamp;
    stamp.half = int(std::ceil(radius + penWidth / 2)) + 2;
    const int side = 2 * stamp.half + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const QPen pen(QBrush(Qt::black), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    for (int py = 0; py < kPhases; ++py)
        for (int px = 0; px < kPhases; ++px) {
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setPen(pen);
                painter.setBrush(Qt::black);
                const QPointF centre(
                    stamp.half + double(px) / kPhases, stamp.half + double(py) / kPhases);
                painter.drawEllipse(centre, radius, radius);
            }
            Rows& rows = stamp.rows[py][px];
            bool started = false;
            for (int y = 0; y < side; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                int first = side, last = -1;
                for (int x = 0; x < side; ++x)
                    if (qAlpha(line[x]) != 0) {
                        first = std::min(first, x);
                        last = x;
                    }
                if (last < 0 && !started)
                    continue;
                if (!started)
                    rows.top = y - stamp.half;
                started = true;
                rows.spans.emplace_back(first - stamp.half, last - stamp.half);
                if (last >= 0)
                    stamp.reach = std::max({ stamp.reach, std::abs(y - stamp.half) + 1,
                        std::abs(first - stamp.half) + 1, std::abs(last - stamp.half) + 1 });
            }
            // Rows past the last with pixels go.
            while (!rows.spans.empty() && rows.spans.back().first > rows.spans.back().second)
                rows.spans.pop_back();
        }
    return stamp;
}

Plot2dRaster::Plot2dRaster(QImage* target)
    : m_bits(target->bits())
    , m_stride(target->bytesPerLine())
    , m_width(target->width())
    , m_height(target->height())
{
}

QPoint Plot2dRaster::Place(const QPointF& centre)
{
    const double limit = 1e6;
    const double x = std::clamp(centre.x(), -limit, limit) * kPhases;
    const double y = std::clamp(centre.y(), -limit, limit) * kPhases;
    return QPoint(FloorInt(x + 0.5), FloorInt(y + 0.5));
}

void Plot2dRaster::Dot(const Stamp& stamp, const QPointF& centre, QRgb colour)
{
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    DotAt(stamp, Place(centre), colour);
}

void Plot2dRaster::DotAt(const Stamp& stamp, const QPoint& place, QRgb colour)
{
    // Whole pixel and place within it, in steps of 1 / kPhases.
    const int qx = place.x(), qy = place.y();
    const int cx = FloorInt(double(qx) / kPhases);
    const int cy = FloorInt(double(qy) / kPhases);
    const Rows& rows = stamp.rows[qy - cy * kPhases][qx - cx * kPhases];
    const int top = cy + rows.top;
    const bool inside = cx - stamp.reach >= 0 && cx + stamp.reach < m_width && cy - stamp.reach >= 0
        && cy + stamp.reach < m_height;
    for (size_t r = 0; r < rows.spans.size(); ++r) {
        const int first = rows.spans[r].first, last = rows.spans[r].second;
        if (first > last)
            continue;
        if (inside) {
            // Wholly inside the image: no row or column to check.
            QRgb* line = reinterpret_cast<QRgb*>(m_bits + qsizetype(top + int(r)) * m_stride) + cx;
            for (int x = first; x <= last; ++x)
                line[x] = colour;
        } else {
            Span(top + int(r), cx + first, cx + last, colour);
        }
    }
}

void Plot2dRaster::Line(const QPointF& a, const QPointF& b, qreal width, QRgb colour)
{
    const double half = width / 2;
    double dx = b.x() - a.x();
    double dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length) || !std::isfinite(a.x()) || !std::isfinite(a.y()))
        return;
    // A zero-length line covers the pen's square around its point.
    if (length > 0) {
        dx /= length;
        dy /= length;
    } else {
        dx = 1;
        dy = 0;
    }
    // The rectangle in its own axes: along from -half to length + half, across within half.
    // Its rows: the corners' extent.
    const double reach = half * (std::fabs(dx) + std::fabs(dy));
    const double yMin = a.y() + std::min(0.0, length * dy) - reach;
    const double yMax = a.y() + std::max(0.0, length * dy) + reach;
    // Bounded before they become ints: lines far outside cost nothing and overflow nothing.
    const int rowFirst = CeilInt(std::clamp(yMin - 0.5, -1.0, double(m_height)));
    const int rowLast = FloorInt(std::clamp(yMax - 0.5, -1.0, double(m_height)));
    // For a pixel centre (x, y), relative to a: along = x dx + y dy, across = -x dy + y dx.
    // Each pair of bounds gives an interval of x that moves linearly from row to row.
    auto slab = [](double k, double rowK, double from, double to) {
        Slab s;
        s.rowK = rowK;
        s.from = from;
        s.to = to;
        if (std::fabs(k) < 1e-12) {
            s.flat = true;
            return s;
        }
        // from <= k x + rowK y <= to  =>  x between (from - rowK y) / k and (to - rowK y) / k.
        s.lo0 = from / k;
        s.hi0 = to / k;
        s.step = -rowK / k;
        return s;
    };
    const Slab along = slab(dx, dy, -half, length + half);
    const Slab across = slab(-dy, dx, -half, half);
    const double right = double(m_width);
    for (int row = std::max(rowFirst, 0); row <= std::min(rowLast, m_height - 1); ++row) {
        const double py = row + 0.5 - a.y();
        double lo = -1e300, hi = 1e300;
        if (!Narrow(along, py, lo, hi) || !Narrow(across, py, lo, hi) || lo > hi)
            continue;
        const int first = CeilInt(std::clamp(a.x() + lo - 0.5, -1.0, right));
        const int last = FloorInt(std::clamp(a.x() + hi - 0.5, -1.0, right));
        Span(row, first, last, colour);
    }
}
