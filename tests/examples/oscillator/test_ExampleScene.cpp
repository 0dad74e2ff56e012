// The example's "Scene" tab with the example's own model: the mass moves over the drawing, the
// tiles under the hatched zone take its colour, and the model copies the tile colours into the
// table of block 101.

#include "WindowTestSupport.h"
#include "app/bridge/ModelBridge.h"
#include "app/views/PanelViews.h"
#include "app/views/scenes/Scene2dDraw.h"
#include "app/views/scenes/Scene2dWindow.h"
#include "app/views/scenes/SceneFamily.h"
#include "app/views/tables/TableFamily.h"
#include "app/views/tables/TableWindow.h"
#include "dxf/DxfFileRead.h"
#include "examples/oscillator/model/SceneDemo.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kZone = 0x9600A000u; // the zone's solid hatch: (0, 160, 0), alpha 150

class ExampleScene : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CopyExample();
        // The drawing is named "assets:/scene.dxf", as on the device.
        qputenv("QORV_ASSETS", Path("").toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("QORV_ASSETS");
        WindowFixture::TearDown();
    }
};

QImage Shot(Scene2dDraw& scene)
{
    QImage image(scene.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    scene.PaintScene(painter, scene.rect());
    return image;
}

// The mean column of the mass's red square along the row `y` (world units), or -1.
double MassColumn(Scene2dDraw& scene, const QImage& image, float y)
{
    const int row = int(scene.Mapping().MapY(y));
    double sum = 0;
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, row);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) {
            sum += x;
            ++count;
        }
    }
    return count > 0 ? sum / count : -1;
}

// Row `listed` of the tile-colour table (red, green, blue, alpha) as one ARGB word.
uint32_t TileColour(int listed)
{
    const auto* table = static_cast<const int32_t*>(
        SimGetControlDataPointer(SceneDemo::kTileTableId, 0, false, 7));
    if (!table)
        return 0;
    uint32_t channels[4];
    for (int c = 0; c < 4; ++c)
        channels[c] = uint32_t(__atomic_load_n(&table[listed * 4 + c], __ATOMIC_RELAXED));
    return channels[3] << 24 | channels[0] << 16 | channels[1] << 8 | channels[2];
}

TEST_F(ExampleScene, massMovesOverTheDrawing_andTheZonesTilesTakeItsColour)
{
    Tavrel& window = Open();
    ASSERT_EQ(window.Views().Scenes().Windows().size(), 1);
    Scene2dWindow& track = *window.Views().Scenes().Windows()[0];
    EXPECT_EQ(track.windowTitle(), "Track - Mass (dm)");
    Scene2dDraw& scene = *track.Drawing();
    ASSERT_TRUE(scene.Drawing().imported) << "scene.dxf from the assets folder";
    window.TabWidget()->setCurrentWidget(track.parentWidget()->parentWidget()->parentWidget());
    window.RunSimulationAct();

    // The table lists the coloured tiles in the tiles' order: the zone's four, (5, 1), (6, 1),
    // (5, 2), (6, 2), then the dial's (1, 3); no other tile lies under a filled shape.
    ASSERT_TRUE(WaitFor([&] { return TileColour(0) == kZone; }));
    for (int listed = 1; listed < 4; ++listed)
        EXPECT_EQ(TileColour(listed), kZone) << listed;
    EXPECT_NE(TileColour(4), 0u);
    EXPECT_NE(TileColour(4), kZone);
    EXPECT_EQ(TileColour(5), 0u);
    window.UpdateUIAct();
    const QImage first = Shot(scene);
    QThread::msleep(150);
    window.UpdateUIAct();
    const QImage second = Shot(scene);
    window.StopSimulationAct();

    const double before = MassColumn(scene, first, 0.75f);
    const double after = MassColumn(scene, second, 0.75f);
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    EXPECT_GT(std::fabs(after - before), 2) << before << " then " << after;

    // A tile of the zone is painted in the zone's colour over the zone itself, which the drawing
    // fills twice (the hatch's own polygon and the outline it turned into a fill).
    const QPointF inZone = scene.Mapping().Map(14.5f, 3.8f);
    const QColor zone = QColor::fromRgba(kZone);
    auto over = [](const QColor& c, const QColor& under) {
        const double a = c.alphaF();
        return QColor(int(c.red() * a + under.red() * (1 - a) + 0.5),
            int(c.green() * a + under.green() * (1 - a) + 0.5),
            int(c.blue() * a + under.blue() * (1 - a) + 0.5));
    };
    const QColor expected = over(zone, over(zone, over(zone, QColor(175, 175, 175))));
    const QColor seen = second.pixelColor(inZone.toPoint());
    EXPECT_NEAR(seen.red(), expected.red(), 3);
    EXPECT_NEAR(seen.green(), expected.green(), 3);
    EXPECT_NEAR(seen.blue(), expected.blue(), 3);

    // The tile-colour table is the scene tab's, the last table.
    ASSERT_FALSE(window.Views().Tables().Windows().isEmpty());
    EXPECT_EQ(window.Views().Tables().Windows().last()->BlockId(), SceneDemo::kTileTableId);
}

} // namespace
