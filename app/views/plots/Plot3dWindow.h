#pragma once

#include "app/core/PlotTarget.h"
#include "app/views/plots/PlotWindowOf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

class Plot3dWgt;
struct PLOT3D_DATA_STRUCT;
struct PLOT3D_POINT_STRUCT;
struct UI_PNL_ITEM_STRUCT;

extern template class PlotWindowOf<Plot3dWgt, PLOT3D_DATA_STRUCT>;

// A panel sub-window of x-y-z plots: the legend bar above the 3-D plot view, and the data sets
// the model fills through the plot callback (plot target kind 5; one or more data sets per panel
// item, sharing its id). Threads: AppendData and AppendSample run on the model thread and take
// the data lock; everything else runs on the GUI thread. The data-set list changes only while
// the panel is built.
class Plot3dWindow : public PlotWindowOf<Plot3dWgt, PLOT3D_DATA_STRUCT>, public PlotTarget
{
    Q_OBJECT
public:
    Plot3dWindow(const QString& projectFolder, const QString& title, const SIM_PANEL_PARAM& param,
        QWidget* parent);
    ~Plot3dWindow() override;

    // Adds one data set of `item`; panel building calls it idata[1] times, `first` on the first.
    void AddNew3dData(UI_PNL_ITEM_STRUCT* item, uint64_t plotStep, uint64_t endTime,
        uint64_t plotPoints, int first);
    // Model thread: one sample of the item whose first data set is `index` (three values per
    // data set of the item, in list order).
    void AppendData(int index, uint32_t id, uint64_t timeNs, const void* values);
    // PlotTarget: the sample of the item whose first data set has block id `dataSetId`; none,
    // nothing.
    void AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values) override;
    int Kind() const override { return kPlot3dKind; }
    void ResetPlots();
    void ResetData();
    void UpdateWindow();
};
