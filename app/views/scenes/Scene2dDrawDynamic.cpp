// The tiles and the dynamic objects of a 2-D scene, drawn from the repaint's copy of the model's
// data (SceneFrame). Positions go through the scene mapping, sizes through the diagonal scale.

#include "app/views/scenes/Scene2dDraw.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kDiagonalFactor = 1.414f; // the corners' distance factor, as the model expects

bool Drawable(const QPointF& p)
{
    return DrawablePixel(float(p.x())) && DrawablePixel(float(p.y()));
}

bool DrawableSize(float size)
{
    return DrawablePixel(size);
}

// The point at `distance` from `centre` in direction `degrees`, counter-clockwise on screen.
QPointF Polar(const QPointF& centre, float distance, float degrees)
{
    // fromPolar starts its line at the origin, so moving the line to the centre makes its end the
    // wanted point. Distance 10 at 90 degrees ends 10 pixels above the centre.
    return QLineF::fromPolar(double(distance), double(degrees)).translated(centre).p2();
}

void Dot(QPainter& painter, const QPointF& centre, float radius)
{
    painter.drawEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

QString Latin1Text(const SceneFrame& frame, const SceneFrame::Text& text)
{
    return QString::fromLatin1(frame.chars.data() + text.start, int(text.length));
}

int32_t TextPixels(float scale, int32_t size)
{
    // The lower bound matters to QFont::setPixelSize, which needs a size above zero; a size of 0
    // gives 1 pixel.
    return std::clamp(TruncatedPixel(double(scale) * size), 1, SceneLimits::kMaxTextPixels);
}

} // namespace

// Attribute word: bit 0 shown, bit 1 direction marker, bits 2..5 pen width, 6..13 fill alpha.
struct Scene2dDraw::Style
{
    // Attribute 8207 = 1 + 2 + 3 * 4 + 128 * 64 is shown and has a marker, width 3 and alpha 128.
    // The mask 15 keeps the width within the 16 pens of a group whatever the word holds.
    explicit Style(int32_t attribute)
        : marker((attribute >> 1) & 1)
        , width((attribute >> 2) & 15)
        , alpha((attribute >> 6) & 255)
    {
    }
    bool marker;
    int width;
    int alpha;
};

// Group by group, every shown element with the group's pen of its width and, for filled kinds,
// a brush of the group colour with its alpha; drawOne(values, style) draws one element.
template <typename DrawOne>
void Scene2dDraw::DrawShown(QPainter& painter, int kind, bool filled, const DrawOne& drawOne)
{
    const SceneFrame::Shapes& shapes = m_frame.shapes[kind];
    const int size = SceneFrame::FloatsPer(kind);
    size_t first = 0;
    for (int g = 0; g < kGroups; ++g) {
        const int32_t count = shapes.counts[g];
        // A count below 1 is also left out of the sum in first, so a negative one cannot move it
        // backwards.
        if (count < 1)
            continue;
        // The brush starts each group in the group's colour, and brushAlpha holds the alpha it
        // stands for, so a new brush is made only when an element's alpha differs from the last
        // one used. Kinds with filled false keep this brush and ignore the alpha bits.
        painter.setBrush(m_groupColours[g]);
        int brushAlpha = 255;
        for (int32_t j = 0; j < count; ++j) {
            const int32_t attribute = shapes.attributes[size_t(j)];
            if (!(attribute & 1))
                continue;
            const Style style(attribute);
            painter.setPen(m_groupPens[g][style.width]);
            if (filled && style.alpha != brushAlpha) {
                QColor fill = m_groupColours[g];
                fill.setAlpha(style.alpha);
                painter.setBrush(fill);
                brushAlpha = style.alpha;
            }
            // Elements that are not shown keep their place in the values. With counts 2 and 3 and
            // 5 floats per element, the second element of the second group starts at (2 + 1) * 5 =
            // 15.
            drawOne(&shapes.values[(first + size_t(j)) * size_t(size)], style);
        }
        first += size_t(count);
    }
}

// The pen width doubles as the dot's radius: width 3 gives an ellipse 6 pixels across, plus the
// outline.
void Scene2dDraw::DrawDynPoints(QPainter& painter)
{
    DrawShown(painter, SceneFrame::kPoints, false, [&](const float* v, const Style& style) {
        const QPointF c = m_mapping.Map(v[0], v[1]);
        if (Drawable(c))
            Dot(painter, c, float(style.width));
    });
}

void Scene2dDraw::DrawDynLines(QPainter& painter)
{
    DrawShown(painter, SceneFrame::kLines, false, [&](const float* v, const Style&) {
        const QPointF from = m_mapping.Map(v[0], v[1]), to = m_mapping.Map(v[2], v[3]);
        // A line with one end out of range is left out whole, not clipped.
        if (Drawable(from) && Drawable(to))
            painter.drawLine(QLineF(from, to));
    });
}

void Scene2dDraw::DrawDynCircles(QPainter& painter)
{
    // One scale serves both radii, so equal radii stay a circle even where x and y are stretched
    // differently.
    const float scale = m_mapping.DiagonalScale();
    DrawShown(painter, SceneFrame::kCircles, true, [&](const float* v, const Style& style) {
        const QPointF c = m_mapping.Map(v[0], v[1]);
        const float rx = v[2] * scale, ry = v[3] * scale;
        if (!Drawable(c) || !DrawableSize(rx) || !DrawableSize(ry))
            return;
        painter.drawEllipse(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry));
        const QPointF marker = Polar(c, 0.6f * rx, v[4]);
        // The ellipse does not depend on the angle v[4], so it stays when only the marker is
        // rejected. With rx 50 and ry 30 the marker sits 30 pixels from the centre and has radius
        // 6.
        if (style.marker && Drawable(marker))
            Dot(painter, marker, 0.2f * std::min(rx, ry));
    });
}

void Scene2dDraw::DrawDynSquares(QPainter& painter)
{
    const float scale = m_mapping.DiagonalScale();
    DrawShown(painter, SceneFrame::kSquares, true, [&](const float* v, const Style& style) {
        const QPointF c = m_mapping.Map(v[0], v[1]);
        const float hx = v[2] * scale, hy = v[3] * scale, a = v[4];
        if (!Drawable(c) || !DrawableSize(hx) || !DrawableSize(hy) || !std::isfinite(a))
            return;
        // The corners go round in order, so the outline does not cross itself, and opposite
        // corners share a distance. With hx = hy = 10 and angle 0 the first lies 14.14 pixels away
        // at 45 degrees, which is 10 right and 10 up.
        const QPointF corners[4] = { Polar(c, kDiagonalFactor * hx, a + 45),
            Polar(c, kDiagonalFactor * hy, a + 315), Polar(c, kDiagonalFactor * hx, a + 225),
            Polar(c, kDiagonalFactor * hy, a + 135) };
        painter.drawPolygon(corners, 4, Qt::OddEvenFill);
        if (style.marker)
            Dot(painter, Polar(c, 0.6f * hx, a), 0.2f * std::min(hx, hy));
    });
}

void Scene2dDraw::DrawDynWedges(QPainter& painter)
{
    const float scale = m_mapping.DiagonalScale();
    DrawShown(painter, SceneFrame::kWedges, true, [&](const float* v, const Style& style) {
        const QPointF c = m_mapping.Map(v[0], v[1]);
        const float r = v[2] * scale, a = v[3];
        if (!Drawable(c) || !DrawableSize(r) || !std::isfinite(a))
            return;
        // The tip points in direction a, and the other two corners lie behind the centre. With r
        // 10 and angle 0 the tip is 10 to the right; the others are 10 to the left, one 10 above
        // and one 10 below.
        const QPointF corners[3] = { Polar(c, r, a), Polar(c, kDiagonalFactor * r, a + 135),
            Polar(c, kDiagonalFactor * r, a + 225) };
        painter.drawPolygon(corners, 3, Qt::OddEvenFill);
        if (style.marker)
            Dot(painter, c, 0.2f * r);
    });
}

// Text record k (counted across the groups): flags (bit 0 shown, bits 2..7 size in tenths of a
// world unit), then the text; its position at 2k, 2k + 1.
void Scene2dDraw::DrawDynText(QPainter& painter)
{
    QFont font = painter.font();
    // TextPixels returns at least 1, so -1 makes the first drawn text set the font; later texts
    // set it only when the size changes.
    int32_t pixels = -1;
    size_t k = 0;
    for (int g = 0; g < kGroups; ++g) {
        const int32_t count = m_frame.textCounts[g];
        if (count < 1)
            continue;
        painter.setPen(m_groupPens[g][1]);
        // k moves on in the loop header, so a text skipped by continue still uses up its record
        // and position.
        for (int32_t j = 0; j < count; ++j, ++k) {
            const SceneFrame::Text& text = m_frame.texts[k];
            if (!(text.flags & 1))
                continue;
            const QPointF at
                = m_mapping.Map(m_frame.textPositions[2 * k], m_frame.textPositions[2 * k + 1]);
            if (!Drawable(at))
                continue;
            const int32_t size = TextPixels(m_mapping.TextScale(), text.flags >> 2);
            if (size != pixels) {
                font.setPixelSize(size);
                painter.setFont(font);
                pixels = size;
            }
            painter.drawText(
                QPoint(TruncatedPixel(at.x()), TruncatedPixel(at.y())), Latin1Text(m_frame, text));
        }
    }
}

// A tile whose record has alpha 0 is not drawn; a label is centred in its tile in black.
void Scene2dDraw::DrawTiles(QPainter& painter)
{
    const std::vector<SC2DTILE>& tiles = m_tileGrid.Tiles();
    if (tiles.empty() || !m_frame.tileRecords)
        return;
    QFont font = painter.font();
    font.setPixelSize(TextPixels(m_mapping.TextScale(), m_params.tileTextSize));
    painter.setFont(font);
    const int32_t w = m_tileGrid.PixelWidth(), h = m_tileGrid.PixelHeight();
    if (!DrawableSize(float(w)) || !DrawableSize(float(h)))
        return;
    // The colour that pen and brush hold. Tiles with alpha 0 are skipped, so no drawn tile equals
    // 0, and the first one, like one after a label, sets both.
    QRgb current = 0;
    for (size_t i = 0; i < tiles.size() && i < m_frame.tileColours.size(); ++i) {
        const QRgb colour = m_frame.tileColours[i];
        if (qAlpha(colour) == 0 || !DrawablePixel(float(tiles[i].pixelX))
            || !DrawablePixel(float(tiles[i].pixelY)))
            continue;
        if (colour != current) {
            painter.setPen(QColor::fromRgba(colour));
            painter.setBrush(QColor::fromRgba(colour));
        }
        const QRect tile(tiles[i].pixelX, tiles[i].pixelY, w, h);
        painter.drawRect(tile);
        current = colour;
        if (m_frame.tileLabels[i].length == 0)
            continue;
        const QString label = Latin1Text(m_frame, m_frame.tileLabels[i]);
        painter.setPen(Qt::black);
        painter.drawText(tile, Qt::AlignCenter, label);
        current = 0; // the pen is black now
    }
}
