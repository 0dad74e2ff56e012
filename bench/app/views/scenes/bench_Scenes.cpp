// The 2-D scene's costs at 800 x 800, the sizes a run gives it:
//   Refresh: Scene2dDraw::PaintScene of a scene whose static part is already painted, with no
//   drawing, two librecad-data drawings (misc/a3.dxf, sheets/A4H.dxf) and generated drawings of
//   1,000 and 10,000 entities (lines, closed polylines under solid hatches, circles, arcs, texts),
//   100 and 10,000 tiles, and 1,000 dynamic objects. Its floor: one plain QPainter pass that draws
//   the same primitives from coordinates mapped beforehand (the static image, the tile
//   rectangles, the objects), with the same pens, brushes, fonts and state changes. Both paint
//   into the same kind of image, without antialiasing, taking turns.
//   Static: the same scene painted after a resize (its static image painted again).
//   SetData: the model thread's update with the tile-colour output for 10,000 tiles over the
//   hatched drawing, after the first call, beside copying the arrays it passes; the first call
//   (which finds the tiles' colours) and the allocations per later call are printed too.
// The goals follow the tables. Run: build/bench/bench_scenes (the offscreen platform is the
// default).

#include "app/core/UiPnlData.h"
#include "app/views/scenes/Scene2dDraw.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/GoalTable.h"
#include "bench/support/RunWithReporter.h"
#include "bench/support/TakeTurns.h"
#include "dxf/DxfFileRead.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The scene, both images and the floor's coordinates share this side, so a refresh and its floor
// fill the same number of pixels.
constexpr int kSide = 800;
// Reaches a Bench only as a flag: BenchOf() tests whether it is above 0. The number of objects is
// fixed in Model, so changing this value alone changes the case's name and key but not the work
// done.
constexpr int kDynamic = 1000;

// Made on first use and kept for the rest of the process, so a generated drawing can be reused by
// later cases; QTemporaryDir deletes the folder when it is destroyed.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A generated drawing over 0..100 x 0..100 of about `entities` entities.
QString Generated(int entities)
{
    const QString path = Folder().filePath(QString("generated%1.dxf").arg(entities));
    // The content depends on nothing but `entities`, which is part of the file name, so an
    // existing file can be taken as it is.
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QString out = "0\nSECTION\n2\nENTITIES\n";
    auto entity = [&](const char* kind, int colour) {
        out += QString("0\n%1\n8\n0\n420\n%2\n").arg(kind).arg(colour);
    };
    // Writes an x, y pair under group codes 10 + code and 20 + code: code 0 gives 10/20 for a
    // first point, a vertex or a centre, code 1 gives 11/21 for the end of a line or hatch edge.
    auto point = [&](int code, double x, double y) {
        out += QString("%1\n%2\n%3\n%4\n").arg(10 + code).arg(x).arg(20 + code).arg(y);
    };
    // For 10,000 entities this gives 1,666 cells on a grid 41 wide with cells about 2.44 across,
    // so 9,996 entities are written; for 1,000 it is 166 cells, 13 wide, and 996 entities. The
    // max() keeps `side` above zero, which the division below needs.
    const int per = std::max(1, entities / 6); // six entities a cell
    const int side = int(std::ceil(std::sqrt(double(per))));
    const double cell = 100.0 / side;
    for (int i = 0; i < per; ++i) {
        // Cells fill row by row. The square takes the lower 0.4 of the cell in x and y, while the
        // circle and arc, centred at 0.7 with radius 0.15, reach from 0.55 to 0.85 in x, so they
        // stay clear of it.
        const double x = cell * (i % side), y = cell * (i / side), s = cell * 0.4;
        entity("LINE", 0x202080);
        point(0, x, y);
        point(1, x + s, y + s);
        entity("LWPOLYLINE", 0x804020);
        out += "90\n4\n70\n1\n";
        const double corners[4][2] = { { x, y }, { x + s, y }, { x + s, y + s }, { x, y + s } };
        for (const auto& c : corners)
            point(0, c[0], c[1]);
        entity("HATCH", 0x00A000);
        out += "10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n4\n";
        // The hatch boundary is given as four separate line edges, matching the edge count written
        // above. The % 4 takes the last edge from corner 3 back to corner 0, which closes the loop
        // around the same square as the polyline.
        for (int e = 0; e < 4; ++e) {
            out += "72\n1\n";
            point(0, corners[e][0], corners[e][1]);
            point(1, corners[(e + 1) % 4][0], corners[(e + 1) % 4][1]);
        }
        out += "97\n0\n75\n0\n76\n1\n98\n0\n";
        entity("CIRCLE", 0x800000);
        point(0, x + 0.7 * cell, y + 0.7 * cell);
        out += QString("40\n%1\n").arg(cell * 0.15);
        entity("ARC", 0x008080);
        point(0, x + 0.7 * cell, y + 0.2 * cell);
        out += QString("40\n%1\n50\n10\n51\n250\n").arg(cell * 0.15);
        entity("TEXT", 0x000000);
        point(0, x, y + 0.8 * cell);
        out += QString("40\n1\n1\nt%1\n").arg(i);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    file.write(out.toLatin1());
    return path;
}

// The world rectangle of a drawing: its shapes' extent.
QRectF Extent(const QString& path)
{
    DxfFileRead drawing;
    drawing.Import(path, 1, 0, 0, 0, 0, 0);
    QRectF box;
    // QRectF's union ignores a null rectangle, and one of zero width and height is null. The tiny
    // size makes a single point count, while the empty starting box is dropped at the first union.
    auto add = [&](double x, double y) { box |= QRectF(x, y, 1e-9, 1e-9); };
    for (const DxfLine* l : drawing.lines) {
        add(l->x1, l->y1);
        add(l->x2, l->y2);
    }
    for (const DxfPolyLine* p : drawing.polylines)
        for (const QPointF& v : p->points)
            add(v.x(), v.y());
    for (const DxfCircle* c : drawing.circles)
        add(c->x, c->y);
    return box.isValid() ? box : QRectF(0, 0, 100, 100);
}

struct Drawing
{
    const char* name;
    QString path;
    int entities;
};

// Maps the first benchmark argument to a drawing. Any number outside 1 to 4 gives an empty path,
// which Bench takes as no drawing and a world of 0..100. Cases() runs 0 to 4, so a new drawing
// needs its number added there too.
Drawing DrawingOf(int which)
{
    const QString library = "/usr/share/librecad/library/";
    switch (which) {
    case 1:
        return { "librecad a3", library + "misc/a3.dxf", 0 };
    case 2:
        return { "generated 1k", Generated(1000), 0 };
    case 3:
        return { "librecad A4H", library + "sheets/A4H.dxf", 0 };
    case 4:
        return { "generated 10k", Generated(10000), 0 };
    default:
        return { "none", QString(), 0 };
    }
}

int Entities(const DxfFileRead& d)
{
    return d.points.size() + d.lines.size() + d.polylines.size() + d.polygons.size() + d.arcs.size()
        + d.circles.size() + d.ellipses.size() + d.splines.size() + d.texts.size();
}

// The model's arrays of 1,000 objects (200 points, lines, circles, squares; 150 wedges; 50 texts)
// spread over the world, and `tiles` tile records, every tile coloured.
struct Model
{
    // Index k is the object kind throughout: 0 points, 1 lines, 2 circles, 3 squares, 4 wedges.
    // Values of one kind lie packed end to end, ordered by group, and counts[k][g] says how many
    // belong to each of four groups.
    std::vector<float> values[5];
    std::vector<int> attributes[5];
    int counts[5][4] = {};
    std::vector<float> textPositions;
    std::vector<uint8_t> textRecords;
    int textCounts[4] = {};
    std::vector<uint8_t> tiles;
    std::vector<int32_t> colours;

    // With `dynamic` false the values and attributes are still filled, but the counts are zero and
    // there are no texts, so the scene gets valid arrays with nothing to draw from them.
    Model(const QRectF& world, int tileCount, bool dynamic)
    {
        const int perKind[5] = { 200, 200, 200, 200, 150 };
        const int texts = dynamic ? 50 : 0;
        // Floats per object for each kind. PrepareFloor() steps through the values with the same
        // table, so the two must change together.
        const int floats[5] = { 2, 4, 5, 5, 4 };
        const float w = float(world.width()), h = float(world.height());
        for (int k = 0; k < 5; ++k) {
            for (int i = 0; i < perKind[k]; ++i) {
                // 37 and 53 share no factor with 100, so the first hundred objects of a kind land
                // on different places: object 1 at 37% across and 53% up the range, object 2 at
                // 74% and 6%. From object 100 on the places repeat.
                const float x = float(world.left()) + w * float((i * 37) % 100) / 100;
                const float y = float(world.top()) + h * float((i * 53) % 100) / 100;
                const float size = 0.01f * std::min(w, h);
                // The record is built at its longest and then cut to floats[k]. For a line,
                // elements 2 and 3 are the second end point, three sizes to the side; for circles
                // and squares they are the half sizes, followed by the angle.
                const float v[5]
                    = { x, y, k == 1 ? x + size * 3 : size, k == 1 ? y : size, float(i * 7 % 360) };
                values[k].insert(values[k].end(), v, v + floats[k]);
            }
            // A quarter of the kind goes to each group, rounded down. The 150 wedges give 37 a
            // group, so 148 are drawn, and with 800 other shapes and 50 texts Dynamic() reports
            // 998.
            for (int g = 0; g < 4; ++g)
                counts[k][g] = dynamic ? perKind[k] / 4 : 0;
            // There are attributes for one group's worth of objects, and the groups share them by
            // position. PrepareFloor() reads the marker from bit 1, the pen width from bits 2 to 5
            // and the fill alpha from bit 6 up. For j = 0 the value is 12807: marker set, width 1,
            // alpha 200; for j = 1 it is 12809: no marker, width 2.
            for (int j = 0; j < perKind[k] / 4; ++j)
                attributes[k].push_back(1 | (j % 3 == 0 ? 2 : 0) | ((1 + j % 3) << 2) | (200 << 6));
        }
        for (int i = 0; i < texts; ++i) {
            textPositions.push_back(float(world.left()) + w * float(i % 10) / 10);
            textPositions.push_back(float(world.top()) + h * float(i / 10) / 5);
            // Nine bytes a text: a flag byte that carries 12 from bit 2 up, then the characters
            // with zero padding. PrepareFloor() repeats both the 12 and the word "object", so the
            // floor draws the same text only while they agree.
            uint8_t record[9] = { 1 | (12 << 2), 'o', 'b', 'j', 'e', 'c', 't', 0, 0 };
            textRecords.insert(textRecords.end(), record, record + 9);
        }
        // Spreads the remainder over the first groups: 50 texts become 13, 13, 12 and 12.
        for (int g = 0; g < 4; ++g)
            textCounts[g] = texts / 4 + (g < texts % 4);
        tiles.resize(size_t(tileCount) * 4);
        for (int i = 0; i < tileCount; ++i) {
            // The unsigned product wraps, which scatters the low 24 bits; tile 1 becomes
            // 0x603779B1. The fixed alpha keeps a tile from being 0, and neighbours in the array
            // differ, so the floor changes pen and brush for each tile.
            const uint32_t argb = 0x60000000u | uint32_t((i * 2654435761u) & 0xFFFFFF);
            std::memcpy(&tiles[size_t(i) * 4], &argb, 4);
        }
        colours.assign(size_t(tileCount), 0);
    }

    // Hands out pointers into this object's vectors, so they hold only while the model lives and
    // its vectors are not resized. Without colours the last pointer is null, which asks for no
    // tile-colour output.
    Scene2DArrays Arrays(bool withColours)
    {
        return { values[0].data(), attributes[0].data(), counts[0], values[1].data(),
            attributes[1].data(), counts[1], values[2].data(), attributes[2].data(), counts[2],
            values[3].data(), attributes[3].data(), counts[3], values[4].data(),
            attributes[4].data(), counts[4], textPositions.data(), textRecords.data(), textCounts,
            tiles.data(), withColours ? reinterpret_cast<uint8_t*>(colours.data()) : nullptr };
    }

    // What copying the arrays of one update costs: every array's bytes.
    size_t Bytes() const
    {
        size_t bytes
            = textPositions.size() * 4 + textRecords.size() + tiles.size() + colours.size() * 4;
        for (int k = 0; k < 5; ++k)
            bytes += values[k].size() * 4 + attributes[k].size() * 4 + 16;
        return bytes;
    }
};

// The scene is never shown here, and Qt holds back the resize event of a hidden widget until it is
// shown. Sending it by hand lets the scene react to the new size at once.
void Size(Scene2dDraw& scene, int side)
{
    scene.resize(side, side);
    QResizeEvent event(QSize(side, side), QSize());
    QCoreApplication::sendEvent(&scene, &event);
}

// One scene with its model, painted once (its static image made), and the floor's primitives
// taken from the same mapping.
class Bench
{
public:
    Bench(int drawing, int tiles, bool dynamic)
        : m_drawing(DrawingOf(drawing))
        , m_world(m_drawing.path.isEmpty() ? QRectF(0, 0, 100, 100) : Extent(m_drawing.path))
        , m_model(m_world, tiles, dynamic)
        , m_image(kSide, kSide, QImage::Format_ARGB32_Premultiplied)
    {
        // The tiles form a square grid: 100 become 10 x 10 and 10,000 become 100 x 100. `tiles`
        // must be a square above zero, because the row count below is a division by `columns`.
        const int columns = int(std::lround(std::sqrt(double(tiles))));
        m_item.blk_type = 110;
        m_item.blk_title = "bench";
        m_item.sdata = QStringList { m_drawing.path };
        const QPointF c = m_world.center();
        m_item.rdata = { float(c.x()), float(c.y()), float(m_world.left()), float(m_world.right()),
            float(m_world.top()), float(m_world.bottom()), 1, 0, 0, 0, 0, 0 };
        m_item.idata = { 10, 10, 8, 1, columns, tiles / columns, 0, 10 };
        m_scene = std::make_unique<Scene2dDraw>(&m_item, nullptr);
        Size(*m_scene, kSide);
        // The read-out is hidden, as it is after the first release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(m_scene.get(), &release);
        m_background = QImage(kSide, kSide, QImage::Format_RGB32);
        {
            // This has to run before SetData(), or tiles and objects would be part of the
            // background and the floor would paint them twice. The inner block ends the painter
            // before the image is used as a source.
            QPainter painter(&m_background);
            m_scene->PaintScene(painter, m_scene->rect()); // static part only: no data yet
        }
        // No tile colours are asked for here, which leaves the first call that does so to
        // BM_SetDataWithTileColours(), where it is timed.
        m_scene->SetData(m_model.Arrays(false));
        Refresh();
        PrepareFloor();
    }

    const char* Name() const { return m_drawing.name; }
    int StaticEntities() const { return Entities(m_scene->Drawing()); }
    int Tiles() const { return int(m_scene->TileGrid().Tiles().size()); }
    // Counts what the groups hold rather than what the value arrays hold; a text has two position
    // floats.
    int Dynamic() const
    {
        int n = int(m_model.textPositions.size() / 2);
        for (const auto& kind : m_model.counts)
            n += kind[0] + kind[1] + kind[2] + kind[3];
        return n;
    }

    void Refresh()
    {
        QPainter painter(&m_image);
        m_scene->PaintScene(painter, m_scene->rect());
    }

    void Resized()
    {
        // Switching between 800 and 799 makes the size differ from the last one on each call.
        // After an odd number of calls the scene stays at 799 while the floor's shapes are still
        // mapped for 800, so refresh and floor should be compared before this is used.
        m_side = m_side == kSide ? kSide - 1 : kSide;
        Size(*m_scene, m_side);
        Refresh();
    }

    // The same primitives, mapped beforehand.
    void Floor()
    {
        QPainter painter(&m_image);
        painter.drawImage(0, 0, m_background);
        // No tile has the colour 0, as the model gives them all an alpha, so the first tile sets
        // its pen and brush.
        QRgb current = 0;
        for (const auto& [rect, colour] : m_tileRects) {
            if (colour != current) {
                painter.setPen(QColor::fromRgba(colour));
                painter.setBrush(QColor::fromRgba(colour));
                current = colour;
            }
            painter.drawRect(rect);
        }
        for (const Shape& shape : m_shapes) {
            // The order matters. From circles on, the first shape of a group sets the group brush
            // and then replaces it with the translucent fill; both calls stay because they are
            // part of the state changes being timed. Points and lines keep the opaque group brush.
            if (shape.groupStart)
                painter.setBrush(shape.groupBrush);
            painter.setPen(shape.pen);
            if (shape.brushChange)
                painter.setBrush(shape.brush);
            switch (shape.kind) {
            case Shape::kEllipse:
                painter.drawEllipse(shape.rect);
                break;
            case Shape::kLine:
                painter.drawLine(shape.line);
                break;
            case Shape::kPolygon:
                painter.drawPolygon(shape.polygon, Qt::OddEvenFill);
                break;
            }
            // A default QRectF has no size and is not valid, which is how a shape without a marker
            // is told apart. The marker uses the pen and brush already set for its shape.
            if (shape.marker.isValid())
                painter.drawEllipse(shape.marker);
        }
        QFont font = painter.font();
        font.setPixelSize(m_textPixels);
        painter.setFont(font);
        for (const auto& [at, pen, text] : m_texts) {
            painter.setPen(pen);
            painter.drawText(at, text);
        }
    }

    Scene2dDraw& Scene() { return *m_scene; }
    Model& ModelArrays() { return m_model; }

private:
    struct Shape
    {
        enum Kind { kEllipse, kLine, kPolygon } kind;
        bool groupStart = false;
        QBrush groupBrush;
        QPen pen;
        bool brushChange = false;
        QBrush brush;
        QRectF rect;
        QLineF line;
        QPolygonF polygon;
        QRectF marker;
    };

    // The point at distance d from c in direction a, in degrees. QLineF counts angles
    // counter-clockwise as seen on screen, where y grows downwards: from (100, 100), distance 10
    // at 90 degrees gives (100, 90).
    static QPointF Polar(const QPointF& c, float d, float a)
    {
        return QLineF::fromPolar(d, a).translated(c).p2();
    }
    static QRectF Dot(const QPointF& c, float r)
    {
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }

    // Works out in advance, from the scene's own mapping, tile grid and group colours, what
    // Floor() draws, so that the floor's time holds painting alone. The shapes are stored in the
    // order kind, group, object, which Floor() relies on for its brush changes.
    void PrepareFloor()
    {
        const SceneMapping& m = m_scene->Mapping();
        const SceneTileGrid& grid = m_scene->TileGrid();
        for (size_t i = 0; i < grid.Tiles().size(); ++i) {
            uint32_t argb;
            std::memcpy(&argb, &m_model.tiles[i * 4], 4);
            m_tileRects.emplace_back(QRect(grid.Tiles()[i].pixelX, grid.Tiles()[i].pixelY,
                                         grid.PixelWidth(), grid.PixelHeight()),
                argb);
        }
        const float scale = m.DiagonalScale();
        const int floats[5] = { 2, 4, 5, 5, 4 };
        for (int k = 0; k < 5; ++k) {
            size_t first = 0;
            for (int g = 0; g < 4; ++g) {
                const QColor colour = m_scene->GroupColour(g);
                for (int j = 0; j < m_model.counts[k][g]; ++j) {
                    // `first` moves on by whole groups while the attribute index starts again in
                    // each one. Point 3 of group 2 has its values at object 103 but takes
                    // attribute 3.
                    const float* v = &m_model.values[k][(first + size_t(j)) * size_t(floats[k])];
                    const int attribute = m_model.attributes[k][size_t(j)];
                    const int width = (attribute >> 2) & 15;
                    Shape s;
                    s.groupStart = j == 0;
                    s.groupBrush = QBrush(colour);
                    s.pen
                        = QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
                    s.brushChange = k >= 2 && j == 0;
                    QColor fill = colour;
                    fill.setAlpha((attribute >> 6) & 255);
                    s.brush = QBrush(fill);
                    const QPointF c = m.Map(v[0], v[1]);
                    const bool marker = (attribute & 2) != 0;
                    switch (k) {
                    // The radius of a point is its pen width in pixels, so unlike the other shapes
                    // it does not grow with the scale.
                    case 0:
                        s.kind = Shape::kEllipse;
                        s.rect = Dot(c, float(width));
                        break;
                    case 1:
                        s.kind = Shape::kLine;
                        s.line = QLineF(c, m.Map(v[2], v[3]));
                        break;
                    case 2:
                        s.kind = Shape::kEllipse;
                        s.rect = QRectF(c.x() - v[2] * scale, c.y() - v[3] * scale,
                            2 * v[2] * scale, 2 * v[3] * scale);
                        // The marker sits at 0.6 of the first half size in the direction of the
                        // object's angle, with a radius of 0.2 of the smaller half size, so it
                        // shows which way the object faces.
                        if (marker)
                            s.marker = Dot(Polar(c, 0.6f * v[2] * scale, v[4]),
                                0.2f * std::min(v[2], v[3]) * scale);
                        break;
                    case 3:
                        s.kind = Shape::kPolygon;
                        // The factor 1.414 is about the square root of 2, the way from the centre
                        // to a corner of a square with half side 1. The corners lie at 45 degrees
                        // and then 90 degrees apart, added to the object's angle.
                        s.polygon << Polar(c, 1.414f * v[2] * scale, v[4] + 45)
                                  << Polar(c, 1.414f * v[3] * scale, v[4] + 315)
                                  << Polar(c, 1.414f * v[2] * scale, v[4] + 225)
                                  << Polar(c, 1.414f * v[3] * scale, v[4] + 135);
                        if (marker)
                            s.marker = Dot(Polar(c, 0.6f * v[2] * scale, v[4]),
                                0.2f * std::min(v[2], v[3]) * scale);
                        break;
                    default:
                        s.kind = Shape::kPolygon;
                        // A triangle with its tip at distance v[2] along v[3] and two rear corners
                        // 135 degrees to either side of it. Its marker sits at the centre.
                        s.polygon << Polar(c, v[2] * scale, v[3])
                                  << Polar(c, 1.414f * v[2] * scale, v[3] + 135)
                                  << Polar(c, 1.414f * v[2] * scale, v[3] + 225);
                        if (marker)
                            s.marker = Dot(c, 0.2f * v[2] * scale);
                        break;
                    }
                    m_shapes.push_back(s);
                }
                first += size_t(m_model.counts[k][g]);
            }
        }
        // The 12 is the size stored in the text records. The lower bound matters because QFont
        // accepts no pixel size of zero or less, which a small scale would otherwise give.
        m_textPixels = std::clamp(int(m.TextScale() * 12), 1, 256);
        // `k` runs on across the groups, since the positions of all texts lie in one array as x, y
        // pairs.
        int k = 0;
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < m_model.textCounts[g]; ++j, ++k) {
                const QPointF at = m.Map(
                    m_model.textPositions[size_t(2 * k)], m_model.textPositions[size_t(2 * k + 1)]);
                m_texts.emplace_back(QPoint(int(at.x()), int(at.y())),
                    QPen(m_scene->GroupColour(g), 1), QString("object"));
            }
    }

    // The order of these members matters. The world is computed from the drawing and the model
    // from the world, and the scene, which is given a pointer to m_item and to the model's arrays,
    // is declared after both and so destroyed before them.
    Drawing m_drawing;
    QRectF m_world;
    Model m_model;
    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<Scene2dDraw> m_scene;
    QImage m_image;
    QImage m_background;
    int m_side = kSide;
    std::vector<std::pair<QRect, QRgb>> m_tileRects;
    std::vector<Shape> m_shapes;
    std::vector<std::tuple<QPoint, QPen, QString>> m_texts;
    int m_textPixels = 1;
};

using Key = std::tuple<int, int, int>; // drawing, tiles, dynamic objects

// Each case's Bench is built once and kept, so a benchmark function that the library calls several
// times does not import the drawing again. The static benchmark gets the same object as the
// refresh one, with whatever size it was left at.
Bench& BenchOf(const Key& key)
{
    static std::map<Key, std::unique_ptr<Bench>> made;
    auto& bench = made[key];
    if (!bench)
        bench = std::make_unique<Bench>(std::get<0>(key), std::get<1>(key), std::get<2>(key) > 0);
    return *bench;
}

struct Row
{
    std::string drawing;
    int entities = 0, tiles = 0, dynamic = 0;
    double refreshMs = 0, floorMs = 0, staticMs = 0;
};

// The last run of each case.
std::map<Key, Row>& Rows()
{
    static std::map<Key, Row> rows;
    return rows;
}

Key KeyOf(const benchmark::State& state)
{
    return { int(state.range(0)), int(state.range(1)), int(state.range(2)) };
}

void BM_Refresh(benchmark::State& state)
{
    Bench& bench = BenchOf(KeyOf(state));
    // The results come back in the order of the turns listed: ms[0] is the scene's refresh and
    // ms[1] the floor.
    const std::vector<double> ms = TakeTurns::MedianMilliseconds(
        state, { { {}, [&] { bench.Refresh(); } }, { {}, [&] { bench.Floor(); } } });
    Row& row = Rows()[KeyOf(state)];
    row.drawing = bench.Name();
    row.entities = bench.StaticEntities();
    row.tiles = bench.Tiles();
    row.dynamic = bench.Dynamic();
    row.refreshMs = ms[0];
    row.floorMs = ms[1];
    state.counters["floor_ms"] = ms[1];
}

// The static image painted again, as after a resize or a zoom step.
void BM_StaticAfterResize(benchmark::State& state)
{
    Bench& bench = BenchOf(KeyOf(state));
    const std::vector<double> ms
        = TakeTurns::MedianMilliseconds(state, { { {}, [&] { bench.Resized(); } } });
    // Fills a single field, so the refresh figures already stored for the same case stay in the
    // row.
    Rows()[KeyOf(state)].staticMs = ms[0];
}

// Five drawings, two tile counts and two object settings make 20 cases. The argument order must
// match Key, as KeyOf() reads them by position.
void Cases(benchmark::internal::Benchmark* b)
{
    for (int drawing = 0; drawing < 5; ++drawing)
        for (int tiles : { 100, 10000 })
            for (int dynamic : { 0, kDynamic })
                b->Args({ drawing, tiles, dynamic });
}

// Registered before the static benchmark because both share the Bench of a case and Resized() can
// leave the scene one pixel smaller than the floor's coordinates.
BENCHMARK(BM_Refresh)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticAfterResize)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond);

struct SetDataFigures
{
    std::string drawing;
    int entities = 0;
    double firstMs = 0, callUs = 0, copyUs = 0, allocationsPerCall = 0;
    size_t covered = 0;
    int tiles = 0;
};

std::map<int, SetDataFigures>& SetDataResults()
{
    static std::map<int, SetDataFigures> figures;
    return figures;
}

// The model thread's update with the tile-colour output for 10,000 tiles and 1,000 objects.
void BM_SetDataWithTileColours(benchmark::State& state)
{
    // A new Bench instead of one from BenchOf(), since the first call with tile colours can be
    // timed just once per scene.
    Bench fresh(int(state.range(0)), 10000, true);
    Model& model = fresh.ModelArrays();
    SetDataFigures& f = SetDataResults()[int(state.range(0))];
    f = SetDataFigures();
    f.drawing = fresh.Name();
    f.entities = fresh.StaticEntities();
    f.tiles = fresh.Tiles();
    const auto start = std::chrono::steady_clock::now();
    fresh.Scene().SetData(model.Arrays(true));
    f.firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    // The model starts with all colours at 0, so a non-zero entry was written by the call above.
    for (int32_t colour : model.colours)
        f.covered += colour != 0;
    // Allocated before the counter is read, so that this buffer is not charged to the SetData
    // calls.
    std::vector<uint8_t> copy(model.Bytes());
    const uint64_t allocations = AllocationCounter::Count();
    int calls = 0;
    const std::vector<double> ms = TakeTurns::MedianMilliseconds(state,
        { { {},
              [&] {
                  // A single call is short, so a turn holds a hundred of them; the copying turn
                  // repeats as often to keep the two comparable.
                  for (int i = 0; i < 100; ++i)
                      fresh.Scene().SetData(model.Arrays(true));
                  calls += 100;
              } },
            { {}, [&] {
                 for (int i = 0; i < 100; ++i) {
                     size_t at = 0;
                     auto add = [&](const void* from, size_t bytes) {
                         std::memcpy(copy.data() + at, from, bytes);
                         at += bytes;
                     };
                     for (int k = 0; k < 5; ++k) {
                         add(model.values[k].data(), model.values[k].size() * 4);
                         add(model.attributes[k].data(), model.attributes[k].size() * 4);
                         add(model.counts[k], 16);
                     }
                     add(model.textPositions.data(), model.textPositions.size() * 4);
                     add(model.textRecords.data(), model.textRecords.size());
                     add(model.tiles.data(), model.tiles.size());
                     add(model.colours.data(), model.colours.size() * 4);
                     // Makes the copied bytes count as used, or the compiler could drop the
                     // copying and leave nothing to measure.
                     benchmark::DoNotOptimize(copy.data());
                 }
             } } });
    f.callUs = ms[0] * 10; // ms per 100 calls -> us per call
    f.copyUs = ms[1] * 10;
    // Divides by the SetData calls alone. The copying turns write into the ready buffer and
    // allocate nothing themselves.
    f.allocationsPerCall = calls ? double(AllocationCounter::Count() - allocations) / calls : 0;
}

// A fixed iteration count spares the repeated trial runs the library otherwise makes to choose
// one; each would build a new scene and import the drawing again.
BENCHMARK(BM_SetDataWithTileColours)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

class Report : public benchmark::ConsoleReporter
{
public:
    // A refresh with 10,000 static entities: within 1.5x of its floor and under 4 ms; the scene
    // update after the first call: no more than copying the arrays it passes.
    static void Goals()
    {
        for (const auto& [key, r] : Rows()) {
            // The limit is below 10,000 because the large generated drawing holds 9,996 entities
            // at most. A case whose refresh was not run has 0 entities and is left out as well.
            if (r.entities < 9000)
                continue;
            const double ratio = r.refreshMs / r.floorMs;
            char name[96];
            std::snprintf(name, sizeof name, "refresh, %d entities, %d tiles, %d objects",
                r.entities, r.tiles, r.dynamic);
            GoalTable::Add("%-48s %8.3f ms %8.3f ms %6.2f  <= 1.5x %-6s < 4 ms %s", name,
                r.refreshMs, r.floorMs, ratio, ratio <= 1.5 ? "met" : "MISSED",
                r.refreshMs < 4 ? "met" : "MISSED");
        }
        for (const auto& [drawing, f] : SetDataResults())
            GoalTable::Add("%-48s %8.2f us %8.2f us %6.2f  <= 1.0x %s",
                ("scene update, " + f.drawing + ", after the first").c_str(), f.callUs, f.copyUs,
                f.callUs / f.copyUs, f.callUs <= f.copyUs ? "met" : "MISSED");
        std::printf("\nGoals (ours, floor or copy, ratio):\n");
        for (const std::string& line : GoalTable::Lines())
            std::printf("%s\n", line.c_str());
    }

    // Called by the library once the benchmarks are done, when Rows() and SetDataResults() are
    // filled. Goals() adds its lines to GoalTable and prints them between the refresh table and
    // the SetData figures.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRefresh paint at %dx%d (ms, medians of turns); static: the static image "
                    "painted again after a resize\n",
            kSide, kSide);
        std::printf("%-15s %9s %7s %8s %10s %9s %7s %11s\n", "drawing", "entities", "tiles",
            "objects", "refresh", "floor", "ratio", "static");
        for (const auto& [key, r] : Rows())
            std::printf("%-15s %9d %7d %8d %10.3f %9.3f %7.2f %11.3f\n", r.drawing.c_str(),
                r.entities, r.tiles, r.dynamic, r.refreshMs, r.floorMs, r.refreshMs / r.floorMs,
                r.staticMs);
        Goals();
        for (const auto& [drawing, f] : SetDataResults()) {
            std::printf("\nSetData with tile colours over %s (%d entities), %d tiles (%zu coloured "
                        "by the drawing), 1,000 objects:\n",
                f.drawing.c_str(), f.entities, f.tiles, f.covered);
            std::printf("  first call %.1f ms; later calls %.2f us, copying the arrays %.2f us "
                        "(ratio %.2f); allocations per later call %.2f\n",
                f.firstMs, f.callUs, f.copyUs, f.callUs / f.copyUs, f.allocationsPerCall);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before any Bench is made, as Qt does not allow widgets without an application
    // object.
    QApplication app(argc, argv);
    return RunWithReporter<Report>(argc, argv);
}
