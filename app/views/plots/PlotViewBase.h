#pragma once

#include "app/views/plots/PlotViewMenu.h"

#include <QWidget>

class QMenu;
struct PlotSliderForm;

// What the 2-D and 3-D plot views share: the three time sliders' slots (the "from" slider
// cannot pass the "to" slider, and every move refreshes the view), the coordinate-text switch,
// and the context menu that a right click (release where the press was) opens, made on the
// first click with the two common entries and the view's own. GUI thread only.
class PlotViewBase : public QWidget
{
    Q_OBJECT
public:
    ~PlotViewBase() override;

    bool ShowsCoordinateText() const { return m_showCoordinateText; }
    QMenu* ContextMenu() const { return m_menu; }

public slots:
    virtual void SetBackGroundWhite(bool white) = 0;
    void ShowCoordinateText(bool show);
    void on_slider_time_valueChanged(int value);
    void on_slider_from_time_valueChanged(int value);
    void on_slider_to_time_valueChanged(int value);

protected:
    PlotViewBase(bool showCoordinateText, QWidget* parent);

    // The view's slider rows, and its refresh after a slider moved.
    virtual PlotSliderForm& Sliders() = 0;
    virtual void RefreshFromSliders() = 0;
    // The view's own entries after the common ones, when the menu is first made.
    virtual void AddMenuEntries(QMenu*) { }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool m_showCoordinateText;

private:
    void ShowContextMenu();

    PlotRightClick m_click;
    QMenu* m_menu = nullptr;
};
