#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class ErrorList;
class QObject;
struct PARA_DLG_DATA;
struct UI_PNL_GROUP_STRUCT;
struct UI_PNL_OTH_BLK_STRUCT;
struct UI_PNL_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;
struct WSP_BLK_ITEM_STRUCT;

// Static operations around the UI-panel tree: load and save "simpnl.cfg" by project folder, free
// the tree, map block types to sub-window types, build other-block parameter tables and edit
// items. GUI thread; trees and tables returned here belong to the caller.
class SimUIPnlHelper
{
public:
    static UI_PNL_STRUCT* LoadData(const QString& dir, ErrorList* errors, QObject* parent);
    // A project folder holds "simpnl.cfg" ("assets:" resolved); any other folder is none.
    static bool IsProjectFolder(const QString& dir);
    // What a folder without "simpnl.cfg" is told: the folder, resolved, and the missing file.
    static QString NotAProjectText(const QString& dir);
    static bool SaveData(
        const QString& dir, const UI_PNL_STRUCT* tree, ErrorList* errors, QObject* parent);
    static void DeleteData(UI_PNL_STRUCT* tree);
    // Free one group or sub-window with everything below it (null does nothing).
    static void DeleteGroup(UI_PNL_GROUP_STRUCT* group);
    static void DeleteSubWindow(UI_PNL_SUB_WND_STRUCT* wnd);

    // Sub-window type (1 to 9) that shows the block type, or -1.
    static int GetSubWndTypeFromBlkType(int blockType);

    static PARA_DLG_DATA* GetParaData(const UI_PNL_OTH_BLK_STRUCT* block);
    static void DeleteParaData(PARA_DLG_DATA* data);

    static void GetGrpSubwndIndex(const UI_PNL_STRUCT* tree, uint32_t blockId, int subWndType,
        int& groupIndex, int& subWndIndex);
    // Moves (or adds) the block's item to the named sub-window of the group; the name "<Select>",
    // an empty name or a negative group removes it. False, with the tree unchanged, when the
    // target group or sub-window does not exist: an item is never lost by a move.
    static bool SetGrpSubwndIndex(UI_PNL_STRUCT* tree, const WSP_BLK_ITEM_STRUCT& block,
        int groupIndex, const QString& subWndName);
    static void GetSubwndItems(
        const UI_PNL_STRUCT* tree, int groupIndex, int blockType, QStringList& names);
    static void DeleteSubwndItem(uint32_t blockId, const QString& dir, QObject* parent);

    // Path of a library of the panel's list inside the project's library folder, with every
    // ".so" removed (QLibrary adds the platform's prefix and suffix). Empty when the name could
    // reach outside that folder (a "/", "\" or ".." in it) or is empty.
    static QString ResolvePanelLibrary(const QString& libraryFolder, const QString& entry);
};
