#include "app/core/CriticalBox.h"

#include "platform/Console.h"

#include <QMessageBox>

namespace {
CriticalBoxHandler& Handler()
{
    static CriticalBoxHandler handler;
    return handler;
}

void ShowBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    if (Handler()) {
        Handler()(title, text);
        return;
    }
    // Without a screen nobody sees the box that start-up waits behind: say it on the console.
    QorvPlatform::WriteConsoleLine(title + ": " + text);
    if (icon == QMessageBox::Warning)
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    else
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

} // namespace

void ShowCriticalBox(QWidget* parent, const QString& title, const QString& text)
{
    ShowBox(QMessageBox::Critical, parent, title, text);
}

void ShowWarningBox(QWidget* parent, const QString& title, const QString& text)
{
    ShowBox(QMessageBox::Warning, parent, title, text);
}

void SetCriticalBoxHandler(CriticalBoxHandler handler)
{
    Handler() = std::move(handler);
}
