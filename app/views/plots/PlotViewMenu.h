#pragma once

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPoint>

// The plot views' context-menu gesture: a right-button release exactly where the last press was.
class PlotRightClick
{
public:
    void Press(const QMouseEvent* event) { m_press = event->pos(); }
    bool IsClick(const QMouseEvent* event) const
    {
        return event->button() == Qt::RightButton && event->pos() == m_press;
    }
    QPoint Position() const { return m_press; }

private:
    QPoint m_press;
};

// A plot view's context menu with the two entries both views start with: the white background
// (checked) and the coordinate text (as `showText`), wired to the view's slots of those names.
template <class View> QMenu* NewPlotMenu(View* view, bool showText)
{
    auto* menu = new QMenu("Menu");
    QAction* white = menu->addAction("Background Color White");
    white->setStatusTip("Set background color as white");
    white->setCheckable(true);
    white->setChecked(true);
    QObject::connect(white, &QAction::triggered, view, &View::SetBackGroundWhite);
    QAction* text = menu->addAction("Show Co-ordinate Text");
    text->setStatusTip("Show Co-ordinate Text");
    text->setCheckable(true);
    text->setChecked(showText);
    QObject::connect(text, &QAction::triggered, view, &View::ShowCoordinateText);
    return menu;
}
