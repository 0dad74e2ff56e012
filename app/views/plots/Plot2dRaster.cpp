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
            auto& rows = stamp.rows[py][px];
            for (int y = 0; y < side; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                int first = side, last = -1;
                for (int x = 0; x < side; ++x)
                    if (qAlpha(line[x]) != 0) {
                        first = std::min(first, x);
                        last = x;
                    }
                rows.emplace_back(first - stamp.half, last - stamp.half);
            }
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

void Plot2dRaster::Dot(const Stamp& stamp, const QPointF& centre, QRgb colour)
{
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    const double limit = 1e6;
    const double x = std::clamp(centre.x(), -limit, limit) * kPhases;
    const double y = std::clamp(centre.y(), -limit, limit) * kPhases;
    // Whole pixel and place within it, in steps of 1 / kPhases.
    const int qx = FloorInt(x + 0.5), qy = FloorInt(y + 0.5);
    const int cx = FloorInt(double(qx) / kPhases);
    const int cy = FloorInt(double(qy) / kPhases);
    const auto& rows = stamp.rows[qy - cy * kPhases][qx - cx * kPhases];
    const int top = cy - stamp.half;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].first <= rows[r].second)
            Span(top + int(r), cx + rows[r].first, cx + rows[r].second, colour);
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
