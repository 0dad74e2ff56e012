#pragma once

#include "app/views/ViewFamily.h"

#include <QList>
#include <QString>

class PlotData;
class PlotterWindow;

// The time-plot family: one time-plot window per sub-window of type 2 with its channels, which
// are the model's plot targets of kind 2. The windows redraw on their own timers, so the UI
// cycle refreshes nothing here. Owns the channels (deleted with this object); the windows
// belong to their group areas. GUI thread only; the model thread reaches the channels only as
// plot targets.
class PlotterFamily : public ViewFamily
{
public:
    static constexpr int kSubWindowType = 2;

    explicit PlotterFamily(const QString& projectFolder);
    ~PlotterFamily() override;
    PlotterFamily(const PlotterFamily&) = delete;
    PlotterFamily& operator=(const PlotterFamily&) = delete;

    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    void Build(const SubWindowBuild& build) override;
    // Each channel, as the element of its block.
    void AddPlotTargets(QVector<PlotTargetBinding>& targets) const override;
    // PlotData::ResetData of every channel.
    void ResetData() override;
    // PlotterWindow::ResetPlots of every window.
    void ResetWindows() override;

    // The channels in creation order (owned) and the windows in creation order.
    QList<PlotData*>& Channels() { return m_channels; }
    const QList<PlotData*>& Channels() const { return m_channels; }
    const QList<PlotterWindow*>& Windows() const { return m_windows; }

private:
    QString m_projectFolder;
    QList<PlotData*> m_channels;
    QList<PlotterWindow*> m_windows;
};
