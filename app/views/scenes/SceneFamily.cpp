/*
 * Turns each enabled scene item into a window and then relays the panel's calls to those windows.
 * Build fills m_windows, and the other methods only walk that list, so they do nothing on an empty
 * one. Serve picks a single window by block id, whereas the rest address every window.
 */
#include "app/views/scenes/SceneFamily.h"

#include "app/core/UiPnlData.h"
#include "app/views/scenes/Scene2dDraw.h"
#include "app/views/scenes/Scene2dWindow.h"

SceneFamily::SceneFamily(const QString& projectFolder)
    : m_projectFolder(projectFolder)
{
}

void SceneFamily::Build(const SubWindowBuild& build)
{
    for (const UI_PNL_ITEM_STRUCT* item : build.subWindow.items) {
        // A disabled item or one of another block type gets no window, so Serve finds none for its
        // block id.
        if (!item->blk_en || item->blk_type != kSceneItem)
            continue;
        const QString title = build.subWindow.name + " - " + item->blk_title;
        const QString units = item->blk_units;
        auto* window = new Scene2dWindow(item, m_projectFolder,
            units.isEmpty() ? title : title + " (" + units + ")", build.run, build.group);
        m_windows.append(window);
        AddToGroup(build.group, window);
        window->ResetScenes();
    }
}

void SceneFamily::Bind(ModelMemory&)
{
    for (Scene2dWindow* window : m_windows)
        window->Drawing()->ResumeModelData();
}

void SceneFamily::Refresh()
{
    for (Scene2dWindow* window : m_windows)
        window->UpdateWindow();
}

void SceneFamily::ResetWindows()
{
    for (Scene2dWindow* window : m_windows)
        window->ResetScenes();
}

void SceneFamily::Release()
{
    for (Scene2dWindow* window : m_windows)
        window->Drawing()->ReleaseModelData();
}

bool SceneFamily::Serve(uint32_t blockId, const Scene2DArrays& arrays)
{
    for (Scene2dWindow* window : m_windows) {
        // The search stops at the first match: if two windows share a block id, the later one gets
        // no arrays from here.
        if (window->BlockId() == blockId) {
            window->SetData(arrays);
            return true;
        }
    }
    return false;
}

void SceneFamily::RunEnded()
{
    for (Scene2dWindow* window : m_windows)
        window->Drawing()->SuspendModelData();
}
