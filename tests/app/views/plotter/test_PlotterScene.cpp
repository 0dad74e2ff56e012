/*
 * Checks PlotterScene against figures that can be worked out by hand: value and time limits, plot
 * area, zoom window, panning, measurement line, grid spacing and label formats. Samples go into
 * ring channels built by MakeChannel, and the scene gets raw pointers to them. Results are read
 * from the scene's getters or, for the measured value, from the channel after a render. Zoom, pan
 * and measurement cases share SceneFixture, whose plot area makes one pixel equal one nanosecond
 * at full zoom. Axis labels are compared pixel by pixel with QPainter's own text.
 */
#include "PlotterFixture.h"
#include "app/views/plotter/PlotterLabels.h"
#include "app/views/plotter/PlotterScene.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An empty channel leaves the minimum above the maximum, so the reversed range itself shows that
// no sample was seen.
TEST(PlotterSceneLimits, noData_givesFloatRangeReversed)
{
    auto channel = MakeChannel(8, 1);
    PlotterScene scene({ channel.get() }, true, nullptr);
    scene.UpdateLimits();
    EXPECT_EQ(scene.YMin(), PlotterScene::kFloatMax);
    EXPECT_EQ(scene.YMax(), -PlotterScene::kFloatMax);
}

struct LimitCase
{
    const char* name;
    std::vector<float> values;
    // Limits after a 1 % margin on the value: samples 10 and 20 give 10 * 0.99 = 9.9 and 20 * 1.01
    // = 20.2.
    double yMin;
    double yMax;
};

class PlotterSceneLimitTable : public testing::TestWithParam<LimitCase>
{
};

TEST_P(PlotterSceneLimitTable, marginFollowsTheSign)
{
    auto channel = MakeChannel(8, 1000);
    FeedValues(*channel, 1000, GetParam().values, 5000);
    PlotterScene scene({ channel.get() }, true, nullptr);
    scene.UpdateLimits();
    EXPECT_NEAR(scene.YMin(), GetParam().yMin, 1e-5);
    EXPECT_NEAR(scene.YMax(), GetParam().yMax, 1e-5);
    EXPECT_EQ(scene.XMin(), 5000.0);
    // The time range spans the whole ring, not just the samples fed: 8 slots have 7 steps of 1000
    // ns between them, so two samples still give 5000 to 12000.
    EXPECT_EQ(scene.XMax(), 5000.0 + 7 * 1000.0);
}

// The last argument turns the case name into the test name; gtest accepts only letters, digits and
// underscores there, and names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Plotter, PlotterSceneLimitTable,
    testing::Values(LimitCase { "positive", { 10, 20 }, 9.9, 20.2 },
        LimitCase { "negativeMinimum", { -10, 20 }, -9.9, 20.2 }),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

struct SizeCase
{
    const char* name;
    bool timeAxis;
    double width, height;
    // The margins take 125 across and 36 down, or 4 down without the time axis: 825 - 125 = 700,
    // 436 - 36 = 400, 404 - 4 = 400. For 100 x 20 the subtraction would go negative, and 125 x 36
    // is expected instead.
    double plotW, plotH;
};

class PlotterSceneSizes : public testing::TestWithParam<SizeCase>
{
};

TEST_P(PlotterSceneSizes, plotAreaLeavesTheMargins)
{
    const SizeCase& c = GetParam();
    PlotterScene scene({}, c.timeAxis, nullptr);
    scene.ViewportSizeChanged(c.width, c.height);
    EXPECT_EQ(scene.PlotArea(), QRectF(120, 2, c.plotW, c.plotH));
    // PlotArea is in viewport pixels, while the zoom window is relative to the plot area's corner;
    // fully zoomed out it starts at 0, 0 and has the same size.
    EXPECT_EQ(scene.ZoomWindow(), QRectF(0, 0, c.plotW, c.plotH));
}

INSTANTIATE_TEST_SUITE_P(Plotter, PlotterSceneSizes,
    testing::Values(SizeCase { "tiny_withTimeAxis", true, 100, 20, 125, 36 },
        SizeCase { "ordinary_withTimeAxis", true, 825, 436, 700, 400 },
        SizeCase { "ordinary_plain", false, 825, 404, 700, 400 }),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A scene over one channel of samples 0..1000 ns valued 0..100 in a 1000 x 400 plot area.
class SceneFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        channel = MakeChannel(1001, 1);
        for (int i = 0; i <= 1000; ++i)
            Feed(*channel, uint64_t(i), float(i) / 10.0f);
        scene = std::make_unique<PlotterScene>(QList<PlotData*> { channel.get() }, true, nullptr);
        // Leaves 1125 - 125 = 1000 by 436 - 36 = 400 for the plot, so sample time t lies at
        // viewport x = 120 + t.
        scene->ViewportSizeChanged(1125, 436);
        scene->ResetScene();
        scene->PlotDataUpdated();
    }
    // Declared before the scene so that it is destroyed after it: the scene holds only a raw
    // pointer to the channel.
    std::unique_ptr<PlotData> channel;
    std::unique_ptr<PlotterScene> scene;
};

TEST_F(SceneFixture, mappingRoundTrips)
{
    for (double t : { 0.0, 250.0, 1000.0 }) {
        double x = t;
        // Both mapping calls change their argument in place, so x has to come back to the t it
        // started from.
        scene->MapToViewport_X(x);
        scene->MapToScene_X(x);
        EXPECT_NEAR(x, t, 1e-9);
    }
    double left = 0.0, right = 1000.0, low = 0.0;
    scene->MapToViewport_X(left);
    scene->MapToViewport_X(right);
    EXPECT_DOUBLE_EQ(left, 120.0);
    EXPECT_DOUBLE_EQ(right, 1120.0);
    scene->MapToViewport_Y(low);
    double high = 100.0;
    scene->MapToViewport_Y(high);
    EXPECT_GT(low, high); // larger values are higher up
}

TEST_F(SceneFixture, resizeScalesTheZoomWindow)
{
    // The arguments are left, right, top, bottom, unlike QRectF's x, y, width, height: this window
    // is 400 wide.
    scene->SetZoomWindow(100, 500, 0, 400);
    scene->ViewportSizeChanged(625, 436); // W from 1000 to 500
    // Halving the plot width halves left and width (100 to 50, 400 to 200), so the same span of
    // time stays in view; the height did not change.
    EXPECT_EQ(scene->ZoomWindow(), QRectF(50, 0, 200, 400));
}

struct ZoomCase
{
    const char* name;
    // Pointer position in viewport pixels, then the factors for width and height; a factor below 1
    // zooms in.
    double px, py, fx, fy;
    bool noBand;
    QRectF expected; // zoom window afterwards
};

// SceneFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneZoom : public SceneFixture, public testing::WithParamInterface<ZoomCase>
{
};

// Each case starts from the full window 0, 0, 1000 x 400, so a refused zoom shows as that window
// unchanged. Zooming in keeps the pointer's point in place: at plot x 500 with factor 0.5 the left
// edge becomes 500 - 500 * 0.5 = 250. Factor 2 would span -500 to 1500 and is cut to the area.
TEST_P(SceneZoom, changesOrRefuses)
{
    const ZoomCase& c = GetParam();
    scene->Zoom(c.px, c.py, c.fx, c.fy, c.noBand);
    const QRectF z = scene->ZoomWindow();
    EXPECT_NEAR(z.left(), c.expected.left(), 1e-9);
    EXPECT_NEAR(z.right(), c.expected.right(), 1e-9);
    EXPECT_NEAR(z.top(), c.expected.top(), 1e-9);
    EXPECT_NEAR(z.bottom(), c.expected.bottom(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Plotter, SceneZoom,
    testing::Values(
        // Halve around x = 620 (plot x 500), y at plot height 200.
        ZoomCase { "inAroundPointer", 620, 200, 0.5, 0.5, true, QRectF(250, 100, 500, 200) },
        ZoomCase { "outIsClampedToTheArea", 620, 200, 2.0, 2.0, true, QRectF(0, 0, 1000, 400) },
        ZoomCase { "leftOfPlotArea_isRefused", 100, 200, 0.5, 0.5, true, QRectF(0, 0, 1000, 400) },
        ZoomCase { "belowTimeBand_isRefused", 620, 430, 0.5, 0.5, false, QRectF(0, 0, 1000, 400) },
        ZoomCase { "onlyX", 620, 200, 0.5, 1.0, true, QRectF(250, 0, 500, 400) }),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

struct PanCase
{
    const char* name;
    QRectF start;
    // Pixels of the drag, scaled by the zoom before they move the window: -100 with 500 of 1000 in
    // view shifts it by -50, from 200 to 150. Vertically the sign turns round: -40 with 200 of 400
    // in view moves the top from 100 to 120.
    int dx, dy;
    QRectF expected;
};

class ScenePan : public SceneFixture, public testing::WithParamInterface<PanCase>
{
};

// A move that would pass an end of the area is dropped, not shortened: top 200 plus 20 would put
// the bottom at 420, beyond 400, so the window stays where it was.
TEST_P(ScenePan, movesWholeOrNotAtAll)
{
    const PanCase& c = GetParam();
    scene->SetZoomWindow(c.start.left(), c.start.right(), c.start.top(), c.start.bottom());
    scene->Translate(c.dx, c.dy);
    EXPECT_EQ(scene->ZoomWindow(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Plotter, ScenePan,
    testing::Values(
        // A drag to the right gives dx < 0: at the left end of the data it is refused.
        PanCase { "rightDragAtLeftEnd_isRefused", QRectF(0, 0, 500, 400), -10, 0,
            QRectF(0, 0, 500, 400) },
        PanCase { "rightDragInside", QRectF(200, 0, 500, 400), -100, 0, QRectF(150, 0, 500, 400) },
        PanCase { "leftDragAtRightEnd_isRefused", QRectF(500, 0, 500, 400), 10, 0,
            QRectF(500, 0, 500, 400) },
        PanCase { "upInside", QRectF(0, 100, 1000, 200), 0, -40, QRectF(0, 120, 1000, 200) },
        PanCase {
            "upAtTop_isRefused", QRectF(0, 200, 1000, 200), 0, -40, QRectF(0, 200, 1000, 200) }),
    [](const testing::TestParamInfo<PanCase>& info) { return std::string(info.param.name); });

struct MeasureCase
{
    const char* name;
    int x;
    int clampedX;
    // -1 when the line was held at the left edge, 1 at the right edge, 0 in between.
    int edge;
    float value; // channel's value under the line
};

class SceneMeasure : public SceneFixture, public testing::WithParamInterface<MeasureCase>
{
};

TEST_P(SceneMeasure, clampsToEdgesAndReadsTheChannel)
{
    const MeasureCase& c = GetParam();
    scene->ShowMeasurementLine(true, QPoint(c.x, 100));
    EXPECT_EQ(scene->MeasurementX(), c.clampedX);
    EXPECT_EQ(scene->MeasurementEdge(), c.edge);
    QImage image(1125, 436, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The channel's cursor value is read after a render, which draws the measurement line set
    // above.
    scene->render(&painter);
    painter.end();
    // Neighbouring samples differ by 0.1, so the tolerance allows the reading to be one sample
    // off.
    EXPECT_NEAR(channel->m_cursorValue, c.value, 0.11f);
}

INSTANTIATE_TEST_SUITE_P(Plotter, SceneMeasure,
    testing::Values(MeasureCase { "beyondLeft_snapsToLeft", 10, 120, -1, 0.0f },
        MeasureCase { "beyondRight_snapsToLastSample", 5000, 1120, 1, 100.0f },
        MeasureCase { "middle", 620, 620, 0, 50.0f }),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

// With 3 samples in 100 slots the last slot holds nothing yet; the right edge has to read the
// newest sample, 3, and not the end of the ring.
TEST(PlotterSceneMeasure, ringNotFull_rightEdgeReadsTheNewestSample)
{
    auto channel = MakeChannel(100, 1);
    FeedValues(*channel, 1, { 1, 2, 3 });
    PlotterScene scene({ channel.get() }, true, nullptr);
    scene.ViewportSizeChanged(1125, 436);
    scene.ResetScene();
    scene.ShowMeasurementLine(true, QPoint(5000, 0));
    QImage image(1125, 436, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
    EXPECT_EQ(channel->m_cursorValue, 3.0f);
}

TEST(PlotterSceneGrid, spacingHalvesWhileAbove200)
{
    double spacing = 0, step = 0;
    // 575 is halved to 287.5 and then to 143.75, the first value not above 200; the step is halved
    // as often, 1000 to 250.
    PlotterScene::GridStep(575, 1000, spacing, step);
    EXPECT_DOUBLE_EQ(spacing, 143.75);
    EXPECT_DOUBLE_EQ(step, 250);
}

// The larger magnitude of the two limits decides: very small and very large ranges use exponents,
// and in between the decimals shrink as the numbers grow, two for 5 and one for 300.
TEST(PlotterSceneLabels, formatFollowsMagnitude)
{
    char format = 0;
    int precision = 0;
    PlotterScene::Helper_GetStrTypePrecision(0.0001, -0.0002, format, precision);
    EXPECT_EQ(format, 'e');
    EXPECT_EQ(precision, 1);
    PlotterScene::Helper_GetStrTypePrecision(3, -5, format, precision);
    EXPECT_EQ(format, 'f');
    EXPECT_EQ(precision, 2);
    PlotterScene::Helper_GetStrTypePrecision(300, 5, format, precision);
    EXPECT_EQ(format, 'f');
    EXPECT_EQ(precision, 1);
    PlotterScene::Helper_GetStrTypePrecision(3e5, 5, format, precision);
    EXPECT_EQ(format, 'e');
}

// The axis labels are glyph runs of glyphs looked up once; they put the same text in the same
// place as the painter's own text drawing, for each alignment the axes use.
TEST(PlotterSceneLabels, glyphRunsDrawWhatDrawTextDraws)
{
    QFont font;
    font.setPixelSize(23);
    const struct
    {
        QRectF rect;
        int flags;
        QString text;
    } labels[] = { { QRectF(10, 10, 150, 28), Qt::AlignLeft, "-12.3450" },
        { QRectF(10, 50, 150, 28), Qt::AlignHCenter, "1.2e+03" },
        { QRectF(0, 90, 118, 28), Qt::AlignRight, "-3.4e+38" },
        { QRectF(0, 130, 118, 28), Qt::AlignRight, "0.07" } };
    auto draw = [&](bool runs) {
        QImage image(200, 170, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        // One object serves the four labels of a drawing, so glyphs looked up for one label are
        // used again for the next.
        PlotterLabels painterOfLabels;
        for (const auto& label : labels) {
            const int flags = Qt::TextSingleLine | label.flags;
            if (runs)
                painterOfLabels.Draw(&painter, label.rect, flags, label.text);
            else
                painter.drawText(label.rect, flags, label.text);
        }
        return image;
    };
    const QImage ours = draw(true);
    const QImage theirs = draw(false);
    int inked = 0, differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const int a = qGray(ours.pixel(x, y)), b = qGray(theirs.pixel(x, y));
            // Counts dark pixels of the reference drawing; without the minimum of 200 below, two
            // blank images would pass.
            inked += b < 128;
            // Small grey differences at glyph edges are let through; only a clear change of more
            // than 96 levels counts, and fewer than 5 % of the inked pixels may show one.
            differing += std::abs(a - b) > 96;
        }
    ASSERT_GT(inked, 200);
    std::printf("labels: %d of %d inked pixels differ\n", differing, inked);
    EXPECT_LT(differing, inked / 20);
}

TEST(PlotterSceneItems, resetSceneMakesOneCurvePerChannel)
{
    auto a = MakeChannel(8, 1);
    auto b = MakeChannel(8, 1);
    PlotterScene scene({ a.get(), b.get() }, true, nullptr);
    scene.ViewportSizeChanged(800, 400);
    scene.ResetScene();
    EXPECT_EQ(scene.items().size(), 2);
    // A second reset has to replace the curves; if it only added new ones, the count would be 4.
    scene.ResetScene();
    EXPECT_EQ(scene.items().size(), 2);
}

} // namespace
