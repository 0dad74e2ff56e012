/*
 * Creates a window for each enabled table item, connects it to model memory and redraws it on
 * request. Build fills the list that Bind and Refresh walk, so both do nothing before it.
 */
#include "app/views/tables/TableFamily.h"

#include "app/core/UiPnlData.h"
#include "app/views/shared/ModelMemory.h"
#include "app/views/tables/TableWgt.h"
#include "app/views/tables/TableWindow.h"

void TableFamily::Build(const SubWindowBuild& build)
{
    for (const UI_PNL_ITEM_STRUCT* item : build.subWindow.items) {
        if (!item->blk_en || item->blk_type != kTableItem)
            continue;
        const QString title = build.subWindow.name + " - " + item->blk_title;
        const QString units = item->blk_units;
        auto* window = new TableWindow(
            item, units.isEmpty() ? title : title + " (" + units + ")", build.run, build.group);
        // The list only refers to the windows and does not delete them.
        m_windows.append(window);
        AddToGroup(build.group, window);
    }
}

void TableFamily::Bind(ModelMemory& memory)
{
    for (TableWindow* window : m_windows)
        window->SetData(
            memory.Address(window->BlockId(), 0, false, window->Table()->ElementType(), 0));
}

void TableFamily::Refresh()
{
    for (TableWindow* window : m_windows)
        window->UpdateWindow();
}
