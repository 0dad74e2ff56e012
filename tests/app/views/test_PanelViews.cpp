/*
 * Checks how PanelViews binds, releases and resets the windows of a whole panel, and how
 * SubWindowTable picks the family for a sub-window type. The fixture registers the families of
 * PanelViews with a table, and BuildAll then sends one description per type through it. Bind and
 * Release run against a recording memory, so the tests can compare the exact order of the
 * requests. The last test uses the table alone, with a small family of its own.
 */
#include "app/core/PlotData.h"
#include "app/core/PlotTarget.h"
#include "app/core/SimPanelParam.h"
#include "app/core/UiPnlData.h"
#include "app/views/PanelViews.h"
#include "app/views/SubWindowTable.h"
#include "app/views/UIGroup.h"
#include "app/views/ViewFamily.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/images/ImageFamily.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/PlotFamily.h"
#include "app/views/plotter/PlotterFamily.h"
#include "app/views/shared/ModelMemory.h"
#include "app/views/tables/TableFamily.h"
#include "app/views/text/TextFamily.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>

namespace {

// Model memory that writes down what binding asked of it, in order: "address <id>/<index>",
// "target <id>/<instance> kind <k>", "release <id>/<instance>". Addresses point into one buffer
// large enough for every window's reads.
class RecordingMemory : public ModelMemory
{
public:
    // The type and size arguments are ignored, and each request gets the start of the same zeroed
    // buffer. Block and index show up in the log alone, so the windows all read the same bytes.
    void* Address(uint32_t blockId, int index, bool, int, float) override
    {
        m_calls.push_back("address " + Key(blockId, index));
        return m_buffer;
    }
    void RegisterPlotTarget(const PlotTargetBinding& binding) override
    {
        m_calls.push_back("target " + Key(binding.blockId, binding.instance) + " kind "
            + std::to_string(binding.target->Kind()));
        // The pointer is kept besides the text, so a test can check which object was registered
        // and not just its id and kind.
        m_targets.push_back(binding.target);
    }
    void ReleasePlotTarget(const PlotTargetBinding& binding) override
    {
        m_calls.push_back("release " + Key(binding.blockId, binding.instance));
    }

    const std::vector<std::string>& Calls() const { return m_calls; }
    const std::vector<PlotTarget*>& Targets() const { return m_targets; }

private:
    static std::string Key(uint32_t id, int index)
    {
        return std::to_string(id) + "/" + std::to_string(index);
    }

    std::vector<std::string> m_calls;
    std::vector<PlotTarget*> m_targets;
    // Windows read this memory as wider types than bytes, so it is aligned to 8 for them.
    alignas(8) unsigned char m_buffer[4096] = {};
};

// A panel of every display family and one control, built through the families as panel
// building does.
class PanelViewsFixture : public testing::Test
{
protected:
    ~PanelViewsFixture() override
    {
        for (UI_PNL_SUB_WND_STRUCT& sub : m_subs)
            qDeleteAll(sub.items);
    }
    UI_PNL_SUB_WND_STRUCT& Sub(int type)
    {
        m_subs.emplace_back();
        m_subs.back().type = type;
        m_subs.back().name = "Sub";
        return m_subs.back();
    }
    // Fills in values that suit several block types at once. The caller gets the item back and
    // overrides what its type needs, such as the image's idata or the channel count in data_size.
    static UI_PNL_ITEM_STRUCT* AddItem(UI_PNL_SUB_WND_STRUCT& sub, int blockType, uint32_t id)
    {
        auto* item = new UI_PNL_ITEM_STRUCT;
        item->blk_type = blockType;
        item->blk_id = id;
        item->blk_en = true;
        item->data_type = 3;
        item->rdata = { 1, 0 };
        item->idata = { 1, 2, 1, 4, 0, 0 };
        item->sdata = QStringList { "set", "x", "y", "0", "0", "0", "1", "0", "1" };
        sub.items.append(item);
        return item;
    }
    void BuildAll()
    {
        AddItem(Sub(1), 51, 1); // push button
        AddItem(Sub(2), 101, 2)->data_size = 2; // two time-plot channels
        AddItem(Sub(3), 102, 3); // table
        UI_PNL_ITEM_STRUCT* image = AddItem(Sub(6), 103, 4); // 2 x 2 grey, lines of 4 bytes
        image->idata = { 0, 2, 2, 0, 0, 0 };
        image->data_size = 2;
        UI_PNL_SUB_WND_STRUCT& texts = Sub(7);
        AddItem(texts, 109, 6); // a display first: terminals still bind first
        AddItem(texts, 56, 5);
        AddItem(Sub(4), 106, 7); // 2-D plot data set
        // Building follows the order of m_subs, which the binding test relies on: the 2-D plot is
        // built last and the text display before the terminal, yet both bind in a different order.
        for (const UI_PNL_SUB_WND_STRUCT& sub : m_subs)
            m_table.Build({ &m_group, sub, m_run, 50 });
    }

    UIGroup m_group { "/project", nullptr };
    SIM_PANEL_PARAM m_run;
    PanelViews m_views { "/project" };
    SubWindowTable m_table;
    std::list<UI_PNL_SUB_WND_STRUCT> m_subs;

    void SetUp() override
    {
        // Families must be in the table before BuildAll runs, because Build does nothing but
        // return false for a type that has no family.
        for (ViewFamily* family : m_views.Families())
            m_table.AddFamily(family);
    }
};

TEST_F(PanelViewsFixture, bindsControlsThenEveryPlotTargetThenTheDisplays)
{
    BuildAll();
    // Six descriptions give seven windows, since the text sub-window makes one for each of its two
    // items.
    ASSERT_EQ(m_group.subWindowList().size(), 7);
    RecordingMemory memory;
    m_views.Bind(memory);

    // Block 1, the control, comes first. The plot targets follow: two elements of block 2, then
    // block 7, although it was built last. Next come table 3, image 4 with two addresses, terminal
    // 5 with two, and display 6, which was added before the terminal.
    const std::vector<std::string> expected = { "address 1/0", "target 2/0 kind 2",
        "target 2/1 kind 2", "target 7/0 kind 4", "address 3/0", "address 4/0", "address 4/1",
        "address 5/0", "address 5/1", "address 6/0" };
    EXPECT_EQ(memory.Calls(), expected);
    const QList<PlotData*>& channels = m_views.Plotter().Channels();
    ASSERT_EQ(channels.size(), 2);
    ASSERT_EQ(memory.Targets().size(), 3u);
    // Both sides are compared as PlotTarget pointers, because converting a derived object to a
    // base can change the address.
    EXPECT_EQ(memory.Targets()[0], static_cast<PlotTarget*>(channels[0]));
    EXPECT_EQ(memory.Targets()[1], static_cast<PlotTarget*>(channels[1]));
    EXPECT_EQ(memory.Targets()[2], static_cast<PlotTarget*>(m_views.Plots().Plot2dWindows()[0]));
    m_views.UpdateViewWindows(); // bound windows refresh from the recorded memory
    m_views.UpdateControlWindows();
}

TEST_F(PanelViewsFixture, releaseTakesBackTheTargetsThatBindingGave)
{
    BuildAll();
    RecordingMemory memory;
    // No Bind comes before this. The releases follow from the windows that were built, in the same
    // order as the registrations, and blocks that asked just for addresses have nothing to give
    // back.
    m_views.Release(memory);
    const std::vector<std::string> expected = { "release 2/0", "release 2/1", "release 7/0" };
    EXPECT_EQ(memory.Calls(), expected);
}

TEST_F(PanelViewsFixture, runResetsReachTheWindowsFromTheFamilyLists)
{
    BuildAll();
    Plot2dWindow* plot = m_views.Plots().Plot2dWindows()[0];
    const float xy[2] = { 0.5f, 0.25f };
    plot->AppendSample(10, 7, xy);
    const float value = 1.0f;
    m_views.Plotter().Channels()[0]->AppendSample(10, 2, &value);
    // One sample must be present in each store first, otherwise the zero counts after the resets
    // would prove nothing.
    ASSERT_EQ(plot->DataSets()[0]->points.GetCount(), 1u);
    ASSERT_EQ(m_views.Plotter().Channels()[0]->m_times->GetCount(), 1u);

    // The windows sit in no tab widget at all: the resets find them by their families.
    m_views.ResetPlotsData();
    // Both resets run before the checks, so the test fixes their combined effect and not which of
    // them empties which store.
    m_views.ResetPlotWnds();
    EXPECT_EQ(plot->DataSets()[0]->points.GetCount(), 0u);
    EXPECT_EQ(m_views.Plotter().Channels()[0]->m_times->GetCount(), 0u);
}

// A family of a type that no family builds yet plugs into the table as the built ones do.
class SceneStandIn : public ViewFamily
{
public:
    // This list is how the table learns which sub-window types to send to the family.
    QVector<int> SubWindowTypes() const override { return { 8 }; }
    void Build(const SubWindowBuild& build) override { m_built.append(build.subWindow.name); }
    QStringList m_built;
};

TEST(SubWindowTable, dispatchesByTypeAndNamesAMissingFamilyOnce)
{
    UIGroup group("/project", nullptr);
    SIM_PANEL_PARAM run;
    UI_PNL_SUB_WND_STRUCT scene;
    scene.type = 8;
    scene.name = "Scene";
    UI_PNL_SUB_WND_STRUCT none;
    none.type = 9;

    SubWindowTable table;
    EXPECT_FALSE(table.Build({ &group, scene, run, 50 }));
    EXPECT_FALSE(table.Build({ &group, scene, run, 50 }));
    // Two failed builds of the same type leave a single entry in the notice.
    EXPECT_EQ(table.Notice().Reported(), QStringList({ "2-D scene sub-window" }));

    SceneStandIn family;
    table.AddFamily(&family);
    // The same description that failed twice now succeeds, so the table can gain a family after it
    // has already been used. The earlier attempts are not replayed: m_built ends up with one name.
    EXPECT_TRUE(table.Build({ &group, scene, run, 50 }));
    EXPECT_FALSE(table.Build({ &group, none, run, 50 })) << "type 9 builds nothing";
    EXPECT_EQ(family.m_built, QStringList({ "Scene" }));
    EXPECT_EQ(SubWindowTable::KindName(1), "Controls");
    EXPECT_EQ(SubWindowTable::KindName(9), "");
}

} // namespace
