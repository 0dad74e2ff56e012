#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;
class QPoint;

// One direction pad of the image window's on-screen keypad: a ring split into eight sectors
// (four directions and the diagonals between them) and three buttons under it. Key codes are
// unsigned bytes: they index the key words of the input block. GUI thread only.
class ImgWgtCtrlBox
{
public:
    ImgWgtCtrlBox(unsigned char up, unsigned char down, unsigned char left, unsigned char right,
        unsigned char b1, unsigned char b2, unsigned char b3);

    // Lays the pad out around `centre` for a pad area of `size`.
    void Update(const QPoint& centre, const QSize& size);
    int GetButtonYOrg() const { return m_buttonCentreY; }
    // Appends the key codes that `point` presses on this pad.
    void AppendKeys(const QPointF& point, QList<int>& keys);
    // Draws the pad with the painter's current pen.
    void Draw(QPainter& painter) const;

    float PadSize() const { return m_padSize; }
    const QRectF& PadRect() const { return m_padRect; }
    const QRectF& ButtonRect(int i) const { return m_buttonRects[i]; }
    bool Pressed() const { return m_pressed; }

private:
    unsigned char m_up, m_down, m_left, m_right;
    unsigned char m_buttons[3];
    int m_buttonCentreY = 0;
    float m_padSize = 0.0f;
    bool m_pressed = false;
    QRectF m_padRect;
    QRectF m_buttonRects[3];
    double m_centre[2] = { 0.0, 0.0 };
    QPointF m_lastPoint;
    QSize m_size { -1, -1 };
};
