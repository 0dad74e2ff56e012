#pragma once

#include "app/views/BaseSubWindow.h"

#include <QPoint>
#include <cstdint>

class ImgWgt;
struct KB_MOUSE_DATA_STRUCT;
struct UI_PNL_ITEM_STRUCT;

// The sub-window of an image item (block type 103): shows an image kept in model memory,
// stretched over the window, with panning (middle-button drag) and optional wheel zoom, and
// writes key, mouse, wheel and keypad input into the item's input block in model memory.
// GUI thread only; the image and the input words are read and written without a lock.
class ImgWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    ImgWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, QWidget* parent);

    // Binding at run start: the image buffer and the input block (cleared). Neither is bound
    // when the image has no pixels, or when the item declares a data size above 1 that cannot
    // hold the image its width, height and format need; a data size of 1 or less declares
    // nothing and the buffer is taken to be the image's own size.
    void SetData(void* image, void* input);
    // UI-timer refresh: shows the image and repaints at once.
    void UpdateWindow();
    // Keeps the view inside the image and hands it to the image surface.
    void UpdateView();

    // Bytes the image needs (height lines of the padded line length); -1 for a width or height
    // below 1.
    int64_t RequiredBytes() const;
    // Bytes the item declares for its image buffer; -1 when its data size is 1 or less.
    int64_t DeclaredBytes() const { return m_declaredBytes; }

    uint32_t BlockId() const { return m_blockId; }
    int DataType() const { return m_dataType; }
    ImgWgt* Image() const { return m_image; }
    KB_MOUSE_DATA_STRUCT* InputBlock() const { return m_input; }
    double Zoom() const { return m_zoom; }
    QPointF Origin() const { return QPointF(m_originX, m_originY); }
    QSizeF ViewSize() const { return QSizeF(m_viewW, m_viewH); }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWheelZoom(const QPointF& wheelPosition, int dy);
    // Why the image cannot be bound; empty when it can.
    QString BindingRefusal() const;

    uint32_t m_blockId = 0;
    int m_dataType = 0;
    ImgWgt* m_image = nullptr;
    double m_originX = 0;
    double m_originY = 0;
    double m_imageW = 0;
    double m_imageH = 0;
    double m_viewW = -1;
    double m_viewH = -1;
    double m_zoom = 1.0;
    QPoint m_lastPos;
    bool m_panning = false;
    bool m_leftButton = false;
    bool m_wheelZoom = false;
    int m_format = 0;
    int64_t m_declaredBytes = 0;
    bool m_sizeReported = false;
    KB_MOUSE_DATA_STRUCT* m_input = nullptr;
};
