// The static part of a 2-D scene: the pixel geometry of the DXF drawing for the current size and
// the image of background, grid, axes, labels and drawing that every repaint starts from.

#include "app/views/scenes/Scene2dDraw.h"
#include "dxf/DxfFileRead.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kGridColour(160, 160, 160);
const QColor kAxisColour(70, 70, 70);

int32_t Trunc(double value)
{
    return TruncatedPixel(value);
}

// Grid, axes and labels of a world mapped far off the widget stay within the drawable range, so
// that no label offset overflows.
int32_t Place(double value)
{
    const int32_t limit = int32_t(SceneLimits::kMaxPixelValue);
    return std::clamp(TruncatedPixel(value), -limit, limit);
}

bool Drawable(double value)
{
    return DrawablePixel(float(value));
}

bool Drawable(const QVector<QPointF>& points)
{
    return std::all_of(points.begin(), points.end(),
        [](const QPointF& p) { return Drawable(p.x()) && Drawable(p.y()); });
}

bool Drawable(const QVector<double>& values, int count)
{
    return values.size() >= count
        && std::all_of(
            values.begin(), values.begin() + count, [](double v) { return Drawable(v); });
}

QString Number(float value)
{
    return QString::number(double(value), 'g', 6);
}

void MapPoints(const SceneMapping& m, const QVector<QPointF>& world, QVector<QPointF>& pixels)
{
    pixels.clear();
    pixels.reserve(world.size());
    for (const QPointF& p : world)
        pixels.append(m.Map(float(p.x()), float(p.y())));
}

// Arcs: the centre's y is stored negated. left, top, w, h, start and span in 1/16 degree.
void MapArc(const SceneMapping& m, DxfArc& arc)
{
    const QVector<double>& p = arc.parameters;
    if (p.size() < 5) {
        arc.viewParameters.clear();
        return;
    }
    const float cx = m.MapX(float(p[0])), cy = m.MapY(-float(p[1]));
    const float w = m.XScale() * 2 * float(p[2]), h = m.YScale() * 2 * float(p[2]);
    float span = float(p[4]) - float(p[3]);
    if (span < 0)
        span += 360;
    arc.viewParameters = { cx - w / 2, cy - h / 2, w, h, 16 * float(p[3]), 16 * span };
}

// Ellipses: centre and major-axis end point are stored with y negated. Centre x, y, major,
// minor and the major axis' angle on screen.
void MapEllipse(const SceneMapping& m, DxfEllipse& ellipse)
{
    const QVector<double>& p = ellipse.parameters;
    if (p.size() < 5) {
        ellipse.viewParameters.clear();
        return;
    }
    const QPointF centre = m.Map(float(p[0]), -float(p[1]));
    const QPointF end = m.Map(float(p[2]), -float(p[3]));
    const QLineF axis(centre, end);
    const float major = 2 * float(axis.length());
    ellipse.viewParameters
        = { centre.x(), centre.y(), major, float(p[4]) * major, float(axis.angle()) };
}

} // namespace

void Scene2dDraw::UpdateStaticObjects()
{
    if (!m_drawing->imported)
        return;
    const SceneMapping& m = m_mapping;
    for (DxfPoint* point : m_drawing->points) {
        point->viewX = m.MapX(float(point->x));
        point->viewY = m.MapY(float(point->y));
    }
    for (DxfLine* line : m_drawing->lines) {
        line->viewX1 = m.MapX(float(line->x1));
        line->viewY1 = m.MapY(float(line->y1));
        line->viewX2 = m.MapX(float(line->x2));
        line->viewY2 = m.MapY(float(line->y2));
    }
    for (DxfPolyLine* polyline : m_drawing->polylines)
        MapPoints(m, polyline->points, polyline->viewPoints);
    for (DxfPolygon* polygon : m_drawing->polygons) {
        QVector<QPointF> pixels;
        MapPoints(m, polygon->points, pixels);
        polygon->viewPoints = pixels;
    }
    for (DxfArc* arc : m_drawing->arcs)
        MapArc(m, *arc);
    for (DxfCircle* circle : m_drawing->circles) {
        circle->viewX = m.MapX(float(circle->x));
        circle->viewY = m.MapY(float(circle->y));
        circle->viewWidth = float(circle->width) * m.XScale();
        circle->viewHeight = float(circle->height) * m.YScale();
    }
    for (DxfEllipse* ellipse : m_drawing->ellipses)
        MapEllipse(m, *ellipse);
    for (DxfSpline* spline : m_drawing->splines) {
        MapPoints(m, spline->fitPoints, spline->viewFitPoints);
        MapPoints(m, spline->controlPoints, spline->viewControlPoints);
    }
    for (DxfText* text : m_drawing->texts) {
        text->viewX = m.MapX(text->x);
        text->viewY = m.MapY(-text->y);
        text->viewHeight = Trunc(double(m.DiagonalScale() * float(text->height)));
    }
}

// Shapes whose pixel geometry lies beyond what can be drawn (a drawing placed far outside the
// world, or a scene zoomed past it) are left out.
void Scene2dDraw::DrawStaticObjs(QPainter& painter)
{
    if (!m_drawing->imported)
        return;
    for (const DxfPoint* point : m_drawing->points) {
        if (!Drawable(point->viewX) || !Drawable(point->viewY))
            continue;
        painter.setPen(point->pen);
        painter.drawEllipse(QRect(Trunc(point->viewX - 1), Trunc(point->viewY - 1), 3, 3));
    }
    for (const DxfLine* line : m_drawing->lines) {
        if (!Drawable(line->viewX1) || !Drawable(line->viewY1) || !Drawable(line->viewX2)
            || !Drawable(line->viewY2))
            continue;
        painter.setPen(line->pen);
        painter.drawLine(QLineF(line->viewX1, line->viewY1, line->viewX2, line->viewY2));
    }
    for (const DxfPolyLine* polyline : m_drawing->polylines) {
        if (!Drawable(polyline->viewPoints))
            continue;
        painter.setPen(polyline->pen);
        painter.drawPolyline(polyline->viewPoints.constData(), polyline->viewPoints.size());
    }
    for (const DxfPolygon* polygon : m_drawing->polygons) {
        if (!Drawable(polygon->viewPoints))
            continue;
        painter.setPen(polygon->pen);
        painter.setBrush(polygon->brush);
        painter.drawPolygon(
            polygon->viewPoints.constData(), polygon->viewPoints.size(), Qt::OddEvenFill);
    }
    for (const DxfArc* arc : m_drawing->arcs) {
        const QVector<double>& v = arc->viewParameters;
        if (!Drawable(v, 6))
            continue;
        painter.setPen(arc->pen);
        painter.drawArc(
            QRect(Trunc(v[0]), Trunc(v[1]), Trunc(v[2]), Trunc(v[3])), Trunc(v[4]), Trunc(v[5]));
    }
    for (const DxfCircle* circle : m_drawing->circles) {
        if (!Drawable(circle->viewX) || !Drawable(circle->viewY) || !Drawable(circle->viewWidth)
            || !Drawable(circle->viewHeight))
            continue;
        painter.setPen(circle->pen);
        painter.setBrush(circle->brush);
        painter.drawEllipse(
            QRectF(circle->viewX, circle->viewY, circle->viewWidth, circle->viewHeight));
    }
    for (const DxfEllipse* ellipse : m_drawing->ellipses) {
        const QVector<double>& v = ellipse->viewParameters;
        if (!Drawable(v, 5) || !std::isfinite(v[4]))
            continue;
        // The import stores the axis point mirrored in y, so the angle read on screen turns the
        // ellipse the right way when QPainter applies it clockwise.
        painter.save();
        painter.translate(v[0], v[1]);
        painter.rotate(v[4]);
        painter.translate(-v[0], -v[1]);
        painter.setPen(ellipse->pen);
        painter.setBrush(ellipse->brush);
        painter.drawEllipse(
            QRect(Trunc(v[0] - v[2] / 2), Trunc(v[1] - v[3] / 2), Trunc(v[2]), Trunc(v[3])));
        painter.restore();
    }
    for (const DxfSpline* spline : m_drawing->splines) {
        const QVector<QPointF>& points
            = spline->viewFitPoints.isEmpty() ? spline->viewControlPoints : spline->viewFitPoints;
        if (!Drawable(points))
            continue;
        painter.setPen(spline->pen);
        painter.setBrush(spline->brush);
        painter.drawPolygon(points.constData(), points.size(), Qt::OddEvenFill);
    }
    for (const DxfText* text : m_drawing->texts) {
        if (!Drawable(text->viewX) || !Drawable(text->viewY))
            continue;
        QFont font = painter.font();
        // The pixel height may be the int maximum: the margin is added in 64 bits.
        font.setPixelSize(int(
            std::clamp<int64_t>(int64_t(text->viewHeight) + 3, 1, SceneLimits::kMaxTextPixels)));
        painter.setFont(font);
        painter.setPen(text->pen);
        painter.drawText(QPoint(Trunc(text->viewX), Trunc(text->viewY)), text->text);
    }
}

// A step that is not positive draws nothing; the count bounds a step too small to move the
// running value. A line on the same pixel as the one before it, or off the widget, is not drawn
// again.
void Scene2dDraw::DrawGrid(QPainter& painter)
{
    const SceneMapping& m = m_mapping;
    const SceneWorld& w = m_world;
    painter.setPen(kGridColour);
    const int32_t top = Place(m.Top()), bottom = Place(m.Bottom());
    const int32_t left = Place(m.Left()), right = Place(m.Right());
    if (w.gridStepX > 0 && std::isfinite(w.gridStepX)) {
        int32_t lines = 0, last = INT32_MIN;
        for (float x = w.xMin; x <= w.xMax && lines <= w.divisionsX; x += w.gridStepX, ++lines) {
            const int32_t column = Place(m.MapX(x));
            if (column != last && column >= left && column <= right)
                painter.drawLine(column, top, column, bottom);
            last = column;
        }
    }
    if (w.gridStepY > 0 && std::isfinite(w.gridStepY)) {
        int32_t lines = 0, last = INT32_MIN;
        for (float y = w.yMin; y <= w.yMax && lines <= w.divisionsY; y += w.gridStepY, ++lines) {
            const int32_t row = Place(m.Top() + (m.Bottom() - m.Top()) * (y - w.yMin) / w.SpanY());
            if (row != last && row >= top && row <= bottom)
                painter.drawLine(left, row, right, row);
            last = row;
        }
    }
}

void Scene2dDraw::DrawAxesAndLabels(QPainter& painter)
{
    const SceneMapping& m = m_mapping;
    const SceneWorld& w = m_world;
    painter.setPen(kAxisColour);
    const int32_t ox = Place(m.MapX(w.originX)), oy = Place(m.MapY(w.originY));
    painter.drawLine(Place(m.Left()), oy, Place(m.Right()), oy);
    painter.drawLine(ox, Place(m.Top()), ox, Place(m.Bottom()));
    painter.drawText(
        QPoint(ox + 3, oy + 15), QString("%1,%2").arg(double(w.originX)).arg(double(w.originY)));
    if (w.labelXMin)
        painter.drawText(QPoint(Place(m.Left() + 3), oy + 15), Number(w.xMin));
    if (w.labelXMax)
        painter.drawText(QRect(Place(m.Right() - 103), oy + 3, 100, 15),
            Qt::AlignRight | Qt::AlignTop, Number(w.xMax));
    if (w.labelYMin)
        painter.drawText(QPoint(ox + 3, Place(m.Bottom() - 3)), Number(w.yMin));
    if (w.labelYMax)
        painter.drawText(QPoint(ox + 3, Place(m.Top() + 15)), Number(w.yMax));
}

void Scene2dDraw::PaintStatic(QPainter& painter)
{
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    DrawGrid(painter);
    DrawAxesAndLabels(painter);
    painter.setBrush(Qt::NoBrush);
    DrawStaticObjs(painter);
}

// The image covers the visible part of the widget (all of it when the widget is not on screen)
// and the part to paint; it is painted again after a resize or when the part to paint leaves it
// (a scroll).
void Scene2dDraw::EnsureStaticImage(const QRect& exposed, qreal pixelRatio)
{
    const QRect part = exposed & rect();
    if (m_staticValid && m_staticRect.contains(part)
        && qFuzzyCompare(m_staticImage.devicePixelRatioF(), pixelRatio))
        return;
    QRect cover = (part | visibleRegion().boundingRect()) & rect();
    if (cover.isEmpty())
        cover = QRect(0, 0, 1, 1);
    const QSize pixels = cover.size() * pixelRatio;
    if (m_staticImage.size() != pixels)
        m_staticImage = QImage(pixels, QImage::Format_RGB32);
    m_staticImage.setDevicePixelRatio(pixelRatio);
    QPainter painter(&m_staticImage);
    painter.setFont(font());
    painter.translate(-cover.topLeft());
    PaintStatic(painter);
    m_staticRect = cover;
    m_staticValid = true;
    ++m_staticPaints;
}
