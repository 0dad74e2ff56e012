/*
 * Resizes the surrounding frame by mouse and refuses to close. A left press near the lower right
 * corner sets m_grip, moves resize the parent while it is set, and a release clears it.
 */
#include "app/views/BaseSubWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>

BaseSubWindow::BaseSubWindow(const QString& title, QWidget* parent)
    : QScrollArea(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setWindowIcon(QIcon(":/icon-splitvertical"));
}

QSize BaseSubWindow::sizeHint() const
{
    return m_sizeHint.isValid() ? m_sizeHint : QScrollArea::sizeHint();
}

void BaseSubWindow::ResizeWndGripper(const QSize& size)
{
    if (QWidget* frame = parentWidget())
        frame->resize(size);
}

void BaseSubWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->localPos().toPoint(); // rounds halves up, as qRound does
        // In a window 200 wide, x 171 leaves 29 and is inside the grip, x 170 leaves 30 and is
        // not.
        m_grip = width() - at.x() < kGripSize && height() - at.y() < kGripSize;
    }
    QScrollArea::mousePressEvent(event);
}

void BaseSubWindow::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_grip) {
        const QPoint at = event->localPos().toPoint();
        ResizeWndGripper(QSize(at.x(), at.y()));
    }
    QScrollArea::mouseMoveEvent(event);
}

void BaseSubWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_grip = false;
    QScrollArea::mouseReleaseEvent(event);
}

void BaseSubWindow::closeEvent(QCloseEvent* event)
{
    QScrollArea::closeEvent(event);
    // Ignoring must come last: an accepted close would let WA_DeleteOnClose delete the window.
    event->ignore();
}
