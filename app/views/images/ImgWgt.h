#pragma once

#include <QImage>
#include <QList>
#include <QOpenGLWidget>
#include <QRectF>
#include <QTouchEvent>
#include <memory>

class ImgWgtCtrlBox;
struct KB_MOUSE_DATA_STRUCT;

// The image surface of an image window: paints a model image buffer stretched over the widget
// from a view rectangle, and owns the optional on-screen keypad (two direction pads and the
// SPACE, HOME, END, PGUP and PGDN keys) that turns touches into key states. GUI thread only.
class ImgWgt : public QOpenGLWidget
{
    Q_OBJECT
public:
    // idata entries: 1 width, 2 height, 3 pixel format, 4 keypad, 6..8 and 9..11 pad button keys.
    ImgWgt(const QVector<int>& idata, QWidget* parent);
    ~ImgWgt() override;

    // The Qt format of a pixel-format code: 0 grey, 1 RGB555, 2 RGB888, any other ARGB32.
    static QImage::Format FormatOf(int code);
    // Bytes of one image line of that code, padded to a multiple of 4.
    static int64_t LineBytes(int width, int code);

    // The model image buffer; bound after a running paint has finished.
    void SetData(void* image);
    void* BoundImage() const { return m_image; }
    void ShowImg(bool show) { m_show = show; }
    void SetViewRect(const QRectF& rect) { m_viewRect = rect; }
    const QRectF& ViewRect() const { return m_viewRect; }
    bool IsShown() const { return m_show; }

    // Keypad layout for the widget's current size (nothing without a keypad).
    void UpdateData();
    // The key codes that `point` presses on the keypad.
    void AppendKeys(const QPointF& point, QList<int>& keys);
    // Key words 0..255 of the block from the held touch points, or from one held point.
    void GetPressedKeys(const QList<QTouchEvent::TouchPoint>& points, KB_MOUSE_DATA_STRUCT* block);
    void GetPressedKeys(const QPoint& point, KB_MOUSE_DATA_STRUCT* block);

    bool HasKeypad() const { return m_leftPad != nullptr; }
    ImgWgtCtrlBox* LeftPad() const { return m_leftPad.get(); }
    ImgWgtCtrlBox* RightPad() const { return m_rightPad.get(); }
    enum Key { kSpace, kHome, kEnd, kPgUp, kPgDn, kKeyCount };
    const QRectF& KeyRect(int key) const { return m_keyRects[key]; }
    static int KeyCode(int key);

protected:
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DrawKeypad(QPainter& painter);
    void SetKeys(const QList<int>& keys, KB_MOUSE_DATA_STRUCT* block);

    int m_width = 0;
    int m_height = 0;
    int m_format = 0;
    void* m_image = nullptr;
    void* m_pendingImage = nullptr;
    bool m_hasPending = false;
    bool m_show = false;
    bool m_painting = false;
    QRectF m_viewRect;
    std::unique_ptr<ImgWgtCtrlBox> m_leftPad;
    std::unique_ptr<ImgWgtCtrlBox> m_rightPad;
    QRectF m_keyRects[kKeyCount];
};
