#pragma once

#include <QMdiArea>
#include <QVector>
#include <cstdint>

class ModelMemory;
class QWidget;
struct PlotTargetBinding;
struct SIM_PANEL_PARAM;
struct UI_PNL_SUB_WND_STRUCT;

// What panel building hands a family for one sub-window of "simpnl.cfg".
struct SubWindowBuild
{
    QMdiArea* group; // the group area that takes the windows
    const UI_PNL_SUB_WND_STRUCT& subWindow;
    const SIM_PANEL_PARAM& run; // the run parameters of the launch
    int32_t uiRefreshMs; // the UI refresh period of the launch
};

// One view family of the panel (controls, time plots, 2-D and 3-D plots, tables, images, texts,
// 2-D scenes): it builds its windows from the sub-windows of its types, keeps them in its own
// lists, binds them to model memory at a run start, refreshes them in the UI cycle, resets them
// for a new run and lets go of model memory when the model has ended. PanelViews holds the
// families in refresh order; PanelBuilder reaches them through its sub-window table. A family
// includes no other family; what families share lives in app/views/shared/.
//
// Threads: GUI thread, but where a family says otherwise (its plot targets, a scene's data).
// The family owns its records; its windows belong to their group areas.
class ViewFamily
{
public:
    virtual ~ViewFamily() = default;

    // The sub-window types of "simpnl.cfg" that this family builds.
    virtual QVector<int> SubWindowTypes() const = 0;
    // Panel building: the windows of one sub-window of those types, each added to the group
    // area and shown right after its constructor, with their records.
    virtual void Build(const SubWindowBuild& build) = 0;

    // Binding at a run start (and in the pre-run call): every window and record to model memory.
    virtual void Bind(ModelMemory&) { }
    // The plot targets that binding registers with the model, appended in binding order.
    virtual void AddPlotTargets(QVector<PlotTargetBinding>&) const { }
    // The UI cycle, while the model runs or is paused.
    virtual void Refresh() { }
    // Before a run: what the model filled back to the start (plot data sets on a re-run; the
    // control records' defaults in the pre-run call).
    virtual void ResetData() { }
    // A re-run, after ResetData: the windows' displays back to the start.
    virtual void ResetWindows() { }
    // After the model thread has been joined, before model memory may go: the family keeps no
    // pointer into it that a later refresh would read.
    virtual void Release() { }

protected:
    // Adds `window` to `group`, makes it the active sub-window and shows it.
    static void AddToGroup(QMdiArea* group, QWidget* window);
};
