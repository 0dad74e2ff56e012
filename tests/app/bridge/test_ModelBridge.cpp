/*
 * Checks the bridge over which the simulation model calls into the application: the registered
 * callbacks, their handling of short, null and unanswerable requests, and the path of a plot
 * sample to its window. Registration and plot binding are observed through the global lists
 * RecordedSetters and RecordedPlotTargets, which a test clears before it counts entries. Callbacks
 * that need a window take it from the process-wide BridgeContextSlot, so a test that attaches a
 * context has to detach it again, or later tests would start with a pointer to a dead object. For
 * plots, the views are built first, then the context is attached, the targets are handed over, and
 * samples are sent back through the recorded pointers.
 */
#include "RecordingSetters.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/bridge/ExpressionEngine.h"
#include "app/bridge/ModelBridge.h"
#include "app/bridge/RunClock.h"
#include "app/core/PlotData.h"
#include "app/core/PlotTarget.h"
#include "app/core/UiPnlData.h"
#include "app/views/PanelViews.h"
#include "app/views/ViewFamily.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/PlotFamily.h"
#include "app/views/plotter/PlotterFamily.h"
#include "common/NetworkHelpers.h"

#include <QImage>
#include <QMdiArea>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Turns callbacks of different signatures into one comparable type for the table. C++ leaves the
// cast from function to object pointer to the platform, so the result serves for comparing
// addresses and is not called.
template <typename F> void* Fn(F f)
{
    return reinterpret_cast<void*>(f);
}

TEST(ModelBridge, registersAll33CallbacksInTheirOrder)
{
    RecordedSetters().clear();
    RegisterBrivakCallbacks();
    // The position in this table is part of the check, since entry i is compared with the i-th
    // recorded call. A new callback needs its row at the place where it is registered, and the
    // count asserted below has to grow with it.
    const std::vector<RecordedSetter> expected = {
        { "Sim_SetPreSimFuncCallBack", Fn(SimPreSimFunc) },
        { "Sim_SetPostSimFuncCallBack", Fn(SimPostSimFunc) },
        { "Sim_SetTimeStepStartFuncCallBack", Fn(SimTimeStepStartFunc) },
        { "Sim_SetTimeStepEndFuncCallBack", Fn(SimTimeStepEndFunc) },
        { "Sim_SetPlotStepFuncCallBack", Fn(SimPlotStepFunc) },
        { "Sim_SetUpdatePlotFunctionCallBack", Fn(BrivakPlotCallBack) },
        { "Sim_SetGetImgDataFunctionCallBack", Fn(BrivakGetImgData) },
        { "Sim_SetGetElapsedTimeCallBack", Fn(SimGetElapsedTime) },
        { "Sim_SetLoadFromElementDbCallBack", Fn(SimSetLoadFromElementDbCallBack) },
        { "Sim_SetLoadFromArrayDbCallBack", Fn(SimSetLoadFromArrayDbCallBack) },
        { "Sim_SetSimDisplayMsgCallBack", Fn(SimDisplayMsg) },
        { "Sim_SetSimExprEvalToIntCallBack", Fn(SimExprEvalToInt) },
        { "Sim_SetSimExprEvalToFloatCallBack", Fn(SimExprEvalToFloat) },
        { "Sim_SetSimGetCamDataCallBack", Fn(SimGetCamData) },
        { "Sim_SetSimGetAudSrcDataCallBack", Fn(SimGetAudSrcData) },
        { "Sim_SetSimSetAudSinkDataCallBack", Fn(SimSetAudSinkData) },
        { "Sim_SetSimGetAVFileStartCallBack", Fn(SimStartAVFile) },
        { "Sim_SetSimGetAVFileStopCallBack", Fn(SimStopAVFile) },
        { "Sim_SetSimGetAVFileVideoCallBack", Fn(SimGetAVFileImg) },
        { "Sim_SetSimGetAVFileAudioCallBack", Fn(SimGetAVFileAudio) },
        { "Sim_SetSimChildProcInitCallBack", Fn(SimChildProcInit) },
        { "Sim_SetSimChildProcStartCallBack", Fn(SimChildProcStart) },
        { "Sim_SetSimChildProcStateCallBack", Fn(SimChildProcState) },
        { "Sim_SetSimChildProcReadStdoutCallBack", Fn(SimChildProcReadStdout) },
        { "Sim_SetSimChildProcReadStderrCallBack", Fn(SimChildProcReadStderr) },
        { "Sim_SetSimChildProcDeleteCallBack", Fn(SimChildProcDelete) },
        { "Sim_SetSimGetSensorDataCallBack", Fn(SimGetSensorData) },
        { "Sim_SetSimSetScene2DDataCallBack", Fn(SimSetScene2DData) },
        { "Sim_SetSimSetTTSDataCallBack", Fn(SimSetTTSData) },
        { "Sim_SetSimGetLocalIPsCallBack", Fn(SimGetLocalIPs) },
        { "Sim_SetSimProcessSmsCallBack", Fn(SimProcessSms) },
        { "Sim_SetSimProcessSerialCallBack", Fn(SimProcessSerial) },
        { "Sim_SetSimProcessBleCallBack", Fn(SimProcessBle) },
    };
    // Has to be fatal: the loop indexes the recorded list by the table's size and would read past
    // its end if fewer calls had been recorded.
    ASSERT_EQ(RecordedSetters().size(), 33u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(RecordedSetters()[i].setter, expected[i].setter) << "position " << i + 1;
        EXPECT_EQ(RecordedSetters()[i].callback, expected[i].callback) << expected[i].setter;
    }
}

TEST(ModelBridge, localAddresses_copyAtMostSizeMinusOneAndANul)
{
    // The addresses differ from machine to machine, so the expected text is built at run time from
    // GetLocalIPs with the same three flags, joined by commas.
    const QByteArray all = GetLocalIPs(false, false, false).join(",").toLatin1();
    ASSERT_GE(all.size(), 9); // at least 127.0.0.1
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    // Size 10 gives nine characters in buffer[0] to buffer[8] and the NUL in buffer[9]. buffer[10]
    // is therefore the first byte that has to keep its 'x'. The result counts the characters
    // without the NUL.
    EXPECT_EQ(SimGetLocalIPs(buffer, 10, false, false, false), 9);
    EXPECT_EQ(std::string(buffer), all.left(9).toStdString());
    EXPECT_EQ(buffer[10], 'x');

    std::memset(buffer, 'x', sizeof(buffer));
    // A size of 1 would have room for the NUL alone, yet it is treated like 0, a negative size or
    // a null buffer: the result is 0 and not even a NUL is written. After a result of 0 the buffer
    // must not be read as a string.
    EXPECT_EQ(SimGetLocalIPs(buffer, 1, false, false, false), 0);
    EXPECT_EQ(SimGetLocalIPs(buffer, 0, false, false, false), 0);
    EXPECT_EQ(SimGetLocalIPs(buffer, -5, false, false, false), 0);
    EXPECT_EQ(SimGetLocalIPs(nullptr, 10, false, false, false), 0);
    EXPECT_EQ(buffer[0], 'x'); // untouched

    std::vector<char> large(size_t(all.size()) + 8, 'x');
    EXPECT_EQ(SimGetLocalIPs(large.data(), int(large.size()), false, false, false), all.size());
    EXPECT_EQ(std::string(large.data()), all.toStdString());
}

TEST(ModelBridge, expressions_evaluateAndKeepNoStateBetweenCalls)
{
    EXPECT_EQ(SimExprEvalToInt("2*(3+4)"), 14);
    // The integer form answers a broken expression with 0, which a caller cannot tell from a
    // computed 0. The float form answers NaN, so a failure can be recognised there.
    EXPECT_EQ(SimExprEvalToInt("2*("), 0);
    EXPECT_FLOAT_EQ(SimExprEvalToFloat("1.5*3"), 4.5f);
    EXPECT_TRUE(std::isnan(SimExprEvalToFloat("2*(")));
    // No state survives between calls: declarations, functions, assigned and added globals.
    EXPECT_EQ(SimExprEvalToInt("var kept = 5; kept"), 5);
    EXPECT_EQ(SimExprEvalToInt("typeof kept === 'undefined' ? 1 : 0"), 1);
    EXPECT_EQ(SimExprEvalToInt("function twice(x) { return 2 * x; } twice(4)"), 8);
    EXPECT_EQ(SimExprEvalToInt("typeof twice === 'undefined' ? 1 : 0"), 1);
    // Two ways to make a global without declaring it: assigning to an unknown name, and adding a
    // property to the global object.
    EXPECT_EQ(SimExprEvalToInt("implicit = 6; this.added = 1; implicit"), 6);
    // The + binds tighter than ===, so the two typeof results are joined to one string before the
    // comparison. True arrives as the integer 1.
    EXPECT_EQ(SimExprEvalToInt("typeof implicit + typeof added === 'undefinedundefined'"), 1);
    // In JavaScript a top-level let does not become a property of the global object, so removing
    // added global properties would not be enough to forget it. That makes it a case apart from
    // var and function.
    EXPECT_EQ(SimExprEvalToInt("let scoped = 3; scoped * 3"), 9);
    EXPECT_EQ(SimExprEvalToInt("typeof scoped === 'undefined' ? 1 : 0"), 1);
    EXPECT_EQ(SimExprEvalToInt(nullptr), 0);
    EXPECT_EQ(SimExprEvalToInt("Math.max(3, 9)"), 9); // the built-ins stay
}

TEST(ModelBridge, expressions_useOneEnginePerThreadMadeOnce)
{
    ExpressionEngine* here = &ExpressionEngine::ForThisThread();
    EXPECT_EQ(&ExpressionEngine::ForThisThread(), here);
    // Two threads evaluating at once each use an engine of their own.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            ExpressionEngine* mine = &ExpressionEngine::ForThisThread();
            // The calling thread's engine is still in use while the workers run, so an equal
            // address would mean a shared engine and not reused memory. Failures are added up as 0
            // or 1 and checked once after the join.
            wrong += mine == here;
            for (int i = 0; i < 200; ++i) {
                // Thread 0 evaluates 0 to 199 and thread 1 evaluates 1000 to 1199, each plus 1.
                // The ranges do not meet, so a result that strayed from one thread to the other is
                // counted as wrong.
                const QByteArray text = QByteArray::number(t * 1000 + i) + " + 1";
                wrong += SimExprEvalToInt(text.constData()) != t * 1000 + i + 1;
                wrong += &ExpressionEngine::ForThisThread() != mine;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Gives each test a small one-coloured PNG in a temporary folder that is removed with the fixture.
// PNG keeps colours exactly, and a single colour stays the same when the picture is scaled, so
// tests may ask for another size and still know the pixel values.
class ImageFile : public testing::Test
{
protected:
    void SetUp() override
    {
        QImage image(3, 2, QImage::Format_RGB32);
        // Three different channel values, so that swapped channels would show in the byte checks.
        image.fill(QColor(10, 20, 30));
        m_path = m_folder.path() + "/picture.png";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // missing picture.
        ASSERT_TRUE(image.save(m_path));
    }
    QTemporaryDir m_folder;
    QString m_path;
};

// One pixel format and the bytes a line of five pixels takes in it, padded to a multiple of 4. For
// format 2 that is 5 * 3 = 15 bytes, padded to 16. The values hold for the width used in
// copiesPaddedLinesAndNoMore and have to change with it.
struct ImageCase
{
    int format;
    int lineBytes;
};

class ImageFormats : public ImageFile, public testing::WithParamInterface<ImageCase>
{
};

TEST_P(ImageFormats, copiesPaddedLinesAndNoMore)
{
    const ImageCase c = GetParam();
    const int width = 5, height = 3;
    // Sixteen guard bytes follow the image. For format 2 the image takes 16 * 3 = 48 bytes, so
    // bytes 48 to 63 still have to be 0xEE after the call.
    std::vector<unsigned char> buffer(size_t(c.lineBytes * height + 16), 0xEE);
    ASSERT_TRUE(
        BrivakGetImgData(m_path.toLatin1().constData(), buffer.data(), width, height, c.format));
    for (size_t i = size_t(c.lineBytes * height); i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xEE) << "byte " << i << " written past the image";
    if (c.format == 2) { // RGB888: the fill colour, byte by byte
        EXPECT_EQ(buffer[0], 10);
        EXPECT_EQ(buffer[1], 20);
        EXPECT_EQ(buffer[2], 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ImageFormats,
    testing::Values(
        ImageCase { 0, 8 }, ImageCase { 1, 12 }, ImageCase { 2, 16 }, ImageCase { 7, 20 }));

TEST_F(ImageFile, unloadableOrEmptyRequests_returnFalse)
{
    unsigned char buffer[64] = {};
    // Each call spoils one argument and leaves the others usable: the path, the width, the height,
    // the buffer, and then a null path.
    EXPECT_FALSE(BrivakGetImgData("/no/such/picture.png", buffer, 2, 2, 2));
    EXPECT_FALSE(BrivakGetImgData(m_path.toLatin1().constData(), buffer, 0, 2, 2));
    EXPECT_FALSE(BrivakGetImgData(m_path.toLatin1().constData(), buffer, 2, -1, 2));
    EXPECT_FALSE(BrivakGetImgData(m_path.toLatin1().constData(), nullptr, 2, 2, 2));
    EXPECT_FALSE(BrivakGetImgData(nullptr, buffer, 2, 2, 2));
}

TEST(ModelBridge, absentDevices_answerNothing)
{
    unsigned char buffer[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    EXPECT_EQ(SimProcessSerial(buffer, 8, false, 2), 0);
    EXPECT_EQ(SimProcessSerial(buffer, 8, false, 0), 0);
    EXPECT_EQ(SimGetCamData(0, buffer, 8), 0);
    EXPECT_EQ(SimGetAudSrcData(buffer, 8), 0);
    EXPECT_EQ(SimGetAVFileImg(1, buffer, 8), 0);
    // Outputs start with values other than zero here and for the sensor reading below, so that an
    // output left alone can be told from one that was cleared.
    int result = 42;
    // The cast serves the char* parameter only; the text is a literal, and writing to it would be
    // undefined behaviour.
    SimSetTTSData(1, 0, 0, 0, const_cast<char*>("hello"), &result);
    EXPECT_EQ(result, 42);
    float reading[3] = { 9, 9, 9 };
    SimGetSensorData(0, reading);
    EXPECT_EQ(reading[0], 9.0f);
    EXPECT_EQ(SimChildProcInit("ls", "", ' ', "", "", false), nullptr);
    // SimChildProcInit has just answered null, and deleting that null has to be harmless, so a
    // caller can pass a failed result on.
    SimChildProcDelete(nullptr);
    EXPECT_EQ(buffer[0], 1);
}

TEST(ModelBridge, callbacksWithoutWindow_doNothing)
{
    // Before BrivakInitialize (or after the window went) nothing reaches a window.
    ASSERT_EQ(BridgeContextSlot::Current(), nullptr);
    float value = 1.0f;
    // The third argument is the address of a float and not of a PlotTarget. The call can only go
    // well if the callback returns before it uses the pointer as a target.
    BrivakPlotCallBack(1, 2, reinterpret_cast<char*>(&value), 1, &value);
    EXPECT_EQ(SimGetElapsedTime(true, true), 0u);
    SimPreSimFunc();
    SimTimeStepEndFunc();
    SimDisplayMsg("no message window", 2, 0, 0);
    SimDisplayMsg(nullptr, 2, 0, 0);
}

} // namespace

namespace {

TEST(BridgeContextSlot, detachClearsOnlyTheAttachedContext)
{
    BridgeContext first;
    BridgeContext second;
    BridgeContextSlot::Attach(&first);
    BridgeContextSlot::Attach(&second); // a newer window's context
    BridgeContextSlot::Detach(&first); // the older window goes: the newer one's stays
    EXPECT_EQ(BridgeContextSlot::Current(), &second);
    // Both contexts are locals, so the slot has to be empty again before the test returns.
    BridgeContextSlot::Detach(&second);
    EXPECT_EQ(BridgeContextSlot::Current(), nullptr);
}

TEST(BridgeContextSlot, attachedContext_givesThePlotTimeAndTheRunClock)
{
    RunClock clock;
    clock.Reset();
    BridgeContext context;
    // The plot time is the product of this value and the first argument of the plot call: 4 * 250
    // gives the 1000 expected below.
    context.timeDivisor = 250;
    context.clock = &clock;
    BridgeContextSlot::Attach(&context);
    SIM_PANEL_PARAM run;
    PlotData channel(run, 1);
    channel.Initialize(20, "a", "b", "c", "d", 3, 0, 0);
    float value = 0.5f;
    // The pointer travels as char*, so it has to be converted to PlotTarget* first. The receiver
    // gets back exactly the type that went in, and a base class need not lie at the address of the
    // whole object.
    BrivakPlotCallBack(
        4, 2, reinterpret_cast<char*>(static_cast<PlotTarget*>(&channel)), 20, &value);
    // Has to be read before Detach, because the clock is reached through the attached context.
    const uint64_t elapsed = SimGetElapsedTime(false, false);
    BridgeContextSlot::Detach(&context);

    channel.TakeBusy();
    ASSERT_EQ(channel.m_times->GetCount(), 1u);
    EXPECT_EQ(channel.m_times->GetAt(0), 1000u);
    channel.ReleaseBusy();
    EXPECT_GT(elapsed, 0u);
    EXPECT_EQ(SimGetElapsedTime(false, false), 0u); // detached: no clock
}

} // namespace

namespace {

// A time plot of two channels of block 20 and a 2-D plot whose two data sets share block id 30,
// bound through the bridge with a context attached, as a run start does.
class PlotBinding : public testing::Test
{
protected:
    void SetUp() override
    {
        // One item with data_size 2 becomes two channels, which the test finds as channels[0] and
        // channels[1].
        AddItem(m_plotter, 101, 20)->data_size = 2;
        AddItem(m_plot2d, 106, 30);
        AddItem(m_plot2d, 106, 30);
        m_plotter.type = 2;
        m_plot2d.type = 4;
        m_views.Plotter().Build({ &m_group, m_plotter, m_run, 50 });
        m_views.Plots().Build({ &m_group, m_plot2d, m_run, 50 });
        m_context.timeDivisor = 10;
        m_context.views = &m_views;
        BridgeContextSlot::Attach(&m_context);
        // Cleared last, so the test counts just the targets handed over by its own calls.
        RecordedPlotTargets().clear();
    }
    void TearDown() override
    {
        // The slot lets go of m_context before the fixture is destroyed. The items were allocated
        // in AddItem and are freed here.
        BridgeContextSlot::Detach(&m_context);
        for (UI_PNL_SUB_WND_STRUCT* sub : { &m_plotter, &m_plot2d })
            qDeleteAll(sub->items);
    }
    // Appends an enabled item to the sub-window and returns it for further changes. The list holds
    // a plain pointer, which TearDown deletes.
    static UI_PNL_ITEM_STRUCT* AddItem(UI_PNL_SUB_WND_STRUCT& sub, int blockType, uint32_t id)
    {
        auto* item = new UI_PNL_ITEM_STRUCT;
        item->blk_type = blockType;
        item->blk_id = id;
        item->blk_en = true;
        item->data_type = 3;
        item->idata = { 1, 2 };
        item->sdata = QStringList { "set", "x", "y", "0", "0", "0", "1", "0", "1" };
        sub.items.append(item);
        return item;
    }

    // Members are destroyed in reverse order, so this area, whose address is passed to Build,
    // outlives m_views.
    QMdiArea m_group;
    SIM_PANEL_PARAM m_run;
    PanelViews m_views { "/project" };
    BridgeContext m_context;
    UI_PNL_SUB_WND_STRUCT m_plotter;
    UI_PNL_SUB_WND_STRUCT m_plot2d;
};

TEST_F(PlotBinding, everyKindIsHandedOverAsAPlotTarget_andItsSamplesComeBackToIt)
{
    SimUpdateControlPlotValues();
    const QList<PlotData*>& channels = m_views.Plotter().Channels();
    Plot2dWindow* window = m_views.Plots().Plot2dWindows()[0];
    // A reference to the live list and not a copy: after the clear() further down, it shows the
    // entries made by the release.
    const std::vector<RecordedPlotTarget>& given = RecordedPlotTargets();
    ASSERT_EQ(given.size(), 4u);
    // Storing the objects as PlotTarget* applies the conversion to the base class, so the
    // comparison is with the base address, the one the callback expects. The window appears twice,
    // once for each of its data sets.
    const PlotTarget* expected[] = { channels[0], channels[1], window, window };
    const int kinds[] = { PlotTarget::kTimePlotKind, PlotTarget::kTimePlotKind,
        PlotTarget::kPlot2dKind, PlotTarget::kPlot2dKind };
    for (size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(given[i].target, static_cast<const void*>(expected[i])) << i;
        EXPECT_EQ(given[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(given[1].id, 20u);
    EXPECT_EQ(given[1].instance, 1) << "a time-plot channel is one element of its block";
    EXPECT_EQ(given[2].id, 30u);

    // The model hands back what it was given; the two sets share an id, so the first takes it.
    const float values[2] = { 1.5f, 2.5f };
    // Plays the model's part and sends each target one call. The channels get one sample each.
    // Both window calls carry id 30, so the first data set ends up with two points and the second
    // with none.
    for (const RecordedPlotTarget& target : given)
        BrivakPlotCallBack(7, target.kind, static_cast<char*>(target.target), target.id,
            const_cast<float*>(values));
    BrivakPlotCallBack(7, 3, static_cast<char*>(given[0].target), 20, const_cast<float*>(values));
    channels[0]->TakeBusy();
    ASSERT_EQ(channels[0]->m_times->GetCount(), 1u) << "kind 3 adds nothing";
    // First argument 7 times the fixture's timeDivisor of 10.
    EXPECT_EQ(channels[0]->m_times->GetAt(0), 70u);
    channels[0]->ReleaseBusy();
    EXPECT_EQ(window->DataSets()[0]->points.GetCount(), 2u);
    EXPECT_EQ(window->DataSets()[1]->points.GetCount(), 0u);

    RecordedPlotTargets().clear();
    // Has to hand over null once for each of the four targets, so that the model keeps no pointer
    // to a plot that may go away.
    SimReleasePlotTargets();
    ASSERT_EQ(given.size(), 4u);
    for (const RecordedPlotTarget& target : given)
        EXPECT_EQ(target.target, nullptr);
}

} // namespace
