#include "PlotterFixture.h"
#include "app/views/plotter/PlotterItem.h"
#include "app/views/plotter/PlotterScene.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::pair<double, double>>;

// A scene whose mapping is easy to read: 1 ns per pixel from x = 120, 1 value unit per pixel
// with y growing downwards from the bottom of the plot area.
class ItemFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        channel = MakeChannel(16, 1);
        scene = std::make_unique<PlotterScene>(QList<PlotData*> { channel.get() }, true, nullptr);
        scene->ViewportSizeChanged(1125, 1036); // plot area 1000 x 1000
    }

    // The path's points as (ns, value) pairs, mapped back through the scene.
    std::vector<std::pair<double, double>> PathPoints(const PlotterItem& item) const
    {
        std::vector<std::pair<double, double>> out;
        const QPainterPath path = item.path();
        for (int i = 0; i < path.elementCount(); ++i) {
            double x = path.elementAt(i).x;
            double y = path.elementAt(i).y;
            scene->MapToScene_X(x);
            scene->MapToScene_Y(y);
            out.emplace_back(std::round(x * 1000) / 1000, std::round(y * 1000) / 1000);
        }
        return out;
    }

    // The scene's limits and factors from the channel's samples.
    void Refresh()
    {
        scene->UpdateLimits();
        scene->UpdateMultiplicationFactors();
    }

    std::unique_ptr<PlotData> channel;
    std::unique_ptr<PlotterScene> scene;
};

TEST_F(ItemFixture, emptyRing_keepsOldPathAndVisibleTimes)
{
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 10, 1.0, scene.get());
    EXPECT_EQ(item.path().elementCount(), 0);
    double first = 0, last = 0;
    item.GetVisibleRange_X(first, last);
    EXPECT_EQ(first, -1.0);
    EXPECT_EQ(last, -1.0);
}

TEST_F(ItemFixture, widthOneBucketsDrawEverySample)
{
    FeedValues(*channel, 1, { 1, 2, 3, 4 });
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 3, 1.5, scene.get());
    // The start point, then one point per sample (the first bucket's zero-length segment onto
    // the start point adds no element to the path).
    EXPECT_EQ(PathPoints(item), (Points { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } }));
}

TEST_F(ItemFixture, bucketsKeepTheirExtremesAtTheirLastSampleTime)
{
    // k = 4.5 gives buckets of 3 samples: (1..3], (3..6]; samples after 6 are left out.
    FeedValues(*channel, 1, { 0, 5, -2, 1, 8, 3, 4, 9 });
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 7, 4.5, scene.get());
    // Bucket at 3 spans values 5, -2, 1: from the last point (0) the nearer extreme is -2 (the
    // low one). Bucket at 6 spans 8, 3, 4: from the high 5 the low 3 is nearer.
    EXPECT_EQ(PathPoints(item), (Points { { 0, 0 }, { 3, -2 }, { 3, 5 }, { 6, 3 }, { 6, 8 } }));
    double first = 0, last = 0;
    item.GetVisibleRange_X(first, last);
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(last, 6.0);
}

TEST_F(ItemFixture, fallingCurve_strokesStartAtTheNearerExtreme)
{
    FeedValues(*channel, 1, { 10, 9, 8, 7, 1, 2, 3 });
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 6, 4.0, scene.get()); // width 3: (0..3], (3..6]
    EXPECT_EQ(PathPoints(item), (Points { { 0, 10 }, { 3, 9 }, { 3, 7 }, { 6, 3 }, { 6, 1 } }));
}

TEST_F(ItemFixture, flatBucketDrawsOnePoint)
{
    FeedValues(*channel, 1, { 2, 2, 2, 2, 2 });
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 4, 3.0, scene.get()); // width 2
    EXPECT_EQ(PathPoints(item), (Points { { 0, 2 }, { 2, 2 }, { 4, 2 } }));
}

TEST_F(ItemFixture, startBeyondStoredSamples_drawsOnlyTheStartPoint)
{
    FeedValues(*channel, 1, { 1, 2, 3 });
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 2, 1.0, scene.get());
    item.Update(9, 12, 1.0, scene.get());
    EXPECT_EQ(item.path().elementCount(), 1);
    double first = 0, last = 0;
    item.GetVisibleRange_X(first, last);
    EXPECT_EQ(last, 2.0); // kept from the earlier update
}

TEST_F(ItemFixture, wrappedRingIsWalkedFromItsOldestSample)
{
    std::vector<float> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(float(i));
    FeedValues(*channel, 1, values); // 16 slots: the ring holds 4..19
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 100, 1.0, scene.get()); // indices beyond the count are clamped
    const Points points = PathPoints(item);
    ASSERT_EQ(points.size(), 16u);
    EXPECT_EQ(points.front(), std::make_pair(4.0, 4.0));
    EXPECT_EQ(points.back(), std::make_pair(19.0, 19.0));
}

struct WidthCase
{
    const char* name;
    double samplesPerPixel;
    size_t points; // over 16 samples
};

class BucketWidth : public ItemFixture, public testing::WithParamInterface<WidthCase>
{
};

TEST_P(BucketWidth, givesItsPointCount)
{
    std::vector<float> values;
    for (int i = 0; i < 16; ++i)
        values.push_back(float(i % 2)); // alternating: every bucket of 2 or more has two points
    FeedValues(*channel, 1, values);
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 15, GetParam().samplesPerPixel, scene.get());
    EXPECT_EQ(size_t(item.path().elementCount()), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Plotter, BucketWidth,
    testing::Values(WidthCase { "below2_isOne", 0.3, 16 },
        WidthCase { "oneAndAHalf_isOne", 1.5, 16 },
        // 10.7 gives width 9: the start point and one bucket of 9 samples (two points).
        WidthCase { "tenPointSeven_isNine", 10.7, 3 }),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(ItemFixture, timeWindowFindsVisibleSamplesByTime)
{
    std::vector<float> values;
    for (int i = 0; i < 16; ++i)
        values.push_back(float(i));
    FeedValues(*channel, 1, values);
    Refresh();
    PlotterItem item(channel.get(), nullptr);
    item.UpdateTimeWindow(5.0, 9.0, 1000.0, scene.get());
    const Points points = PathPoints(item);
    // One sample each side of the window is taken along.
    EXPECT_EQ(points.front(), std::make_pair(4.0, 4.0));
    EXPECT_EQ(points.back(), std::make_pair(9.0, 9.0));
}

TEST_F(ItemFixture, hiddenChannelPaintsNothing_visibleChannelPaintsItsPen)
{
    FeedValues(*channel, 1, { 0, 500 });
    Refresh();
    channel->m_red = 255;
    PlotterItem item(channel.get(), nullptr);
    item.Update(0, 1, 1.0, scene.get());
    QImage image(1200, 1100, QImage::Format_ARGB32);
    auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
    };
    auto redPixels = [&] {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    };
    channel->m_visible = 0;
    draw();
    EXPECT_EQ(redPixels(), 0);
    channel->m_visible = 1;
    draw();
    EXPECT_GT(redPixels(), 100);
}

TEST(PlotterItemMinMax, widensOnlyWithinStoredSamples)
{
    auto channel = MakeChannel(8, 1);
    FeedValues(*channel, 1, { 3, -1, 4 });
    double lo = 0.0, hi = 0.0;
    PlotterItem::CalculateMinMaxAvg(channel.get(), 0, 100, &lo, &hi);
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 4.0);
}

} // namespace
