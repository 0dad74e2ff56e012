// The panel builder: the panel built from "simpnl.cfg" at start-up.

#include "app/views/PanelBuilder.h"

#include "app/core/CriticalBox.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/views/PanelViews.h"
#include "app/views/UIGroup.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/controls/KbMouseCapture.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dWindow.h"
#include "app/views/plotter/PlotterPanelBuild.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/text/TextWindow.h"
#include "platform/Assets.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMainWindow>
#include <QTabWidget>
#include <algorithm>

namespace {

// Where the panel's own libraries live, inside the project.
constexpr const char* kLibraryFolder = "lib";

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

PanelBuilder::PanelBuilder(QMainWindow* window, QTabWidget* tabs, PanelViews& views,
    DeviceServices& devices, const SIM_PANEL_PARAM& run, const QString& projectFolder,
    int32_t uiRefreshMs)
    : m_window(window)
    , m_tabs(tabs)
    , m_views(views)
    , m_devices(devices)
    , m_projectFolder(projectFolder)
    , m_uiRefreshMs(uiRefreshMs)
{
    CopySimPara(m_simPara, run);
}

PanelBuilder::~PanelBuilder()
{
    SimUIPnlHelper::DeleteData(m_uiPanel);
}

bool PanelBuilder::LoadUiPnlConfiguration(QWidget* messageWindow)
{
    SimUIPnlHelper::DeleteData(m_uiPanel);
    m_uiPanel = nullptr;
    // A folder without a panel file is no project: one box says so, naming the folder, in place
    // of the reader's "Cannot open file".
    if (SimUIPnlHelper::IsProjectFolder(m_projectFolder))
        m_uiPanel = SimUIPnlHelper::LoadData(m_projectFolder, nullptr, nullptr);
    else
        ShowCriticalBox(m_window, "QORV", SimUIPnlHelper::NotAProjectText(m_projectFolder));
    const bool loaded = m_uiPanel != nullptr;
    if (!loaded)
        m_uiPanel = new UI_PNL_STRUCT;

    for (const UI_PNL_GROUP_STRUCT* group : m_uiPanel->groups) {
        UIGroup* area = CreateNewGroup(group->name);
        for (const UI_PNL_SUB_WND_STRUCT* subWindow : group->sub_wnds)
            BuildSubWindow(area, subWindow);
    }
    for (const UI_PNL_OTH_BLK_STRUCT* block : m_uiPanel->oth_blks)
        BuildOtherBlock(block);

    m_tabs->addTab(messageWindow, kMsgWndCaption);
    return loaded;
}

UIGroup* PanelBuilder::CreateNewGroup(const QString& name)
{
    auto* group = new UIGroup(m_projectFolder, m_window);
    group->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setTabsClosable(false);
    group->setTabsMovable(false);
    group->setTabPosition(QTabWidget::South);
    group->setTabShape(QTabWidget::Rounded);
    group->setViewMode(QMdiArea::SubWindowView);
    m_tabs->addTab(group, name);
    return group;
}

void PanelBuilder::BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    if (subWindow->type == 1) {
        // Keyboard controls register with the capture when they are made.
        if (HasKeyboardControl(subWindow))
            InstallKbCapture();
        m_views.Controls().BuildWindow(group, subWindow, m_simPara);
        return;
    }
    if (subWindow->type == 3 || subWindow->type == 6 || subWindow->type == 7) {
        BuildDataWindows(group, subWindow);
        return;
    }
    if (subWindow->type == 2) {
        PlotterPanelBuild::BuildWindow(
            group, subWindow, m_simPara, m_projectFolder, m_uiRefreshMs, m_views.PlotChannels());
        return;
    }
    if (subWindow->type == 4) {
        BuildPlot2dWindow(group, subWindow);
        return;
    }
    if (subWindow->type == 5) {
        BuildPlot3dWindow(group, subWindow);
        return;
    }
    const QString kind = SubWindowKindName(subWindow->type);
    if (!kind.isEmpty())
        m_panelNotice.Report(kind + " sub-window");
}

void PanelBuilder::BuildPlot2dWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    auto* window = new Plot2dWindow(m_projectFolder, subWindow->name, m_simPara, group);
    m_views.Plot2dWindows().append(window);
    group->setActiveSubWindow(group->addSubWindow(window));
    window->show();
    for (UI_PNL_ITEM_STRUCT* item : subWindow->items)
        if (item->blk_en && item->blk_type == 106)
            window->AddNew2dData(
                item, m_simPara.plot_step, m_simPara.end_time, m_simPara.plot_points);
    window->ResetPlots();
}

void PanelBuilder::BuildPlot3dWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    auto* window = new Plot3dWindow(m_projectFolder, subWindow->name, m_simPara, group);
    m_views.Plot3dWindows().append(window);
    group->setActiveSubWindow(group->addSubWindow(window));
    window->show();
    for (UI_PNL_ITEM_STRUCT* item : subWindow->items) {
        if (!item->blk_en || item->blk_type != 107)
            continue;
        const int32_t sets = item->idata.value(1, 0);
        for (int32_t i = 0; i < sets; ++i)
            window->AddNew3dData(item, m_simPara.plot_step, m_simPara.end_time,
                m_simPara.plot_points, i == 0 ? 1 : 0);
    }
    window->ResetPlots();
}

// Tables, images and texts: one window per enabled item of the sub-window's block type.
void PanelBuilder::BuildDataWindows(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    for (const UI_PNL_ITEM_STRUCT* item : subWindow->items) {
        if (!item->blk_en)
            continue;
        const QString title = subWindow->name + " - " + item->blk_title;
        const QString units = item->blk_units;
        BaseSubWindow* window = nullptr;
        if (subWindow->type == 3 && item->blk_type == 102) {
            auto* table = new TableWindow(
                item, units.isEmpty() ? title : title + " (" + units + ")", m_simPara, group);
            m_views.TableWindows().append(table);
            window = table;
        } else if (subWindow->type == 6 && item->blk_type == 103) {
            auto* image
                = new ImgWindow(item, units.isEmpty() ? title : title + "(" + units + ")", group);
            m_views.ImageWindows().append(image);
            window = image;
        } else if (subWindow->type == 7 && (item->blk_type == 56 || item->blk_type == 109)) {
            auto* text = new TextWindow(item, title, group);
            (item->blk_type == 56 ? m_views.TextWindows() : m_views.DisplayTextWindows())
                .append(text);
            window = text;
        }
        if (window) {
            group->setActiveSubWindow(group->addSubWindow(window));
            window->show();
        }
    }
}

void PanelBuilder::BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block)
{
    m_otherBlocks.Build(block);
}

void PanelBuilder::InstallKbCapture()
{
    m_kbCapture = KbMouseCapture::Install();
}

void PanelBuilder::LoadPanelLibraries()
{
    if (!m_uiPanel)
        return;
    const QString folder = m_projectFolder + "/" + kLibraryFolder;
    for (const QString& name : m_uiPanel->dlls) {
        const QString path = SimUIPnlHelper::ResolvePanelLibrary(folder, name);
        if (path.isEmpty()) {
            DataSingleton::Inst()->AddToMsgWnd(2,
                QCoreApplication::translate(
                    "Tavrel", "Library not loaded (outside the project's library folder): %1")
                    .arg(name),
                0, 0);
            continue;
        }
        auto* library = new QLibrary(QorvPlatform::ResolveAssetsPath(path), m_window);
        library->load(); // a library that cannot be loaded is skipped
    }
}
