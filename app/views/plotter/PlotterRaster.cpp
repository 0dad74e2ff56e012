/*
 * Reduces a polyline to one run of rows per pixel column, then joins the runs of neighbouring
 * columns into rectangles. Rasterize hands successive finite points to Segment, which widens the
 * runs of the columns it crosses through AddToColumn. Sweep then walks the touched columns from
 * left to right and has Leave emit a rectangle where rows end. A column keeps just its topmost and
 * bottommost row, which is enough only because the points form one connected line. Column and row
 * arrays are indexed relative to the clip, while the rectangles are in scene pixels.
 */
#include "app/views/plotter/PlotterRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// floor() for values well inside the int range, without a library call.
inline int FloorInt(double v)
{
    // The conversion cuts toward zero, so a negative fraction needs one less: -2.5 becomes -2,
    // which is greater, and the result is -3.
    const int i = int(v);
    return i - (double(i) > v ? 1 : 0);
}

} // namespace

void PlotterRaster::Rasterize(const QPointF* points, int count, const QRect& clip)
{
    m_clip = clip;
    m_rects.clear();
    const size_t columns = size_t(std::max(0, clip.width()));
    m_top.assign(columns, INT_MAX);
    m_bottom.assign(columns, INT_MIN);
    m_firstColumn = INT_MAX;
    m_lastColumn = INT_MIN;
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()))
            continue;
        // Drawn by itself, so that a lone point still leaves a pixel. The range test comes first
        // because a far-off x would not fit an int.
        if (previous < 0) {
            const double x = points[i].x();
            if (x >= clip.left() && x < clip.right() + 1.0)
                AddToColumn(FloorInt(x), Row(points[i].y()), Row(points[i].y()));
        } else {
            Segment(points[previous].x(), points[previous].y(), points[i].x(), points[i].y());
        }
        // A skipped point leaves this index alone, so the line bridges the gap to the next finite
        // point.
        previous = i;
    }
    if (m_firstColumn <= m_lastColumn)
        Sweep();
}

int PlotterRaster::Row(double y) const
{
    // Rows far outside are held just beyond the clip, so no coordinate overflows an int.
    return FloorInt(std::clamp(y, m_clip.top() - 2.0, m_clip.bottom() + 2.0));
}

void PlotterRaster::Segment(double x0, double y0, double x1, double y1)
{
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double clipLeft = m_clip.left();
    const double clipRight = m_clip.right() + 1.0;
    if (x1 < clipLeft || x0 >= clipRight)
        return;
    const double slope = x1 > x0 ? (y1 - y0) / (x1 - x0) : 0.0;
    // The part inside the clip's columns, so that every column number fits an int.
    if (x0 < clipLeft) {
        y0 += slope * (clipLeft - x0);
        x0 = clipLeft;
    }
    if (x1 >= clipRight) {
        y1 -= slope * (x1 - clipRight);
        // The right edge is exclusive: exactly on it, FloorInt would give the column after the
        // clip's last.
        x1 = std::nextafter(clipRight, clipLeft);
    }
    const int left = FloorInt(x0);
    const int right = FloorInt(x1);
    if (left == right) {
        AddToColumn(left, Row(std::min(y0, y1)), Row(std::max(y0, y1)));
        return;
    }
    const bool steep = std::fabs(slope) > 1.0;
    for (int c = left; c <= right; ++c) {
        // From (0, 0) to (2, 6) the slope is 3: column 0 gets rows 0 to 3 and column 1 rows 3 to
        // 6, so the runs touch and the line has no holes.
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
    // A run wholly above or below the clip, held by Row at two rows outside, comes out here with
    // top greater than bottom and is dropped.
    top = std::max(top, m_clip.top());
    bottom = std::min(bottom, m_clip.bottom());
    const int c = column - m_clip.left();
    if (top > bottom || c < 0 || c >= int(m_top.size()))
        return;
    m_top[size_t(c)] = std::min(m_top[size_t(c)], top);
    m_bottom[size_t(c)] = std::max(m_bottom[size_t(c)], bottom);
    m_firstColumn = std::min(m_firstColumn, c);
    m_lastColumn = std::max(m_lastColumn, c);
}

void PlotterRaster::Leave(int first, int last, int column)
{
    int r = first;
    while (r <= last) {
        // Rows 5 to 8 that started in columns 10, 10, 12, 12 and leave at column 15 give two
        // rectangles: columns 10 to 14 for rows 5 and 6, columns 12 to 14 for rows 7 and 8.
        const int since = m_since[size_t(r - m_clip.top())];
        int end = r;
        while (end + 1 <= last && m_since[size_t(end + 1 - m_clip.top())] == since)
            ++end;
        m_rects.push_back(QRect(QPoint(since, r), QPoint(column - 1, end)));
        r = end + 1;
    }
}

void PlotterRaster::Sweep()
{
    m_since.assign(size_t(std::max(0, m_clip.height())), 0);
    // Rows present in the column before (an empty run has top above bottom).
    int prevTop = 0, prevBottom = -1;
    // The extra step past the last touched column counts as an empty column and closes the runs
    // still open.
    for (int c = m_firstColumn; c <= m_lastColumn + 1; ++c) {
        const bool inside = c <= m_lastColumn;
        int top = inside ? m_top[size_t(c)] : 0;
        int bottom = inside ? m_bottom[size_t(c)] : -1;
        if (top > bottom) {
            top = 0;
            bottom = -1;
        }
        const int column = m_clip.left() + c;
        // Rows of the column before that this one lacks end their runs here.
        if (prevTop <= prevBottom) {
            if (top > bottom) {
                Leave(prevTop, prevBottom, column);
            } else {
                // With rows 10 to 20 before and 15 to 25 now, rows 10 to 14 leave here, the second
                // call gets an empty range, and rows 21 to 25 start below. Rows 15 to 20 keep
                // their starting column.
                Leave(prevTop, std::min(prevBottom, top - 1), column);
                Leave(std::max(prevTop, bottom + 1), prevBottom, column);
            }
        }
        // Rows this column adds start runs here.
        if (top <= bottom) {
            auto start = [this, column](int first, int last) {
                for (int r = first; r <= last; ++r)
                    m_since[size_t(r - m_clip.top())] = column;
            };
            if (prevTop > prevBottom) {
                start(top, bottom);
            } else {
                start(top, std::min(bottom, prevTop - 1));
                start(std::max(top, prevBottom + 1), bottom);
            }
        }
        prevTop = top;
        prevBottom = bottom;
    }
}
