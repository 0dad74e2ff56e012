// Fuzz target: a 2-D scene item (its sdata, rdata and idata, lists of any length) and the model's
// arrays (counts of any value, misaligned arrays, values of any bits) through construction,
// resize, SetData (with the tile-colour pass) and a paint into a QImage. The model's side of the
// contract holds: every array it passes is as long as the counts it passes say (counts the scene
// cuts are read no further than the cut); counts too large to allocate come with no array.
//
// Input: drawing, flags, width, height; rdata count and values; idata count and values; four
// counts and an alignment byte per kind (points, lines, circles, squares, wedges, texts); then
// the bytes that fill the arrays, used round and round.

#include "app/core/UiPnlData.h"
#include "app/views/scenes/Scene2dDraw.h"
#include "app/views/scenes/logic/SceneItemParams.h"
#include "app/views/scenes/logic/SceneLimits.h"
#include "dxf/DxfFileRead.h"
#include "tests/fuzz/FuzzInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Two small drawings with every kind of entity and hatches of lines and of an arc.
const char* const kHatched
    = "0\nSECTION\n2\nENTITIES\n"
      "0\nLWPOLYLINE\n8\n0\n420\n255\n90\n4\n70\n1\n10\n0\n20\n0\n10\n4\n20\n"
      "0\n10\n4\n20\n4\n10\n0\n20\n4\n"
      "0\nHATCH\n8\n0\n420\n51200\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n"
      "91\n1\n92\n1\n93\n4\n72\n1\n10\n0\n20\n0\n11\n4\n21\n0\n72\n1\n10\n4\n20\n"
      "0\n11\n4\n21\n4\n72\n1\n10\n4\n20\n4\n11\n0\n21\n4\n72\n1\n10\n0\n20\n4\n"
      "11\n0\n21\n0\n97\n0\n75\n0\n76\n1\n98\n0\n"
      "0\nCIRCLE\n8\n0\n10\n6\n20\n6\n30\n0\n40\n1\n"
      "0\nHATCH\n8\n0\n420\n16711680\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n"
      "0\n91\n1\n92\n1\n93\n1\n72\n2\n10\n6\n20\n6\n40\n1\n50\n0\n51\n360\n73\n1\n"
      "97\n0\n75\n0\n76\n1\n98\n0\n"
      "0\nENDSEC\n0\nEOF\n";
const char* const kEntities
    = "0\nSECTION\n2\nENTITIES\n"
      "0\nPOINT\n8\n0\n10\n1\n20\n1\n30\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n3\n21\n4\n31\n0\n"
      "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1.5\n50\n30\n51\n120\n"
      "0\nELLIPSE\n8\n0\n10\n1\n20\n1\n30\n0\n11\n2\n21\n1\n31\n0\n40\n0.5\n41\n"
      "0\n42\n3\n"
      "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n74\n0\n40\n0\n40\n0\n40\n0\n"
      "40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n"
      "0\n10\n3\n20\n2\n30\n0\n10\n4\n20\n0\n30\n0\n"
      "0\nTEXT\n8\n0\n10\n3\n20\n4\n30\n0\n40\n2\n1\nlabel\n"
      "0\nMTEXT\n8\n0\n10\n-1\n20\n-1\n30\n0\n40\n1\n1\nmulti\n"
      "0\nENDSEC\n0\nEOF\n";

QString g_drawings[4];

// The header's choices, on the fuzz targets' shared input reader.
class Input : public FuzzInput
{
public:
    Input(const uint8_t* data, size_t size)
        : FuzzInput(data, size)
        , m_size(size)
    {
    }
    // Mostly small reals, sometimes any bits.
    float Real()
    {
        const uint8_t k = Byte();
        if (k < 128)
            return float(k - 64) / 4.0f;
        if (k < 250)
            return float(k - 128) * 5.0f - 300.0f;
        const int32_t bits = Int32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    int32_t Int()
    {
        const uint8_t k = Byte();
        return k < 240 ? int32_t(k) - 20 : Int32();
    }
    int32_t Count()
    {
        const uint8_t k = Byte();
        return k < 250 ? int32_t(k % 24) - 4 : Int32();
    }
    size_t Offset() const { return m_size - Left(); }

private:
    size_t m_size;
};

// The bytes after the header, used round and round to fill the arrays.
class Pool
{
public:
    Pool(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    uint8_t Byte() { return m_size ? m_data[m_at++ % m_size] : 0; }
    float Real()
    {
        const uint8_t k = Byte();
        if (k < 200)
            return float(k) / 2.0f - 20.0f;
        uint8_t bytes[4] = { Byte(), Byte(), Byte(), Byte() };
        float value;
        std::memcpy(&value, bytes, 4);
        return value;
    }
    int32_t Word()
    {
        uint8_t bytes[4] = { Byte(), Byte(), Byte(), Byte() };
        int32_t value;
        std::memcpy(&value, bytes, 4);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Counts the model passes with arrays; larger ones come with no array (so that one input stays
// quick: the scene's cuts are tested apart).
constexpr int32_t kAllocatable = 4096;

// One kind's arrays as the model owns them: values (4-byte words, maybe one byte off), then
// attributes.
struct KindArrays
{
    int counts[4] = {};
    std::vector<uint8_t> values; // bytes, so that a misaligned start is possible
    std::vector<int> attributes;
    bool misaligned = false;
    bool allocated = false;

    void Fill(Input& in, Pool& pool, int floatsPer)
    {
        int64_t total = 0;
        int32_t largest = 0;
        bool small = true;
        for (int& count : counts) {
            count = in.Count();
            small = small && count <= kAllocatable;
            total += std::max(count, 0);
            largest = std::max(largest, count);
        }
        misaligned = (in.Byte() & 1) != 0;
        allocated = small;
        if (!small)
            return;
        values.resize(size_t(total * floatsPer) * 4 + 1);
        for (size_t i = 0; i + 4 <= values.size(); i += 4) {
            const float v = pool.Real();
            std::memcpy(&values[i + (misaligned ? 1 : 0)], &v, 4);
        }
        attributes.resize(size_t(std::max(largest, 1)));
        for (int& a : attributes)
            a = pool.Word();
    }
    float* Values()
    {
        return allocated ? reinterpret_cast<float*>(values.data() + misaligned) : nullptr;
    }
    int* Attributes() { return allocated ? attributes.data() : nullptr; }
};

void Size(Scene2dDraw& scene, int width, int height)
{
    scene.resize(width, height);
    QResizeEvent event(QSize(width, height), QSize());
    QCoreApplication::sendEvent(&scene, &event);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    // A folder of this process's own: parallel jobs (and other runs of the suite) writing the
    // same files would let one probe read another's half-written drawing.
    static QTemporaryDir drawings(QDir::tempPath() + "/qorv-fuzz-scene-XXXXXX");
    FuzzCheck(drawings.isValid());
    const QString folder = drawings.path();
    g_drawings[1] = folder + "/missing.dxf";
    g_drawings[2] = folder + "/hatched.dxf";
    g_drawings[3] = folder + "/entities.dxf";
    for (int i = 2; i < 4; ++i) {
        {
            QFile file(g_drawings[i]);
            file.open(QIODevice::WriteOnly);
            file.write(i == 2 ? kHatched : kEntities);
        }
        // A drawing that does not import would leave the static part unfuzzed.
        DxfFileRead probe;
        probe.Import(g_drawings[i], 1, 0, 0, 0, 0, 0);
        FuzzCheck(probe.imported && (i != 2 || !probe.polygons.isEmpty()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = 110;
    item.blk_id = 100;
    item.sdata = QStringList { g_drawings[in.Byte() % 4] };
    const uint8_t flags = in.Byte();
    const int width = 1 + in.Byte(), height = 1 + in.Byte();
    for (int i = 0, n = in.Byte() % 13; i < n; ++i)
        item.rdata.append(in.Real());
    for (int i = 0, n = in.Byte() % 9; i < n; ++i)
        item.idata.append(in.Int());
    const SceneItemParams params = SceneItemParams::Read(item);

    // The arrays' counts follow (at least 30 bytes); the bytes after them fill the arrays.
    KindArrays kinds[6];
    const size_t poolStart = std::min(in.Offset() + 30, size);
    Pool pool(data + poolStart, size - poolStart);
    const int floatsPer[6] = { 2, 4, 5, 5, 4, 2 };
    for (int k = 0; k < 6; ++k)
        kinds[k].Fill(in, pool, floatsPer[k]);

    Scene2dDraw scene(&item, nullptr);
    Size(scene, width, height);

    // Texts: the records as long as the counted texts need.
    KindArrays& texts = kinds[5];
    std::vector<uint8_t> textRecords;
    int64_t textTotal = 0;
    for (int count : texts.counts)
        textTotal += std::max(count, 0);
    const int64_t textBytes = textTotal * (params.textRecordLength + 1);
    if (texts.allocated && textBytes <= (1 << 20)) {
        textRecords.resize(size_t(textBytes) + 1);
        for (uint8_t& b : textRecords)
            b = pool.Byte();
    }
    // Tiles: one record per shown tile, the colour output one word per tile of the grid.
    const size_t tiles = scene.TileGrid().Tiles().size();
    const size_t stride = size_t(params.tileTextLength) + 4;
    std::vector<uint8_t> tileRecords;
    if ((flags & 2) && tiles <= 256 && tiles * stride <= (1u << 20)) {
        tileRecords.resize(tiles * stride + 1);
        for (uint8_t& b : tileRecords)
            b = pool.Byte();
    }
    std::vector<int32_t> colours;
    if (flags & 1)
        colours.assign(size_t(params.tileCount) + 1, 0);

    scene.SetData(kinds[0].Values(), kinds[0].Attributes(), kinds[0].counts, kinds[1].Values(),
        kinds[1].Attributes(), kinds[1].counts, kinds[2].Values(), kinds[2].Attributes(),
        kinds[2].counts, kinds[3].Values(), kinds[3].Attributes(), kinds[3].counts,
        kinds[4].Values(), kinds[4].Attributes(), kinds[4].counts, texts.Values(),
        textRecords.empty() ? nullptr : textRecords.data() + (flags & 16 ? 1 : 0), texts.counts,
        tileRecords.empty() ? nullptr : tileRecords.data() + (flags & 32 ? 1 : 0),
        colours.empty() ? nullptr : reinterpret_cast<uint8_t*>(colours.data()));
    if (flags & 4) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(width / 2.0, height / 3.0),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene, &press);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        scene.PaintScene(painter, scene.rect());
    }
    if (flags & 8) {
        Size(scene, height, width);
        scene.UpdateScene();
        QImage turned(height, width, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&turned);
        scene.PaintScene(painter, scene.rect());
    }
    scene.ReleaseModelData();
    return 0;
}
