#pragma once

#include "app/core/PlotTarget.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

class ControlRecords;
class ImageFamily;
class ModelMemory;
class PlotFamily;
class PlotterFamily;
class TableFamily;
class TextFamily;
class ViewFamily;

// The panel's views: one object per view family (app/views/<family>/), which panel building
// fills through the sub-window table and which binding, the refresh cycle and the run resets
// reach in refresh order, so the main window never holds a view list of its own. A new family
// is one more object in the list (see the constructor).
//
// The 20 arrays of one 2-D scene update, in the order the model passes them: five groups (points,
// lines, circles, squares, wedges) of a float array, an int array and an int array of four
// counts; the texts as a float array, a byte array and an int array of four counts; then the
// tile records and the tile-colour output.
struct Scene2DArrays
{
    float* pointData;
    int* pointInfo;
    int* pointCounts;
    float* lineData;
    int* lineInfo;
    int* lineCounts;
    float* circleData;
    int* circleInfo;
    int* circleCounts;
    float* squareData;
    int* squareInfo;
    int* squareCounts;
    float* wedgeData;
    int* wedgeInfo;
    int* wedgeCounts;
    float* textData;
    uint8_t* textChars;
    int* textCounts;
    uint8_t* tiles;
    uint8_t* tileColours;
};

// Threads: GUI thread, but for ServeScene2DData. The model thread reaches the plot channels and
// windows only through the plot targets that binding registered (each with its own lock or busy
// flag), never through these lists, which change only while the panel is built. Owns the
// families and so every record in them; the sub-windows themselves belong to the widget tree.
class PanelViews
{
public:
    explicit PanelViews(const QString& projectFolder);
    ~PanelViews();

    PanelViews(const PanelViews&) = delete;
    PanelViews& operator=(const PanelViews&) = delete;

    // Every family, for the sub-window table: the controls, then the displays in refresh order.
    std::vector<ViewFamily*> Families() const;

    // The families by kind.
    ControlRecords& Controls() { return *m_controls; }
    PlotterFamily& Plotter() { return *m_plotter; }
    const PlotterFamily& Plotter() const { return *m_plotter; }
    TableFamily& Tables() { return *m_tables; }
    ImageFamily& Images() { return *m_images; }
    TextFamily& Texts() { return *m_texts; }
    PlotFamily& Plots() { return *m_plots; }
    const PlotFamily& Plots() const { return *m_plots; }

    // Binding, in this order: the controls, every plot target (time-plot channels, 2-D data
    // sets, 3-D data sets), then the tables, images, text terminals and text displays.
    void Bind(ModelMemory& memory);
    // The plot targets of every family, in binding order.
    QVector<PlotTargetBinding> PlotTargets() const;
    // After the model thread has been joined: every plot target is taken back from the model,
    // whose model outlives the window in the process, then every family lets go of model memory.
    void Release(ModelMemory& memory);
    // Refresh cycle, in this order: tables, images, text terminals, text displays, 2-D plots,
    // 3-D plots, 2-D scenes (time plots redraw on their own timers).
    void UpdateViewWindows();
    // Refresh cycle: every control and meter record.
    void UpdateControlWindows();
    // Run start: the plot windows' displays (time plots, 2-D, 3-D plots).
    void ResetPlotWnds();
    // Run start: every time-plot channel, then the 2-D and 3-D plot data sets.
    void ResetPlotsData();
    // Run start: the data sets of every 2-D and 3-D plot window.
    void ResetPlot2d3dData();
    // Pre-run hook (GUI thread): every control record back to its default.
    void ResetControlsData();

    // Model thread: the 2-D scene callback; the first scene window with that block id takes the
    // arrays.
    void ServeScene2DData(uint32_t sceneId, const Scene2DArrays& arrays);

private:
    // The control records bind first and refresh after the speech blocks, apart from the
    // displays.
    std::unique_ptr<ControlRecords> m_controls;
    // The display families in refresh order, owned; the typed pointers below point into it.
    std::vector<std::unique_ptr<ViewFamily>> m_displays;
    PlotterFamily* m_plotter = nullptr;
    TableFamily* m_tables = nullptr;
    ImageFamily* m_images = nullptr;
    TextFamily* m_texts = nullptr;
    PlotFamily* m_plots = nullptr;
};
