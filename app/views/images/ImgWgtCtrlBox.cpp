// One direction pad of the on-screen keypad.

#include "app/views/images/ImgWgtCtrlBox.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <cmath>

ImgWgtCtrlBox::ImgWgtCtrlBox(unsigned char up, unsigned char down, unsigned char left,
    unsigned char right, unsigned char b1, unsigned char b2, unsigned char b3)
    : m_up(up)
    , m_down(down)
    , m_left(left)
    , m_right(right)
    , m_buttons { b1, b2, b3 }
{
}

// The pad's diameter is 0.4 times the sum of both sides: an area of 400 x 300 gives 280, hence
// buttons of 56 x 42 whose row starts 155 pixels below the centre.
void ImgWgtCtrlBox::Update(const QPoint& centre, const QSize& size)
{
    const double cx = centre.x();
    const double cy = centre.y();
    m_centre[0] = cx;
    m_centre[1] = cy;
    m_size = size;
    const float p = float(0.4 * (size.width() + size.height()));
    m_padSize = p;
    m_padRect = QRectF(cx - p / 2, cy - p / 2, p, p);

    const int bw = int(0.2 * p);
    const int bh = int(0.15 * p);
    const double top = cy - p / 2 + p + 15; // 15 pixels under the pad
    const double x2 = cx - bw / 2.0;
    // Left to right the buttons are 0, 1 and 2, with half a button width between neighbours.
    m_buttonRects[1] = QRectF(x2, top, bw, bh);
    m_buttonRects[0] = QRectF(x2 - 1.5 * bw, top, bw, bh);
    m_buttonRects[2] = QRectF(x2 + 1.5 * bw, top, bw, bh);
    m_buttonCentreY = int(top + bh / 2.0);
}

void ImgWgtCtrlBox::AppendKeys(const QPointF& point, QList<int>& keys)
{
    // Draw takes its touch marker from these two fields, so the last point tested decides; a
    // button hit leaves the marker off.
    m_pressed = false;
    m_lastPoint = point;
    for (int i = 0; i < 3; ++i) {
        if (m_buttonRects[i].contains(point)) {
            keys.append(m_buttons[i]);
            return;
        }
    }
    const QPointF centre(m_centre[0], m_centre[1]);
    const float distance = float(QLineF(centre, point).length());
    const float r = distance / (m_padSize / 2);
    // With a pad size of 280, distances above 35 and below 147 count. The negated form also
    // rejects the NaN or infinity that a pad size of 0 gives before the first Update.
    if (!(r > 0.25f && r < 1.05f))
        return; // dead centre or outside the ring
    m_pressed = true;
    const double a = QLineF(centre, point).angle(); // counter-clockwise, screen y down
    // Key bytes are 0 to 255, so -1 can stand for no second key.
    auto add = [&keys](unsigned char first, int second = -1) {
        keys.append(first);
        if (second >= 0)
            keys.append(second);
    };
    // Each of the eight sectors spans 45 degrees around its direction; right wraps through 0, so
    // it is tested first and again as the last case. A point 100 pixels right of the centre and
    // 100 above it lies at 45 degrees and presses right and up.
    if (a < 22.5)
        add(m_right);
    else if (a < 67.5)
        add(m_right, m_up);
    else if (a < 112.5)
        add(m_up);
    else if (a < 157.5)
        add(m_up, m_left);
    else if (a < 202.5)
        add(m_left);
    else if (a < 247.5)
        add(m_left, m_down);
    else if (a < 292.5)
        add(m_down);
    else if (a < 337.5)
        add(m_down, m_right);
    else
        add(m_right);
}

void ImgWgtCtrlBox::Draw(QPainter& painter) const
{
    const float p = m_padSize;
    const QPointF centre(m_centre[0], m_centre[1]);
    painter.drawEllipse(m_padRect);
    for (int angle = 0; angle < 360; angle += 90) {
        QLineF spoke = QLineF::fromPolar(0.4 * p, angle);
        spoke.translate(centre);
        painter.drawLine(spoke);
    }
    if (m_pressed)
        painter.drawEllipse(m_lastPoint, 0.05 * p, 0.05 * p);
    painter.setFont(QFont("Arial", std::max(1, int(0.05 * p))));
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(m_buttonRects[i]);
        painter.drawText(m_buttonRects[i], Qt::AlignCenter, QString(QChar(m_buttons[i])));
    }
}
