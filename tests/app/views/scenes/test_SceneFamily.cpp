// The scene family in the panel views: windows built from type-8 sub-windows, the model's scene
// callback by block id, the refresh, and what the scenes read after a run has ended.

#include "SceneTestSupport.h"
#include "app/core/SimPanelParam.h"
#include "app/views/PanelViews.h"
#include "app/views/SubWindowTable.h"
#include "app/views/UIGroup.h"
#include "app/views/ViewFamily.h"
#include "app/views/scenes/Scene2dWindow.h"
#include "app/views/scenes/SceneFamily.h"
#include "app/views/shared/ModelMemory.h"

#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <list>
#include <sys/mman.h>
#include <unistd.h>

using namespace SceneTest;

namespace {

class NoModelMemory : public ModelMemory
{
public:
    void* Address(uint32_t, int, bool, int, float) override { return nullptr; }
    void RegisterPlotTarget(const PlotTargetBinding&) override { }
    void ReleasePlotTarget(const PlotTargetBinding&) override { }
};

// One page of model memory that can be taken away (made unreadable) as a model that has let go
// of its arrays.
class ModelPage
{
public:
    ModelPage()
        : m_size(size_t(sysconf(_SC_PAGESIZE)))
        , m_base(static_cast<uint8_t*>(
              mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~ModelPage() { munmap(m_base, m_size); }
    template <typename T> T* At(size_t offset) { return reinterpret_cast<T*>(m_base + offset); }
    void TakeAway() { mprotect(m_base, m_size, PROT_NONE); }

private:
    size_t m_size;
    uint8_t* m_base;
};

class SceneFamilyFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        for (ViewFamily* family : m_views.Families())
            m_table.AddFamily(family);
    }
    ~SceneFamilyFixture() override
    {
        for (UI_PNL_SUB_WND_STRUCT& sub : m_subs)
            qDeleteAll(sub.items);
    }
    UI_PNL_SUB_WND_STRUCT& Sub(const QString& name)
    {
        m_subs.emplace_back();
        m_subs.back().type = SceneFamily::kSubWindowType;
        m_subs.back().name = name;
        return m_subs.back();
    }
    static UI_PNL_ITEM_STRUCT* Add(UI_PNL_SUB_WND_STRUCT& sub, uint32_t id, const QString& title,
        const QString& units = QString(), bool enabled = true, int type = 110)
    {
        UI_PNL_ITEM_STRUCT* item
            = Item({ 50, 50, 0, 100, 0, 100 }, { 1, 1 }, QString(), id).release();
        item->blk_title = title;
        item->blk_units = units;
        item->blk_en = enabled;
        item->blk_type = type;
        sub.items.append(item);
        return item;
    }
    void Build()
    {
        for (const UI_PNL_SUB_WND_STRUCT& sub : m_subs)
            m_table.Build({ &m_group, sub, m_run, 50 });
    }
    Scene2dWindow* Window(int i) { return m_views.Scenes().Windows()[i]; }

    UIGroup m_group { "/project", nullptr };
    SIM_PANEL_PARAM m_run;
    PanelViews m_views { "/project" };
    SubWindowTable m_table;
    std::list<UI_PNL_SUB_WND_STRUCT> m_subs;
};

TEST_F(SceneFamilyFixture, buildsOneWindowPerEnabledSceneItem)
{
    UI_PNL_SUB_WND_STRUCT& track = Sub("Track");
    Add(track, 100, "Scene", "m");
    Add(track, 101, "Off", QString(), false);
    Add(track, 102, "Table", QString(), true, 102);
    Add(track, 103, "Plain");
    Build();
    ASSERT_EQ(m_views.Scenes().Windows().size(), 2);
    EXPECT_EQ(m_group.subWindowList().size(), 2);
    EXPECT_EQ(Window(0)->windowTitle(), "Track - Scene (m)");
    EXPECT_EQ(Window(1)->windowTitle(), "Track - Plain");
    EXPECT_EQ(Window(0)->BlockId(), 100u);
    EXPECT_EQ(Window(1)->BlockId(), 103u);
    EXPECT_TRUE(m_table.Notice().Reported().isEmpty()) << "type 8 has its family";
}

// The scene callback reaches the first window of that block id; other ids reach nothing.
TEST_F(SceneFamilyFixture, sceneDataReachesTheWindowByBlockId)
{
    UI_PNL_SUB_WND_STRUCT& track = Sub("Track");
    Add(track, 100, "A");
    Add(track, 101, "B");
    Build();
    m_group.resize(900, 900);
    for (Scene2dWindow* window : m_views.Scenes().Windows())
        Size(*window->Drawing(), 200, 200);
    ModelArrays model;
    model.values[SceneFrame::kSquares] = { 50, 50, 10, 10, 0 };
    model.attributes[SceneFrame::kSquares] = { Attribute(0) };
    model.counts[SceneFrame::kSquares][0] = 1;
    m_views.ServeScene2DData(101, model.Arrays());
    m_views.ServeScene2DData(555, model.Arrays());
    EXPECT_TRUE(Near(At(Paint(*Window(1)->Drawing()), 100, 100), QColor(255, 0, 0)));
    EXPECT_FALSE(Near(At(Paint(*Window(0)->Drawing()), 100, 100), QColor(255, 0, 0)));
    EXPECT_FALSE(m_views.Scenes().Serve(555, model.Arrays()));
}

// After the run has ended the scenes read no model memory: the model's page is taken away and a
// refresh still shows the last picture; after clean-up too. The next run start reads again.
TEST_F(SceneFamilyFixture, refreshAfterTheRunHasEndedReadsNoModelMemory)
{
    Add(Sub("Track"), 100, "A");
    Build();
    Scene2dDraw& drawing = *Window(0)->Drawing();
    Size(drawing, 200, 200);
    ModelPage page;
    float* values = page.At<float>(0);
    int* attributes = page.At<int>(64);
    int* counts = page.At<int>(128);
    const float square[5] = { 50, 50, 10, 10, 0 };
    std::copy(square, square + 5, values);
    attributes[0] = Attribute(0);
    counts[0] = 1;
    Scene2DArrays arrays {};
    arrays.squareData = values;
    arrays.squareInfo = attributes;
    arrays.squareCounts = counts;
    NoModelMemory memory;
    m_views.Bind(memory);
    m_views.ServeScene2DData(100, arrays);
    m_views.UpdateViewWindows();
    EXPECT_TRUE(Near(At(Paint(drawing), 100, 100), QColor(255, 0, 0)));

    m_views.EndScene2DRuns(); // the post-sim hook
    page.TakeAway();
    m_views.UpdateViewWindows();
    EXPECT_TRUE(Near(At(Paint(drawing), 100, 100), QColor(255, 0, 0))) << "the last picture";
    m_views.Release(memory);
    m_views.Bind(memory); // a later run start without new arrays reads nothing
    EXPECT_TRUE(Near(At(Paint(drawing), 100, 100), QColor(255, 0, 0)));
}

TEST_F(SceneFamilyFixture, aRerunResetsTheScenesAndARefreshRepaints)
{
    Add(Sub("Track"), 100, "A");
    Build();
    m_views.ResetPlotWnds();
    m_group.show();
    QTest::qWait(1);
    m_views.UpdateViewWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window(0)->Drawing()->StaticPaints() > 0; }, 2000));
}

} // namespace
