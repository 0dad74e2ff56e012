#pragma once

#include "app/core/PlotTarget.h"
#include "app/views/plots/PlotWindowOf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>

class Plot2dWgt;
struct PLOT2D_DATA_STRUCT;
struct UI_PNL_ITEM_STRUCT;

extern template class PlotWindowOf<Plot2dWgt, PLOT2D_DATA_STRUCT>;

// A panel sub-window of x-y plots: the legend bar above the 2-D plot view, and the data sets the
// model fills through the plot callback (plot target kind 4). Threads: AppendData and
// AppendSample run on the model thread and take the data lock; everything else runs on the GUI
// thread. The data-set list changes only while the panel is built.
class Plot2dWindow : public PlotWindowOf<Plot2dWgt, PLOT2D_DATA_STRUCT>, public PlotTarget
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
    void AppendData(uint32_t index, uint64_t timeNs, const void* values);
    // PlotTarget: the sample into the first data set with block id `dataSetId`; none, nothing.
    void AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values) override;
    int Kind() const override { return kPlot2dKind; }
    void ResetPlots();
    void ResetData();
    void UpdateWindow();
};
