#pragma once

class QWidget;

// How the main window first appears. On the device the activity's window fills the available
// screen whenever it is shown; the desktop stand-in does the same in two steps.
// GUI thread, once each, at start-up.

// Before anything shows the window (the second start-up stage does, when it sets the window
// flags): the primary screen's available area (the screen less panels and docks), so that the
// panel is laid out at that size from its first frame.
void PlaceOnTheAvailableScreen(QWidget& window);

// The last step of start-up: shows the window maximised. The user may resize it afterwards.
void ShowFillingTheScreen(QWidget& window);
