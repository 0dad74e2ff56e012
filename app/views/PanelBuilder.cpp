// The panel builder: the panel built from "simpnl.cfg" at start-up.

#include "app/views/PanelBuilder.h"

#include "app/core/CriticalBox.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/views/PanelViews.h"
#include "app/views/UIGroup.h"
#include "app/views/ViewFamily.h"
#include "app/views/controls/ControlRecords.h"
#include "platform/Assets.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMainWindow>
#include <QTabWidget>

namespace {

// Where the panel's own libraries live, inside the project.
constexpr const char* kLibraryFolder = "lib";

} // namespace

PanelBuilder::PanelBuilder(QMainWindow* window, QTabWidget* tabs, PanelViews& views,
    const SIM_PANEL_PARAM& run, const QString& projectFolder, int32_t uiRefreshMs)
    : m_window(window)
    , m_tabs(tabs)
    , m_views(views)
    , m_projectFolder(projectFolder)
    , m_uiRefreshMs(uiRefreshMs)
{
    CopySimPara(m_simPara, run);
    // The table learns the families here, before any sub-window is built, since Build is handed
    // only the request.
    for (ViewFamily* family : m_views.Families())
        m_subWindows.AddFamily(family);
}

PanelBuilder::~PanelBuilder()
{
    SimUIPnlHelper::DeleteData(m_uiPanel);
}

bool PanelBuilder::LoadUiPnlConfiguration(QWidget* messageWindow, const OtherBlockStep& otherBlock)
{
    // Frees the tree of an earlier call; tabs which that call added are not removed.
    SimUIPnlHelper::DeleteData(m_uiPanel);
    m_uiPanel = nullptr;
    // A folder without a panel file is no project: one box says so, naming the folder, in place
    // of the reader's "Cannot open file".
    if (SimUIPnlHelper::IsProjectFolder(m_projectFolder))
        m_uiPanel = SimUIPnlHelper::LoadData(m_projectFolder, nullptr, nullptr);
    else
        ShowCriticalBox(m_window, "QORV", SimUIPnlHelper::NotAProjectText(m_projectFolder));
    // Taken before the empty tree goes in, because afterwards the pointer is no longer null.
    const bool loaded = m_uiPanel != nullptr;
    // An empty tree lets the loops below run zero times and keeps Panel() non-null.
    if (!loaded)
        m_uiPanel = new UI_PNL_STRUCT;

    for (const UI_PNL_GROUP_STRUCT* group : m_uiPanel->groups) {
        UIGroup* area = CreateNewGroup(group->name);
        for (const UI_PNL_SUB_WND_STRUCT* subWindow : group->sub_wnds)
            BuildSubWindow(area, subWindow);
    }
    // An empty std::function tests false, and the blocks are then passed over.
    if (otherBlock)
        for (const UI_PNL_OTH_BLK_STRUCT* block : m_uiPanel->oth_blks)
            otherBlock(block);

    // Added after the groups to stay the last tab; the tab widget takes over the ownership.
    m_tabs->addTab(messageWindow, kMsgWndCaption);
    return loaded;
}

UIGroup* PanelBuilder::CreateNewGroup(const QString& name)
{
    // The window is the parent only until addTab hands the group to the tab widget.
    auto* group = new UIGroup(m_projectFolder, m_window);
    group->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setTabsClosable(false);
    group->setTabsMovable(false);
    group->setTabPosition(QTabWidget::South);
    group->setTabShape(QTabWidget::Rounded);
    // The tab settings above count only in QMdiArea's tabbed view; this mode shows separate
    // sub-windows.
    group->setViewMode(QMdiArea::SubWindowView);
    m_tabs->addTab(group, name);
    return group;
}

void PanelBuilder::BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    // A null entry is skipped here because the request dereferences it.
    if (subWindow)
        m_subWindows.Build({ group, *subWindow, m_simPara, m_uiRefreshMs });
}

void PanelBuilder::InstallKbCapture()
{
    m_views.Controls().InstallKbCapture();
}

KbMouseCapture* PanelBuilder::KbCapture() const
{
    return m_views.Controls().KbCapture();
}

void PanelBuilder::LoadPanelLibraries()
{
    // Needs LoadUiPnlConfiguration first: without a tree there are no names to load.
    if (!m_uiPanel)
        return;
    const QString folder = m_projectFolder + "/" + kLibraryFolder;
    for (const QString& name : m_uiPanel->dlls) {
        const QString path = SimUIPnlHelper::ResolvePanelLibrary(folder, name);
        // An empty path means the name was refused; it is reported and the remaining names still
        // get their turn.
        if (path.isEmpty()) {
            DataSingleton::Inst()->AddToMsgWnd(2,
                QCoreApplication::translate(
                    "Tavrel", "Library not loaded (outside the project's library folder): %1")
                    .arg(name),
                0, 0);
            continue;
        }
        // Destroying a QLibrary does not unload the library, so its code stays mapped even after
        // the window deletes this object.
        auto* library = new QLibrary(QorvPlatform::ResolveAssetsPath(path), m_window);
        library->load(); // a library that cannot be loaded is skipped
    }
}
