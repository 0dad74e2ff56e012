#pragma once

#include <QPointF>
#include <QRect>
#include <vector>

// Turns a curve's polyline (scene pixels) into the pixels that a one-pixel line without
// antialiasing covers, as few rectangles as it can: first the rows each pixel column covers
// (one run per column, since the curve is one connected line), then those column runs taken
// apart into horizontal runs of rows that start and end in the same columns. Filling them draws
// what stroking the polyline draws, at a fraction of the cost: the raster engine pays per
// span, and a dense curve's strokes are tall, so per column they are hundreds of spans while
// their neighbours mostly overlap. Points that are no number are left out, as a path leaves
// them out. GUI thread; keeps only reused storage between calls.
class PlotterRaster
{
public:
    // Rasterises points[0..count) inside `clip` (columns and rows outside are dropped).
    void Rasterize(const QPointF* points, int count, const QRect& clip);
    const std::vector<QRect>& Rects() const { return m_rects; }

private:
    void Segment(double x0, double y0, double x1, double y1);
    void AddToColumn(int column, int top, int bottom);
    int Row(double y) const;
    void Sweep();
    // Rows first..last leave at `column`: each stretch of rows that came in at the same column
    // becomes one rectangle.
    void Leave(int first, int last, int column);

    QRect m_clip;
    std::vector<QRect> m_rects;
    std::vector<int> m_top; // per column of the clip; above m_bottom when empty
    std::vector<int> m_bottom;
    std::vector<int> m_since; // per row: the column its current run started in
    int m_firstColumn = 0; // columns touched, relative to the clip
    int m_lastColumn = -1;
};
