// The critical and warning boxes as modal Qt Widgets message boxes. Linked with the foundation's
// widgets, it puts itself in place for ShowCriticalBox and ShowWarningBox before main runs.

#include "app/core/CriticalBox.h"

#include <QMessageBox>

namespace {

void ShowMessageBox(bool warning, QWidget* parent, const QString& title, const QString& text)
{
    if (warning)
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    else
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

[[maybe_unused]] const bool g_installed = InstallCriticalBoxDialog(ShowMessageBox);

} // namespace
