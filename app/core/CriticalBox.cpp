#include "app/core/CriticalBox.h"

#include "platform/Console.h"

namespace {

CriticalBoxHandler& Handler()
{
    static CriticalBoxHandler handler;
    return handler;
}

// Constant-initialised, so the dialog may install itself during static initialisation.
CriticalBoxDialog g_dialog = nullptr;

void ShowBox(bool warning, QWidget* parent, const QString& title, const QString& text)
{
    if (Handler()) {
        Handler()(title, text);
        return;
    }
    // Without a screen nobody sees the box that start-up waits behind: say it on the console.
    QorvPlatform::WriteConsoleLine(title + ": " + text);
    if (g_dialog)
        g_dialog(warning, parent, title, text);
}

} // namespace

void ShowCriticalBox(QWidget* parent, const QString& title, const QString& text)
{
    ShowBox(false, parent, title, text);
}

void ShowWarningBox(QWidget* parent, const QString& title, const QString& text)
{
    ShowBox(true, parent, title, text);
}

void SetCriticalBoxHandler(CriticalBoxHandler handler)
{
    Handler() = std::move(handler);
}

bool InstallCriticalBoxDialog(CriticalBoxDialog dialog)
{
    g_dialog = dialog;
    return dialog != nullptr;
}
