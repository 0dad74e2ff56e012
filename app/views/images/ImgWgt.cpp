// The image surface and its on-screen keypad.

#include "app/views/images/ImgWgt.h"

#include "app/core/ModelImageFormat.h"
#include "app/views/images/ImgWgtCtrlBox.h"
#include "app/views/shared/KbMouseData.h"

#include <QPainter>
#include <algorithm>

namespace {

// A list shorter than expected reads as zeros, so an idata without a size gives 0 x 0 and paintGL
// draws no image. The index must not be negative.
int At(const QVector<int>& list, int index)
{
    return index < list.size() ? list[index] : 0;
}

unsigned char KeyByte(const QVector<int>& list, int index)
{
    return static_cast<unsigned char>(At(list, index) & 0xFF);
}

} // namespace

ImgWgt::ImgWgt(const QVector<int>& idata, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_width(At(idata, 1))
    , m_height(At(idata, 2))
    , m_format(At(idata, 3))
    , m_viewRect(0, 0, m_width, m_height)
{
    // Both pads are created together or not at all; HasKeypad tests only the left one, and its
    // callers then use both.
    if (At(idata, 4) != 0) {
        // Left pad W, S, A, D; right pad the arrow keys.
        m_leftPad = std::make_unique<ImgWgtCtrlBox>(
            87, 83, 65, 68, KeyByte(idata, 6), KeyByte(idata, 7), KeyByte(idata, 8));
        m_rightPad = std::make_unique<ImgWgtCtrlBox>(
            38, 40, 37, 39, KeyByte(idata, 9), KeyByte(idata, 10), KeyByte(idata, 11));
    }
}

ImgWgt::~ImgWgt() = default;

QImage::Format ImgWgt::FormatOf(int code)
{
    return ModelImageFormat::QtFormat(code);
}

int64_t ImgWgt::LineBytes(int width, int code)
{
    return ModelImageFormat::LineBytes(width, code);
}

int ImgWgt::KeyCode(int key)
{
    // Ordered as the Key enum, whose values also index m_keyRects and the names in DrawKeypad.
    static const int codes[kKeyCount] = { 32, 36, 35, 33, 34 };
    return codes[key];
}

void ImgWgt::SetData(void* image)
{
    // While paintGL runs, a QImage may be reading the bound buffer, so the new pointer waits. The
    // last of several calls wins; null is a valid pending value, which is why a separate flag
    // marks it.
    if (m_painting) {
        m_pendingImage = image;
        m_hasPending = true;
        return;
    }
    m_image = image;
}

void ImgWgt::paintGL()
{
    if (!m_show)
        return;
    m_painting = true;
    QPainter painter(this);
    if (m_image && m_width > 0 && m_height > 0) {
        // This QImage wraps the model buffer without copying it, so the buffer must stay valid and
        // hold LineBytes * m_height bytes until drawImage returns.
        const QImage image(static_cast<const uchar*>(m_image), m_width, m_height,
            int(LineBytes(m_width, m_format)), FormatOf(m_format));
        // A view with no width or height runs from its left or top edge to the far edge of the
        // image.
        QRectF source = m_viewRect;
        if (source.width() <= 0)
            source.setRight(m_width);
        if (source.height() <= 0)
            source.setBottom(m_height);
        painter.drawImage(QRectF(0, 0, width(), height()), image, source);
    }
    DrawKeypad(painter);
    painter.end();
    m_painting = false;
    if (m_hasPending) {
        m_image = m_pendingImage;
        m_hasPending = false;
    }
}

void ImgWgt::resizeEvent(QResizeEvent* event)
{
    UpdateData();
    QOpenGLWidget::resizeEvent(event);
}

void ImgWgt::showEvent(QShowEvent* event)
{
    UpdateData();
    setMouseTracking(true);
    QOpenGLWidget::showEvent(event);
}

void ImgWgt::UpdateData()
{
    if (!HasKeypad())
        return;
    const int w = width();
    const int h = height();
    const QSize padArea(w / 2, h / 2);
    // The pads are laid out first because GetButtonYOrg places the middle keys. For 800 x 600 the
    // pads centre on (160, 300) and (640, 300) with an area of 400 x 300, their buttons centre on
    // y 476, and SPACE becomes 200 x 60 at (299, 446), level with them.
    m_leftPad->Update(QPoint(int(0.2 * w), h / 2), padArea);
    m_rightPad->Update(QPoint(int(0.8 * w), h / 2), padArea);

    const double c = (w - 1) / 2;
    const double y0 = m_leftPad->GetButtonYOrg();
    m_keyRects[kSpace] = QRectF(c - w / 8.0, y0 - 0.05 * h, w / 4.0, 0.1 * h);
    m_keyRects[kHome] = QRectF(c - 0.12 * w, y0 - 0.41 * h, 0.1 * w, 0.1 * h);
    m_keyRects[kEnd] = QRectF(c - 0.12 * w, y0 - 0.21 * h, 0.1 * w, 0.1 * h);
    m_keyRects[kPgUp] = QRectF(c + 0.02 * w, y0 - 0.41 * h, 0.1 * w, 0.1 * h);
    m_keyRects[kPgDn] = QRectF(c + 0.02 * w, y0 - 0.21 * h, 0.1 * w, 0.1 * h);
}

void ImgWgt::AppendKeys(const QPointF& point, QList<int>& keys)
{
    // The first middle key hit ends the search, so one point never presses a middle key and a pad
    // key together. Without a keypad the rectangles stay empty and contain no point.
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_keyRects[key].contains(point)) {
            keys.append(KeyCode(key));
            return;
        }
    }
    if (HasKeypad()) {
        m_leftPad->AppendKeys(point, keys);
        m_rightPad->AppendKeys(point, keys);
    }
}

void ImgWgt::SetKeys(const QList<int>& keys, KB_MOUSE_DATA_STRUCT* block)
{
    for (int key : keys)
        block->keys[KbMouseData::KeyIndex(uint32_t(key))] = 1;
}

void ImgWgt::GetPressedKeys(
    const QList<QTouchEvent::TouchPoint>& points, KB_MOUSE_DATA_STRUCT* block)
{
    if (!HasKeypad() || !block)
        return;
    // The table is rebuilt on each call, so the keys of lifted fingers drop out. Stationary points
    // must count as held, or a resting finger would lose its key when another one moves.
    std::fill(std::begin(block->keys), std::end(block->keys), 0);
    for (const QTouchEvent::TouchPoint& point : points) {
        QList<int> keys;
        AppendKeys(point.pos(), keys);
        const Qt::TouchPointState state = point.state();
        if (state == Qt::TouchPointPressed || state == Qt::TouchPointMoved
            || state == Qt::TouchPointStationary)
            SetKeys(keys, block);
    }
}

void ImgWgt::GetPressedKeys(const QPoint& point, KB_MOUSE_DATA_STRUCT* block)
{
    if (!HasKeypad() || !block)
        return;
    std::fill(std::begin(block->keys), std::end(block->keys), 0);
    QList<int> keys;
    AppendKeys(point, keys);
    SetKeys(keys, block);
}

void ImgWgt::DrawKeypad(QPainter& painter)
{
    const QRectF& space = m_keyRects[kSpace];
    if (!HasKeypad() || space.width() <= 0 || space.height() <= 0)
        return;
    painter.setPen(QPen(QColor(0, 255, 0, 100), 2));
    painter.setBrush(Qt::NoBrush);
    m_leftPad->Draw(painter);
    m_rightPad->Draw(painter);
    // An 800 x 600 widget gives 140 and then a 14 point font; the lower bound of 1 keeps the size
    // valid for QFont on tiny widgets.
    const int fontSize = int(int(float((width() + height()) * 0.1)) * 0.1);
    painter.setFont(QFont("Arial", std::max(1, fontSize)));
    static const char* const names[kKeyCount] = { "SPACE", "HOME", "END", "PGUP", "PGDN" };
    for (int key = 0; key < kKeyCount; ++key) {
        painter.drawRect(m_keyRects[key]);
        painter.drawText(m_keyRects[key], Qt::AlignCenter, names[key]);
    }
}
