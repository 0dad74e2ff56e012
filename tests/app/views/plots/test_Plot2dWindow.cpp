// The 2-D plot window and view: limits, rings, samples, sliders, states and the painted plot.

#include "PlotTestSupport.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dDraw.h"
#include "app/views/plots/Plot2dLabelBar.h"
#include "app/views/plots/Plot2dWgt.h"
#include "app/views/plots/Plot2dWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>

using namespace PlotTest;

namespace {

// Origin 0,0 and both axes from -10 to 10. On a 400 x 400 surface one unit is 20 pixels, so a
// point x,y lands at 200 + 20x, 200 - 20y. The pixel tests below rely on this.
const QStringList kSquare { "0", "0", "-10", "10", "-10", "10" };

// The window is declared last and so destroyed first, before the items and run parameters it was
// given.
class Plot2dFixture : public testing::Test
{
protected:
    // Created on first use, so a test can still change m_run beforehand. Changes to it have to
    // come before the first call of this or of any helper that uses it.
    Plot2dWindow& Window()
    {
        if (!m_window) {
            m_window = std::make_unique<Plot2dWindow>("/tmp", "XY", m_run, nullptr);
            // Shown, as panel building shows it: a view off screen puts its refreshes off.
            m_window->show();
        }
        return *m_window;
    }
    // Item ids count up from 10, while data sets are addressed from 0: the first item has id 10
    // and is set 0. The items are kept for the life of the fixture.
    void Add(const QStringList& ranges, uint64_t plotStep = 1000, uint64_t endTime = 0,
        uint64_t plotPoints = 100, int connect = 0, int dataType = 3)
    {
        auto item = Item2d(uint32_t(10 + m_items.size()), ranges, connect, 3, dataType);
        Window().AddNew2dData(item.get(), plotStep, endTime, plotPoints);
        m_items.push_back(std::move(item));
    }
    void Append(uint32_t set, uint64_t time, float x, float y)
    {
        float values[2] = { x, y };
        Window().AppendData(set, time, values);
    }
    // Index 0 is the oldest point the ring still holds.
    PLOT2D_POINT_STRUCT* Point(int set, uint64_t i)
    {
        return static_cast<PLOT2D_POINT_STRUCT*>(Window().DataSets()[set]->points.GetAt(i));
    }
    Plot2dWgt& View() { return *Window().View(); }
    // Gives the surface a fixed size and paints it into an image. Points appended since the last
    // UpdatePlot need that call first, and tests that depend on the surface size grab once before
    // it.
    QImage Grab(int width = 400, int height = 400)
    {
        Plot2dDraw* draw = View().Form().draw_wgt;
        draw->setFixedSize(width, height);
        return draw->grab().toImage();
    }

    SIM_PANEL_PARAM m_run;
    std::vector<std::unique_ptr<UI_PNL_ITEM_STRUCT>> m_items;
    std::unique_ptr<Plot2dWindow> m_window;
};

// A range of 2 to 2 becomes 2 to 4. An origin outside its range goes to the minimum, whichever
// side it lies on: 5 becomes 2, not 4, and -20 becomes -1.
TEST_F(Plot2dFixture, degenerateRangeDoublesAndOriginMovesIntoTheRange)
{
    Add({ "5", "-20", "2", "2", "-1", "1" });
    EXPECT_FLOAT_EQ(View().XMinimum(), 2);
    EXPECT_FLOAT_EQ(View().XMaximum(), 4);
    EXPECT_FLOAT_EQ(View().OriginX(), 2); // 5 lies above 4
    EXPECT_FLOAT_EQ(View().OriginY(), -1); // -20 lies below -1
}

// The limits grow to cover both items, x from -1 to 5 and y from -2 to 2, but the origin is not
// merged: the item added last sets it.
TEST_F(Plot2dFixture, twoItemsGiveTheUnionAndTheSecondOrigin)
{
    Add({ "0", "0", "-1", "1", "-2", "2" });
    Add({ "3", "-1", "0", "5", "-1", "1" });
    EXPECT_FLOAT_EQ(View().XMinimum(), -1);
    EXPECT_FLOAT_EQ(View().XMaximum(), 5);
    EXPECT_FLOAT_EQ(View().YMinimum(), -2);
    EXPECT_FLOAT_EQ(View().YMaximum(), 2);
    EXPECT_FLOAT_EQ(View().OriginX(), 3);
    EXPECT_FLOAT_EQ(View().OriginY(), -1);
}

// Doubling cannot widen a range of 0 to 0, so its maximum becomes 1 instead.
TEST_F(Plot2dFixture, missingItemTextsCountAsZero)
{
    Add({ "origin", "x" }); // fewer sdata entries than the item needs, and no numbers
    EXPECT_FLOAT_EQ(View().XMinimum(), 0);
    EXPECT_FLOAT_EQ(View().XMaximum(), 1);
    EXPECT_FLOAT_EQ(View().OriginX(), 0);
}

struct CapacityCase
{
    const char* name;
    // The expected value is the ring's capacity in points.
    uint64_t plotStep, endTime, plotPoints, expected;
};

class Plot2dCapacity : public Plot2dFixture, public testing::WithParamInterface<CapacityCase>
{
};

TEST_P(Plot2dCapacity, ringSizeFollowsTheRun)
{
    const CapacityCase& c = GetParam();
    Add(kSquare, c.plotStep, c.endTime, c.plotPoints);
    EXPECT_EQ(Window().DataSets()[0]->points.GetAllocatedSize(), c.expected);
}

// With an end time the bound is endTime / plotStep + 1, here 10000 / 1000 + 1 = 11. A request
// below it is kept, and 0 or a larger one takes the bound. Without an end time, 0 points means
// 10000. A plot step of 0 gives one point, and 2^40 points are cut to a million.
INSTANTIATE_TEST_SUITE_P(Runs, Plot2dCapacity,
    testing::Values(CapacityCase { "noEndTimeNoPoints", 1000, 0, 0, 10000 },
        CapacityCase { "fewerPointsThanBound", 1000, 10000, 5, 5 },
        CapacityCase { "zeroPointsTakeBound", 1000, 10000, 0, 11 },
        CapacityCase { "morePointsTakeBound", 1000, 10000, 50, 11 },
        CapacityCase { "plotStepZero", 0, 10000, 0, 1 },
        CapacityCase { "hugeRequestIsCapped", 1, 0, uint64_t(1) << 40, 1000000 }),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

// The ring holds 3, so the fourth sample pushes out the first. Times 2, 3 and 4 remain, which is i
// + 2 counted from the oldest.
TEST_F(Plot2dFixture, overflowKeepsTheLastPointsInTimeOrder)
{
    Add(kSquare, 1000, 0, 3);
    for (uint64_t t = 1; t <= 4; ++t)
        Append(0, t, float(t), -float(t));
    const CirArrayP& ring = Window().DataSets()[0]->points;
    ASSERT_EQ(ring.GetCount(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Point(0, i)->time, i + 2);
        EXPECT_FLOAT_EQ(Point(0, i)->x, float(i + 2));
        EXPECT_FLOAT_EQ(Point(0, i)->y, -float(i + 2));
    }
}

TEST_F(Plot2dFixture, samplesFollowTheDataTypeAndFixedPoint)
{
    // The run parameters must be set before Add, which creates the window from them.
    m_run.fixed_point = 1;
    m_run.fraction_bits = 8;
    m_run.types_64bit = 1;
    Add(kSquare, 1000, 0, 10, 0, 2); // generic float: float64 under the 64-bit flag
    // With 8 fraction bits a raw value is divided by 256: 768 becomes 3 and -128 becomes -0.5.
    // Under the 64-bit flag type 2 is stored as type 4, so each raw value is eight bytes wide.
    const int64_t raw[2] = { 256 * 3, -128 };
    Window().AppendData(0, 7, const_cast<int64_t*>(raw));
    EXPECT_FLOAT_EQ(Point(0, 0)->x, 3.0f);
    EXPECT_FLOAT_EQ(Point(0, 0)->y, -0.5f);
    EXPECT_EQ(Window().DataSets()[0]->data_type, 4);
}

TEST_F(Plot2dFixture, legendGetsOneEntryPerDataSetInItsColour)
{
    Add(kSquare);
    Add(kSquare);
    Plot2dLabelBar* legend = Window().LegendBar();
    ASSERT_EQ(legend->EntryCount(), 2);
    EXPECT_EQ(legend->NameLabel(0)->text(), "Set10 (xunits:m, yunits:m/s)");
    EXPECT_NE(Window().DataSets()[0]->color, Window().DataSets()[1]->color);
}

// The slider is moved off its middle position first, so that 499 afterwards can only come from the
// reset. Data sets and legend entries remain, and only the points go.
TEST_F(Plot2dFixture, resetPlotsEmptiesRingsAndResetsSlidersButKeepsTheLegend)
{
    Add(kSquare);
    Append(0, 1, 1, 1);
    View().Form().slider_time->setValue(10);
    Window().ResetPlots();
    EXPECT_EQ(Window().DataSets()[0]->points.GetCount(), 0u);
    EXPECT_EQ(View().Form().slider_from_time->value(), 0);
    EXPECT_EQ(View().Form().slider_to_time->value(), 999);
    EXPECT_EQ(View().Form().slider_time->value(), 499);
    EXPECT_EQ(View().Form().eb_from->text(), "0");
    EXPECT_EQ(Window().LegendBar()->EntryCount(), 1);
}

// A new close event counts as accepted, so a cleared flag shows that the window's handler refused
// it.
TEST_F(Plot2dFixture, closingIsRefused)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(&Window(), &event);
    EXPECT_FALSE(event.isAccepted());
}

// Each slider stops at the other's position: 600 is held at 300, and after the lower one moves to
// 200, 100 is held at 200.
TEST_F(Plot2dFixture, slidersCannotCross)
{
    Add(kSquare);
    View().Form().slider_to_time->setValue(300);
    View().Form().slider_from_time->setValue(600);
    EXPECT_EQ(View().Form().slider_from_time->value(), 300);
    View().Form().slider_from_time->setValue(200);
    View().Form().slider_to_time->setValue(100);
    EXPECT_EQ(View().Form().slider_to_time->value(), 200);
}

// Times are in nanoseconds and the fields show seconds. State 0 is outside the window, 1 inside it
// and 2 the current point. The results fit an end index of 2 * 0.999 = 1.998 cut to 1, which is
// why the newest of three points stays out.
TEST_F(Plot2dFixture, statesMarkWindowAndCurrentPointAndFieldsShowSeconds)
{
    Add(kSquare);
    for (uint64_t t = 1; t <= 3; ++t)
        Append(0, t * 1000000000ull, float(t), float(t));
    View().UpdatePlot();
    EXPECT_EQ(Point(0, 0)->display_state, 2); // current: index trunc(1 * 0.499) = 0
    EXPECT_EQ(Point(0, 1)->display_state, 1);
    EXPECT_EQ(Point(0, 2)->display_state, 0); // the newest lies after the window's end
    EXPECT_EQ(View().Form().eb_from->text(), "1");
    EXPECT_EQ(View().Form().eb_to->text(), "2");
}

// With a single point, the window's start, its end and the current position all fall on index 0,
// and the current state wins.
TEST_F(Plot2dFixture, onePointIsTheCurrentPoint)
{
    Add(kSquare);
    Append(0, 5, 1, 1);
    View().UpdatePlot();
    EXPECT_EQ(Point(0, 0)->display_state, 2);
}

// The sliders select times from the first set alone, and points of other sets are compared with
// those times. With points at 10 and 20, the end index is cut to 0, which gives a window of one
// instant.
TEST_F(Plot2dFixture, otherDataSetsAreCutAtTheFirstSetsTimes)
{
    Add(kSquare);
    Add(kSquare);
    Append(0, 10, 1, 1);
    Append(0, 20, 1, 1);
    Append(1, 15, 2, 2); // the first set's window runs from 10 to 10
    Append(1, 10, 2, 2);
    View().UpdatePlot();
    EXPECT_EQ(Point(1, 0)->display_state, 0);
    EXPECT_EQ(Point(1, 1)->display_state, 2); // same time as the first set's current point
}

// An empty ring has no time to read, so a refresh must leave the fields as they are.
TEST_F(Plot2dFixture, noSampleYetLeavesTheTimeFieldsAtZero)
{
    Add(kSquare);
    View().UpdatePlot();
    EXPECT_EQ(View().Form().eb_from->text(), "0");
    EXPECT_EQ(View().Form().eb_to->text(), "0");
}

// Accepts a difference of up to 29 in each colour channel, so that a slightly blended pixel still
// counts as the set's colour.
bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30
        && std::abs(a.blue() - b.blue()) < 30;
}

// Neither axes nor grid appear before a data set exists. The uneven steps of 17 and 13 spread the
// probes over rows and columns without checking each pixel.
TEST_F(Plot2dFixture, withoutDataSetsOnlyTheBackgroundShows)
{
    const QImage image = Grab(200, 200);
    for (int y = 0; y < 200; y += 17)
        for (int x = 0; x < 200; x += 13)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

// The three points exist to produce the three states: current, inside and after the end.
// Coordinates of 5.5 put their pixels at 90 and 310, between grid lines that lie on multiples of
// 20, so a missing dot shows plain white.
TEST_F(Plot2dFixture, paintedPlotShowsAxesGridAndDotsWhereTheyBelong)
{
    Add(kSquare);
    Append(0, 1, -5, -5); // current point, drawn larger, at (100, 300)
    Append(0, 2, 5.5f, 5.5f); // inside the window: (310, 90)
    Append(0, 3, 5.5f, -5.5f); // after the window's end: not drawn at (310, 310)
    Grab(); // the first grab gives the surface its size
    // Without the texts no glyph can cover one of the probed pixels.
    View().ShowCoordinateText(false);
    View().UpdatePlot();
    const QImage image = Grab();
    const QColor colour = Window().DataSets()[0]->color;
    EXPECT_EQ(image.pixelColor(50, 200), QColor(Qt::black)); // x axis row
    EXPECT_EQ(image.pixelColor(200, 50), QColor(Qt::black)); // y axis column
    EXPECT_EQ(image.pixelColor(220, 50), QColor(Qt::lightGray)); // grid step 400 / 20
    EXPECT_EQ(image.pixelColor(230, 50), QColor(Qt::white));
    EXPECT_TRUE(Near(image.pixelColor(310, 90), colour));
    EXPECT_TRUE(Near(image.pixelColor(100, 300), colour));
    EXPECT_TRUE(Near(image.pixelColor(104, 300), colour)); // the larger current dot
    EXPECT_FALSE(Near(image.pixelColor(314, 90), colour)); // the plain dot is small
    EXPECT_EQ(image.pixelColor(310, 310), QColor(Qt::white));
}

TEST_F(Plot2dFixture, gridLineCrossingALimitLabelLeavesTheLabelWhole)
{
    Add(kSquare);
    Grab();
    View().UpdatePlot();
    // At 410 px the origin row is 205 and the grid step 20, so the grid row 405 runs through
    // the y minimum label, whose baseline is at 407.
    const QImage image = Grab(400, 410);
    Plot2dDraw* draw = View().Form().draw_wgt;
    // Makes sure that, in the font in use, the label really reaches the grid row. Otherwise the
    // comparison below would prove nothing.
    ASSERT_TRUE(
        QFontMetrics(draw->font()).boundingRect("-10").translated(203, 407).contains(203 + 2, 405));
    // The same text drawn alone on white shows which pixels belong to the label. Only its fully
    // black pixels are compared, because blended edge pixels depend on what lies underneath.
    QImage label(image.size(), QImage::Format_RGB32);
    label.fill(Qt::white);
    QPainter painter(&label);
    painter.setFont(draw->font());
    painter.drawText(QPoint(203, 407), "-10");
    painter.end();
    int inked = 0;
    for (int y = 395; y < 410; ++y) {
        for (int x = 203; x < 240; ++x) {
            if (label.pixelColor(x, y) != QColor(Qt::black))
                continue;
            ++inked;
            EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
        }
    }
    // Guards against passing with no pixel compared.
    EXPECT_GT(inked, 0);
}

// The axes change with the background, while the grid stays light grey on both.
TEST_F(Plot2dFixture, blackBackgroundTurnsAxesWhiteAndKeepsTheGridGrey)
{
    Add(kSquare);
    Grab();
    View().SetBackGroundWhite(false);
    const QImage image = Grab();
    EXPECT_EQ(image.pixelColor(230, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 200), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(220, 50), QColor(Qt::lightGray));
}

TEST_F(Plot2dFixture, connectedSetsDrawLinesBetweenConsecutivePoints)
{
    Add(kSquare, 1000, 0, 100, 1);
    Append(0, 1, -5, 0);
    Append(0, 2, 5, 0);
    // This point lies after the window's end. It is there so that the second point falls inside
    // the window and the line to it is drawn.
    Append(0, 3, 5, 5);
    Grab();
    View().UpdatePlot();
    const QImage image = Grab();
    // Halfway between (100, 200) and (300, 200), above the x axis drawn underneath.
    EXPECT_TRUE(Near(image.pixelColor(200 - 40, 202), Window().DataSets()[0]->color));
}

// One look to compare: dot size, lines on or off, and how the points are spread.
struct LookCase
{
    const char* name;
    int pointSize;
    int connect;
    float walk; // 0: points anywhere; else a random walk of steps up to this (20 px a unit)
};

class Plot2dLook : public Plot2dFixture, public testing::WithParamInterface<LookCase>
{
};

// Dots come from pre-drawn stamps and lines from filled runs. Beside the painter drawing each
// ellipse and line as described (pens of the point size and twice it, square caps), only
// pixels at the edges of the shapes may differ: the dots keep their centre, radius and colour.
TEST_P(Plot2dLook, stampsAndRunsDrawWhatThePaintersShapesDraw)
{
    const LookCase& c = GetParam();
    // Added directly instead of through Add, which uses a point size of 3. The ring of 400 holds
    // all 300 points, so none is pushed out.
    auto item = Item2d(77, kSquare, c.connect, c.pointSize);
    Window().AddNew2dData(item.get(), 1000, 0, 400);
    Grab();
    View().ShowCoordinateText(false);
    View().UpdatePlot();
    // This image is also the base of the reference below, so grid and axes are the same in both
    // pictures.
    const QImage still = Grab(); // no point yet: background, grid and axes only
    // The constant seed makes each run on the same library draw the same points.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-9.5f, 9.5f);
    std::uniform_real_distribution<float> step(-c.walk, c.walk);
    float x = 0, y = 0;
    for (uint64_t t = 1; t <= 300; ++t) {
        // Clamping to 9.5 keeps each centre at least 10 pixels inside the 400 pixel surface.
        x = c.walk > 0 ? std::clamp(x + step(random), -9.5f, 9.5f) : coordinate(random);
        y = c.walk > 0 ? std::clamp(y + step(random), -9.5f, 9.5f) : coordinate(random);
        Append(0, t, x, y);
    }
    View().UpdatePlot();
    const QImage drawn = Grab();

    QImage reference = still.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&reference);
    // The reference uses the points and states the view itself copied for painting, so only the
    // drawing is compared, not the choice of points.
    const Plot2dShownSet& set = View().ShownSets().front();
    // Maps -10 to 10 onto 0 to 400, with y turned over: the point 5,5 lands at 300,100.
    const auto map = [](const Plot2dShownSet::Point& p) {
        return QPointF(
            400.0f * (p.x + 10.0f) / 20.0f, 400.0f + (0.0f - 400.0f) * (p.y + 10.0f) / 20.0f);
    };
    const qreal s = c.pointSize;
    auto pen = [&](qreal width) {
        return QPen(QBrush(set.color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };
    painter.setBrush(set.color);
    // Lines go first so that dots cover them. A segment belongs to its later point and is drawn
    // when that point is shown, and the loop starts at 1 because the first point has no
    // predecessor.
    for (size_t i = 1; c.connect && i < set.points.size(); ++i)
        if (set.points[i].state != 0) {
            painter.setPen(pen(2 * s));
            painter.drawLine(map(set.points[i - 1]), map(set.points[i]));
        }
    for (const Plot2dShownSet::Point& p : set.points) {
        if (p.state == 0)
            continue;
        // The pen adds half its width outside the ellipse, so a plain dot reaches 1.5 times the
        // point size and the current one 3 times. For size 4 that is 6 and 12 pixels.
        painter.setPen(pen(p.state == 1 ? s : 2 * s));
        painter.drawEllipse(map(p), p.state == 1 ? s : 2 * s, p.state == 1 ? s : 2 * s);
    }
    painter.end();

    const QRgb colour = set.color.rgb();
    int inked = 0, differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Only pixels in the exact set colour count as inked, so a blended edge pixel counts
            // as not inked in either picture.
            const bool ours = (drawn.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
            const bool theirs = (reference.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
            inked += theirs;
            differing += ours != theirs;
        }
    // Without enough ink the share below would say little.
    ASSERT_GT(inked, 300);
    std::printf("point size %d, lines %d: %d of %d inked pixels differ\n", c.pointSize, c.connect,
        differing, inked);
    // With 5000 inked pixels in the reference, up to 599 may differ.
    EXPECT_LT(double(differing), 0.12 * inked);
}

// The walks move at most 0.2 or 0.1 units a step in each direction, 4 or 2 pixels, so dots and
// short lines pile up on each other.
INSTANTIATE_TEST_SUITE_P(Plot2d, Plot2dLook,
    testing::Values(LookCase { "smallDots", 1, 0, 0 }, LookCase { "exampleDotsAndLines", 2, 1, 0 },
        LookCase { "largeDots", 5, 0, 0 }, LookCase { "largeDotsAndLines", 4, 1, 0 },
        LookCase { "denseDotsAndLines", 2, 1, 0.2f },
        LookCase { "denseSmallDotsAndLines", 1, 1, 0.1f }),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The grid step is the width divided by 20, and 10 / 20 is 0 in whole numbers. A loop advancing by
// 0 would not end, so reaching the last check is the main result.
TEST_F(Plot2dFixture, tinyPlotAreaPaintsWithoutAZeroGridStep)
{
    Add(kSquare);
    Append(0, 1, 1, 1);
    View().UpdatePlot();
    const QImage image = Grab(10, 10); // narrower than 20 px: the step truncates to 0
    EXPECT_EQ(image.width(), 10);
}

TEST_F(Plot2dFixture, rightClickAtTheSamePlaceShowsTheMenuElsewhereNot)
{
    Add(kSquare);
    auto press = [this](QPoint at) {
        QMouseEvent event(
            QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&View(), &event);
    };
    auto release = [this](QPoint at) {
        QMouseEvent event(
            QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&View(), &event);
    };
    // A release away from the press opens nothing, and the menu pointer is still null because no
    // menu has been made yet.
    press(QPoint(5, 5));
    release(QPoint(9, 9));
    EXPECT_EQ(View().ContextMenu(), nullptr);
    press(QPoint(5, 5));
    release(QPoint(5, 5));
    ASSERT_NE(View().ContextMenu(), nullptr);
    const QList<QAction*> entries = View().ContextMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Background Color White");
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_EQ(entries[1]->text(), "Show Co-ordinate Text");
    // The entry is checked at first, so triggering it unchecks it and turns the background black.
    entries[0]->trigger();
    EXPECT_EQ(View().Form().draw_wgt->BackgroundColor(), QColor(Qt::black));
    // Closes the popup so that it does not stay open after the test.
    View().ContextMenu()->hide();
}

// Counts paint events of the object it watches and passes each event on, so the painting itself
// still happens.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// On a tab that is not shown the view's refreshes paint nothing and copy nothing; when the tab
// shows, the surface paints with the points as they are then.
TEST(Plot2dHidden, viewOnAHiddenTabPaintsNothing_showingItCatchesUp)
{
    QTabWidget tabs;
    // The first tab added becomes the current one, so the plot's tab starts hidden.
    tabs.addTab(new QWidget, "front");
    auto* window = new Plot2dWindow("/tmp", "back", SIM_PANEL_PARAM(), nullptr);
    auto item = Item2d(5, kSquare);
    window->AddNew2dData(item.get(), 1000, 0, 100);
    window->ResetPlots();
    // The tab widget takes ownership, which is why the window is made with a plain new.
    tabs.addTab(window, "back");
    tabs.resize(500, 600);
    tabs.show();
    QCoreApplication::processEvents();
    PaintCounter counter;
    // Installed after the first events were processed, so only paints from here on are counted.
    window->View()->Form().draw_wgt->installEventFilter(&counter);
    for (uint64_t t = 1; t <= 10; ++t) {
        const float xy[2] = { float(t) - 5, 1 };
        window->AppendData(0, t, const_cast<float*>(xy));
        window->UpdateWindow();
        // Gives a queued paint the chance to run in each round; without it a count of 0 would mean
        // nothing.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(window->View()->HasPendingUpdate());
    EXPECT_TRUE(window->View()->ShownSets().empty());

    tabs.setCurrentIndex(1);
    // Several passes, because handling the tab change can post further events.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_FALSE(window->View()->HasPendingUpdate());
    ASSERT_EQ(window->View()->ShownSets().size(), 1u);
    // All ten samples are there although they came while the tab was hidden: the ring kept filling
    // and only the view's copy was put off.
    EXPECT_EQ(window->View()->ShownSets()[0].points.size(), 10u);
}

// One thread appends while this one refreshes, paints and empties the rings. Add runs before the
// thread starts, so the window already exists when both threads call Window().
TEST_F(Plot2dFixture, appendsFromTheModelThreadWhileTheViewRefreshes)
{
    Add(kSquare, 1000, 0, 2000);
    Add(kSquare, 1000, 0, 500);
    Grab(200, 200);
    std::atomic<bool> done { false };
    std::thread model([this, &done] {
        for (uint64_t t = 1; t <= 100000; ++t) {
            const float values[2] = { float(t % 20) - 10, float(t % 7) };
            Window().AppendData(uint32_t(t % 2), t, const_cast<float*>(values));
        }
        done = true;
    });
    int refreshes = 0;
    // Runs at least five rounds even if the other thread finishes at once.
    while (!done || refreshes < 5) {
        Window().UpdateWindow();
        Grab(200, 200);
        // Empties the rings while samples may still be arriving, so clearing competes with
        // appending as well.
        Window().ResetData();
        ++refreshes;
    }
    // After the join nothing appends any more, so the last refresh and the count are read
    // undisturbed.
    model.join();
    Window().UpdateWindow();
    EXPECT_GT(refreshes, 0);
    // How many points remain depends on when the last reset fell, so only the ring's capacity can
    // be checked.
    EXPECT_LE(Window().DataSets()[0]->points.GetCount(), 2000u);
}

} // namespace
