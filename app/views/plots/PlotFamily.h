#pragma once

#include "app/views/ViewFamily.h"

#include <QList>
#include <QString>

class Plot2dWindow;
class Plot3dWindow;

// The 2-D and 3-D plot family: one window per sub-window of type 4 (x-y) or 5 (x-y-z) with its
// data sets; each window is the model's plot target (kind 4 or 5) for the block ids of its data
// sets. Refreshes, resets and binds the 2-D windows before the 3-D ones, each in creation
// order. The windows belong to their group areas. GUI thread only; the model thread reaches the
// windows only as plot targets.
class PlotFamily : public ViewFamily
{
public:
    static constexpr int kPlot2dType = 4;
    static constexpr int kPlot3dType = 5;

    explicit PlotFamily(const QString& projectFolder);

    QVector<int> SubWindowTypes() const override { return { kPlot2dType, kPlot3dType }; }
    void Build(const SubWindowBuild& build) override;
    // Each data set of each window, with the window as target.
    void AddPlotTargets(QVector<PlotTargetBinding>& targets) const override;
    void Refresh() override;
    // The data sets' rings.
    void ResetData() override;
    // ResetPlots of every window.
    void ResetWindows() override;

    // The windows in creation order.
    const QList<Plot2dWindow*>& Plot2dWindows() const { return m_plot2dWindows; }
    const QList<Plot3dWindow*>& Plot3dWindows() const { return m_plot3dWindows; }

private:
    // A 2-D plot window with one data set per enabled item of block type 106.
    void BuildPlot2dWindow(const SubWindowBuild& build);
    // A 3-D plot window with idata[1] data sets per enabled item of block type 107.
    void BuildPlot3dWindow(const SubWindowBuild& build);

    QString m_projectFolder;
    QList<Plot2dWindow*> m_plot2dWindows;
    QList<Plot3dWindow*> m_plot3dWindows;
};
