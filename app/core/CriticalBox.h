#pragma once

#include <QString>
#include <functional>

class QWidget;

// The critical message boxes of the project-file readers ("Cannot open file: ...", "Cannot load
// simulation database file."). GUI thread only. Tests and the command-line tool install a
// handler in place of the modal box, so nothing waits for a user who is not there.
//
// The readers link no widgets: the box itself is a dialog of the foundation's widgets
// (CriticalBoxDialog.cpp), which puts itself in place when it is linked. Without a handler the
// text also goes to the console, and without the dialog only there.
void ShowCriticalBox(QWidget* parent, const QString& title, const QString& text);

// The handler receives the title and text instead of a box; an empty handler restores the box.
using CriticalBoxHandler = std::function<void(const QString& title, const QString& text)>;
void SetCriticalBoxHandler(CriticalBoxHandler handler);

// The modal box that the widgets install; true once installed.
using CriticalBoxDialog = void (*)(QWidget* parent, const QString& title, const QString& text);
bool InstallCriticalBoxDialog(CriticalBoxDialog dialog);
