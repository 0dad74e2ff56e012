/*
 * Creates the text windows of a sub-window, connects them to model memory and refreshes them.
 * Build sorts each new window into one of two lists, and Bind and Refresh work through those
 * lists, so windows have to be built before they are bound. Both kinds share one window class and
 * differ here in the buffers they are given.
 */
#include "app/views/text/TextFamily.h"

#include "app/core/UiPnlData.h"
#include "app/views/shared/ModelMemory.h"
#include "app/views/text/TextWindow.h"

namespace {

char* TextBuffer(ModelMemory& memory, const TextWindow* window, int index)
{
    return static_cast<char*>(
        memory.Address(window->BlockId(), index, false, window->DataType(), 0));
}

} // namespace

void TextFamily::Build(const SubWindowBuild& build)
{
    for (const UI_PNL_ITEM_STRUCT* item : build.subWindow.items) {
        const bool terminal = item->blk_type == kTerminalItem;
        // Disabled items and items of other block types are passed over without a window.
        if (!item->blk_en || (!terminal && item->blk_type != kDisplayItem))
            continue;
        auto* window
            = new TextWindow(item, build.subWindow.name + " - " + item->blk_title, build.group);
        (terminal ? m_terminals : m_displays).append(window);
        AddToGroup(build.group, window);
    }
}

void TextFamily::Bind(ModelMemory& memory)
{
    for (TextWindow* window : m_terminals) {
        // Fetched in a statement of its own because C++ does not fix the order in which arguments
        // are evaluated; this way buffer 0 is always looked up before buffer 1.
        char* incoming = TextBuffer(memory, window, 0);
        window->SetData(incoming, TextBuffer(memory, window, 1));
    }
    // A display has no outgoing buffer, hence the null second pointer.
    for (TextWindow* window : m_displays)
        window->SetData(TextBuffer(memory, window, 0), nullptr);
}

void TextFamily::Refresh()
{
    for (TextWindow* window : m_terminals)
        window->UpdateWindow();
    for (TextWindow* window : m_displays)
        window->UpdateWindow();
}
