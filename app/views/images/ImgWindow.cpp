// The image sub-window.

#include "app/views/images/ImgWindow.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/views/images/ImgWgt.h"
#include "app/views/shared/KbMouseData.h"
#include "app/views/shared/ModelValueRead.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

int At(const QVector<int32_t>& list, int index)
{
    return index < list.size() ? list[index] : 0;
}

// Bytes one element of the item's variable takes; the generic codes count at their narrow
// width, which never overstates the buffer.
int ItemElementBytes(int dataType)
{
    return dataType == 2 || dataType == 5 ? 4 : ModelElementSize(dataType);
}

} // namespace

ImgWindow::ImgWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_blockId(item->blk_id)
    , m_dataType(item->data_type)
{
    wnd_class = kImageWindow;
    const QVector<int32_t>& idata = item->idata;
    m_image = new ImgWgt(idata, this);
    m_originX = At(idata, 1) / 2;
    m_originY = At(idata, 2) / 2;
    m_imageW = At(idata, 1);
    m_imageH = At(idata, 2);
    m_wheelZoom = At(idata, 5) != 0;
    m_format = At(idata, 3);
    // A data size of 1 or less is the file's default: the image's own size is the model's buffer.
    // Only a larger declared size can say that the buffer is too small.
    m_declaredBytes
        = item->data_size > 1 ? int64_t(item->data_size) * ItemElementBytes(m_dataType) : -1;

    setAttribute(Qt::WA_AcceptTouchEvents);
    // The image widget is resized to the window, so panning and zooming change the view rectangle
    // and not scroll positions.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_image);
    // The pointer position follows the mouse without a button held.
    viewport()->setMouseTracking(true);
}

// Minus one means there is not even one pixel. LineBytes returns int64_t, so the product is taken
// in 64 bits: 640 x 480 in RGB888 is 1920 * 480 = 921600 bytes.
int64_t ImgWindow::RequiredBytes() const
{
    const int w = int(m_imageW);
    const int h = int(m_imageH);
    if (w < 1 || h < 1)
        return -1;
    return ImgWgt::LineBytes(w, m_format) * h;
}

// A null image skips the size check and still binds the input block. On a refusal both pointers
// are cleared, so the input handlers, which test m_input, write nothing; the message is posted
// once per window however often it is bound again.
void ImgWindow::SetData(void* image, void* input)
{
    const QString refusal = image ? BindingRefusal() : QString();
    if (!refusal.isEmpty()) {
        // A buffer that cannot hold the image would be read past its end; nothing is bound.
        if (!m_sizeReported)
            DataSingleton::PostMessage(3,
                QString("Image \"%1\" (block %2): %3; the image is not shown")
                    .arg(windowTitle())
                    .arg(m_blockId)
                    .arg(refusal));
        m_sizeReported = true;
        m_image->SetData(nullptr);
        m_input = nullptr;
        return;
    }
    m_image->SetData(image);
    m_input = static_cast<KB_MOUSE_DATA_STRUCT*>(input);
    if (m_input)
        std::memset(m_input, 0, sizeof(KB_MOUSE_DATA_STRUCT));
}

// An empty result means the buffer is accepted. A declared size of -1 stands for unknown, and then
// only the pixel dimensions are checked.
QString ImgWindow::BindingRefusal() const
{
    const int64_t required = RequiredBytes();
    if (required < 0)
        return QString("%1 x %2 pixels is no image").arg(m_imageW).arg(m_imageH);
    if (m_declaredBytes >= 0 && required > m_declaredBytes)
        return QString("%1 x %2 pixels of format %3 need %4 bytes, the block declares %5")
            .arg(m_imageW)
            .arg(m_imageH)
            .arg(m_format)
            .arg(required)
            .arg(m_declaredBytes);
    return QString();
}

void ImgWindow::UpdateWindow()
{
    m_image->ShowImg(true);
    m_image->repaint();
}

void ImgWindow::UpdateView()
{
    // With an image 640 wide and a view 320 wide, an origin of -5 becomes 0 and one of 400 becomes
    // 320, so the view stays inside the image.
    if (m_originX < 0)
        m_originX = 0;
    if (m_originY < 0)
        m_originY = 0;
    if (m_originX + m_viewW > m_imageW)
        m_originX = m_imageW - m_viewW;
    if (m_originY + m_viewH > m_imageH)
        m_originY = m_imageH - m_viewH;
    m_image->SetViewRect(QRectF(m_originX, m_originY, m_viewW, m_viewH));
    m_image->ShowImg(true);
    m_image->repaint();
}

QSize ImgWindow::sizeHint() const
{
    // An image from 320 x 240 up to the standard size is shown pixel for pixel, so small
    // camera and clip windows fit side by side; a smaller image is enlarged into the standard
    // window (room for the keypad), a larger one shrunk into it.
    const QSize standard(740, 420);
    const QSize image { int(m_imageW), int(m_imageH) };
    // For example, 640 x 400 is kept, while 640 x 480 is taller than 420 and gives 740 x 420.
    const bool natural = image.width() >= 320 && image.height() >= 240
        && image.width() <= standard.width() && image.height() <= standard.height();
    return natural ? image : standard;
}

bool ImgWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // When the last finger lifts, no point counts as held and this call clears the keypad's
        // keys. Accepting TouchBegin is what makes Qt send the updates and the end that follow.
        if (m_input)
            m_image->GetPressedKeys(static_cast<QTouchEvent*>(event)->touchPoints(), m_input);
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        // m_leftButton is set in mousePressEvent, so moves without a held left button press
        // nothing. These two event types end here and do not go on to QScrollArea::event.
        if (m_input && m_leftButton)
            m_image->GetPressedKeys(static_cast<QMouseEvent*>(event)->pos(), m_input);
        return true;
    default:
        return QScrollArea::event(event);
    }
}

void ImgWindow::mousePressEvent(QMouseEvent* event)
{
    // One bit per held button: left and middle give 1 + 4 = 5, and releasing left leaves 4.
    if (m_input)
        m_input->buttons |= int32_t(event->button());
    m_lastPos = event->pos();
    if (event->button() == Qt::MiddleButton)
        m_panning = true;
    if (event->button() == Qt::LeftButton)
        m_leftButton = true;
    BaseSubWindow::mousePressEvent(event);
}

void ImgWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_input)
        m_input->buttons &= ~int32_t(event->button());
    if (event->button() == Qt::MiddleButton)
        m_panning = false;
    if (event->button() == Qt::LeftButton) {
        // Keys the mouse held down on the keypad are let go with the button.
        if (m_leftButton && m_input && m_image->HasKeypad())
            std::fill(std::begin(m_input->keys), std::end(m_input->keys), 0);
        m_leftButton = false;
    }
    BaseSubWindow::mouseReleaseEvent(event);
}

void ImgWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    if (m_input) {
        m_input->x = int32_t(std::lround(pos.x()));
        m_input->y = int32_t(std::lround(pos.y()));
    }
    if (m_panning) {
        // Last minus current, so the picture follows the pointer. The zoom converts to image
        // pixels: a drag of 10 to the right at zoom 0.5 lowers the origin by 5.
        const QPoint delta = m_lastPos - event->pos();
        m_originX += delta.x() * m_zoom;
        m_originY += delta.y() * m_zoom;
        UpdateView();
    }
    m_lastPos = event->pos();
    BaseSubWindow::mouseMoveEvent(event);
}

void ImgWindow::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int dx = delta.x();
    const int dy = delta.y();
    if (m_input) {
        // Both axes are summed under one sign, and a positive axis decides it: dx -120 with dy 120
        // adds 240.
        const int32_t step = std::abs(dx) + std::abs(dy);
        if (dx > 0 || dy > 0)
            m_input->wheel += step;
        else if (dx < 0 || dy < 0)
            m_input->wheel -= step;
    }
    if (m_wheelZoom)
        ApplyWheelZoom(event->position(), dy);
    BaseSubWindow::wheelEvent(event);
}

void ImgWindow::ApplyWheelZoom(const QPointF& wheelPosition, int dy)
{
    // While the view is unset it is the whole image.
    const double viewW = m_viewW > 0 ? m_viewW : m_imageW;
    const double viewH = m_viewH > 0 ? m_viewH : m_imageH;
    // Shifts the origin by the scaled pointer position less half the view. With image and view
    // both 640 wide, a pointer at 480 adds 480 - 320 = 160; UpdateView then limits the result.
    if (m_imageW > 0 && m_imageH > 0) {
        m_originX += wheelPosition.x() * viewW / m_imageW - viewW * 0.5;
        m_originY += wheelPosition.y() * viewH / m_imageH - viewH * 0.5;
    }
    if (dy > 0) {
        // A smaller zoom means a smaller view and so a larger picture. The step is dropped if it
        // would bring both sides of the view to 10 pixels or less.
        const double zoom = m_zoom * 0.9;
        if (zoom * m_imageW > 10 || zoom * m_imageH > 10)
            m_zoom = zoom;
    } else if (dy < 0) {
        // The two factors are not inverses, so the way back is capped: 0.81 goes to 0.891, 0.9801
        // and then 1.078, which is set to 1.0.
        m_zoom *= 1.1;
        if (m_zoom > 0.99)
            m_zoom = 1.0;
    }
    m_viewW = m_zoom * m_imageW;
    m_viewH = m_zoom * m_imageH;
    UpdateView();
}

void ImgWindow::keyPressEvent(QKeyEvent* event)
{
    // The platform's key code is used and not Qt::Key, whose arrow keys lie far above 255; the
    // on-screen keypad goes through the same KeyIndex.
    if (m_input)
        m_input->keys[KbMouseData::KeyIndex(event->nativeVirtualKey())] = 1;
    QAbstractScrollArea::keyPressEvent(event);
}

void ImgWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_input)
        m_input->keys[KbMouseData::KeyIndex(event->nativeVirtualKey())] = 0;
    QWidget::keyReleaseEvent(event);
}

void ImgWindow::resizeEvent(QResizeEvent* event)
{
    BaseSubWindow::resizeEvent(event);
    // A changed size also runs ImgWgt::resizeEvent, which lays the keypad out again.
    m_image->resize(size());
}

void ImgWindow::closeEvent(QCloseEvent* event)
{
    m_image->ShowImg(false);
    BaseSubWindow::closeEvent(event);
    // Ignored after the base handler has run, so that Qt's close() does not hide or delete the
    // window by itself; showEvent turns painting back on.
    event->ignore();
}

void ImgWindow::showEvent(QShowEvent* event)
{
    BaseSubWindow::showEvent(event);
    m_image->show();
    m_image->ShowImg(true);
    setMouseTracking(true);
}
