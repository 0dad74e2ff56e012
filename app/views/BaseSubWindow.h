#pragma once

#include <QScrollArea>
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

    int wnd_class = kBaseWindow;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Runs the ordinary close handling, then refuses the close.
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_grip = false; // a resize drag that began in the grip corner is under way
};
