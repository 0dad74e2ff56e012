#include "app/views/plotter/PlotterRaster.h"

#include <algorithm>
#include <cmath>

void PlotterRaster::Rasterize(const QPointF* points, int count, const QRect& clip)
{
    m_clip = clip;
    m_rects.clear();
    m_open = false;
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()))
            continue;
        if (previous < 0) {
            const double x = points[i].x();
            if (x >= clip.left() && x < clip.right() + 1.0)
                AddToColumn(int(std::floor(x)), Row(points[i].y()), Row(points[i].y()));
        } else {
            Segment(points[previous].x(), points[previous].y(), points[i].x(), points[i].y());
        }
        previous = i;
    }
    FlushColumn();
}

int PlotterRaster::Row(double y) const
{
    // Rows far outside are held just beyond the clip, so no coordinate overflows an int.
    const double bounded = std::clamp(y, m_clip.top() - 2.0, m_clip.bottom() + 2.0);
    return int(std::floor(bounded));
}

void PlotterRaster::Segment(double x0, double y0, double x1, double y1)
{
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double left = std::max(std::floor(x0), double(m_clip.left()));
    const double right = std::min(std::floor(x1), double(m_clip.right()));
    if (left > right)
        return;
    if (std::floor(x0) == std::floor(x1)) {
        AddToColumn(int(left), Row(std::min(y0, y1)), Row(std::max(y0, y1)));
        return;
    }
    const double slope = (y1 - y0) / (x1 - x0);
    const bool steep = std::fabs(slope) > 1.0;
    for (int c = int(left); c <= int(right); ++c) {
        if (steep) {
            // Every row the segment crosses inside this column.
            const double xa = std::max(x0, double(c));
            const double xb = std::min(x1, double(c) + 1.0);
            const double ya = y0 + slope * (xa - x0);
            const double yb = y0 + slope * (xb - x0);
            AddToColumn(c, Row(std::min(ya, yb)), Row(std::max(ya, yb)));
        } else {
            // One row per column: where the segment passes the column's centre.
            const double xc = std::clamp(double(c) + 0.5, x0, x1);
            const int row = Row(y0 + slope * (xc - x0));
            AddToColumn(c, row, row);
        }
    }
}

void PlotterRaster::AddToColumn(int column, int top, int bottom)
{
    if (m_open && column == m_column) {
        m_top = std::min(m_top, top);
        m_bottom = std::max(m_bottom, bottom);
        return;
    }
    FlushColumn();
    m_open = true;
    m_column = column;
    m_top = top;
    m_bottom = bottom;
}

void PlotterRaster::FlushColumn()
{
    if (!m_open)
        return;
    m_open = false;
    const int top = std::max(m_top, m_clip.top());
    const int bottom = std::min(m_bottom, m_clip.bottom());
    if (top > bottom)
        return;
    if (!m_rects.isEmpty()) {
        QRect& last = m_rects.last();
        if (last.right() + 1 == m_column && last.top() == top && last.bottom() == bottom) {
            last.setRight(m_column);
            return;
        }
    }
    m_rects.append(QRect(QPoint(m_column, top), QPoint(m_column, bottom)));
}
