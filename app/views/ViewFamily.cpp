/*
 * Activates the frame that addSubWindow returns, then shows the widget.
 */
#include "app/views/ViewFamily.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void ViewFamily::AddToGroup(QMdiArea* group, QWidget* window)
{
    group->setActiveSubWindow(group->addSubWindow(window));
    window->show();
}
