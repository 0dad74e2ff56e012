#pragma once

#include "app/views/plots/PlotWindowBase.h"

#include <QList>
#include <cstdint>

// The frame of a 2-D or 3-D plot window with its view and its data sets: the view is made
// below the legend when the window is, and goes before the data sets it reads, which go last
// first. `ViewType` is made from this frame and the body widget; `DataSetType` has a block id
// `id`.
// Threads as PlotWindowBase: the data-set list changes only while the panel is built, so the
// model thread may search it.
template <class ViewType, class DataSetType> class PlotWindowOf : public PlotWindowBase
{
public:
    ~PlotWindowOf() override;

    // The first data set with block id `id`, or -1.
    int IndexOfDataSet(uint32_t id) const;

    const QList<DataSetType*>& DataSets() const { return m_dataSets; }
    ViewType* View() const { return m_view; }

protected:
    PlotWindowOf(const QString& projectFolder, const QString& title, const SIM_PANEL_PARAM& param,
        int windowClass, QWidget* parent);

    ViewType* m_view = nullptr;
    QList<DataSetType*> m_dataSets;
};

// The members, for the two windows' own sources, which instantiate them (extern template).
template <class ViewType, class DataSetType>
PlotWindowOf<ViewType, DataSetType>::PlotWindowOf(const QString& projectFolder,
    const QString& title, const SIM_PANEL_PARAM& param, int windowClass, QWidget* parent)
    : PlotWindowBase(projectFolder, title, param, windowClass, parent)
{
    m_view = new ViewType(this, Body());
    SetView(m_view);
}

template <class ViewType, class DataSetType> PlotWindowOf<ViewType, DataSetType>::~PlotWindowOf()
{
    // The view reads the data sets while it paints: it goes before them.
    delete m_view;
    for (int i = m_dataSets.size() - 1; i >= 0; --i)
        delete m_dataSets[i];
    m_dataSets.clear();
}

template <class ViewType, class DataSetType>
int PlotWindowOf<ViewType, DataSetType>::IndexOfDataSet(uint32_t id) const
{
    for (int i = 0; i < m_dataSets.size(); ++i)
        if (m_dataSets[i]->id == id)
            return i;
    return -1;
}
