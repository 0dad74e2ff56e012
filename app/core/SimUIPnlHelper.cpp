/*
 * Loads, edits, saves and frees the panel tree, and derives parameter tables, type codes and
 * library paths for its users. Lookups run from groups through sub-windows to items and stop at
 * the first match, so with duplicate block ids only the first item is found or moved. Edits change
 * the tree in memory only; SaveData has to follow for the file to change, and DeleteSubwndItem
 * does the whole round trip itself. Lists hold owning raw pointers, so an item taken out of its
 * list must be deleted or appended to another one.
 */
#include "app/core/SimUIPnlHelper.h"

#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/ParaDlgData.h"
#include "app/core/UiPnlData.h"
#include "platform/Assets.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kTitle = "QORV";
constexpr const char* kNoSelection = "<Select>";

// The path keeps an "assets:" prefix unresolved; IsProjectFolder resolves it before asking the
// file system.
QString PanelPath(const QString& dir)
{
    return dir + "/" + ConfigUIPnlFileIO::kFileName;
}

// Takes the first item with the id out of its sub-window; null when there is none.
UI_PNL_ITEM_STRUCT* TakeItem(UI_PNL_STRUCT* tree, uint32_t blockId)
{
    for (UI_PNL_GROUP_STRUCT* group : tree->groups) {
        for (UI_PNL_SUB_WND_STRUCT* wnd : group->sub_wnds) {
            for (int i = 0; i < wnd->items.size(); ++i) {
                // takeAt passes ownership to the caller and shifts the list, which is harmless
                // here because the loops end at once. The item's sub_wnd still names the old
                // window until the caller resets it.
                if (wnd->items[i]->blk_id == blockId)
                    return wnd->items.takeAt(i);
            }
        }
    }
    return nullptr;
}

UI_PNL_ITEM_STRUCT* FindItem(
    const UI_PNL_STRUCT* tree, uint32_t blockId, UI_PNL_SUB_WND_STRUCT** owner)
{
    for (UI_PNL_GROUP_STRUCT* group : tree->groups) {
        for (UI_PNL_SUB_WND_STRUCT* wnd : group->sub_wnds) {
            for (UI_PNL_ITEM_STRUCT* item : wnd->items) {
                // The owner is written only on a match, so callers initialise it themselves.
                if (item->blk_id == blockId) {
                    *owner = wnd;
                    return item;
                }
            }
        }
    }
    return nullptr;
}

UI_PNL_SUB_WND_STRUCT* FindSubWindow(const UI_PNL_STRUCT* tree, int groupIndex, const QString& name)
{
    // An index outside the group list counts as not found, and of several windows with the same
    // name the first one wins.
    if (groupIndex < 0 || groupIndex >= tree->groups.size())
        return nullptr;
    for (UI_PNL_SUB_WND_STRUCT* wnd : tree->groups[groupIndex]->sub_wnds) {
        if (wnd->name == name)
            return wnd;
    }
    return nullptr;
}

PARA_ENTITY_GROUP* FindOrAddGroup(PARA_DLG_DATA& data, const QString& name)
{
    for (PARA_ENTITY_GROUP* group : data.groups) {
        if (group->name == name)
            return group;
    }
    // New groups go to the end, so the table keeps the order in which the group names first
    // appear.
    auto* group = new PARA_ENTITY_GROUP;
    group->name = name;
    data.groups.append(group);
    return group;
}

} // namespace

UI_PNL_STRUCT* SimUIPnlHelper::LoadData(const QString& dir, ErrorList* errors, QObject* parent)
{
    ConfigUIPnlFileIO io(ConfigUIPnlFileIO::kFileName, errors, false, parent);
    return io.Load(PanelPath(dir), kTitle);
}

bool SimUIPnlHelper::IsProjectFolder(const QString& dir)
{
    return QFileInfo::exists(QorvPlatform::ResolveAssetsPath(PanelPath(dir)));
}

QString SimUIPnlHelper::NotAProjectText(const QString& dir)
{
    return QString("The folder %1 is not a QORV project: it has no \"%2\".")
        .arg(QDir::toNativeSeparators(QorvPlatform::ResolveAssetsPath(dir)),
            ConfigUIPnlFileIO::kFileName);
}

bool SimUIPnlHelper::SaveData(
    const QString& dir, const UI_PNL_STRUCT* tree, ErrorList* errors, QObject* parent)
{
    if (!tree)
        return false;
    ConfigUIPnlFileIO io(ConfigUIPnlFileIO::kFileName, errors, false, parent);
    return io.Save(PanelPath(dir), tree, kTitle);
}

void SimUIPnlHelper::DeleteData(UI_PNL_STRUCT* tree)
{
    if (!tree)
        return;
    for (UI_PNL_GROUP_STRUCT* group : tree->groups)
        DeleteGroup(group);
    qDeleteAll(tree->oth_blks);
    delete tree;
}

// The group is not taken out of the tree's list. A caller that deletes a single group must remove
// its pointer there, or DeleteData would free it a second time; the same holds for a single
// sub-window and its group's list.
void SimUIPnlHelper::DeleteGroup(UI_PNL_GROUP_STRUCT* group)
{
    if (!group)
        return;
    for (UI_PNL_SUB_WND_STRUCT* wnd : group->sub_wnds)
        DeleteSubWindow(wnd);
    delete group;
}

void SimUIPnlHelper::DeleteSubWindow(UI_PNL_SUB_WND_STRUCT* wnd)
{
    if (!wnd)
        return;
    qDeleteAll(wnd->items);
    delete wnd;
}

int SimUIPnlHelper::GetSubWndTypeFromBlkType(int blockType)
{
    // Block type 56 lies just outside the first range and belongs to the text windows, type 7,
    // together with 109.
    if ((blockType >= 51 && blockType <= 55) || blockType == 104 || blockType == 105
        || (blockType >= 351 && blockType <= 359))
        return 1;
    switch (blockType) {
    case 101:
        return 2;
    case 102:
        return 3;
    case 106:
        return 4;
    case 107:
        return 5;
    case 103:
        return 6;
    case 56:
    case 109:
        return 7;
    case 110:
        return 8;
    case 111:
        return 9;
    default:
        return -1;
    }
}

PARA_DLG_DATA* SimUIPnlHelper::GetParaData(const UI_PNL_OTH_BLK_STRUCT* block)
{
    // A null block yields an empty table rather than null, so the result goes to DeleteParaData in
    // either case.
    auto* data = new PARA_DLG_DATA;
    if (!block)
        return data;
    for (const QString& entry : block->blk_para_gen) {
        // Empty parts are kept because the position decides the meaning: "A%%C%12" gives group A,
        // an empty name, text C and number 12. Entries with fewer than four parts are skipped,
        // parts after the fourth are ignored, and a number that does not parse becomes 0.
        const QStringList parts = entry.split('%', Qt::KeepEmptyParts);
        if (parts.size() < 4)
            continue;
        auto* entity = new PARA_ENTITY;
        entity->name = parts[1];
        entity->text = parts[2];
        entity->number = parts[3].toInt(nullptr, 10);
        FindOrAddGroup(*data, parts[0])->entities.append(entity);
    }
    return data;
}

void SimUIPnlHelper::DeleteParaData(PARA_DLG_DATA* data)
{
    if (!data)
        return;
    for (PARA_ENTITY_GROUP* group : data->groups) {
        qDeleteAll(group->entities);
        delete group;
    }
    delete data;
}

void SimUIPnlHelper::GetGrpSubwndIndex(
    const UI_PNL_STRUCT* tree, uint32_t blockId, int subWndType, int& groupIndex, int& subWndIndex)
{
    groupIndex = -1;
    subWndIndex = -1;
    if (!tree)
        return;
    for (int g = 0; g < tree->groups.size(); ++g) {
        int counted = 0;
        for (const UI_PNL_SUB_WND_STRUCT* wnd : tree->groups[g]->sub_wnds) {
            // Windows of another type are not counted, so the index is relative to the wanted
            // type. With window types 1, 2, 1 and the item in the last one, type 1 gives index 1,
            // while a negative type counts all windows and gives 2.
            if (subWndType >= 0 && wnd->type != subWndType)
                continue;
            for (const UI_PNL_ITEM_STRUCT* item : wnd->items) {
                if (item->blk_id == blockId) {
                    groupIndex = g;
                    subWndIndex = counted;
                    return;
                }
            }
            ++counted;
        }
    }
}

bool SimUIPnlHelper::SetGrpSubwndIndex(UI_PNL_STRUCT* tree, const WSP_BLK_ITEM_STRUCT& block,
    int groupIndex, const QString& subWndName)
{
    if (!tree)
        return false;
    const bool place = groupIndex >= 0 && !subWndName.isEmpty() && subWndName != kNoSelection;
    // The target is looked up before anything is taken out, which is what leaves the tree
    // unchanged on failure.
    UI_PNL_SUB_WND_STRUCT* target = place ? FindSubWindow(tree, groupIndex, subWndName) : nullptr;
    if (place && !target)
        return false; // the item stays where it is
    UI_PNL_SUB_WND_STRUCT* owner = nullptr;
    // An item already in place keeps its position in the list instead of moving to the end. The
    // contains test rules out a window of the same name in another group.
    if (place && FindItem(tree, block.blk_id, &owner) && owner->name == subWndName
        && tree->groups[groupIndex]->sub_wnds.contains(owner))
        return true; // already there
    UI_PNL_ITEM_STRUCT* item = TakeItem(tree, block.blk_id);
    if (!place) {
        // Deleting null does nothing, so removing a block that has no item also succeeds.
        delete item;
        return true;
    }
    if (!item) {
        // A new item carries only id and title; its other fields keep their defaults, so it starts
        // disabled.
        item = new UI_PNL_ITEM_STRUCT;
        item->blk_id = block.blk_id;
        item->blk_title = block.blk_title;
    }
    // The back link and the list entry must change together, as a moved item still points to its
    // former window.
    item->sub_wnd = target;
    target->items.append(item);
    return true;
}

void SimUIPnlHelper::GetSubwndItems(
    const UI_PNL_STRUCT* tree, int groupIndex, int blockType, QStringList& names)
{
    if (!tree || groupIndex < 0 || groupIndex >= tree->groups.size())
        return;
    const int type = GetSubWndTypeFromBlkType(blockType);
    for (const UI_PNL_SUB_WND_STRUCT* wnd : tree->groups[groupIndex]->sub_wnds) {
        // Names are appended to what the list already holds.
        if (wnd->type == type)
            names.append(wnd->name);
    }
}

void SimUIPnlHelper::DeleteSubwndItem(uint32_t blockId, const QString& dir, QObject* parent)
{
    // The edit works on a freshly loaded copy, so a tree held elsewhere in memory keeps the item.
    UI_PNL_STRUCT* tree = LoadData(dir, nullptr, parent);
    if (!tree)
        return;
    delete TakeItem(tree, blockId);
    SaveData(dir, tree, nullptr, parent);
    DeleteData(tree);
}

QString SimUIPnlHelper::ResolvePanelLibrary(const QString& libraryFolder, const QString& entry)
{
    QString name = entry;
    // The removal comes before the checks because it can itself create a "..": the entry "..so."
    // turns into "..". An entry of just ".so" becomes empty and gives no path.
    name.remove(".so");
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(".."))
        return QString();
    return libraryFolder + "/" + name;
}
