#pragma once

#include <QPointF>
#include <QRect>
#include <QVector>

// Turns a curve's polyline (scene pixels, x growing) into the pixels that a one-pixel line
// without antialiasing covers, as rectangles: one vertical run per pixel column, and runs of
// the same rows in neighbouring columns merged into one. Filling them draws what stroking the
// polyline draws, at a fraction of the cost for dense curves, whose strokes are mostly vertical
// runs of many pixels (the raster engine's line stroker spends its time per pixel there).
// Points that are no number are left out, as a path leaves them out. GUI thread; no state
// beyond the rectangles of the last call, whose storage is reused.
class PlotterRaster
{
public:
    // Rasterises points[0..count) inside `clip` (columns and rows outside are dropped).
    void Rasterize(const QPointF* points, int count, const QRect& clip);
    const QVector<QRect>& Rects() const { return m_rects; }

private:
    void Segment(double x0, double y0, double x1, double y1);
    void AddToColumn(int column, int top, int bottom);
    void FlushColumn();
    int Row(double y) const;

    QRect m_clip;
    QVector<QRect> m_rects;
    bool m_open = false;
    int m_column = 0;
    int m_top = 0;
    int m_bottom = 0;
};
