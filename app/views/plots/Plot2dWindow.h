#pragma once

#include "app/views/plots/PlotWindowBase.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>

class Plot2dWgt;
struct PLOT2D_DATA_STRUCT;
struct UI_PNL_ITEM_STRUCT;

// A panel sub-window of x-y plots: the legend bar above the 2-D plot view, and the data sets the
// model fills through the plot callback. Threads: AppendData runs on the model thread and takes
// the data lock; everything else runs on the GUI thread. The data-set list changes only while
// the panel is built.
class Plot2dWindow : public PlotWindowBase
{
    Q_OBJECT
public:
    Plot2dWindow(const QString& projectFolder, const QString& title, const SIM_PANEL_PARAM& param,
        QWidget* parent);
    ~Plot2dWindow() override;

    // Adds the data set of one panel item; plot step, end time and plot points are the run's.
    void AddNew2dData(
        UI_PNL_ITEM_STRUCT* item, uint64_t plotStep, uint64_t endTime, uint64_t plotPoints);
    // Model thread: one sample (two values of the data set's type) into data set `index`.
    void AppendData(uint32_t index, uint64_t timeNs, void* values);
    void ResetPlots();
    void ResetData();
    void UpdateWindow();

    // The first data set with block id `id`, or -1.
    int IndexOfDataSet(uint32_t id) const;

    const QList<PLOT2D_DATA_STRUCT*>& DataSets() const { return m_dataSets; }
    Plot2dWgt* View() const { return m_view; }

private:
    Plot2dWgt* m_view = nullptr;
    QList<PLOT2D_DATA_STRUCT*> m_dataSets;
};
