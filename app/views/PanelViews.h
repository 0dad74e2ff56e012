#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class ControlRecords;
class ImgWindow;
class PlotData;
class QTabWidget;
class TableWindow;
class TextWindow;

// The panel's views: the lists of sub-windows, records and plot channels that panel building
// fills, and what binding, the refresh cycle and the run-start resets do with them. Each view
// family adds its list and its steps here (one subfolder of app/views/ per family), so the main
// window never holds a view list of its own.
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

// Threads: GUI thread, but for ServeScene2DData. The model thread reaches the plot channels only
// through the targets that binding registered (each with its own busy flag), never through these
// lists. Owns every record in its lists; the sub-windows themselves belong to the widget tree.
class PanelViews
{
public:
    explicit PanelViews(const QString& projectFolder);
    ~PanelViews();

    PanelViews(const PanelViews&) = delete;
    PanelViews& operator=(const PanelViews&) = delete;

    // Control and meter records with their control windows (app/views/controls/).
    ControlRecords& Controls() { return *m_controls; }
    // Time-plot channels, in creation order; owned.
    QList<PlotData*>& PlotChannels() { return m_plotChannels; }
    const QList<PlotData*>& PlotChannels() const { return m_plotChannels; }
    // Tables, images, text terminals (block type 56) and text displays (block type 109), in
    // creation order; the windows belong to the widget tree.
    QList<TableWindow*>& TableWindows() { return m_tableWindows; }
    QList<ImgWindow*>& ImageWindows() { return m_imageWindows; }
    QList<TextWindow*>& TextWindows() { return m_textWindows; }
    QList<TextWindow*>& DisplayTextWindows() { return m_displayTextWindows; }

    // Binding: controls and meters to their model variables.
    void BindControls();
    // Binding: 2-D and 3-D plot data sets as plot targets; tables, images and text windows to
    // their model buffers.
    void BindViewWindows();
    // Refresh cycle, in this order: tables, images, text windows, display text windows, 2-D
    // plots, 3-D plots, 2-D scenes.
    void UpdateViewWindows();
    // Refresh cycle: every control and meter record.
    void UpdateControlWindows();
    // Run start: the plot windows of every group tab (all tabs of the widget but the last, the
    // message window) by their window class.
    void ResetPlotWnds(QTabWidget* tabs);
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
    std::unique_ptr<ControlRecords> m_controls;
    QList<PlotData*> m_plotChannels;
    QList<TableWindow*> m_tableWindows;
    QList<ImgWindow*> m_imageWindows;
    QList<TextWindow*> m_textWindows;
    QList<TextWindow*> m_displayTextWindows;
};
