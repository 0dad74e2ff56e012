#pragma once

#include "app/core/Guard.h"

#include <QScrollArea>
#include <QSize>
#include <QString>

// Base of every panel sub-window (control window, plotters, tables, ...): a scroll area with a
// title, an icon, a window-class code by which the main window tells the kinds apart, and a
// resize grip in its lower right corner. A user cannot close it: it lives in its group area
// until the main window goes. GUI thread only.
class BaseSubWindow : public QScrollArea
{
    Q_OBJECT
public:
    // Window-class codes that tell the kinds of sub-window apart.
    enum WindowClass : int {
        kBaseWindow = -1,
        kControlWindow = 0,
        kPlotterWindow = 1,
        kTableWindow = 2,
        kImageWindow = 3,
        kTextWindow = 4,
        kPlot3dWindow = 5,
        kPlot2dWindow = 6,
        kScene2dWindow = 7
    };
    // A press closer than this to both the right and the bottom edge starts a grip drag.
    static constexpr int kGripSize = 30;

    BaseSubWindow(const QString& title, QWidget* parent);

    // Resizes the parent widget (inside a group area, the sub-window frame) to `size`.
    virtual void ResizeWndGripper(const QSize& size);

    bool IsGripDragActive() const { return m_grip; }
    void ClearGripDrag() { m_grip = false; }

    // The size the window asks of its group area: the scroll area's own until SetSizeHint.
    QSize sizeHint() const override;
    // Whether the window is rebuilding or clearing what it shows (its rebuild guard is locked).
    bool IsRebuilding() const { return m_rebuilding.IsLocked(); }

    int wnd_class = kBaseWindow;

protected:
    // The size hint of the one-window-per-item data windows (tables, texts).
    static QSize DataWindowSize() { return QSize(650, 200); }
    void SetSizeHint(const QSize& size) { m_sizeHint = size; }
    // Locked (GuardLocker) while the window rebuilds or clears what it shows; the UI-timer
    // refresh skips the window meanwhile. Lockers nest: it stays locked until the outermost goes.
    Guard& RebuildGuard() { return m_rebuilding; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Runs the ordinary close handling, then refuses the close.
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_grip = false; // a resize drag that began in the grip corner is under way
    QSize m_sizeHint; // invalid: the scroll area's own
    Guard m_rebuilding;
};
