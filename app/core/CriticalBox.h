#pragma once

#include <QString>
#include <functional>

class QWidget;

// The message boxes of the application: the project-file readers ("Cannot open file: ...",
// "Cannot load simulation database file."), the views' refusals and failed writes. Each box's
// text also goes to the standard error stream, "title: text". GUI thread only. Tests and the
// command-line tool install a handler in place of the modal box, so nothing waits for a user who is
// not there.
//
// The readers link no widgets: the box itself is a dialog of the foundation's widgets
// (CriticalBoxDialog.cpp), which puts itself in place when it is linked; without it the text goes
// to the console only.
void ShowCriticalBox(QWidget* parent, const QString& title, const QString& text);
// The same for a warning box (the icon differs; the handler and the console line do not).
void ShowWarningBox(QWidget* parent, const QString& title, const QString& text);

// The handler receives the title and text instead of a box; an empty handler restores the box.
using CriticalBoxHandler = std::function<void(const QString& title, const QString& text)>;
void SetCriticalBoxHandler(CriticalBoxHandler handler);

// The modal box that the widgets install (`warning` picks the warning icon, else the critical
// one); true once installed.
using CriticalBoxDialog
    = void (*)(bool warning, QWidget* parent, const QString& title, const QString& text);
bool InstallCriticalBoxDialog(CriticalBoxDialog dialog);
