/*
 * Exercises the static helpers that edit and query the tree of panel groups, sub-windows and
 * items. PanelTree builds a small tree, the tests change it through the helpers, and Ids reads
 * back which blocks a sub-window holds. Other tests cover the mapping from block type to
 * sub-window type, the parsing of parameter entries, saving and loading in a temporary folder, and
 * the resolving of library names. Trees and parameter data are raw pointers, released through the
 * helper's own delete functions.
 */
#include "CoreTestSupport.h"
#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <memory>

using namespace CoreTest;

namespace {

// Group 0: "A" (controls, items 1 and 2), "B" (controls), "P" (plot, item 3); group 1: "A".
struct PanelTree
{
    // The groups must exist before AddWnd indexes them. root is already set at this point, because
    // its member initialiser runs before the constructor body.
    PanelTree()
    {
        for (int g = 0; g < 2; ++g)
            root->groups.append(new UI_PNL_GROUP_STRUCT);
        AddWnd(0, "A", 1, { 1, 2 });
        AddWnd(0, "B", 1, {});
        AddWnd(0, "P", 2, { 3 });
        AddWnd(1, "A", 1, {});
    }
    // The helpers change the tree in place, so whatever a test moved or added is released here
    // from the root.
    ~PanelTree() { SimUIPnlHelper::DeleteData(root); }
    void AddWnd(int g, const QString& name, int type, std::initializer_list<uint32_t> ids)
    {
        auto* wnd = new UI_PNL_SUB_WND_STRUCT;
        wnd->name = name;
        wnd->type = type;
        // Parent links are set by hand: a sub-window points to its group and an item to its
        // sub-window, as well as being in the parent's list.
        wnd->group = root->groups[g];
        for (uint32_t id : ids) {
            auto* item = new UI_PNL_ITEM_STRUCT;
            item->blk_id = id;
            item->sub_wnd = wnd;
            wnd->items.append(item);
        }
        root->groups[g]->sub_wnds.append(wnd);
    }
    QList<uint32_t> Ids(int g, int w) const
    {
        QList<uint32_t> ids;
        for (auto* item : root->groups[g]->sub_wnds[w]->items)
            ids.append(item->blk_id);
        return ids;
    }
    UI_PNL_STRUCT* root = new UI_PNL_STRUCT;
};

TEST(SimUIPnlHelper, blockTypesMapToSubWindowTypes)
{
    // The pair gives block type and sub-window type, with -1 for a block that has none. 50 and 360
    // lie just outside the tested 51 and 359, and 108 is a gap between 107 and 109.
    const std::pair<int, int> table[] = { { 51, 1 }, { 55, 1 }, { 104, 1 }, { 105, 1 }, { 351, 1 },
        { 359, 1 }, { 101, 2 }, { 102, 3 }, { 106, 4 }, { 107, 5 }, { 103, 6 }, { 56, 7 },
        { 109, 7 }, { 110, 8 }, { 111, 9 }, { 108, -1 }, { 50, -1 }, { 360, -1 }, { 0, -1 } };
    for (const auto& [block, wnd] : table)
        EXPECT_EQ(SimUIPnlHelper::GetSubWndTypeFromBlkType(block), wnd) << block;
}

TEST(SimUIPnlHelper, paraDataGroupsEntriesInOrderOfFirstAppearance)
{
    UI_PNL_OTH_BLK_STRUCT block;
    // Fields are split at '%'. The two Net entries land in one group although Cam stands between
    // them, a fifth field does no harm, and an entry with only three fields makes no group. Text
    // that is no number, such as "front", gives the number 0.
    block.blk_para_gen = QStringList { "Net%Port%5000%5000", "Cam%Id%front%x", "Net%Host%h%%extra",
        "bad%three%x", "%%%" };
    // The deleter frees the data even when an ASSERT below leaves the test early.
    std::unique_ptr<PARA_DLG_DATA, void (*)(PARA_DLG_DATA*)> data(
        SimUIPnlHelper::GetParaData(&block), &SimUIPnlHelper::DeleteParaData);
    ASSERT_EQ(data->groups.size(), 3);
    EXPECT_EQ(data->groups[0]->name, "Net");
    ASSERT_EQ(data->groups[0]->entities.size(), 2);
    EXPECT_EQ(data->groups[0]->entities[0]->number, 5000);
    EXPECT_EQ(data->groups[0]->entities[1]->name, "Host");
    EXPECT_EQ(data->groups[0]->entities[1]->number, 0);
    EXPECT_EQ(data->groups[1]->entities[0]->text, "front");
    EXPECT_EQ(data->groups[1]->entities[0]->number, 0);
    EXPECT_EQ(data->groups[2]->name, "");
}

TEST(SimUIPnlHelper, moveToAnExistingSubWindowMovesTheItem)
{
    PanelTree t;
    EXPECT_TRUE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 2, "two" }, 1, "A"));
    EXPECT_EQ(t.Ids(0, 0), QList<uint32_t> { 1 });
    EXPECT_EQ(t.Ids(1, 0), QList<uint32_t> { 2 });
    // The item's parent link has to follow the move, or it would still point to its old
    // sub-window.
    EXPECT_EQ(t.root->groups[1]->sub_wnds[0]->items[0]->sub_wnd, t.root->groups[1]->sub_wnds[0]);
}

TEST(SimUIPnlHelper, moveToAMissingTargetKeepsTheItem)
{
    PanelTree t;
    // Neither an unknown name nor a group index past the end may cost the item its old place: the
    // call returns false and the item stays.
    EXPECT_FALSE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 2, "" }, 0, "Nope"));
    EXPECT_FALSE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 2, "" }, 5, "A"));
    EXPECT_EQ(t.Ids(0, 0), (QList<uint32_t> { 1, 2 }));
}

TEST(SimUIPnlHelper, selectNameRemovesAndUnknownBlockIsAdded)
{
    PanelTree t;
    // "<Select>" is no sub-window but the choice of none, so the item is taken out and the call
    // still succeeds.
    EXPECT_TRUE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 1, "" }, 0, "<Select>"));
    EXPECT_EQ(t.Ids(0, 0), QList<uint32_t> { 2 });
    // Block 9 is in no sub-window yet, so a new item is made with the given title and with blk_en
    // off.
    EXPECT_TRUE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 9, "nine" }, 0, "B"));
    ASSERT_EQ(t.Ids(0, 1), QList<uint32_t> { 9 });
    const UI_PNL_ITEM_STRUCT* added = t.root->groups[0]->sub_wnds[1]->items[0];
    EXPECT_EQ(added->blk_title, "nine");
    EXPECT_FALSE(added->blk_en);
    EXPECT_TRUE(SimUIPnlHelper::SetGrpSubwndIndex(t.root, { 2, "" }, 0, "A")); // already there
    EXPECT_EQ(t.Ids(0, 0), QList<uint32_t> { 2 });
}

TEST(SimUIPnlHelper, indexCountsSubWindowsOfTheRequestedType)
{
    PanelTree t;
    int g = 0, w = 0;
    // With type 2 only plot sub-windows are counted, so "P" has index 0; with -1 all of them count
    // and it has index 2. An unknown block sets both results to -1.
    SimUIPnlHelper::GetGrpSubwndIndex(t.root, 3, 2, g, w);
    EXPECT_EQ(std::make_pair(g, w), std::make_pair(0, 0));
    SimUIPnlHelper::GetGrpSubwndIndex(t.root, 3, -1, g, w);
    EXPECT_EQ(std::make_pair(g, w), std::make_pair(0, 2));
    SimUIPnlHelper::GetGrpSubwndIndex(t.root, 42, -1, g, w);
    EXPECT_EQ(std::make_pair(g, w), std::make_pair(-1, -1));
    QStringList names;
    SimUIPnlHelper::GetSubwndItems(t.root, 0, 54, names);
    // Group 7 does not exist: the call adds nothing and leaves the names already collected.
    SimUIPnlHelper::GetSubwndItems(t.root, 7, 54, names);
    EXPECT_EQ(names, (QStringList { "A", "B" }));
}

TEST(SimUIPnlHelper, deleteSubwndItemRemovesItFromTheFile)
{
    QTemporaryDir dir;
    PanelTree t;
    // Saving comes first because DeleteSubwndItem is given the folder, not the tree, and so edits
    // what is stored there.
    ASSERT_TRUE(SimUIPnlHelper::SaveData(dir.path(), t.root, nullptr, nullptr));
    SimUIPnlHelper::DeleteSubwndItem(1, dir.path(), nullptr);
    // Loading builds a second tree, separate from the fixture's, which needs its own DeleteData.
    UI_PNL_STRUCT* back = SimUIPnlHelper::LoadData(dir.path(), nullptr, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->groups[0]->sub_wnds[0]->items.size(), 1);
    EXPECT_EQ(back->groups[0]->sub_wnds[0]->items[0]->blk_id, 2u);
    SimUIPnlHelper::DeleteData(back);
    EXPECT_FALSE(SimUIPnlHelper::SaveData(dir.path(), nullptr, nullptr, nullptr));
}

TEST(SimUIPnlHelper, librariesResolveOnlyInsideTheLibraryFolder)
{
    // Each ".so" ending is dropped, so "a.so.so" becomes "a". Parent steps, absolute paths,
    // subfolders and backslashes are refused, as is ".so", which has no name left once the ending
    // is gone.
    const std::pair<const char*, const char*> table[]
        = { { "libmodel.so", "/lib/folder/libmodel" }, { "a.so.so", "/lib/folder/a" },
              { "plain", "/lib/folder/plain" }, { "../evil.so", "" }, { "/usr/lib/x.so", "" },
              { "sub/x", "" }, { "..", "" }, { "a\\b", "" }, { ".so", "" }, { "", "" } };
    for (const auto& [entry, path] : table)
        EXPECT_EQ(SimUIPnlHelper::ResolvePanelLibrary("/lib/folder", entry), QString(path))
            << entry;
}

} // namespace
