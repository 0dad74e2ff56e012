// The exported tile-colour entry over a real drawing, read from "../" + name as model code
// does: each test works in a folder one below the drawing's.
#include "media/tiles/Scene2DTile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kUntouched = 0x12345678;
constexpr uint32_t kHatchGreen = 0x9600C800u; // the fixture's solid hatch: alpha 150, green 200

class Scene2DTileEntry : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QORV_TEST_DATA_DIR "/dxf/tiles_left_half.dxf"),
            m_folder.filePath(QStringLiteral("left half.dxf"))));
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("run")));
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.filePath(QStringLiteral("run"))));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    // The drawing's hatched square [0, 5] x [0, 5] under a grid of `cols` x `rows` tiles.
    std::vector<int> Colour(const char* file, float x0, float x1, float y0, float y1, int cols,
        int rows, const float* pivot, float angle, const float* offset)
    {
        std::vector<int> colours(size_t(std::max(cols * rows, 1)), kUntouched);
        Scene2DTile_UpdateTileBkColor(
            file, x0, x1, y0, y1, 1.0f, pivot, angle, offset, cols, rows, colours.data());
        return colours;
    }

    const float m_origin[2] = { 0, 0 };
    QTemporaryDir m_folder;
    QString m_previous;
};

TEST_F(Scene2DTileEntry, hatchedLeftHalf_coloursTheFirstOfTwoTilesOnly)
{
    const std::vector<int> colours
        = Colour("left half.dxf", 0, 10, 0, 5, 2, 1, m_origin, 0, m_origin);
    EXPECT_EQ(uint32_t(colours[0]), kHatchGreen);
    EXPECT_EQ(colours[1], kUntouched); // the circle there is an outline only
}

TEST_F(Scene2DTileEntry, offsetMovesTheHatchUnderTheSecondTile)
{
    const float offset[2] = { 5, 0 };
    const std::vector<int> colours
        = Colour("left half.dxf", 0, 10, 0, 5, 2, 1, m_origin, 0, offset);
    EXPECT_EQ(colours[0], kUntouched);
    EXPECT_EQ(uint32_t(colours[1]), kHatchGreen);
}

TEST_F(Scene2DTileEntry, halfTurnAboutThePivotMovesTheHatchRight)
{
    // One tile well inside [5, 10] x [0, 5], where a half turn about (5, 2.5) puts the square.
    const float pivot[2] = { 5, 2.5f };
    std::vector<int> colours(1, kUntouched);
    Scene2DTile_UpdateTileBkColor(
        "left half.dxf", 5.5f, 9.5f, 0.5f, 4.5f, 1, pivot, 180, m_origin, 1, 1, colours.data());
    EXPECT_EQ(uint32_t(colours[0]), kHatchGreen);
    colours[0] = kUntouched;
    Scene2DTile_UpdateTileBkColor(
        "left half.dxf", 5.5f, 9.5f, 0.5f, 4.5f, 1, pivot, 0, m_origin, 1, 1, colours.data());
    EXPECT_EQ(colours[0], kUntouched);
}

TEST_F(Scene2DTileEntry, lastEdgeBelowFirst_tilesRunDownwardAndAreStillColoured)
{
    const std::vector<int> colours
        = Colour("left half.dxf", 0, 10, 5, 0, 2, 1, m_origin, 0, m_origin);
    EXPECT_EQ(uint32_t(colours[0]), kHatchGreen);
    EXPECT_EQ(colours[1], kUntouched);
}

TEST_F(Scene2DTileEntry, finerGridColoursOnlyTheTilesInsideTheHatch)
{
    // 4 x 2 tiles of 2.5 x 2.5 over [0, 10] x [0, 5]: the left two columns lie in the hatch.
    const std::vector<int> colours
        = Colour("left half.dxf", 0, 10, 0, 5, 4, 2, m_origin, 0, m_origin);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int colour = colours[size_t(row * 4 + col)];
            if (col < 2)
                EXPECT_EQ(uint32_t(colour), kHatchGreen) << row << "," << col;
            else
                EXPECT_EQ(colour, kUntouched) << row << "," << col;
        }
    }
}

TEST_F(Scene2DTileEntry, drawingThatCannotBeRead_leavesEveryColour)
{
    EXPECT_EQ(Colour("missing.dxf", 0, 10, 0, 5, 2, 1, m_origin, 0, m_origin),
        std::vector<int>(2, kUntouched));
    EXPECT_EQ(
        Colour("", 0, 10, 0, 5, 2, 1, m_origin, 0, m_origin), std::vector<int>(2, kUntouched));
    EXPECT_EQ(
        Colour(nullptr, 0, 10, 0, 5, 2, 1, m_origin, 0, m_origin), std::vector<int>(2, kUntouched));
    // The folder itself is no drawing.
    EXPECT_EQ(
        Colour("run", 0, 10, 0, 5, 2, 1, m_origin, 0, m_origin), std::vector<int>(2, kUntouched));
}

TEST_F(Scene2DTileEntry, badGridOrMissingPlacement_leavesEveryColour)
{
    EXPECT_EQ(Colour("left half.dxf", 0, 10, 0, 5, 0, 1, m_origin, 0, m_origin),
        std::vector<int>(1, kUntouched));
    EXPECT_EQ(Colour("left half.dxf", 0, 10, 0, 5, 2, -1, m_origin, 0, m_origin),
        std::vector<int>(1, kUntouched));
    EXPECT_EQ(Colour("left half.dxf", 0, 10, 0, 5, 2, 1, nullptr, 0, m_origin),
        std::vector<int>(2, kUntouched));
    EXPECT_EQ(Colour("left half.dxf", 0, 10, 0, 5, 2, 1, m_origin, 0, nullptr),
        std::vector<int>(2, kUntouched));
    Scene2DTile_UpdateTileBkColor(
        "left half.dxf", 0, 10, 0, 5, 1, m_origin, 0, m_origin, 2, 1, nullptr);
    // A grid whose tile count overflows an int is refused before anything is allocated.
    int colour = kUntouched;
    Scene2DTile_UpdateTileBkColor(
        "left half.dxf", 0, 10, 0, 5, 1, m_origin, 0, m_origin, 65536, 65536, &colour);
    EXPECT_EQ(colour, kUntouched);
}

} // namespace
