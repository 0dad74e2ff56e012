// Pixel probes of rendered scenes: grid, axes, the static drawing, tiles, every kind of dynamic
// object, the pointer read-out, and the static image painted once per size.

#include "SceneTestSupport.h"
#include "dxf/DxfFileRead.h"

#include <QFile>
#include <QLineF>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>

using namespace SceneTest;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kCyan(0, 255, 255);

QString Fixture(const char* name)
{
    return QString(QORV_TEST_DATA_DIR) + "/dxf/" + name;
}

// A DXF drawing of the given entity groups, written to a scratch file.
class DrawingFile
{
public:
    explicit DrawingFile(const QString& entities)
    {
        QFile file(m_dir.filePath("drawing.dxf"));
        file.open(QIODevice::WriteOnly);
        file.write(("0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n").toLatin1());
    }
    QString Path() const { return m_dir.filePath("drawing.dxf"); }

private:
    QTemporaryDir m_dir;
};

// Origin (5, 0), x 0..10, y -5..5 on 200 x 100: the y axis in column 100, the x axis in row 50;
// 10 vertical divisions (a line every 20 pixels) and 4 horizontal ones (every 25 rows).
TEST(Scene2dDraw, gridAndAxesLieAtTheirMappedPlaces)
{
    const auto item = Item({ 5, 0, 0, 10, -5, 5 }, { 4, 10 });
    Scene2dDraw scene(item.get(), nullptr);
    Size(scene, 200, 100);
    const QImage image = Paint(scene);
    EXPECT_TRUE(Near(At(image, 100, 30), kAxis));
    EXPECT_TRUE(Near(At(image, 150, 50), kAxis));
    EXPECT_TRUE(Near(At(image, 40, 85), kGrid));
    EXPECT_TRUE(Near(At(image, 30, 25), kGrid));
    EXPECT_TRUE(Near(At(image, 30, 85), kBackground));
    EXPECT_TRUE(Near(At(image, 30, 35), kBackground));
    EXPECT_TRUE(AnyIn(image, QRect(103, 52, 20, 13), kAxis, 10)) << "origin label, axis colour";
}

// The square 0..4 under a solid green hatch (alpha 150), world 0..10 on 200 x 200: its
// centroid (2, 2) maps to (40, 160), away from the three grid divisions' lines.
TEST(Scene2dDraw, hatchFillShowsAtItsMappedCentroid)
{
    const auto item = Item({ 5, 5, 0, 10, 0, 10 }, { 3, 3 }, Fixture("hatch_square_alone.dxf"));
    Scene2dDraw scene(item.get(), nullptr);
    ASSERT_TRUE(scene.Drawing().imported);
    Size(scene, 200, 200);
    const QImage image = Paint(scene);
    EXPECT_TRUE(Near(At(image, 40, 160), Over(QColor(0, 200, 0, 150), kBackground)))
        << qPrintable(At(image, 40, 160).name());
    EXPECT_TRUE(Near(At(image, 120, 60), kBackground));
}

// An ellipse whose major axis points up and right (45 degrees) is drawn along that axis (the
// import stores the axis point mirrored and the drawing turns it back).
TEST(Scene2dDraw, ellipseLiesAlongItsMajorAxis)
{
    const DrawingFile file(
        "0\nELLIPSE\n8\n0\n420\n16711680\n10\n5\n20\n5\n30\n0\n11\n3\n21\n3\n31\n"
        "0\n40\n0.2\n41\n0\n42\n6.283185\n");
    const auto item = Item({ 0.5f, 0.5f, 0, 10, 0, 10 }, { 1, 1 }, file.Path());
    Scene2dDraw scene(item.get(), nullptr);
    ASSERT_TRUE(scene.Drawing().imported);
    Size(scene, 200, 200);
    const QImage image = Paint(scene);
    EXPECT_TRUE(AnyIn(image, QRect(155, 37, 7, 7), kRed)) << "the end of the major axis";
    EXPECT_TRUE(AnyIn(image, QRect(38, 155, 7, 7), kRed));
    EXPECT_FALSE(AnyIn(image, QRect(150, 150, 12, 12), kRed)) << "not mirrored";
}

// An arc and a circle of the same centre and radius cover the same pixels, whatever the y range.
TEST(Scene2dDraw, arcAndCircleOfOneCentreCoincide)
{
    const QString centre = "10\n2\n20\n3\n30\n0\n40\n1\n";
    const DrawingFile arc("0\nARC\n8\n0\n420\n16711680\n" + centre + "50\n0\n51\n360\n");
    const DrawingFile circle("0\nCIRCLE\n8\n0\n420\n16711680\n" + centre);
    QImage images[2];
    int i = 0;
    for (const DrawingFile* file : { &arc, &circle }) {
        const auto item = Item({ 1, 1, 0, 5, -4, 9 }, { 1, 1 }, file->Path());
        Scene2dDraw scene(item.get(), nullptr);
        Size(scene, 250, 260);
        images[i++] = Paint(scene);
    }
    // Each red pixel of one lies within a pixel of a red pixel of the other.
    for (int a = 0; a < 2; ++a) {
        int red = 0, matched = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 250; ++x) {
                if (!Near(At(images[a], x, y), kRed, 60))
                    continue;
                ++red;
                matched += AnyIn(images[1 - a], QRect(x - 1, y - 1, 3, 3), kRed, 60);
            }
        ASSERT_GT(red, 50);
        EXPECT_GT(double(matched) / red, 0.95) << matched << " of " << red;
    }
}

// A drawing's text whose pixel height passes the int range is drawn 256 pixels high: the
// height's margin of 3 pixels is added before the cut, which must not overflow.
TEST(Scene2dDraw, hugeDrawingTextIsCutToTheLargestTextSize)
{
    const DrawingFile text("0\nTEXT\n8\n0\n420\n16711680\n10\n1\n20\n1\n30\n0\n40\n1e12\n1\nWW\n");
    const auto item = Item({ 5, 5, 0, 10, 0, 10 }, { 1, 1 }, text.Path());
    Scene2dDraw scene(item.get(), nullptr);
    ASSERT_TRUE(scene.Drawing().imported);
    ASSERT_EQ(scene.Drawing().texts.size(), 1);
    Size(scene, 200, 200);
    EXPECT_EQ(scene.Drawing().texts[0]->viewHeight, INT32_MAX);
    const QImage image = Paint(scene);
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            red += Near(At(image, x, y), kRed, 60);
    EXPECT_GT(red, 2000) << "a glyph 256 pixels high covers much of the widget";
}

// Tiles 2 x 2 over 0..10 on 200 x 200, records of 4 label bytes: tile 0 (lower left) red with a
// label, tile 1 hidden by alpha 0 although labelled, tile 2 (upper left) blue.
TEST(Scene2dDraw, tilesShowTheirRecordsColourAndLabel)
{
    const auto item = Item({ 5, 5, 0, 10, 0, 10 }, { 1, 1, 0, 1, 2, 2, 4, 20 });
    Scene2dDraw scene(item.get(), nullptr);
    Size(scene, 200, 200);
    ModelArrays model;
    model.tiles.assign(4 * 8, 0);
    const uint32_t colours[4] = { 0xFFFF0000u, 0x00FF0000u, 0xFF0000FFu, 0 };
    for (int i = 0; i < 4; ++i)
        std::memcpy(&model.tiles[size_t(8 * i)], &colours[i], 4);
    model.tiles[4] = 'A';
    model.tiles[12] = 'B';
    scene.SetData(model.Arrays());
    const QImage image = Paint(scene);
    EXPECT_TRUE(Near(At(image, 20, 180), kRed));
    EXPECT_TRUE(AnyIn(image, QRect(40, 135, 20, 25), Qt::black)) << "the label, centred";
    EXPECT_FALSE(AnyIn(image, QRect(140, 135, 20, 25), Qt::black)) << "a hidden tile's label";
    EXPECT_TRUE(Near(At(image, 180, 180), kBackground));
    EXPECT_TRUE(Near(At(image, 20, 20), kBlue));
    EXPECT_TRUE(Near(At(image, 180, 20), kBackground));
}

// World 0..100 on 200 x 200: 2 pixels per unit, diagonal scale 2; pixel = (2x, 200 - 2y).
class DynamicScene : public testing::Test
{
protected:
    DynamicScene()
        : m_item(Item({ 50, 50, 0, 100, 0, 100 }, { 1, 1, 8 }))
        , m_scene(m_item.get(), nullptr)
    {
        Size(m_scene, 200, 200);
    }
    QImage Show()
    {
        m_scene.SetData(m_model.Arrays());
        return Paint(m_scene);
    }
    void Add(int kind, int group, const std::vector<float>& values)
    {
        m_model.values[kind].insert(m_model.values[kind].end(), values.begin(), values.end());
        ++m_model.counts[kind][group];
    }
    std::unique_ptr<UI_PNL_ITEM_STRUCT> m_item;
    Scene2dDraw m_scene;
    ModelArrays m_model;
};

// Counts (2, 1): the red points have pen widths 3 and 5, the green one takes attribute entry 0
// (width 3): filled dots of radius w with a pen of width w round them.
TEST_F(DynamicScene, pointsTakeTheirGroupsAttributeByIndex)
{
    Add(SceneFrame::kPoints, 0, { 10, 90 });
    Add(SceneFrame::kPoints, 0, { 30, 90 });
    Add(SceneFrame::kPoints, 1, { 60, 90 });
    m_model.attributes[SceneFrame::kPoints] = { Attribute(3), Attribute(5) };
    const QImage image = Show();
    EXPECT_TRUE(Near(At(image, 23, 20), kRed));
    EXPECT_FALSE(Near(At(image, 26, 20), kRed));
    EXPECT_TRUE(Near(At(image, 66, 20), kRed));
    EXPECT_FALSE(Near(At(image, 69, 20), kRed));
    EXPECT_TRUE(Near(At(image, 123, 20), kGreen));
    EXPECT_FALSE(Near(At(image, 126, 20), kGreen));
}

// A line of pen width 5 covers 5 rows; width 0 is the cosmetic one-pixel pen. An element whose
// bit 0 is clear is not drawn.
TEST_F(DynamicScene, linesHaveTheirPenWidth)
{
    Add(SceneFrame::kLines, 0, { 10, 70, 90, 70 });
    Add(SceneFrame::kLines, 0, { 10, 65, 90, 65 });
    Add(SceneFrame::kLines, 0, { 10, 55, 90, 55 });
    m_model.attributes[SceneFrame::kLines] = { Attribute(5), Attribute(0), Attribute(5) & ~1 };
    const QImage image = Show();
    for (int row : { 58, 60, 62 })
        EXPECT_TRUE(Near(At(image, 60, row), kRed)) << row;
    EXPECT_FALSE(Near(At(image, 60, 56), kRed));
    EXPECT_FALSE(Near(At(image, 60, 64), kRed));
    EXPECT_TRUE(Near(At(image, 60, 70), kRed));
    EXPECT_FALSE(Near(At(image, 60, 69), kRed));
    EXPECT_FALSE(Near(At(image, 60, 71), kRed));
    EXPECT_FALSE(AnyIn(image, QRect(40, 85, 40, 10), kRed)) << "the hidden line";
}

// Group 1 (green): a fill of alpha 80, then one of 255 in the same group is opaque; attribute 1
// draws the outline with the cosmetic pen and no fill; the marker lies 0.6 rx' along its angle.
TEST_F(DynamicScene, circlesFillWithTheirAlpha_andMarkTheirDirection)
{
    Add(SceneFrame::kCircles, 1, { 25, 50, 5, 5, 0 });
    Add(SceneFrame::kCircles, 1, { 75, 50, 5, 5, 0 });
    Add(SceneFrame::kCircles, 1, { 40, 35, 5, 5, 90 });
    m_model.attributes[SceneFrame::kCircles]
        = { Attribute(1, 80), Attribute(1, 255), Attribute(0, 0, true) };
    const QImage image = Show();
    EXPECT_TRUE(Near(At(image, 46, 104), Over(QColor(0, 255, 0, 80), kBackground)))
        << qPrintable(At(image, 46, 104).name());
    EXPECT_TRUE(Near(At(image, 146, 104), kGreen));
    EXPECT_TRUE(AnyIn(image, QRect(88, 129, 3, 3), kGreen)) << "outline";
    EXPECT_TRUE(Near(At(image, 76, 136), kBackground)) << "no fill";
    EXPECT_TRUE(AnyIn(image, QRect(78, 121, 5, 5), kGreen)) << "the marker, up";
    EXPECT_FALSE(AnyIn(image, QRect(78, 133, 5, 5), kGreen)) << "not down";
}

// Half sizes (5, 5), rotation 0: corners 1.414 x cos 45 x 10 = 9.9985 pixels out along each axis.
TEST_F(DynamicScene, squaresAreTheirHalfSizeAroundTheCentre)
{
    Add(SceneFrame::kSquares, 2, { 25, 15, 5, 5, 0 });
    Add(SceneFrame::kSquares, 2, { 75, 15, 5, 5, 45 });
    m_model.attributes[SceneFrame::kSquares] = { Attribute(0), Attribute(0) };
    const QImage image = Show();
    EXPECT_TRUE(Near(At(image, 58, 178), kBlue));
    EXPECT_TRUE(Near(At(image, 42, 162), kBlue));
    EXPECT_FALSE(Near(At(image, 62, 170), kBlue));
    // Turned by 45 degrees its corners point along the axes.
    EXPECT_TRUE(Near(At(image, 162, 170), kBlue));
    EXPECT_FALSE(Near(At(image, 158, 178), kBlue));
}

struct WedgeCase
{
    const char* name;
    float direction;
};

class WedgeDirection : public DynamicScene, public testing::WithParamInterface<WedgeCase>
{
};

// Size 10 at (50, 25), pixel (100, 150), r' = 20: the tip lies r' along the direction
// (counter-clockwise on screen), the back corners 1.414 r' at +135 and +225 degrees.
TEST_P(WedgeDirection, tipPointsAlongTheDirection)
{
    const float a = GetParam().direction;
    Add(SceneFrame::kWedges, 3, { 50, 25, 10, a });
    m_model.attributes[SceneFrame::kWedges] = { Attribute(0) };
    const QImage image = Show();
    const QPointF centre(100, 150);
    auto at = [&](float distance, float degrees) {
        return QLineF::fromPolar(distance, degrees).translated(centre).p2().toPoint();
    };
    const QPoint tip = at(16, a), beside = at(16, a + 20), back = at(1.414f * 20 * 0.8f, a + 135);
    EXPECT_TRUE(Near(At(image, tip.x(), tip.y()), kCyan));
    EXPECT_FALSE(Near(At(image, beside.x(), beside.y()), kCyan));
    EXPECT_TRUE(Near(At(image, back.x(), back.y()), kCyan));
    const QPoint behind = at(12, a + 180);
    EXPECT_TRUE(Near(At(image, behind.x(), behind.y()), kCyan));
}

INSTANTIATE_TEST_SUITE_P(Scene, WedgeDirection,
    testing::Values(WedgeCase { "right", 0 }, WedgeCase { "up", 90 }, WedgeCase { "left", 180 },
        WedgeCase { "down", 270 }),
    [](const testing::TestParamInfo<WedgeCase>& info) { return std::string(info.param.name); });

// Text record length 8, counts (1, 1): red "HI" then green "HI", each with its left baseline
// point at its mapped position; size 60 tenths at text scale 0.2 gives 12 pixels.
TEST_F(DynamicScene, textsSitOnTheirBaselineInTheirGroupColour)
{
    m_model.textPositions = { 10, 25, 60, 25 };
    m_model.textRecords.assign(18, 0);
    for (int k = 0; k < 2; ++k) {
        m_model.textRecords[size_t(9 * k)] = 1 | (60 << 2);
        std::memcpy(&m_model.textRecords[size_t(9 * k + 1)], "HI", 2);
    }
    m_model.textCounts[0] = 1;
    m_model.textCounts[1] = 1;
    const QImage image = Show();
    EXPECT_TRUE(AnyIn(image, QRect(20, 138, 30, 12), kRed));
    EXPECT_FALSE(AnyIn(image, QRect(20, 152, 30, 8), kRed)) << "below the baseline";
    EXPECT_FALSE(AnyIn(image, QRect(10, 138, 8, 12), kRed)) << "left of its position";
    EXPECT_TRUE(AnyIn(image, QRect(120, 138, 30, 12), kGreen));
    EXPECT_FALSE(AnyIn(image, QRect(120, 152, 30, 8), kGreen));
}

// Values no screen can show (not a number, infinite, beyond the raster's range) leave an
// element out: positions of every kind, sizes of circles, squares and wedges, their angles.
TEST_F(DynamicScene, unshowableValuesDrawNothing)
{
    const QImage empty = Show();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const std::vector<float>& v : { std::vector<float> { nan, 1, 2, 3, 4 },
             std::vector<float> { 1, inf, 1, 1, 1 }, std::vector<float> { 1e30f, 1, 1, 1, 1 },
             std::vector<float> { 50, 50, 1e30f, 1e30f, 1 },
             std::vector<float> { 1, 1, -inf, 1, 1 } })
        for (int kind = 0; kind < SceneFrame::kKinds; ++kind)
            Add(kind, 0, std::vector<float>(v.begin(), v.begin() + SceneFrame::FloatsPer(kind)));
    // Points and lines: the size case is a position there.
    m_model.values[SceneFrame::kPoints][6] = nan;
    m_model.values[SceneFrame::kPoints][8] = nan;
    m_model.values[SceneFrame::kLines][12] = nan;
    Add(SceneFrame::kSquares, 0, { 50, 50, 1, 1, nan });
    Add(SceneFrame::kWedges, 0, { 50, 50, 1, nan });
    for (int kind = 0; kind < SceneFrame::kKinds; ++kind)
        m_model.attributes[kind].assign(8, Attribute(3, 255, true));
    m_model.textPositions = { nan, 1 };
    m_model.textRecords.assign(9, 1 | (63 << 2));
    m_model.textCounts[0] = 1;
    const QImage image = Show();
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            changed += image.pixel(x, y) != empty.pixel(x, y);
    EXPECT_EQ(changed, 0);
}

// A circle whose marker angle is not a number is drawn without its marker.
TEST_F(DynamicScene, circleWithoutAShowableMarkerAngleKeepsItsOutline)
{
    Add(SceneFrame::kCircles, 0, { 50, 25, 5, 5, std::numeric_limits<float>::quiet_NaN() });
    m_model.attributes[SceneFrame::kCircles] = { Attribute(0, 0, true) };
    const QImage image = Show();
    EXPECT_TRUE(AnyIn(image, QRect(108, 149, 3, 3), kRed));
}

// A press at (40.5, 10.4) shows the world coordinates of pixel (41, 10) with the text's
// baseline at (51, 10); a release hides them.
TEST_F(DynamicScene, pressShowsTheWorldCoordinates_releaseHidesThem)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40.5, 10.4), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(&m_scene, &press);
    EXPECT_TRUE(m_scene.ReadOutShown());
    EXPECT_EQ(m_scene.PointerPosition(), QPoint(41, 10));
    EXPECT_FLOAT_EQ(m_scene.Mapping().UnmapX(41), 20.5f);
    EXPECT_FLOAT_EQ(m_scene.Mapping().UnmapY(10), 95);
    QImage image = Show();
    EXPECT_TRUE(AnyIn(image, QRect(51, 0, 60, 10), Qt::black, 30));
    EXPECT_FALSE(AnyIn(image, QRect(41, 0, 9, 10), Qt::black, 30));

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40.5, 10.4), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_scene, &release);
    EXPECT_FALSE(m_scene.ReadOutShown());
    image = Show();
    EXPECT_FALSE(AnyIn(image, QRect(51, 0, 60, 10), Qt::black, 30));
}

// The static part is painted once per size: repaints only draw its image.
TEST_F(DynamicScene, staticPartIsPaintedOncePerSize)
{
    Show();
    Show();
    EXPECT_EQ(m_scene.StaticPaints(), 1);
    Size(m_scene, 300, 200);
    Show();
    Show();
    EXPECT_EQ(m_scene.StaticPaints(), 2);
}

// The model thread hands arrays and asks for tile colours while the GUI thread repaints; the
// model changes its values in place, one aligned store at a time (ThreadSanitizer checks the
// rest).
TEST(Scene2dDraw, setDataFromAnotherThreadDuringRepaints)
{
    const auto item = Item(
        { 4, 4, 0, 8, 0, 8 }, { 4, 4, 8, 1, 4, 4, 4, 10 }, Fixture("hatch_square_alone.dxf"));
    Scene2dDraw scene(item.get(), nullptr);
    Size(scene, 160, 160);
    ModelArrays model;
    for (int kind = 0; kind < SceneFrame::kKinds; ++kind) {
        model.values[kind].assign(size_t(8 * SceneFrame::FloatsPer(kind)), 2);
        model.attributes[kind].assign(4, Attribute(2, 200, true));
        model.counts[kind][0] = 4;
        model.counts[kind][2] = 4;
    }
    model.textPositions.assign(16, 3);
    model.textRecords.assign(8 * 9, 1 | (20 << 2));
    model.textCounts[1] = 8;
    model.tiles.assign(16 * 8, 0x80);
    std::vector<int32_t> colours(16);
    model.tileColours = reinterpret_cast<uint8_t*>(colours.data());

    std::atomic<bool> done { false };
    std::thread modelThread([&] {
        for (int step = 0; step < 400; ++step) {
            for (int kind = 0; kind < SceneFrame::kKinds; ++kind)
                for (float& value : model.values[kind])
                    __atomic_store(&value, &value, __ATOMIC_RELAXED);
            float moved = 1 + float(step % 6);
            __atomic_store(&model.values[SceneFrame::kSquares][0], &moved, __ATOMIC_RELAXED);
            scene.SetData(model.Arrays());
        }
        done = true;
    });
    int repaints = 0;
    while (!done || repaints < 20) {
        Paint(scene);
        ++repaints;
    }
    modelThread.join();
    EXPECT_EQ(uint32_t(colours[0]), 0x9600C800u) << "the hatch's colour reached the model";
    EXPECT_EQ(colours[15], 0) << "a tile off the hatch keeps its value";
}

} // namespace
