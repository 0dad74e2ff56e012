// The 3-D plot window and view: data sets per item, decimation, rings, samples, the scene's
// entities, a rendered frame and two windows side by side.

#include "PlotTestSupport.h"
#include "app/views/plots/Plot2dLabelBar.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dEntities.h"
#include "app/views/plots/Plot3dRuntime.h"
#include "app/views/plots/Plot3dSurface.h"
#include "app/views/plots/Plot3dWgt.h"
#include "app/views/plots/Plot3dWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QThreadPool>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QText2DEntity>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace PlotTest;

namespace {

// The last six strings are lower and upper limits for x, y and z in turn, so each axis runs from
// -10 to 10.
const QStringList kCube { "0", "0", "0", "-10", "10", "-10", "10", "-10", "10" };

class Plot3dFixture : public testing::Test
{
protected:
    // Builds the window on the first call and returns the same one afterwards. Nothing locks that
    // first call, so it must come from the GUI thread before another thread uses Window().
    Plot3dWindow& Window()
    {
        if (!m_window) {
            m_window = std::make_unique<Plot3dWindow>("/tmp", "XYZ", m_run, nullptr);
            // Shown, as panel building shows it: the renderer then sets itself up.
            m_window->show();
            QCoreApplication::processEvents();
        }
        return *m_window;
    }
    // Events still queued are handled while the window exists, then those its destruction posts.
    // The window goes here, before the members are destroyed, so items held in m_items outlive it.
    void TearDown() override
    {
        QCoreApplication::processEvents();
        m_window.reset();
        QCoreApplication::processEvents();
    }
    // Adds an item's data sets as panel building does.
    void Add(const QStringList& ranges, int decimation = 1, int sets = 1, int lines = 0,
        uint64_t plotPoints = 20, uint64_t endTime = 0, uint64_t plotStep = 1000)
    {
        // The id comes from the item count, so the first item is 30 and shows as "Cloud30". The
        // push_back below must stay last, or the count would already include this item.
        auto item = Item3d(uint32_t(30 + m_items.size()), ranges, decimation, sets, 2, lines);
        // One call per data set, with the last argument 1 for the item's first set and 0 for the
        // rest. With sets at 0 the loop never runs and the window is not even built by Add.
        for (int i = 0; i < sets; ++i)
            Window().AddNew3dData(item.get(), plotStep, endTime, plotPoints, i == 0 ? 1 : 0);
        m_items.push_back(std::move(item));
    }
    // The index is that of the item's first data set. The window gets a bare pointer without a
    // length, so values must hold three floats for every set of the item: nine for three sets.
    void Append(int index, uint64_t time, std::vector<float> values)
    {
        Window().AppendData(index, Window().DataSets()[index]->id, time, values.data());
    }
    // Counts from the oldest stored sample, so once the ring is full the same index gives another
    // record after each append.
    PLOT3D_POINT_STRUCT* Point(int set, uint64_t i)
    {
        return static_cast<PLOT3D_POINT_STRUCT*>(Window().DataSets()[set]->points.GetAt(i));
    }
    Plot3dWgt& View() { return *Window().View(); }

    SIM_PANEL_PARAM m_run;
    std::vector<std::unique_ptr<UI_PNL_ITEM_STRUCT>> m_items;
    std::unique_ptr<Plot3dWindow> m_window;
};

// The record's sphere in its set's instanced draw.
bool SphereShown(Plot3dWindow& window, int set, const PLOT3D_POINT_STRUCT* point)
{
    // Looks the sphere up by the record's slot, not by its place in the ring. The two differ after
    // an overflow: the newest of two records may then sit in slot 0.
    return window.View()->SphereShown(set, point->slot);
}

TEST_F(Plot3dFixture, anItemWithThreeSetsAndLinesGivesOneLegendEntry)
{
    Add(kCube, 1, 3, 1);
    const auto& sets = Window().DataSets();
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0]->id, sets[2]->id);
    // The single lines argument makes line sets of both later sets; the first set stays a point
    // set, since it has no set before it to join.
    EXPECT_FALSE(sets[0]->line_set);
    EXPECT_TRUE(sets[1]->line_set);
    EXPECT_TRUE(sets[2]->line_set);
    ASSERT_EQ(Window().LegendBar()->EntryCount(), 1);
    EXPECT_EQ(Window().LegendBar()->NameLabel(0)->text(), "Cloud30 (xunits:m, yunits:m, zunits:m)");
}

TEST_F(Plot3dFixture, anItemWithNoSetsAddsNothing)
{
    Add(kCube, 1, 0);
    // Add made no call for zero sets, so the window is first built here, and it must cope with an
    // empty list.
    EXPECT_TRUE(Window().DataSets().isEmpty());
    View().UpdatePlot(true); // no data set: nothing happens, the camera included
    EXPECT_EQ(View().Camera()->viewCenter(), QVector3D(0, 0, 0));
}

// One run setup and the ring size it must give. Points divided by decimation come first: 1000 / 4
// = 250. Without points, the end time decides: 10000 / 1000 + 1 = 11. When neither gives a size
// the ring gets 10000 records, and one million is the upper bound.
struct CapacityCase
{
    const char* name;
    uint64_t plotStep, endTime, plotPoints;
    int decimation;
    uint64_t expected;
};

// Plot3dFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Plot3dCapacity : public Plot3dFixture, public testing::WithParamInterface<CapacityCase>
{
};

TEST_P(Plot3dCapacity, ringSizeFollowsRunAndDecimation)
{
    const CapacityCase& c = GetParam();
    // Add takes points, end time and step, the reverse of the struct's order. All three are
    // uint64_t, so the compiler would not notice a swap.
    Add(kCube, c.decimation, 1, 0, c.plotPoints, c.endTime, c.plotStep);
    EXPECT_EQ(Window().DataSets()[0]->points.GetAllocatedSize(), c.expected);
}

// The lambda makes each case's name the end of its test name, so names must be unique and hold
// only characters gtest accepts. 3 points over decimation 4 is 0 in whole numbers, which is why
// that case falls to the default; a decimation of 0 counts as 1, so 50 points stay 50.
INSTANTIATE_TEST_SUITE_P(Runs, Plot3dCapacity,
    testing::Values(CapacityCase { "pointsOverDecimation", 1000, 0, 1000, 4, 250 },
        CapacityCase { "noPointsGiveTheDefault", 1000, 0, 0, 4, 10000 },
        CapacityCase { "fewerPointsThanDecimationGiveTheDefault", 1000, 0, 3, 4, 10000 },
        CapacityCase { "endTimeBound", 1000, 10000, 0, 1, 11 },
        CapacityCase { "decimationZeroNeverDivides", 1000, 0, 50, 0, 50 },
        CapacityCase { "plotStepZeroNeverDivides", 0, 10000, 0, 1, 1 },
        CapacityCase { "hundredThousandAreKept", 1000, 0, 100000, 1, 100000 },
        CapacityCase { "hugeRequestIsCapped", 1000, 0, 1000000000, 1, 1000000 }),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

TEST_F(Plot3dFixture, decimationStoresEveryFourthSample)
{
    Add(kCube, 4);
    for (uint64_t t = 1; t <= 8; ++t)
        Append(0, t, { float(t), 0, 0 });
    // Samples 1 to 3 are passed over and 4 is kept, then 5 to 7 and 8. The first sample of a run
    // is therefore not the first one stored.
    ASSERT_EQ(Window().DataSets()[0]->points.GetCount(), 2u);
    EXPECT_EQ(Point(0, 0)->time, 4u);
    EXPECT_EQ(Point(0, 1)->time, 8u);
}

TEST_F(Plot3dFixture, aSampleOfThreeSetsReadsNineValuesInOrder)
{
    Add(kCube, 1, 3);
    // One sample carries x, y, z for each set in turn, all under one time. Set 1 starts at value 3
    // x 1 + 1 = 4 and so gets 4, 5, 6.
    Append(0, 5, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(Window().DataSets()[s]->points.GetCount(), 1u);
        EXPECT_FLOAT_EQ(Point(s, 0)->x, float(3 * s + 1));
        EXPECT_FLOAT_EQ(Point(s, 0)->y, float(3 * s + 2));
        EXPECT_FLOAT_EQ(Point(s, 0)->z, float(3 * s + 3));
        EXPECT_EQ(Point(s, 0)->time, 5u);
    }
}

TEST_F(Plot3dFixture, int64SamplesAndUnsignedBytesConvert)
{
    // The last argument selects the type in which the raw sample is read: 8 here for int64_t, 9
    // below for uint8_t.
    auto item = Item3d(40, kCube, 1, 1, 1, 0, 8);
    Window().AddNew3dData(item.get(), 1000, 0, 10, 1);
    // 2 to the power 33 does not fit in 32 bits, so a narrower read would lose it, yet a float
    // holds it exactly. The -7 checks that the sign survives.
    const int64_t wide[3] = { -7, int64_t(1) << 33, 9 };
    Window().AppendData(0, 40, 1, const_cast<int64_t*>(wide));
    EXPECT_FLOAT_EQ(Point(0, 0)->x, -7.0f);
    EXPECT_FLOAT_EQ(Point(0, 0)->y, 8589934592.0f);
    auto bytes = Item3d(41, kCube, 1, 1, 1, 0, 9);
    Window().AddNew3dData(bytes.get(), 1000, 0, 10, 1);
    // Read as signed bytes, 0xFF and 0x80 would come out as -1 and -128 instead of 255 and 128.
    const uint8_t small[3] = { 0xFF, 1, 0x80 };
    Window().AppendData(1, 41, 1, const_cast<uint8_t*>(small));
    EXPECT_FLOAT_EQ(Point(1, 0)->x, 255.0f);
    EXPECT_FLOAT_EQ(Point(1, 0)->z, 128.0f);
}

TEST_F(Plot3dFixture, overflowReusesTheOldestRecordWithItsSlot)
{
    // A ring of two records: times 1 and 2 fill slots 0 and 1, and time 3 must overwrite the
    // record of time 1.
    Add(kCube, 1, 1, 0, 2);
    Append(0, 1, { 1, 1, 1 });
    // The address is kept before the overflow, to prove below that the record is reused and not
    // replaced.
    const PLOT3D_POINT_STRUCT* first = Point(0, 0);
    Append(0, 2, { 2, 2, 2 });
    Append(0, 3, { 3, 3, 3 });
    ASSERT_EQ(Window().DataSets()[0]->points.GetCount(), 2u);
    EXPECT_EQ(Point(0, 0)->time, 2u);
    EXPECT_EQ(Point(0, 1)->time, 3u);
    EXPECT_EQ(Point(0, 1), first); // the record, and with it its slot of the instanced draw
    EXPECT_EQ(Point(0, 1)->slot, 0u);
    Window().UpdateWindow();
    // Only the older of the two lies inside the window; it now sits in slot 1.
    EXPECT_TRUE(View().SphereShown(0, 1));
    EXPECT_EQ(View().SpherePosition(0, 1), QVector3D(2, 2, 2));
    EXPECT_FALSE(View().SphereShown(0, 0));
}

TEST_F(Plot3dFixture, recordsWithoutASampleShowNothing)
{
    Add(kCube, 1, 1, 0, 5);
    Append(0, 1, { 1, 2, 3 });
    Window().UpdateWindow();
    // A lone sample is shown although it is also the newest; with two or more, the newest falls
    // after the window's end.
    EXPECT_TRUE(SphereShown(Window(), 0, Point(0, 0)));
    for (uint32_t slot = 1; slot < 5; ++slot)
        EXPECT_FALSE(View().SphereShown(0, slot)) << slot;
    // No UpdateWindow follows, so the reset itself has to hide the sphere.
    Window().ResetData();
    EXPECT_FALSE(View().SphereShown(0, 0)); // a reset hides what the old run showed
}

TEST_F(Plot3dFixture, pointSetsShowSpheresAndLineSetsJoinTheSetBefore)
{
    Add(kCube, 1, 2, 1);
    // The first three values go to point set 0 and the last three to line set 1.
    Append(0, 1, { 1, 1, 1, 4, 4, 4 });
    Append(0, 2, { 2, 2, 2, 5, 5, 5 });
    Window().UpdateWindow();
    // Window over two points: both are inside (indices 0 to 0 ... newest excluded).
    EXPECT_TRUE(SphereShown(Window(), 0, Point(0, 0)));
    EXPECT_EQ(View().SpherePosition(0, Point(0, 0)->slot), QVector3D(1, 1, 1));
    EXPECT_FALSE(View().LineShown(0, Point(0, 0)->slot)); // a point set is shown by its spheres
    EXPECT_TRUE(View().LineShown(1, Point(1, 0)->slot)); // the line to set 0's point 0
    EXPECT_FALSE(SphereShown(Window(), 0, Point(0, 1))); // after the window's end
    // The marker stands at the current point, which is time 1 at (4,4,4), and not at the newest
    // sample (5,5,5).
    EXPECT_EQ(Window().DataSets()[1]->marker->translation(), QVector3D(4, 4, 4));
}

TEST_F(Plot3dFixture, coordinateTextOnlyWithTheFlag)
{
    Add(kCube);
    Append(0, 1000000000, { 1, 2, 3 });
    Window().UpdateWindow();
    Qt3DExtras::QText2DEntity* text = Window().DataSets()[0]->text_entity;
    EXPECT_FALSE(text->isEnabled());
    View().ShowCoordinateText(true);
    Window().UpdateWindow();
    EXPECT_TRUE(text->isEnabled());
    // The time comes first, divided by 1000000000, then x, y and z.
    EXPECT_EQ(text->text(), "(1, 1, 2, 3)");
}

// CameraTarget() is -2 for no target, -1 for the origin, and 0 for the first item. The menu
// entries are shifted against it: entry 0 is the origin and entry 1 the first item.
TEST_F(Plot3dFixture, cameraTargetsFollowThePointTheOriginOrNothing)
{
    Add(kCube);
    Append(0, 1, { 3, 4, 5 });
    View().Camera()->setViewCenter(QVector3D(1, 1, 1));
    Window().UpdateWindow(); // target -2: the centre stays where it was
    EXPECT_EQ(View().Camera()->viewCenter(), QVector3D(1, 1, 1));

    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(3, 3), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(3, 3), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the right click has built the menu and its target entries by
    // the time it returns.
    QCoreApplication::sendEvent(&View(), &press);
    QCoreApplication::sendEvent(&View(), &release);
    ASSERT_NE(View().ContextMenu(), nullptr);
    const QList<QAction*>& targets = View().CameraTargetEntries();
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[0]->text(), "(0,0,0)");
    EXPECT_EQ(targets[1]->text(), "Cloud30");

    // Triggering an entry moves the view centre straight away; no UpdateWindow is needed in
    // between.
    targets[1]->trigger();
    EXPECT_EQ(View().CameraTarget(), 0);
    EXPECT_EQ(View().Camera()->viewCenter(), QVector3D(3, 4, 5));
    targets[0]->trigger();
    EXPECT_EQ(View().CameraTarget(), -1);
    // The entries exclude each other by hand-over: choosing the origin unchecks the item.
    // Triggering the checked entry again leaves none checked.
    EXPECT_FALSE(targets[1]->isChecked());
    EXPECT_EQ(View().Camera()->viewCenter(), QVector3D(0, 0, 0));
    targets[0]->trigger(); // unchecked again: the centre is left alone
    EXPECT_EQ(View().CameraTarget(), -2);
    View().ContextMenu()->hide();
}

TEST_F(Plot3dFixture, theCameraNeverSitsOnItsViewCentre)
{
    // The z limits are equal, a range with no extent, which the window must widen before a camera
    // distance can be worked out from it.
    Add({ "0", "0", "0", "-1", "1", "-1", "1", "0", "0" }); // z range 0 to 1 after opening
    View().ResetCamera();
    EXPECT_GT((View().Camera()->position() - View().Camera()->viewCenter()).length(), 0.0f);
    // A followed point right at the camera's position moves the camera back, not onto it.
    const QVector3D at = View().Camera()->position();
    // This is the only sample, so it is the current point that the item's menu entry will follow.
    Append(0, 1, { at.x(), at.y(), at.z() });
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(3, 3), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(3, 3), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View(), &press);
    QCoreApplication::sendEvent(&View(), &release);
    View().CameraTargetEntries()[1]->trigger();
    EXPECT_EQ(View().Camera()->viewCenter(), at);
    // With the centre on the camera there would be no viewing direction, so the camera itself has
    // to move away.
    EXPECT_GT((View().Camera()->position() - at).length(), 0.5f);
    View().ContextMenu()->hide();
}

TEST_F(Plot3dFixture, resetPlotsEmptiesRingsAndPlanesFollowTheLimits)
{
    Add(kCube);
    Append(0, 1, { 1, 1, 1 });
    Window().ResetPlots();
    EXPECT_EQ(Window().DataSets()[0]->points.GetCount(), 0u);
    for (int p = 0; p < Plot3dWgt::kPlaneCount; ++p)
        ASSERT_NE(View().Plane(p), nullptr);
    EXPECT_EQ(View().Form().slider_time->value(), 499);
}

TEST_F(Plot3dFixture, closingIsRefused)
{
    // A new event starts out accepted, so a false result shows that the window actively ignored
    // it.
    QCloseEvent event;
    QCoreApplication::sendEvent(&Window(), &event);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(Plot3dFixture, backgroundColourFollowsTheMenuFlag)
{
    // Both colours are set in turn, so the test does not depend on the colour the view starts
    // with.
    View().SetBackGroundWhite(false);
    EXPECT_EQ(View().ClearColor(), QColor(Qt::black));
    View().SetBackGroundWhite(true);
    EXPECT_EQ(View().ClearColor(), QColor(Qt::white));
}

// Renders one frame of the window's scene and returns it.
QImage Capture(Plot3dWgt& view)
{
    // Needs a view that has a 3-D surface and a white background, because an all-white frame is
    // taken as not drawn yet. The capture node stays in the frame graph after the call.
    Plot3dSurface* window = view.Window3d();
    auto* capture = new Qt3DRender::QRenderCapture;
    Qt3DRender::QFrameGraphNode* graph = window->activeFrameGraph();
    // The old graph is hung below the capture node before that node becomes active, so the scene
    // is drawn through the same branches and then captured.
    graph->setParent(capture);
    window->setActiveFrameGraph(capture);
    QImage image;
    QElapsedTimer clock;
    clock.start();
    // Early frames may be empty, so requests repeat for about 20 seconds, each waiting up to 2. If
    // none succeeds the returned image is null, which callers must check.
    while (image.isNull() && clock.elapsed() < 20000) {
        Qt3DRender::QRenderCaptureReply* reply = capture->requestCapture();
        window->Kick(); // frames run only when asked for
        QElapsedTimer wait;
        wait.start();
        // The reply completes through the event loop, so events have to be run while waiting.
        while (!reply->isComplete() && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (reply->isComplete() && !reply->image().isNull()) {
            const QImage frame = reply->image();
            // Every fourth pixel in both directions is enough to find content, and the loops stop
            // at the first one that is not white.
            bool blank = true;
            for (int y = 0; y < frame.height() && blank; y += 4)
                for (int x = 0; x < frame.width() && blank; x += 4)
                    blank = frame.pixelColor(x, y) == QColor(Qt::white);
            if (!blank)
                image = frame;
        }
        // The reply belongs to the caller, so each round frees its own, finished or not.
        delete reply;
    }
    return image;
}

bool HasColour(const QImage& image, const std::function<bool(const QColor&)>& matches)
{
    // Looks at every second pixel in both directions, so a feature one pixel wide can be missed. A
    // null image has no pixels and gives false.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (matches(image.pixelColor(x, y)))
                return true;
    return false;
}

TEST_F(Plot3dFixture, aRenderedFrameShowsSpheresAndPlanes)
{
    Add(kCube);
    // ResetPlots empties the rings, so it must come before the samples.
    Window().ResetPlots();
    Window().resize(500, 600);
    Window().show();
    Append(0, 1, { 0, 0, 0 });
    Append(0, 2, { 4, 4, 4 });
    // The newest sample lies outside the shown window; it is there so that the two before it are
    // drawn.
    Append(0, 3, { -4, -4, 4 });
    Window().UpdateWindow();
    const QImage frame = Capture(View());
    ASSERT_FALSE(frame.isNull()) << "no frame rendered";
    // The planes tint the white background faintly; the first set's spheres are dark red
    // under the ambient colour red.
    EXPECT_TRUE(HasColour(frame, [](const QColor& c) {
        return c.blue() > c.red() + 20 && c.blue() > c.green() + 20;
    })) << "no blue-tinted plane";
    EXPECT_TRUE(HasColour(frame, [](const QColor& c) {
        return c.red() > 120 && c.green() < 60 && c.blue() < 60;
    })) << "no red sphere";
}

// The spheres are one instanced draw of squares that cast the eye's ray onto each sphere:
// each shows its colour at its centre's place on screen, out to its radius and no further.
TEST_F(Plot3dFixture, spheresShowWhereTheirCentresAreToTheirRadius)
{
    auto item = Item3d(60, kCube, 1, 1, 10); // radius 0.2 x 10 = 2
    Window().AddNew3dData(item.get(), 1000, 0, 10, 1);
    Window().ResetPlots();
    Window().resize(500, 600);
    // The centres are spaced so that nothing overlaps: the third is about 7.07 from the first,
    // just over the marker's 5 plus the sphere's 2.
    const std::vector<QVector3D> centres { { 0, 0, 0 }, { 6, 0, 0 }, { -5, 5, 0 } };
    uint64_t t = 0;
    for (const QVector3D& c : centres)
        Append(0, ++t, { c.x(), c.y(), c.z() });
    Append(0, ++t, { 9, -9, -9 }); // the newest lies after the window's end
    Window().UpdateWindow();
    const QImage frame = Capture(View());
    ASSERT_FALSE(frame.isNull()) << "no frame rendered";
    // The view matrix applies first, then the projection. QMatrix4x4::map divides by w, so pixel()
    // gets coordinates from -1 to 1.
    const QMatrix4x4 toClip = View().Camera()->projectionMatrix() * View().Camera()->viewMatrix();
    auto pixel = [&](const QVector3D& at) {
        const QVector3D ndc = toClip.map(at);
        // x from -1 to 1 becomes 0 to the width. y is turned over because image rows count
        // downwards: 1 gives row 0 and -1 the full height. Using the frame's own size keeps this
        // right on scaled displays.
        return QPointF(
            (ndc.x() * 0.5 + 0.5) * frame.width(), (0.5 - ndc.y() * 0.5) * frame.height());
    };
    auto red = [](const QColor& c) { return c.red() > 100 && c.green() < 80 && c.blue() < 80; };
    for (size_t i = 0; i < centres.size(); ++i) {
        const QVector3D& c = centres[i];
        const QPointF centre = pixel(c);
        // The first is the current point, which the marker (radius 0.5 x 10) covers.
        const float world = i == 0 ? 5.0f : 2.0f;
        // The radius in pixels is measured by projecting a point one world radius to the right of
        // the centre.
        const double radius = (pixel(c + QVector3D(world, 0, 0)) - centre).x();
        // Below about 5 pixels, rounding could decide the result. At 5 the samples lie 3.5 pixels
        // out, inside the sphere, and 7 pixels out, outside it.
        ASSERT_GT(radius, 5.0);
        EXPECT_TRUE(red(frame.pixelColor(centre.toPoint()))) << c.x() << "," << c.y();
        EXPECT_TRUE(red(frame.pixelColor((centre + QPointF(0.7 * radius, 0)).toPoint())));
        EXPECT_FALSE(red(frame.pixelColor((centre + QPointF(0, 1.4 * radius)).toPoint())));
        EXPECT_FALSE(red(frame.pixelColor((centre - QPointF(0, 1.4 * radius)).toPoint())));
    }
    EXPECT_FALSE(red(frame.pixelColor(pixel({ 9, -9, -9 }).toPoint()))); // not shown
}

TEST(Plot3dWindows, twoWindowsEachHoldTheirOwnSceneAndGoCleanly)
{
    auto first = std::make_unique<Plot3dWindow>("/tmp", "A", SIM_PANEL_PARAM(), nullptr);
    auto second = std::make_unique<Plot3dWindow>("/tmp", "B", SIM_PANEL_PARAM(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(first->View()->Root(), second->View()->Root());
    EXPECT_NE(first->View()->Camera(), second->View()->Camera());
    // Both windows get the same item and id, so a mix-up between them could not hide behind
    // different ids.
    auto item = Item3d(1, kCube);
    first->AddNew3dData(item.get(), 1000, 0, 10, 1);
    second->AddNew3dData(item.get(), 1000, 0, 10, 1);
    first->show();
    second->show();
    QCoreApplication::processEvents();
    const float values[3] = { 1, 2, 3 };
    first->AppendData(0, 1, 1, const_cast<float*>(values));
    first->UpdateWindow();
    // The second window refreshes with an empty ring, as it was given no sample.
    second->UpdateWindow();
    EXPECT_TRUE(first->View()->SphereShown(0, 0));
    // The first window goes while the second is still in use; the refresh after it shows that the
    // second needs nothing from it.
    first.reset();
    second->UpdateWindow();
    QCoreApplication::processEvents();
    second.reset();
}

// Board and remote-view tasks hold threads of Qt's global pool for their lifetime; the scene's
// engine, which needs one task on every pool thread when it starts and ends, still does both.
TEST(Plot3dWindows, startAndEnd_whileLongTasksHoldPoolThreads)
{
    if (!Plot3dRuntime::CanRender())
        GTEST_SKIP() << "no OpenGL here: the view builds no engine";
    std::atomic<bool> release { false };
    std::atomic<int> started { 0 };
    QThreadPool* pool = QThreadPool::globalInstance();
    // The task holds release and started by reference, so both must outlive it; the wait at the
    // end of the test sees to that.
    auto holder = [&] {
        ++started;
        while (!release)
            QThread::msleep(1);
    };
    // As a board starts its node tasks: room for each beside the ones already busy.
    for (int i = 0; i < 2; ++i) {
        // The limit is raised only if the pool is full: with 4 threads allowed and 4 active it
        // becomes 5. The new task then starts at once instead of queueing behind one that does not
        // end.
        pool->setMaxThreadCount(std::max(pool->maxThreadCount(), pool->activeThreadCount() + 1));
        QtConcurrent::run(pool, holder);
    }
    // Waits until both tasks really run, so the window below is built while they hold their
    // threads.
    while (started < 2)
        QThread::msleep(1);
    std::atomic<bool> finished { false };
    {
        auto window = std::make_unique<Plot3dWindow>("/tmp", "Busy", SIM_PANEL_PARAM(), nullptr);
        auto item = Item3d(1, kCube);
        window->AddNew3dData(item.get(), 1000, 0, 10, 1);
        window->show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The window is destroyed while release is still false, so the engine's end is tested
        // under the same load as its start.
        window.reset();
        finished = true;
    }
    // The tasks loop until this is set, so it has to come before the wait.
    release = true;
    pool->waitForDone(5000);
    EXPECT_TRUE(finished);
}

// Off screen (a tab not shown, a minimised window) the view leaves its scene alone, so Qt 3D,
// which draws only when the scene changes, draws nothing; shown again, it places the points.
TEST(Plot3dHidden, offScreenViewLeavesTheSceneAlone_showingItCatchesUp)
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, "front");
    auto* window = new Plot3dWindow("/tmp", "back", SIM_PANEL_PARAM(), nullptr);
    auto item = Item3d(3, kCube);
    window->AddNew3dData(item.get(), 1000, 0, 10, 1);
    window->ResetPlots();
    tabs.addTab(window, "back");
    tabs.resize(500, 600);
    tabs.show();
    QCoreApplication::processEvents();
    const float xyz[3] = { 1, 2, 3 };
    // The sample is stored as usual while the tab is hidden; only placing it in the scene waits.
    window->AppendData(0, 3, 1, const_cast<float*>(xyz));
    window->UpdateWindow();
    EXPECT_TRUE(window->View()->HasPendingUpdate());
    EXPECT_FALSE(window->View()->SphereShown(0, 0));

    // Nobody calls UpdateWindow after this: showing the tab must make the view carry out the
    // pending refresh itself. Several event passes give it time.
    tabs.setCurrentIndex(1);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window->View()->HasPendingUpdate());
    EXPECT_TRUE(window->View()->SphereShown(0, 0));
    EXPECT_EQ(window->View()->SpherePosition(0, 0), QVector3D(1, 2, 3));
    // There may be no 3-D surface, as when the view builds no engine, so the policy is checked
    // only where one exists.
    if (Plot3dSurface* window3d = window->View()->Window3d())
        EXPECT_EQ(
            window3d->renderSettings()->renderPolicy(), Qt3DRender::QRenderSettings::OnDemand);

    // Minimised, the same: the refresh waits for the window to come back.
    const float moved[3] = { 4, 5, 6 };
    window->AppendData(0, 3, 2, const_cast<float*>(moved));
    // The state changes before the refresh, so UpdateWindow already finds the view off screen.
    tabs.setWindowState(Qt::WindowMinimized);
    window->UpdateWindow();
    EXPECT_TRUE(window->View()->HasPendingUpdate());
    tabs.setWindowState(Qt::WindowNoState);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window->View()->HasPendingUpdate());
    QCoreApplication::processEvents();
    // clear() takes the pages out without deleting them, so the window is deleted by hand. Its
    // destructor also detaches it from its parent, and tabs does not delete it again.
    tabs.clear();
    delete window;
    QCoreApplication::processEvents();
}

TEST_F(Plot3dFixture, appendsFromTheModelThreadWhileTheViewRefreshes)
{
    Add(kCube, 1, 2, 1, 300);
    std::atomic<bool> done { false };
    // Add has already built the window, so this thread never runs the creation in Window(). No
    // ASSERT may stand between here and the join: leaving the test with the thread still joinable
    // would end the program.
    std::thread model([this, &done] {
        const int32_t id = int32_t(Window().DataSets()[0]->id);
        for (uint64_t t = 1; t <= 20000; ++t) {
            const float values[6] = { float(t % 10), 0, 1, 2, 3, float(t % 5) };
            Window().AppendData(0, uint32_t(id), t, const_cast<float*>(values));
        }
        done = true;
    });
    int refreshes = 0;
    // Runs until the model is done, but at least five times, so refreshes happen even if the
    // thread finishes very quickly.
    while (!done || refreshes < 5) {
        Window().UpdateWindow();
        QCoreApplication::processEvents();
        ++refreshes;
    }
    // The join comes before the last refresh and the counts, so no append can change them any
    // more.
    model.join();
    Window().UpdateWindow();
    // 20000 samples went into 300 records, so the ring is exactly full and holds the last ones,
    // times 19701 to 20000.
    EXPECT_EQ(Window().DataSets()[0]->points.GetCount(), 300u);
    EXPECT_EQ(Window().DataSets()[1]->points.GetCount(), 300u);
}

} // namespace
