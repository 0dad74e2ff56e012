/*
 * Checks how hatches turn into fills, at three depths: whole files, single records made through
 * the adapter, and lists built by hand. The adapter appends a hatch and later edges extend the
 * last one; Process then compares its boundary with the shapes of the matching kind, changes their
 * brushes or adds polygons, and empties the hatch list. Brush alpha is how the tests tell a filled
 * shape from an outline.
 */
#include "DxfTestSupport.h"
#include "dxf/DxfCreationClass.h"

#include <algorithm>

namespace {

// Imported outlines start with alpha 0, so any other alpha means a hatch has filled the circle.
int Filled(const QVector<DxfCircle*>& shapes)
{
    return int(std::count_if(shapes.begin(), shapes.end(),
        [](const DxfCircle* s) { return s->brush.color().alpha() != 0; }));
}
template <typename Shape> int FilledOf(const QVector<Shape*>& shapes)
{
    return int(std::count_if(shapes.begin(), shapes.end(),
        [](const Shape* s) { return s->brush.color().alpha() != 0; }));
}

// The polygon and polyline numbers are whole list sizes, while the other three count just the
// filled shapes: hatch_circles.dxf holds two circles but expects 1.
struct HatchCase
{
    const char* name;
    const char* file;
    int polygons, polylines, filledCircles, filledEllipses, filledSplines;
};

class DxfHatchFiles : public ::testing::TestWithParam<HatchCase>
{
};

TEST_P(DxfHatchFiles, eachHatch_becomesTheExpectedFill_andNoHatchRemains)
{
    const HatchCase c = GetParam();
    DxfFileRead r;
    ImportPlain(r, FixturePath(c.file));
    // Streams the reader's own error text into the failure message, so a broken file explains
    // itself.
    ASSERT_TRUE(r.imported) << r.ImportError().toStdString();
    EXPECT_TRUE(r.hatches.isEmpty());
    EXPECT_EQ(r.polygons.size(), c.polygons);
    EXPECT_EQ(r.polylines.size(), c.polylines);
    EXPECT_EQ(Filled(r.circles), c.filledCircles);
    EXPECT_EQ(FilledOf(r.ellipses), c.filledEllipses);
    EXPECT_EQ(FilledOf(r.splines), c.filledSplines);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfHatchFiles,
    ::testing::Values(
        // the polyline under the square becomes a polygon beside the hatch's own
        HatchCase { "squareOverClosedPolyline", "hatch_square_polyline.dxf", 2, 0, 0, 0, 0 },
        HatchCase { "squareAlone", "hatch_square_alone.dxf", 1, 0, 0, 0, 0 },
        HatchCase { "polylineBoundaryPath", "hatch_polyline_path.dxf", 2, 0, 0, 0, 0 },
        HatchCase { "fullCircleArc_fillsOnlyTheSameRadius", "hatch_circles.dxf", 0, 0, 1, 0, 0 },
        HatchCase { "twoArcsOnOneCircle", "hatch_two_arcs.dxf", 0, 0, 1, 0, 0 },
        HatchCase { "ellipticArc", "hatch_ellipse.dxf", 0, 0, 0, 1, 0 },
        HatchCase { "splineEdge", "hatch_spline.dxf", 0, 0, 0, 0, 1 },
        HatchCase { "lastEdgeLine_matchesAsLines", "hatch_mixed_last_line.dxf", 1, 0, 0, 0, 0 },
        HatchCase { "noDefinedEdge_isDropped", "hatch_without_edges.dxf", 0, 0, 0, 0, 0 },
        HatchCase { "patterns", "hatch_patterns.dxf", 6, 0, 0, 0, 0 },
        HatchCase { "drawingWithoutHatches", "entities.dxf", 0, 2, 0, 0, 0 }),
    [](const ::testing::TestParamInfo<HatchCase>& info) { return info.param.name; });

TEST(DxfHatches, squareOverPolyline_givesOwnPolygonInFillColour_andConvertedInPolylinePen)
{
    DxfFileRead r;
    ImportPlain(r, FixturePath("hatch_square_polyline.dxf"));
    // Must be fatal, because the lines below index both polygons. The hatch's own polygon comes
    // first, the converted polyline after it.
    ASSERT_EQ(r.polygons.size(), 2);
    const DxfPolygon* own = r.polygons[0];
    const DxfPolygon* converted = r.polygons[1];
    EXPECT_EQ(own->points.size(), 8); // both end points of each of the four edges
    // 0x96 is 150, the alpha of a solid fill, and C8 is 200 green. The converted polygon below
    // shares this brush colour but keeps the polyline's red pen.
    EXPECT_EQ(Argb(own->brush.color()), 0x9600C800u);
    EXPECT_EQ(Argb(own->pen.color()), 0x9600C800u);
    EXPECT_EQ(converted->points, QVector<QPointF>({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }));
    EXPECT_EQ(Argb(converted->pen.color()), 0xFFFF0000u);
    EXPECT_EQ(Argb(converted->brush.color()), 0x9600C800u);
}

TEST(DxfHatches, polylineBoundaryPath_isReadAsItsClosedSides)
{
    DxfFileRead r;
    ImportPlain(r, FixturePath("hatch_polyline_path.dxf"));
    ASSERT_EQ(r.polygons.size(), 2);
    // A polyline path is expanded to one pair of points per side, including the closing side from
    // (0, 4) back to (0, 0), so four vertices give eight points.
    EXPECT_EQ(r.polygons[0]->points,
        QVector<QPointF>(
            { { 0, 0 }, { 4, 0 }, { 4, 0 }, { 4, 4 }, { 4, 4 }, { 0, 4 }, { 0, 4 }, { 0, 0 } }));
    EXPECT_EQ(Argb(r.polygons[0]->brush.color()), 0x960000FFu);
}

TEST(DxfHatches, circleHatch_fillsTheCircleKeepingItsPen)
{
    DxfFileRead r;
    ImportPlain(r, FixturePath("hatch_circles.dxf"));
    ASSERT_EQ(r.circles.size(), 2);
    EXPECT_EQ(r.circles[0]->brush.color().alpha(), 0); // radius 2
    EXPECT_EQ(Argb(r.circles[1]->brush.color()), 0x96FF0000u);
    EXPECT_EQ(Argb(r.circles[1]->pen.color()), 0xFFFFFFFFu);
}

TEST(DxfHatches, patternHatch_fadesWithPatternScale)
{
    DxfFileRead r;
    ImportPlain(r, FixturePath("hatch_patterns.dxf"));
    ASSERT_EQ(r.polygons.size(), 6);
    // These values fit alpha = 150 * (1 - 3 * scale), cut to a whole number and never below 20:
    // 0.25 gives 37.5, so 37; 0.05 gives 127.5, so 127; 0.3 would give 15 and is raised to 20.
    const int expected[] = { 150, 37, 59, 105, 20, 127 }; // solid, then .25 .2 .1 .3 .05
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.polygons[i]->brush.color().alpha(), expected[i]) << "hatch " << i;
        // QColor::rgb() reports an opaque alpha byte, so it is masked off to compare the colour
        // alone.
        EXPECT_EQ(r.polygons[i]->brush.color().rgb() & 0xFFFFFFu, 0x0000FFu);
    }
}

// The hatch record as the adapter leaves it, before resolution.
class DxfHatchRecord : public ::testing::Test
{
protected:
    // Returns the record just appended. The reader keeps owning it, so tests must not delete it.
    DxfHatch* Hatch(const DL_HatchData& data)
    {
        adapter.addHatch(data);
        return reader.hatches.last();
    }
    // Declared before the adapter, which holds a pointer to it: members are built in this order
    // and destroyed in reverse. The adapter's scale of 1 and zeros elsewhere leave coordinates
    // unmoved.
    DxfFileRead reader;
    DxfCreationClass adapter { &reader, 1, 0, 0, 0, 0, 0 };
};

TEST_F(DxfHatchRecord, patternScale_isStoredAsTheFadeFactor)
{
    // The stored factor is three times the scale, at most 1: 0.5 would be 1.5 and is stored as 1.
    // A negative scale is not raised to 0: -1 stores -3, and the resulting alpha of 600 is limited
    // to 255. For 0.2 the exact result would be 60, but 0.6 has no exact float and the cut gives
    // 59.
    struct
    {
        double scale;
        int alpha;
        float stored;
    } cases[] = { { 0.25, 37, 0.75f }, { 0.2, 59, 0.6f }, { 0.0, 150, 0.0f }, { 0.1, 105, 0.3f },
        { 0.5, 20, 1.0f }, { -1.0, 255, -3.0f } };
    for (const auto& c : cases) {
        DxfHatch* h = Hatch(DL_HatchData(1, false, c.scale, 0, "ANSI31"));
        EXPECT_EQ(h->brush.color().alpha(), c.alpha) << c.scale;
        EXPECT_FLOAT_EQ(h->patternScale, c.stored) << c.scale;
        EXPECT_EQ(h->patternName, QStringLiteral("ANSI31"));
        // No edge has been added yet, and -1 stands for that state.
        EXPECT_EQ(h->kind, -1);
    }
    // A solid hatch ignores its scale: 0.25 on a pattern gives 37, here the alpha stays 150.
    EXPECT_EQ(Hatch(DL_HatchData(1, true, 0.25, 0, "SOLID"))->brush.color().alpha(), 150);
}

TEST_F(DxfHatchRecord, undefinedEdge_keepsKindAndBoundary)
{
    DxfHatch* h = Hatch(DL_HatchData(1, true, 1, 0, "SOLID"));
    DL_HatchEdgeData undefined;
    // A valid line type, so that the edge can be skipped just for being undefined, not for its
    // type.
    undefined.type = 1;
    adapter.addHatchEdge(undefined);
    EXPECT_EQ(h->kind, -1);
    EXPECT_TRUE(h->boundaryPoints.isEmpty());
}

TEST_F(DxfHatchRecord, arcEdge_contributesTheCircleRecordsCorners)
{
    DxfHatch* h = Hatch(DL_HatchData(1, true, 1, 0, "SOLID"));
    adapter.addHatchEdge(DL_HatchEdgeData(0, 0, 1, 0, 360, true));
    EXPECT_EQ(h->kind, 2);
    // Centre (0, 0) with radius 1 makes a circle record with x = -1, y = 1 and size 2, whose
    // corners run from (-1, 1) to (1, 3). Using the record's layout lets the boundary be compared
    // directly with stored circles.
    EXPECT_EQ(h->boundaryPoints, QVector<QPointF>({ { -1, 1 }, { 1, 1 }, { 1, 3 }, { -1, 3 } }));
}

TEST_F(DxfHatchRecord, edgeOfUnknownType_setsKindButAddsNothing)
{
    DxfHatch* h = Hatch(DL_HatchData(1, true, 1, 0, "SOLID"));
    DL_HatchEdgeData odd(0, 0, 1, 1);
    odd.type = 7;
    adapter.addHatchEdge(odd);
    EXPECT_EQ(h->kind, 7);
    EXPECT_TRUE(h->boundaryPoints.isEmpty());
    // With a kind that matches no shape list and no boundary points, the hatch is removed without
    // leaving a polygon behind.
    reader.Process();
    EXPECT_TRUE(reader.hatches.isEmpty());
    EXPECT_TRUE(reader.polygons.isEmpty());
}

// An edge extends the last hatch; when there is none it must be dropped rather than start a
// record.
TEST_F(DxfHatchRecord, edgeWithoutHatch_isIgnored)
{
    adapter.addHatchEdge(DL_HatchEdgeData(0, 0, 1, 1));
    EXPECT_TRUE(reader.hatches.isEmpty());
}

// Resolution over hand-built lists: a kind-1 hatch with nothing under it also fills the first
// earlier polygon whose corners pair up exactly with its boundary.
TEST(DxfHatchResolution, lineHatchWithoutPolyline_fillsEarlierPolygonWithExactPairCount)
{
    DxfFileRead r;
    auto* earlier = new DxfPolygon;
    // Red differs from the hatch's green, so the final colour proves that the brush was replaced.
    earlier->brush = QBrush(Qt::red);
    earlier->points = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } };
    r.polygons.append(earlier);
    auto* hatch = new DxfHatch;
    hatch->brush = QBrush(QColor(0, 200, 0, 150));
    hatch->kind = DxfHatchLineEdge;
    hatch->boundaryPoints
        = { { 0, 0 }, { 4, 0 }, { 4, 0 }, { 4, 4 }, { 4, 4 }, { 0, 4 }, { 0, 4 }, { 0, 0 } };
    r.hatches.append(hatch);
    r.Process();
    // The hatch also adds its own polygon, after the earlier one. Each of the four corners occurs
    // twice in the boundary, which makes the eight pairs needed for the match.
    ASSERT_EQ(r.polygons.size(), 2);
    EXPECT_EQ(Argb(r.polygons[0]->brush.color()), 0x9600C800u);
    EXPECT_TRUE(r.hatches.isEmpty());
}

TEST(DxfHatchResolution, closeness_isStrictlyBelowOneHundredth)
{
    for (const auto& c : { std::make_pair(0.0099, 1), std::make_pair(0.0101, 0) }) {
        DxfFileRead r;
        auto* circle = new DxfCircle;
        circle->x = -1;
        circle->y = 1;
        circle->width = circle->height = 2;
        circle->brush = QBrush(QColor(255, 255, 255, 0));
        r.circles.append(circle);
        auto* hatch = new DxfHatch;
        hatch->brush = QBrush(QColor(1, 2, 3, 150));
        hatch->kind = DxfHatchArcEdge;
        const double d = c.first;
        // Just one corner is moved, by 0.0099 or 0.0101; the other three match exactly. A single
        // corner outside the tolerance is therefore enough to leave the circle unfilled.
        hatch->boundaryPoints = { { -1 + d, 1 }, { 1, 1 }, { 1, 3 }, { -1, 3 } };
        r.hatches.append(hatch);
        r.Process();
        EXPECT_EQ(Filled(r.circles), c.second) << d;
    }
}

TEST(DxfHatchResolution, ellipseNeedsMoreThanFourCloseParameters)
{
    for (const auto& c : { std::make_pair(4, 0), std::make_pair(5, 1) }) {
        DxfFileRead r;
        auto* ellipse = new DxfEllipse;
        // Values lie 10 apart and are shifted by 100 below, so a shifted one, such as 50 to 150,
        // cannot land near another parameter.
        ellipse->parameters = { 10, 20, 30, 40, 50, 60, 70 };
        ellipse->brush = QBrush(QColor(255, 255, 255, 0));
        r.ellipses.append(ellipse);
        auto* hatch = new DxfHatch;
        hatch->brush = QBrush(QColor(1, 2, 3, 150));
        hatch->kind = DxfHatchEllipseEdge;
        hatch->boundaryParameters = { 10, 20, 30, 40, 50, 60, 70 };
        // Shifts the tail of the list: starting at 4 leaves four close values and no fill,
        // starting at 5 leaves five and a fill.
        for (int i = c.first; i < 7; ++i) {
            hatch->boundaryParameters[i] += 100; // keep only c.first values close
        }
        r.hatches.append(hatch);
        r.Process();
        EXPECT_EQ(FilledOf(r.ellipses), c.second) << c.first;
    }
}

} // namespace
