#include "app/core/CriticalBox.h"

#include <QMessageBox>

namespace {
CriticalBoxHandler& Handler()
{
    static CriticalBoxHandler handler;
    return handler;
}
} // namespace

void ShowCriticalBox(QWidget* parent, const QString& title, const QString& text)
{
    if (Handler()) {
        Handler()(title, text);
        return;
    }
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void SetCriticalBoxHandler(CriticalBoxHandler handler)
{
    Handler() = std::move(handler);
}
