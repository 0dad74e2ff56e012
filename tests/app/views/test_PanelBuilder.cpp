/*
 * Feeds PanelBuilder hand-made sub-window descriptions and checks which windows, records and
 * channels come out. Each test creates a group, which gets its own tab, describes one or more
 * sub-windows and passes them to BuildSubWindow. The results are then read from two sides: the
 * group's list of MDI sub-windows and the families held by the shared PanelViews. Disabled items
 * and items of a kind the sub-window does not take must leave no trace in either.
 */
#include "app/core/PlotData.h"
#include "app/core/UiPnlData.h"
#include "app/views/ControlWindow.h"
#include "app/views/PanelBuilder.h"
#include "app/views/PanelViews.h"
#include "app/views/UIGroup.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/controls/KBControl.h"
#include "app/views/controls/KbMouseCapture.h"
#include "app/views/images/ImageFamily.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/plotter/PlotterFamily.h"
#include "app/views/plotter/PlotterWindow.h"
#include "app/views/tables/TableFamily.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/text/TextFamily.h"
#include "app/views/text/TextWindow.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <list>

namespace {

// A builder on a plain main window, fed sub-windows directly (no file).
class PanelBuilderFixture : public testing::Test
{
protected:
    // The item lists hold raw pointers that the fixture allocated. This body runs before the
    // members are destroyed, so the items go while the builder and the views still exist.
    ~PanelBuilderFixture() override
    {
        for (UI_PNL_SUB_WND_STRUCT& sub : m_subs)
            qDeleteAll(sub.items);
    }
    UI_PNL_SUB_WND_STRUCT& Sub(int type, const QString& name)
    {
        // A std::list keeps its elements in place as it grows, so references returned earlier stay
        // valid. The test with tables, images and texts holds three of them at once.
        m_subs.emplace_back();
        m_subs.back().type = type;
        m_subs.back().name = name;
        return m_subs.back();
    }
    static void AddItem(UI_PNL_SUB_WND_STRUCT& sub, int blockType, bool enabled)
    {
        auto* item = new UI_PNL_ITEM_STRUCT;
        item->blk_type = blockType;
        item->blk_en = enabled;
        item->rdata = { 1, 0 };
        item->idata = { 0 };
        sub.items.append(item);
    }

    // Declaration order matters: the builder takes the window, the tabs and the views, so it comes
    // after them and is destroyed before them. The tab widget is a child of the window, which
    // deletes it.
    QMainWindow m_window;
    QTabWidget* m_tabs = new QTabWidget(&m_window);
    PanelViews m_views { "/project" };
    PanelBuilder m_builder { &m_window, m_tabs, m_views, SIM_PANEL_PARAM(), "/project", 50 };
    std::list<UI_PNL_SUB_WND_STRUCT> m_subs;
};

TEST_F(PanelBuilderFixture, controlsSubWindowBecomesAControlWindowOfItsEnabledItems)
{
    UIGroup* group = m_builder.CreateNewGroup("Drive");
    UI_PNL_SUB_WND_STRUCT& controls = Sub(1, "Switches");
    AddItem(controls, 52, true);
    AddItem(controls, 52, false);
    AddItem(controls, 51, true);
    m_builder.BuildSubWindow(group, &controls);

    ASSERT_EQ(group->subWindowList().size(), 1);
    auto* window = qobject_cast<ControlWindow*>(group->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Switches");
    // Three items go in and one is disabled, which leaves two records.
    EXPECT_EQ(m_views.Controls().Records().size(), 2) << "the disabled item makes nothing";
    EXPECT_EQ(m_tabs->tabText(0), "Drive");
}

TEST_F(PanelBuilderFixture, keyboardControlFindsTheCaptureInstalledBeforeIt)
{
    UIGroup* group = m_builder.CreateNewGroup("Keys");
    UI_PNL_SUB_WND_STRUCT& controls = Sub(1, "Keyboard");
    AddItem(controls, 55, true);
    AddItem(controls, 104, true);
    AddItem(controls, 105, true);
    AddItem(controls, 351, true);
    m_builder.BuildSubWindow(group, &controls);

    KbMouseCapture* capture = m_builder.KbCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture, KbMouseCapture::Installed());
    // The application object is the parent, not the main window or the group, so the capture's
    // life is not tied to a panel's widgets.
    EXPECT_EQ(capture->parent(), QCoreApplication::instance());
    const QList<ControlData*>& records = m_views.Controls().Records();
    ASSERT_EQ(records.size(), 4);
    // Four controls are built, but the capture lists just the first, the item of type 55.
    ASSERT_EQ(capture->Controls().size(), 1);
    EXPECT_EQ(capture->Controls()[0], records[0]->m_widget);
    // Each record's widget must report the block type of the item it was made from, which shows
    // that no type fell through to another control.
    for (ControlData* record : records) {
        ASSERT_NE(record->m_widget, nullptr) << record->m_blockType;
        EXPECT_EQ(record->m_widget->Type(), record->m_blockType);
    }
}

TEST_F(PanelBuilderFixture, typeNineAddsNothingAndUnbuiltKindsAreNamedOnce)
{
    UIGroup* group = m_builder.CreateNewGroup("Views");
    m_builder.BuildSubWindow(group, &Sub(9, "Nothing"));
    m_builder.BuildSubWindow(group, &Sub(8, "Scene A"));
    m_builder.BuildSubWindow(group, &Sub(8, "Scene B"));
    m_builder.BuildSubWindow(group, &Sub(42, "Unknown"));

    EXPECT_TRUE(group->subWindowList().isEmpty());
    EXPECT_EQ(m_tabs->count(), 1) << "the group's tab stays";
    // Two sub-windows of type 8 yield one entry, since a kind is reported once. Types 9 and 42
    // build nothing either, but add no entry to the list.
    EXPECT_EQ(m_builder.SubWindowNotice().Reported(), QStringList({ "2-D scene sub-window" }));
}

TEST_F(PanelBuilderFixture, plotterSubWindowGetsOneChannelPerElement_withTheLargestDecimation)
{
    UIGroup* group = m_builder.CreateNewGroup("Plots");
    UI_PNL_SUB_WND_STRUCT& plot = Sub(2, "Scope");
    // Each call appends one plot item and then fills it through last(), so the item has to be
    // added first. The third string is the name that the checks below find in m_text3.
    auto addChannels = [&](const QString& name, int size, int decimation, bool enabled) {
        AddItem(plot, 101, enabled);
        plot.items.last()->data_size = size;
        plot.items.last()->idata = { decimation };
        plot.items.last()->sdata = QStringList { "V", "", name, "V" };
    };
    addChannels("A", 2, 5, true);
    addChannels("off", 1, 50, false);
    addChannels("B", 1, 10, true);
    m_builder.BuildSubWindow(group, &plot);

    ASSERT_EQ(group->subWindowList().size(), 1);
    auto* window = qobject_cast<PlotterWindow*>(group->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->wnd_class, 1);
    const QList<PlotData*>& channels = m_views.Plotter().Channels();
    ASSERT_EQ(channels.size(), 3);
    EXPECT_EQ(window->Channels(), channels);
    const QStringList names { "A", "A", "B" };
    const int elements[] = { 0, 1, 0 };
    // Channel indexes run on across the items while element indexes restart for each: A with two
    // elements gives 0/0 and 1/1, then B gives 2/0. All three share decimation 10, the larger of 5
    // and 10; the 50 of the disabled item does not count.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(channels[i]->m_decimation, 10u);
        EXPECT_EQ(channels[i]->m_channelIndex, i);
        EXPECT_EQ(channels[i]->m_elementIndex, elements[i]);
        EXPECT_EQ(channels[i]->m_text3, names[i]);
        EXPECT_EQ(channels[i]->m_windowRef, window);
    }
    m_views.ResetPlotWnds(); // from the family's list, whatever tab holds the window
    EXPECT_EQ(window->Views().size(), 1);
}

TEST_F(PanelBuilderFixture, tablesImagesAndTextsBecomeOneWindowPerItem)
{
    UIGroup* group = m_builder.CreateNewGroup("Data");
    UI_PNL_SUB_WND_STRUCT& tables = Sub(3, "Arrays");
    AddItem(tables, 102, true);
    tables.items.back()->blk_title = "Samples";
    tables.items.back()->blk_units = "V";
    tables.items.back()->idata = { 1, 2, 1, 8 };
    AddItem(tables, 102, false);
    AddItem(tables, 51, true); // not a table block
    UI_PNL_SUB_WND_STRUCT& images = Sub(6, "Camera");
    AddItem(images, 103, true);
    images.items.back()->blk_title = "Frame";
    images.items.back()->blk_units = "px";
    images.items.back()->idata = { 0, 4, 4, 0, 0, 0 };
    UI_PNL_SUB_WND_STRUCT& texts = Sub(7, "Console");
    AddItem(texts, 56, true);
    texts.items.back()->blk_title = "Terminal";
    texts.items.back()->blk_units = "ignored";
    AddItem(texts, 109, true);
    texts.items.back()->blk_title = "Log";
    for (UI_PNL_SUB_WND_STRUCT* sub : { &tables, &images, &texts })
        m_builder.BuildSubWindow(group, sub);

    ASSERT_EQ(m_views.Tables().Windows().size(), 1);
    // The title joins sub-window name, item title and units, and its form differs by family: a
    // table puts a space before the bracket, an image does not, and a terminal leaves the units
    // out.
    EXPECT_EQ(m_views.Tables().Windows()[0]->windowTitle(), "Arrays - Samples (V)");
    ASSERT_EQ(m_views.Images().Windows().size(), 1);
    EXPECT_EQ(m_views.Images().Windows()[0]->windowTitle(), "Camera - Frame(px)");
    ASSERT_EQ(m_views.Texts().Terminals().size(), 1);
    EXPECT_EQ(m_views.Texts().Terminals()[0]->windowTitle(), "Console - Terminal");
    ASSERT_EQ(m_views.Texts().Displays().size(), 1);
    // Six items were added. The disabled table and the block of type 51 make no window, so one
    // table, one image, one terminal and one text display remain.
    EXPECT_EQ(group->subWindowList().size(), 4);
    EXPECT_TRUE(m_builder.SubWindowNotice().Reported().isEmpty());
    m_views.UpdateViewWindows(); // unbound windows refresh without reading anything
}

} // namespace
