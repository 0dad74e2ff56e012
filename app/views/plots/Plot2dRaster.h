#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <vector>

// The 2-D plot's points and lines written straight into an image of the view's own (32-bit,
// premultiplied), in place of one raster-engine call per point: a dot is a stamp, the pixels
// that the painter's ellipse of that size and pen covers, drawn once by the painter and then
// copied row by row to each point; a connecting line is the rectangle that a square-capped pen
// of its width covers, filled row by row. Opaque colours only (every data-set colour is); the
// caller keeps the painter's way for any other. GUI thread; the image is borrowed.
class Plot2dRaster
{
public:
    // What the painter's non-antialiased ellipse of `radius`, stroked with a pen of `penWidth`
    // and filled, covers, for centres at kPhases x kPhases places within a pixel: per phase and
    // row from -half, the first and last column.
    static constexpr int kPhases = 8;
    struct Rows
    {
        int top = 0; // offset of the first row that has pixels
        std::vector<std::pair<int, int>> spans; // per row from `top`: first and last column
    };
    struct Stamp
    {
        int half = 0;
        int reach = 0; // no pixel lies further than this from the centre's pixel
        Rows rows[kPhases][kPhases];
    };
    static Stamp MakeDot(qreal radius, qreal penWidth);

    explicit Plot2dRaster(QImage* target);

    // The stamp whose centre's place in its pixel is nearest to `centre`'s.
    void Dot(const Stamp& stamp, const QPointF& centre, QRgb colour);
    // Where Dot puts a stamp for `centre`, in steps of 1 / kPhases of a pixel: two centres at
    // the same place give the same pixels.
    static QPoint Place(const QPointF& centre);
    // The stamp at a place Place() gave.
    void DotAt(const Stamp& stamp, const QPoint& place, QRgb colour);
    // The pixels whose centres lie in the rectangle that a pen of `width` with square caps
    // covers from a to b (width at least 1).
    void Line(const QPointF& a, const QPointF& b, qreal width, QRgb colour);

private:
    void Span(int y, int x0, int x1, QRgb colour)
    {
        if (y < 0 || y >= m_height)
            return;
        x0 = x0 < 0 ? 0 : x0;
        x1 = x1 >= m_width ? m_width - 1 : x1;
        auto* line = reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_stride);
        for (int x = x0; x <= x1; ++x)
            line[x] = colour;
    }

    uchar* m_bits; // the target's pixels, taken once (every scanLine() call checks for sharing)
    qsizetype m_stride;
    int m_width;
    int m_height;
};
