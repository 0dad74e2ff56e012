#include "dxf/DxfCreationClass.h"

#include "dxf/DxfFileRead.h"
#include "dxf/DxfInputCheck.h"

#include <QBrush>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Drawing angles take pi as 22/7: the rotation of existing projects depends on it.
constexpr double kPi = 22.0 / 7.0;

// Texts from the parser: up to the first NUL, UTF-8.
QString FromDxfString(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// Truncation toward zero that stays defined for values outside int32 (and NaN, which gives 0).
int32_t TruncateToInt(double value)
{
    if (!(std::fabs(value) < 2147483647.0)) {
        return std::isnan(value) ? 0
                                 : (value < 0 ? std::numeric_limits<int32_t>::min()
                                              : std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(value);
}

// Pattern hatches are drawn as a solid fill that fades as the pattern gets coarser. Worked in
// single precision at every step, as the stored pattern scale is.
int HatchAlpha(bool solid, float& patternScale)
{
    if (solid) {
        return 150;
    }
    const float u = std::min(1.0f, 3.0f * patternScale);
    patternScale = u;
    float alpha = (1.0f - u) * 150.0f;
    if (alpha < 20.0f) {
        alpha = 20.0f;
    }
    if (!(alpha < 255.0f)) { // also catches NaN, which the comparison above lets through
        return std::isnan(alpha) ? 20 : 255;
    }
    return static_cast<int>(alpha);
}

QBrush TransparentWhite()
{
    return QBrush(QColor(255, 255, 255, 0), Qt::SolidPattern);
}

} // namespace

DxfCreationClass::DxfCreationClass(DxfFileRead* owner, float scale, float pivotX, float pivotY,
    float angleDeg, float offsetX, float offsetY)
    : m_owner(owner)
    , m_offsetX(offsetX)
    , m_offsetY(offsetY)
    , m_scale(scale)
    , m_pivotX(pivotX)
    , m_pivotY(pivotY)
    , m_angle(double(angleDeg) * kPi / 180.0)
{
}

DxfCreationClass::~DxfCreationClass() = default;

QPointF DxfCreationClass::Txf(double x, double y) const
{
    const double u = m_scale * x - m_pivotX;
    const double v = m_scale * y - m_pivotY;
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    return QPointF(m_offsetX + m_pivotX + (u * c - v * s), m_offsetY + m_pivotY + (u * s + v * c));
}

// The 24-bit true colour (group 420) with full opacity; -1 (no group 420) reads as white.
QColor DxfCreationClass::EntityColour()
{
    return QColor(QRgb(static_cast<uint32_t>(getAttributes().getColor24())));
}

void DxfCreationClass::processCodeValuePair(unsigned int groupCode, const std::string& value)
{
    if (m_check) {
        m_check->Take(groupCode, value);
    }
    if (groupCode != 0) {
        return;
    }
    if (value == "SECTION") {
        m_sawSection = true;
    } else if (value == "EOF") {
        m_sawEof = true;
    }
}

void DxfCreationClass::addPoint(const DL_PointData& data)
{
    auto* point = new DxfPoint;
    point->pen = QPen(EntityColour());
    const QPointF p = Txf(data.x, data.y);
    point->x = p.x();
    point->y = p.y();
    m_owner->points.append(point);
}

void DxfCreationClass::addLine(const DL_LineData& data)
{
    auto* line = new DxfLine;
    line->pen = QPen(EntityColour());
    const QPointF a = Txf(data.x1, data.y1);
    const QPointF b = Txf(data.x2, data.y2);
    line->x1 = a.x();
    line->y1 = a.y();
    line->x2 = b.x();
    line->y2 = b.y();
    m_owner->lines.append(line);
}

void DxfCreationClass::addArc(const DL_ArcData& data)
{
    auto* arc = new DxfArc;
    arc->pen = QPen(EntityColour());
    const QPointF c = Txf(data.cx, data.cy);
    arc->parameters = { c.x(), -c.y(), data.radius * m_scale, data.angle1, data.angle2 };
    m_owner->arcs.append(arc);
}

void DxfCreationClass::addCircle(const DL_CircleData& data)
{
    auto* circle = new DxfCircle;
    circle->pen = QPen(EntityColour());
    circle->brush = TransparentWhite();
    const QPointF c = Txf(data.cx, data.cy);
    const double r = data.radius * m_scale;
    circle->x = c.x() - r;
    circle->y = c.y() + r;
    circle->width = 2 * r;
    circle->height = 2 * r;
    m_owner->circles.append(circle);
}

QVector<double> DxfCreationClass::EllipseParameters(
    double cx, double cy, double mx, double my, double ratio, double start, double end) const
{
    const QPointF c = Txf(cx, cy);
    const QPointF e = Txf(cx + mx, cy - my);
    return { c.x(), -c.y(), e.x(), -e.y(), ratio, start, end };
}

void DxfCreationClass::addEllipse(const DL_EllipseData& data)
{
    auto* ellipse = new DxfEllipse;
    ellipse->pen = QPen(EntityColour());
    ellipse->brush = TransparentWhite();
    ellipse->parameters = EllipseParameters(
        data.cx, data.cy, data.mx, data.my, data.ratio, data.angle1, data.angle2);
    m_owner->ellipses.append(ellipse);
}

void DxfCreationClass::addPolyline(const DL_PolylineData&)
{
    auto* polyline = new DxfPolyLine;
    polyline->pen = QPen(EntityColour());
    m_owner->polylines.append(polyline);
}

void DxfCreationClass::addVertex(const DL_VertexData& data)
{
    if (!m_owner->polylines.isEmpty()) {
        m_owner->polylines.last()->points.append(Txf(data.x, data.y));
    }
}

void DxfCreationClass::addSpline(const DL_SplineData&)
{
    auto* spline = new DxfSpline;
    spline->pen = QPen(EntityColour());
    spline->brush = TransparentWhite();
    m_owner->splines.append(spline);
}

void DxfCreationClass::addControlPoint(const DL_ControlPointData& data)
{
    if (!m_owner->splines.isEmpty()) {
        m_owner->splines.last()->controlPoints.append(Txf(data.x, data.y));
    }
}

void DxfCreationClass::addFitPoint(const DL_FitPointData& data)
{
    if (!m_owner->splines.isEmpty()) {
        m_owner->splines.last()->fitPoints.append(Txf(data.x, data.y));
    }
}

void DxfCreationClass::addKnot(const DL_KnotData& data)
{
    if (!m_owner->splines.isEmpty()) {
        m_owner->splines.last()->knots.append(data.k);
    }
}

// The parser hands a long MTEXT over in 250-character parts before the last part: keep them all.
void DxfCreationClass::addMTextChunk(const std::string& text)
{
    m_mtextChunks += text;
}

void DxfCreationClass::addMText(const DL_MTextData& data)
{
    auto* text = new DxfText;
    text->pen = QPen(EntityColour());
    const QPointF anchor = Txf(data.ipx, data.ipy);
    text->x = float(anchor.x());
    text->y = -float(anchor.y());
    text->height = TruncateToInt(data.height);
    text->flags = 0;
    text->text = FromDxfString(m_mtextChunks + data.text);
    m_mtextChunks.clear();
    m_owner->texts.append(text);
}

// Left-aligned TEXT usually has no alignment point (the parser leaves it NaN); it then anchors
// at its insertion point, which is where such text starts.
void DxfCreationClass::addText(const DL_TextData& data)
{
    auto* text = new DxfText;
    text->pen = QPen(EntityColour());
    const bool hasAlignment = std::isfinite(data.apx) && std::isfinite(data.apy);
    const QPointF anchor = hasAlignment ? Txf(data.apx, data.apy) : Txf(data.ipx, data.ipy);
    text->x = float(anchor.x());
    text->y = -float(anchor.y());
    text->height = TruncateToInt(data.height);
    text->flags = data.textGenerationFlags;
    text->text = FromDxfString(data.text);
    m_owner->texts.append(text);
}

void DxfCreationClass::addHatch(const DL_HatchData& data)
{
    auto* hatch = new DxfHatch;
    const QPointF origin = Txf(data.originX, data.originY);
    hatch->originX = float(origin.x());
    hatch->originY = float(origin.y());
    hatch->kind = DxfHatchNoEdge;
    hatch->patternScale = float(data.scale);
    hatch->patternName = FromDxfString(data.pattern);
    QColor colour = EntityColour();
    colour.setAlpha(HatchAlpha(data.solid, hatch->patternScale));
    hatch->brush = QBrush(colour, Qt::SolidPattern);
    m_owner->hatches.append(hatch);
}

// The edges of all loops of a hatch go into one boundary.
void DxfCreationClass::addHatchLoop(const DL_HatchLoopData&)
{
}

void DxfCreationClass::AddHatchLine(double x1, double y1, double x2, double y2)
{
    DxfHatch* hatch = m_owner->hatches.last();
    hatch->boundaryPoints.append(Txf(x1, y1));
    hatch->boundaryPoints.append(Txf(x2, y2));
}

// A polyline boundary path arrives as one edge holding its vertices (x, y[, bulge]). It is read
// as the closed run of line edges it outlines, so it resolves like a boundary drawn from lines.
void DxfCreationClass::AddPolylinePathEdge(const DL_HatchEdgeData& edge)
{
    QVector<QPointF> corners;
    for (const std::vector<double>& vertex : edge.vertices) {
        if (vertex.size() >= 2) {
            corners.append(QPointF(vertex[0], vertex[1]));
        }
    }
    if (corners.size() < 2) {
        return;
    }
    if (corners.size() > 2 && corners.first() != corners.last()) {
        corners.append(corners.first());
    }
    for (int i = 0; i + 1 < corners.size(); ++i) {
        AddHatchLine(corners[i].x(), corners[i].y(), corners[i + 1].x(), corners[i + 1].y());
    }
    m_owner->hatches.last()->kind = DxfHatchLineEdge;
}

void DxfCreationClass::addHatchEdge(const DL_HatchEdgeData& edge)
{
    if (m_owner->hatches.isEmpty() || !edge.defined) {
        return;
    }
    if (edge.type == 0) {
        AddPolylinePathEdge(edge);
        return;
    }
    DxfHatch* hatch = m_owner->hatches.last();
    hatch->kind = edge.type;
    switch (edge.type) {
    case DxfHatchLineEdge:
        AddHatchLine(edge.x1, edge.y1, edge.x2, edge.y2);
        break;
    case DxfHatchArcEdge: {
        const QPointF c = Txf(edge.cx, edge.cy);
        const double r = edge.radius * m_scale;
        // The corners that hatch resolution derives from a circle record of this centre/radius.
        const double x = c.x() - r, y = c.y() + r, w = 2 * r, h = 2 * r;
        hatch->boundaryPoints.append(
            { QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h) });
        break;
    }
    case DxfHatchEllipseEdge:
        hatch->boundaryParameters.append(EllipseParameters(
            edge.cx, edge.cy, edge.mx, edge.my, edge.ratio, edge.angle1, edge.angle2));
        break;
    case DxfHatchSplineEdge:
        for (const std::vector<double>& point : edge.controlPoints) {
            if (point.size() >= 2) {
                hatch->boundaryPoints.append(Txf(point[0], point[1]));
            }
        }
        break;
    default:
        break;
    }
}
