/*
 * Creates the image windows of a sub-window, binds them to model memory and repaints them. Build
 * fills m_windows, which Bind and Refresh walk, so neither touches a window until Build has run.
 * Bind looks up both addresses of a window before handing them over together.
 */
#include "app/views/images/ImageFamily.h"

#include "app/core/UiPnlData.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/shared/ModelMemory.h"

void ImageFamily::Build(const SubWindowBuild& build)
{
    for (const UI_PNL_ITEM_STRUCT* item : build.subWindow.items) {
        if (!item->blk_en || item->blk_type != kImageItem)
            continue;
        // Sub-window "Cam" with item "Front" in "m" ends up titled "Cam - Front(m)".
        const QString title = build.subWindow.name + " - " + item->blk_title;
        const QString units = item->blk_units;
        auto* window
            = new ImgWindow(item, units.isEmpty() ? title : title + "(" + units + ")", build.group);
        m_windows.append(window);
        AddToGroup(build.group, window);
    }
}

void ImageFamily::Bind(ModelMemory& memory)
{
    for (ImgWindow* window : m_windows) {
        void* image = memory.Address(window->BlockId(), 0, false, window->DataType(), 0);
        void* input = memory.Address(window->BlockId(), 1, false, window->DataType(), 0);
        window->SetData(image, input);
    }
}

void ImageFamily::Refresh()
{
    for (ImgWindow* window : m_windows)
        window->UpdateWindow();
}
