// The critical box as a modal Qt Widgets message box. Linked with the foundation's widgets, it
// puts itself in place for ShowCriticalBox before main runs.

#include "app/core/CriticalBox.h"

#include <QMessageBox>

namespace {

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

[[maybe_unused]] const bool g_installed = InstallCriticalBoxDialog(ShowMessageBox);

} // namespace
