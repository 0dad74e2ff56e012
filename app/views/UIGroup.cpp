#include "app/views/UIGroup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>

UIGroup::UIGroup(const QString& text, QWidget* parent)
    : QMdiArea(parent)
    , m_text(text)
{
}

void UIGroup::wheelEvent(QWheelEvent*)
{
}

void UIGroup::showEvent(QShowEvent* event)
{
    // A tab widget lays out its pages in its own show event, which comes after its pages'. The
    // area shown first would place its sub-windows in the size it had while hidden (two thirds
    // of the screen, say), and they would cover each other in a window that has room for them
    // all. The tab widget is visible by now: asking it for its layout first gives the area its
    // real size before the base places the sub-windows.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(above)) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(tabs, &request);
            break;
        }
    }
    QMdiArea::showEvent(event);
}
