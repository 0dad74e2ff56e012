#pragma once

#include "app/core/UiPnlData.h"
#include "app/views/scenes/Scene2dDraw.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>
#include <QString>
#include <QVector>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace SceneTest {

// A 2-D scene item (block type 110) with its positional parameters.
inline std::unique_ptr<UI_PNL_ITEM_STRUCT> Item(const QVector<float>& rdata,
    const QVector<int32_t>& idata = {}, const QString& dxf = QString(), uint32_t id = 100)
{
    auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
    item->blk_type = 110;
    item->blk_id = id;
    item->blk_en = true;
    item->blk_title = "Scene";
    item->sdata = QStringList { dxf };
    item->rdata = rdata;
    item->idata = idata;
    return item;
}

// The drawing at `width` x `height` (its resize handled as on screen), not shown.
inline void Size(Scene2dDraw& scene, int width, int height)
{
    scene.resize(width, height);
    QResizeEvent event(QSize(width, height), QSize());
    scene.setAttribute(Qt::WA_PendingResizeEvent, false);
    QCoreApplication::sendEvent(&scene, &event);
}

// What one repaint of the whole drawing shows.
inline QImage Paint(Scene2dDraw& scene)
{
    QImage image(scene.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    scene.PaintScene(painter, scene.rect());
    return image;
}

inline QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline bool Near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// `colour` over `under` with the colour's alpha.
inline QColor Over(const QColor& colour, const QColor& under)
{
    const double a = colour.alphaF();
    return QColor(int(colour.red() * a + under.red() * (1 - a) + 0.5),
        int(colour.green() * a + under.green() * (1 - a) + 0.5),
        int(colour.blue() * a + under.blue() * (1 - a) + 0.5));
}

// Whether any pixel of `box` is near `colour`.
inline bool AnyIn(const QImage& image, const QRect& box, const QColor& colour, int tolerance = 40)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.rect().contains(x, y) && Near(At(image, x, y), colour, tolerance))
                return true;
    return false;
}

inline const QColor kBackground(175, 175, 175);
inline const QColor kGrid(160, 160, 160);
inline const QColor kAxis(70, 70, 70);

// The model's arrays of one scene update, owned by the test; Arrays() points into them.
struct ModelArrays
{
    std::vector<float> values[5];
    std::vector<int> attributes[5];
    int counts[5][4] = {};
    std::vector<float> textPositions;
    std::vector<uint8_t> textRecords;
    int textCounts[4] = {};
    std::vector<uint8_t> tiles;
    uint8_t* tileColours = nullptr;

    Scene2DArrays Arrays()
    {
        auto data = [this](int k) { return values[k].empty() ? nullptr : values[k].data(); };
        auto info
            = [this](int k) { return attributes[k].empty() ? nullptr : attributes[k].data(); };
        return { data(0), info(0), counts[0], data(1), info(1), counts[1], data(2), info(2),
            counts[2], data(3), info(3), counts[3], data(4), info(4), counts[4],
            textPositions.empty() ? nullptr : textPositions.data(),
            textRecords.empty() ? nullptr : textRecords.data(), textCounts,
            tiles.empty() ? nullptr : tiles.data(), tileColours };
    }
};

// Attribute word: shown, pen width, fill alpha, direction marker.
inline int Attribute(int width, int alpha = 255, bool marker = false)
{
    return 1 | (marker ? 2 : 0) | (width << 2) | (alpha << 6);
}

} // namespace SceneTest
