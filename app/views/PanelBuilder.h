#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/PanelKindNotice.h"
#include "app/views/SubWindowTable.h"

#include <QString>
#include <QStringList>
#include <functional>

class KbMouseCapture;
class PanelViews;
class QMainWindow;
class QTabWidget;
class QWidget;
class UIGroup;
struct UI_PNL_OTH_BLK_STRUCT;
struct UI_PNL_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// The panel builder: turns "simpnl.cfg" into the running panel, one group tab per group with its
// sub-windows (built by the view families of the panel views through the sub-window table),
// then the other blocks (each handed to the step the caller gives, the device services') and,
// last, the message-window tab.
//
// Threads: GUI thread. Owns the UI-panel tree from LoadUiPnlConfiguration to its destructor; the
// tabs and sub-windows belong to the widget tree, the records to the views it fills.
class PanelBuilder
{
public:
    // Builds the device of one other block (the device services' panel-building step).
    using OtherBlockStep = std::function<void(const UI_PNL_OTH_BLK_STRUCT*)>;

    PanelBuilder(QMainWindow* window, QTabWidget* tabs, PanelViews& views,
        const SIM_PANEL_PARAM& run, const QString& projectFolder, int32_t uiRefreshMs);
    ~PanelBuilder();

    PanelBuilder(const PanelBuilder&) = delete;
    PanelBuilder& operator=(const PanelBuilder&) = delete;

    // Builds the panel, hands each other block in file order to `otherBlock` (none: skipped)
    // and adds `messageWindow` as the last tab, captioned "Msg Wnd"; true when the file was
    // loaded (otherwise the tree is empty and only that tab exists).
    bool LoadUiPnlConfiguration(QWidget* messageWindow, const OtherBlockStep& otherBlock = {});
    UIGroup* CreateNewGroup(const QString& name);
    // Panel building: the windows of one sub-window of a group (controls, time plots, tables,
    // 2-D and 3-D plots, images, texts, 2-D scenes), by its type's family.
    void BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow);
    // The keyboard and mouse capture of keyboard controls, created once (by the controls).
    void InstallKbCapture();
    // The panel's own libraries, searched only in the project's library folder.
    void LoadPanelLibraries();

    const UI_PNL_STRUCT* Panel() const { return m_uiPanel; }
    // The application's key and mouse capture once a keyboard control needed it; not owned
    // (a child of the application object).
    KbMouseCapture* KbCapture() const;
    // The sub-window kinds reported as not available yet.
    const PanelKindNotice& SubWindowNotice() const { return m_subWindows.Notice(); }

    static constexpr const char* kMsgWndCaption = "Msg Wnd";

private:
    QMainWindow* m_window = nullptr;
    QTabWidget* m_tabs = nullptr;
    PanelViews& m_views;
    SIM_PANEL_PARAM m_simPara;
    QString m_projectFolder;
    int32_t m_uiRefreshMs = 50;
    UI_PNL_STRUCT* m_uiPanel = nullptr;
    SubWindowTable m_subWindows; // the view family of each sub-window type
};
