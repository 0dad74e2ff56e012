// Tavrel: the one place per view family and device kind through which panel building, binding,
// the refresh cycle, the run-start resets and close reach them. The panel views and device
// services fill these as they are built; until then a panel has none of them, and each place
// does what the main window does for a panel without that family.

#include "app/ModelBridge.h"
#include "app/Tavrel.h"
#include "app/core/UiPnlData.h"
#include "app/views/OtherBlockTable.h"
#include "app/views/PanelKindNotice.h"
#include "app/views/UIGroup.h"
#include "app/views/controls/ControlRecords.h"

#include <algorithm>

namespace {

// Sub-window types of "simpnl.cfg" whose windows come with their view families.
QString SubWindowKindName(int type)
{
    static const char* const names[]
        = { "Time plotter", "Table", "2-D plot", "3-D plot", "Image", "Text", "2-D scene" };
    return type >= 2 && type <= 8 ? QString(names[type - 2]) : QString();
}

bool HasKeyboardControl(const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    return std::any_of(subWindow->items.begin(), subWindow->items.end(),
        [](const UI_PNL_ITEM_STRUCT* item) { return item->blk_en && item->blk_type == 55; });
}

} // namespace

// Panel building: the sub-windows of a group (controls, time plots, tables, 2-D and 3-D plots,
// images, texts, 2-D scenes) with their records and plot channels.
void Tavrel::BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    if (subWindow->type == 1) {
        m_controlRecords->BuildWindow(group, subWindow, m_simPara);
        if (HasKeyboardControl(subWindow))
            InstallKbCapture();
        return;
    }
    const QString kind = SubWindowKindName(subWindow->type);
    if (!kind.isEmpty())
        m_panelNotice->Report(kind + " sub-window");
}

// Panel building: the device of an other block (camera, audio, sensors, speech, media file,
// SMS, serial, BLE).
void Tavrel::BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block)
{
    m_otherBlocks->Build(block);
}

// Binding: controls and meters to their model variables.
void Tavrel::BindControls()
{
    // A lambda rather than the function itself: its type information stays inside the library.
    m_controlRecords->Bind([](unsigned id, float value, bool write, int type) {
        return SimGetControlDataPointer(id, value, write, type);
    });
}

// Binding: 2-D and 3-D plot data sets as plot targets; tables, images and text windows to their
// model buffers.
void Tavrel::BindViewWindows()
{
}

// Refresh cycle, in this order: tables, images, text windows, display text windows, 2-D plots,
// 3-D plots, 2-D scenes.
void Tavrel::UpdateViewWindows()
{
}

// Refresh cycle: speech output of every speech block.
void Tavrel::ProcessSpeechBlocks()
{
}

// Refresh cycle: every control and meter record.
void Tavrel::UpdateControlWindows()
{
    m_controlRecords->Update();
}

// Run start: the plot windows of every group tab by their window class.
void Tavrel::ResetPlotWnds()
{
}

// Run start: the data sets of every 2-D and 3-D plot window.
void Tavrel::ResetPlot2d3dData()
{
}

// Pre-run hook (GUI thread): every control record back to its default.
void Tavrel::ResetControlsData()
{
    m_controlRecords->Reset();
}

// Panel building: the keyboard and mouse capture of keyboard controls.
void Tavrel::InstallKbCapture()
{
}

// Pause: every media-file reader.
void Tavrel::PauseMediaFiles()
{
}

// Start-up with the remote view enabled: the server, its settings and its first message.
void Tavrel::StartRemoteView()
{
}

// Refresh cycle: the window size a controlling client asked for and its replayed input.
void Tavrel::UpdateRemoteView()
{
}

// Close: the remote-view server goes first.
void Tavrel::StopRemoteView()
{
}
