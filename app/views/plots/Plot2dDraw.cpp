// Painting of the 2-D plot view.

#include "app/views/plots/Plot2dDraw.h"

#include "app/views/plots/Plot2dWgt.h"

#include <QLineF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVector>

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

} // namespace

Plot2dDraw::Plot2dDraw(Plot2dWgt* view)
    : QWidget(view)
    , m_view(view)
{
    setAutoFillBackground(true);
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
    if (m_view->HasDataSets() && m_view->XMaximum() > m_view->XMinimum()
        && m_view->YMaximum() > m_view->YMinimum()) {
        QPainter painter(this);
        const QPointF origin = Map(m_view->OriginX(), m_view->OriginY());
        const int x0 = int(origin.x());
        const int y0 = int(origin.y());
        DrawAxes(painter, x0, y0);
        DrawGrid(painter, x0, y0);
        DrawDataSets(painter);
    }
    QWidget::paintEvent(event);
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
    // A data set is one opaque colour, so the order of its lines and dots leaves the same
    // pixels: each kind is drawn in one pass with one pen, the lines first.
    const bool withText = m_view->ShowsCoordinateText();
    QVector<QLineF> lines;
    for (const Plot2dShownSet& set : m_view->ShownSets()) {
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
                painter.drawText(QPointF(p.x() + 4 * s, p.y()),
                    QString("(%1, %2, %3)")
                        .arg(QString::number(double(point.time) / 1e9, 'g', 4), Number(point.x, 4),
                            Number(point.y, 4)));
        }
    }
}
