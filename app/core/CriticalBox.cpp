#include "app/core/CriticalBox.h"

#include "platform/Console.h"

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
    // Without a screen nobody sees the box that start-up waits behind: say it on the console.
    QorvPlatform::WriteConsoleLine(title + ": " + text);
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void SetCriticalBoxHandler(CriticalBoxHandler handler)
{
    Handler() = std::move(handler);
}
