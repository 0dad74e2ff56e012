#pragma once

#include <QString>

class QWidget;

// Helpers that need a screen. Declared once for both libraries, defined once per library: the
// application's copy (GuiHelpersWidgets.cpp) shows Qt Widgets dialogs and asks OpenGL; the I/O
// runtime links no widgets or OpenGL, so its copy (GuiHelpersHeadless.cpp) asks nobody and
// answers no. Call from the GUI thread.

// A warning box titled "QORV" with the text ("Press OK to confirm your action." when empty) and
// no default button: Yes/No with the flag, else OK/Cancel. True for Yes or OK.
bool ConfirmUserAction(QWidget* parent, QString text, bool yesNo);
// A folder-only choice opened at the start folder: the canonical folder chosen, without a
// trailing "/", or empty when cancelled. The parent is a QWidget.
QString GetDirectoryFromUser(void* parent, const QString& startFolder, const QString& caption);
// Whether the platform's OpenGL version flags include OpenGL 3.0 (time plots may then draw
// through an OpenGL viewport).
bool IsGlMultiSamplingSupported();
