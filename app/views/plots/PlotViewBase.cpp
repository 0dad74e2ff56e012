// The sliders and the context menu of both plot views.

#include "app/views/plots/PlotViewBase.h"

#include "app/views/plots/PlotSliderForm.h"

#include <QMenu>
#include <QMouseEvent>

PlotViewBase::PlotViewBase(bool showCoordinateText, QWidget* parent)
    : QWidget(parent)
    , m_showCoordinateText(showCoordinateText)
{
}

PlotViewBase::~PlotViewBase()
{
    // NewPlotMenu makes the menu without a parent, so Qt does not delete it with the view. It is
    // still null if no right click ever opened it.
    delete m_menu;
}

void PlotViewBase::ShowCoordinateText(bool show)
{
    m_showCoordinateText = show;
}

void PlotViewBase::on_slider_time_valueChanged(int)
{
    RefreshFromSliders();
}

void PlotViewBase::on_slider_from_time_valueChanged(int value)
{
    // The sliders are put in order first, so that the refresh works from the corrected pair.
    Sliders().KeepFromAtMostTo(value);
    RefreshFromSliders();
}

void PlotViewBase::on_slider_to_time_valueChanged(int value)
{
    Sliders().KeepToAtLeastFrom(value);
    RefreshFromSliders();
}

void PlotViewBase::mousePressEvent(QMouseEvent* event)
{
    // Records the position for whichever button went down; the button is tested on release.
    m_click.Press(event);
    QWidget::mousePressEvent(event);
}

void PlotViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.IsClick(event))
        ShowContextMenu();
    QWidget::mouseReleaseEvent(event);
}

void PlotViewBase::ShowContextMenu()
{
    if (!m_menu) {
        // The check mark for the coordinate text is set from the flag at this moment; later clicks
        // reuse the same menu.
        m_menu = NewPlotMenu(this, m_showCoordinateText);
        AddMenuEntries(m_menu);
    }
    m_menu->move(mapToGlobal(m_click.Position()));
    m_menu->show();
}
