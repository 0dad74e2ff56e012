// Tavrel: the panel built from "simpnl.cfg" and its resets at a run start.

#include "app/Tavrel.h"
#include "app/core/LogWnd.h"
#include "app/core/PlotData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/views/UIGroup.h"

#include <QTabBar>
#include <QTabWidget>

bool Tavrel::LoadUiPnlConfiguration()
{
    m_uiPanel = SimUIPnlHelper::LoadData(m_projectFolder, nullptr, nullptr);
    const bool loaded = m_uiPanel != nullptr;
    // An empty panel stands in after a failed load, so m_uiPanel is never null for the loops
    // below; the caller learns of the failure from the return value.
    if (!loaded)
        m_uiPanel = new UI_PNL_STRUCT;

    for (const UI_PNL_GROUP_STRUCT* group : m_uiPanel->groups) {
        UIGroup* area = CreateNewGroup(group->name);
        for (const UI_PNL_SUB_WND_STRUCT* subWindow : group->sub_wnds)
            BuildSubWindow(area, subWindow);
    }
    for (const UI_PNL_OTH_BLK_STRUCT* block : m_uiPanel->oth_blks)
        BuildOtherBlock(block);

    // Added after the groups, so the message window is the last tab, and it is there even when no
    // panel could be loaded.
    m_tabWidget->addTab(m_logWnd, kMsgWndCaption);
    return loaded;
}

UIGroup* Tavrel::CreateNewGroup(const QString& name)
{
    auto* group = new UIGroup(m_projectFolder, this);
    group->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setTabsClosable(false);
    group->setTabsMovable(false);
    group->setTabPosition(QTabWidget::South);
    group->setTabShape(QTabWidget::Rounded);
    group->setViewMode(QMdiArea::SubWindowView);
    // Tabs appear in the order of the calls, which is the order of the groups in the
    // configuration. The tab widget becomes the group's parent here.
    m_tabWidget->addTab(group, name);
    return group;
}

void Tavrel::ResetPlotsData()
{
    for (PlotData* channel : m_plotChannels)
        channel->ResetData();
    ResetPlot2d3dData();
}
