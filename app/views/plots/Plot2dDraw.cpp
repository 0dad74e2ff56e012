// Painting of the 2-D plot view.

#include "app/views/plots/Plot2dDraw.h"

#include "app/views/plots/Plot2dWgt.h"

#include <QLineF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVector>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Plot areas are split into this many grid steps in each direction.
constexpr int kGridSteps = 20;

QString Number(float value, int digits = 6)
{
    return QString::number(double(value), 'g', digits);
}

QPen PlotPen(const QColor& color, qreal width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The current point's text: time in seconds, x and y.
QString CoordinateText(const Plot2dShownSet::Point& point)
{
    return QString("(%1, %2, %3)")
        .arg(QString::number(double(point.time) / 1e9, 'g', 4), Number(point.x, 4),
            Number(point.y, 4));
}

} // namespace

Plot2dDraw::Plot2dDraw(Plot2dWgt* view)
    : QWidget(view)
    , m_view(view)
{
    // The background colour is the palette's as well; the paint fills it itself (the frame image
    // covers the whole surface, so a fill before it would only be paid twice).
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBackgroundColor(QColor(255, 255, 255));
    setMinimumWidth(10);
    setMinimumHeight(10);
    m_axisPen = PlotPen(Qt::black, 1);
}

void Plot2dDraw::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(color));
    setPalette(palette);
    m_axisPen = PlotPen(QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()), 1);
    update();
}

void Plot2dDraw::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_left = 0;
    m_top = 0;
    m_right = float(event->size().width());
    m_bottom = float(event->size().height());
}

void Plot2dDraw::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

QPointF Plot2dDraw::Map(float x, float y) const
{
    // The window keeps every range open (maximum above minimum), so both divisions are sound.
    const float px = m_left
        + (m_right - m_left) * (x - m_view->XMinimum()) / (m_view->XMaximum() - m_view->XMinimum());
    const float py = m_bottom
        + (m_top - m_bottom) * (y - m_view->YMinimum()) / (m_view->YMaximum() - m_view->YMinimum());
    return QPointF(double(px), double(py));
}

void Plot2dDraw::paintEvent(QPaintEvent* event)
{
    // A refresh that came while the view was off screen is done now, as it shows again.
    m_view->TakePendingUpdate();
    if (!m_view->HasDataSets() || !(m_view->XMaximum() > m_view->XMinimum())
        || !(m_view->YMaximum() > m_view->YMinimum())) {
        QPainter(this).fillRect(rect(), m_background);
    } else if (devicePixelRatioF() != 1.0) {
        // A scaled screen: the painter's own way, which follows the scale.
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        const QPointF origin = Map(m_view->OriginX(), m_view->OriginY());
        DrawGrid(painter, int(origin.x()), int(origin.y()));
        DrawAxes(painter, int(origin.x()), int(origin.y()));
        DrawDataSets(painter);
    } else {
        UpdateStillLayer();
        if (m_frame.size() != m_still.size())
            m_frame = QImage(m_still.size(), QImage::Format_ARGB32_Premultiplied);
        std::memcpy(m_frame.bits(), m_still.constBits(), size_t(m_still.sizeInBytes()));
        {
            QPainter text(&m_frame);
            text.setFont(font());
            for (const Plot2dShownSet& set : m_view->ShownSets())
                DrawSetIntoFrame(set, text);
        }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_frame);
    }
    QWidget::paintEvent(event);
}

void Plot2dDraw::UpdateStillLayer()
{
    const QSize size(std::max(1, width()), std::max(1, height()));
    const QString key = QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(double(m_view->XMinimum()))
                            .arg(double(m_view->XMaximum()))
                            .arg(double(m_view->YMinimum()))
                            .arg(double(m_view->YMaximum()))
                            .arg(double(m_view->OriginX()))
                            .arg(double(m_view->OriginY()))
                            .arg(m_background.rgba())
                            .arg(m_axisPen.color().rgba())
                            .arg(font().key());
    if (key == m_stillKey && m_still.size() == size)
        return;
    m_stillKey = key;
    m_still = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_still.fill(m_background);
    QPainter painter(&m_still);
    painter.setFont(font());
    const QPointF origin = Map(m_view->OriginX(), m_view->OriginY());
    // The grid goes under the axes and their labels, so a grid line that happens to cross a
    // label cannot hide its minus sign.
    DrawGrid(painter, int(origin.x()), int(origin.y()));
    DrawAxes(painter, int(origin.x()), int(origin.y()));
}

const Plot2dRaster::Stamp& Plot2dDraw::DotStamp(qreal radius, qreal penWidth)
{
    const auto key = std::make_pair(radius, penWidth);
    auto found = m_stamps.find(key);
    if (found == m_stamps.end())
        found = m_stamps.emplace(key, Plot2dRaster::MakeDot(radius, penWidth)).first;
    return found->second;
}

void Plot2dDraw::DrawSetIntoFrame(const Plot2dShownSet& set, QPainter& text)
{
    const qreal s = set.pointSize;
    if (set.color.alpha() != 255 || 2 * s < 1) {
        // Translucent colours blend and thin pens are the painter's own lines: its way.
        const Plot2dShownSet* only = &set;
        DrawSets(text, only, 1);
        return;
    }
    const QRgb colour = set.color.rgba();
    Plot2dRaster raster(&m_frame);
    const std::vector<Plot2dShownSet::Point>& points = set.points;
    // Every point mapped once, with the divisions of the mapping done once.
    const float sx = (m_right - m_left) / (m_view->XMaximum() - m_view->XMinimum());
    const float sy = (m_top - m_bottom) / (m_view->YMaximum() - m_view->YMinimum());
    m_mapped.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        m_mapped[i] = QPointF(double(m_left + (points[i].x - m_view->XMinimum()) * sx),
            double(m_bottom + (points[i].y - m_view->YMinimum()) * sy));
    // A line between two dots at most 2 s apart lies inside the two dots (outer radius 1.5 s,
    // the line's half width and cap s): it adds no pixel, so it is left out. Dense sets have
    // mostly such lines.
    const double covered = 4 * s * s;
    if (set.connect)
        for (size_t i = 1; i < points.size(); ++i) {
            if (points[i].state == 0)
                continue;
            const QPointF& a = m_mapped[i - 1];
            const QPointF& b = m_mapped[i];
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            if (points[i - 1].state != 0 && dx * dx + dy * dy <= covered)
                continue;
            raster.Line(a, b, 2 * s, colour);
        }
    // A dot at the same place as the one before gives the same pixels: dense sets have many.
    const Plot2dRaster::Stamp& dot = DotStamp(s, s);
    QPoint last(INT_MIN, INT_MIN);
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].state != 1 || !std::isfinite(m_mapped[i].x())
            || !std::isfinite(m_mapped[i].y()))
            continue;
        const QPoint place = Plot2dRaster::Place(m_mapped[i]);
        if (place == last)
            continue;
        last = place;
        raster.DotAt(dot, place, colour);
    }
    const Plot2dRaster::Stamp& current = DotStamp(2 * s, 2 * s);
    text.setPen(set.color);
    for (const Plot2dShownSet::Point& point : points) {
        if (point.state != 2)
            continue;
        const QPointF p = Map(point.x, point.y);
        raster.Dot(current, p, colour);
        if (m_view->ShowsCoordinateText())
            text.drawText(QPointF(p.x() + 4 * s, p.y()), CoordinateText(point));
    }
}

void Plot2dDraw::DrawAxes(QPainter& painter, int x0, int y0)
{
    painter.setPen(m_axisPen);
    painter.drawLine(int(m_left), y0, int(m_right), y0);
    painter.drawLine(x0, int(m_top), x0, int(m_bottom));
    painter.drawText(QPoint(x0 + 3, y0 + 15),
        QString("%1,%2").arg(Number(m_view->OriginX()), Number(m_view->OriginY())));
    painter.drawText(QPoint(int(m_left + 3), y0 + 15), Number(m_view->XMinimum()));
    painter.drawText(QRect(int(m_right - 103), y0 + 3, 100, 15), Qt::AlignRight | Qt::AlignTop,
        Number(m_view->XMaximum()));
    painter.drawText(QPoint(x0 + 3, int(m_bottom - 3)), Number(m_view->YMinimum()));
    painter.drawText(QPoint(x0 + 3, int(m_top + 15)), Number(m_view->YMaximum()));
}

void Plot2dDraw::DrawGrid(QPainter& painter, int x0, int y0)
{
    painter.setPen(PlotPen(Qt::lightGray, 1));
    const int left = int(m_left);
    const int right = int(m_right);
    const int top = int(m_top);
    const int bottom = int(m_bottom);
    // An area narrower or lower than the step count has no whole-pixel step: no grid that way.
    const int sx = int((m_right - m_left) / kGridSteps);
    const int sy = int((m_bottom - m_top) / kGridSteps);
    if (sx > 0)
        for (int k = 1;; ++k) {
            const int plus = x0 + k * sx;
            const int minus = x0 - k * sx;
            const bool plusIn = plus >= left && plus <= right;
            const bool minusIn = minus >= left && minus <= right;
            if (plusIn)
                painter.drawLine(plus, top, plus, bottom);
            if (minusIn)
                painter.drawLine(minus, top, minus, bottom);
            if (plus > right && minus < left)
                break;
        }
    if (sy > 0)
        for (int k = 1;; ++k) {
            const int plus = y0 + k * sy;
            const int minus = y0 - k * sy;
            if (plus >= top && plus <= bottom)
                painter.drawLine(left, plus, right, plus);
            if (minus >= top && minus <= bottom)
                painter.drawLine(left, minus, right, minus);
            if (plus > bottom && minus < top)
                break;
        }
}

void Plot2dDraw::DrawDataSets(QPainter& painter)
{
    const std::vector<Plot2dShownSet>& sets = m_view->ShownSets();
    DrawSets(painter, sets.data(), sets.size());
}

void Plot2dDraw::DrawSets(QPainter& painter, const Plot2dShownSet* sets, size_t count)
{
    // A data set is one opaque colour, so the order of its lines and dots leaves the same
    // pixels: each kind is drawn in one pass with one pen, the lines first.
    const bool withText = m_view->ShowsCoordinateText();
    QVector<QLineF> lines;
    for (size_t k = 0; k < count; ++k) {
        const Plot2dShownSet& set = sets[k];
        painter.setBrush(QBrush(set.color));
        const qreal s = set.pointSize;
        lines.clear();
        if (set.connect)
            for (size_t i = 1; i < set.points.size(); ++i)
                if (set.points[i].state != 0)
                    lines.append(QLineF(Map(set.points[i - 1].x, set.points[i - 1].y),
                        Map(set.points[i].x, set.points[i].y)));
        if (!lines.isEmpty()) {
            painter.setPen(PlotPen(set.color, 2 * s));
            painter.drawLines(lines);
        }
        painter.setPen(PlotPen(set.color, s));
        for (const Plot2dShownSet::Point& point : set.points)
            if (point.state == 1)
                painter.drawEllipse(Map(point.x, point.y), s, s);
        painter.setPen(PlotPen(set.color, 2 * s));
        for (const Plot2dShownSet::Point& point : set.points) {
            if (point.state != 2)
                continue;
            const QPointF p = Map(point.x, point.y);
            painter.drawEllipse(p, 2 * s, 2 * s);
            if (withText)
                painter.drawText(QPointF(p.x() + 4 * s, p.y()), CoordinateText(point));
        }
    }
}
