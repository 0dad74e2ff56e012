/*
 * Checks the records that importing one drawing leaves in a reader's lists: how many land in each,
 * their colours, geometry, view fields and texts. The fixture repeats the import before each test,
 * so tests read a fresh reader and pick shapes by position, which follows the order in the
 * drawing. The text cases inherit that fixture and add a table row.
 */
#include "DxfTestSupport.h"

namespace {

const QRgb kOpaqueWhite = 0xFFFFFFFFu;

class DxfEntities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImportPlain(r, FixturePath("entities.dxf"));
        // A fatal failure in SetUp makes googletest skip the test body, so the bodies index the
        // lists without checking the import again.
        ASSERT_TRUE(r.imported);
    }
    DxfFileRead r;
};

TEST_F(DxfEntities, eachKind_landsInItsList_andBlockReferencesAreNotExpanded)
{
    EXPECT_EQ(r.points.size(), 2);
    EXPECT_EQ(r.lines.size(), 2); // the block definition's line and the model-space line
    EXPECT_EQ(r.polylines.size(), 2);
    EXPECT_EQ(r.arcs.size(), 1);
    EXPECT_EQ(r.circles.size(), 1);
    EXPECT_EQ(r.ellipses.size(), 1);
    EXPECT_EQ(r.splines.size(), 1);
    EXPECT_EQ(r.texts.size(), 5);
    EXPECT_TRUE(r.polygons.isEmpty());
    EXPECT_TRUE(r.hatches.isEmpty());
}

TEST_F(DxfEntities, trueColour_givesOpaquePen_andIndexedColourAloneGivesWhite)
{
    EXPECT_EQ(Argb(r.points[0]->pen.color()), 0xFFFF0000u);
    EXPECT_EQ(Argb(r.points[1]->pen.color()), kOpaqueWhite);
    EXPECT_EQ(Argb(r.lines[0]->pen.color()), 0xFF0000FFu); // inside the block definition
    EXPECT_EQ(Argb(r.lines[1]->pen.color()), 0xFF00C800u);
    EXPECT_EQ(Argb(r.polylines[0]->pen.color()), kOpaqueWhite);
    EXPECT_EQ(Argb(r.arcs[0]->pen.color()), 0xFFFF0000u);
    EXPECT_EQ(Argb(r.texts[0]->pen.color()), 0xFF0000FFu);
    EXPECT_EQ(r.lines[1]->pen.style(), Qt::SolidLine);
    EXPECT_EQ(r.lines[1]->pen.width(), 1);
}

TEST_F(DxfEntities, outlinesOfClosedCurves_startWithTransparentWhiteBrush)
{
    for (const QBrush& brush : { r.circles[0]->brush, r.ellipses[0]->brush, r.splines[0]->brush }) {
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        // Alpha 0 marks a shape as unfilled even though the pattern is solid; the hatch tests
        // count a shape as filled once its alpha is not 0.
        EXPECT_EQ(Argb(brush.color()), 0x00FFFFFFu);
    }
}

TEST_F(DxfEntities, geometry_isStoredInTheRecordsLayout)
{
    EXPECT_EQ(r.points[0]->x, 1.0);
    EXPECT_EQ(r.points[0]->y, 1.0);
    EXPECT_EQ(r.lines[1]->x2, 3.0);
    EXPECT_EQ(r.lines[1]->y2, 4.0);
    // bulges are dropped: the polyline keeps its four vertices only
    EXPECT_EQ(r.polylines[0]->points, QVector<QPointF>({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 0, 1 } }));
    EXPECT_EQ(r.polylines[1]->points, QVector<QPointF>({ { 5, 5 }, { 6, 5 }, { 6, 7 } }));
    // Centre x, negated centre y, radius, then the two angles in degrees: centre (1, 2) is stored
    // as 1, -2.
    EXPECT_EQ(r.arcs[0]->parameters, QVector<double>({ 1, -2, 1.5, 30, 120 }));
    // The record holds a corner, not the centre: centre (3, -1) with radius 2 gives x = 3 - 2 = 1,
    // y = -1 + 2 = 1 and a width of 4.
    EXPECT_EQ(r.circles[0]->x, 1.0);
    EXPECT_EQ(r.circles[0]->y, 1.0);
    EXPECT_EQ(r.circles[0]->width, 4.0);
    EXPECT_EQ(r.circles[0]->height, 4.0);
    // The third and fourth values are the axis end as a point, y negated: centre (1, 1) plus (2,
    // -1) is (3, 0). Since -0.0 equals 0.0, the sign of that zero is not checked.
    EXPECT_EQ(r.ellipses[0]->parameters, QVector<double>({ 1, -1, 3, -0.0, 0.5, 0.25, 3.0 }));
    EXPECT_EQ(
        r.splines[0]->controlPoints, QVector<QPointF>({ { 0, 0 }, { 1, 2 }, { 3, 2 }, { 4, 0 } }));
    EXPECT_EQ(r.splines[0]->fitPoints, QVector<QPointF>({ { 0, 0 }, { 2, 1.5 }, { 4, 0 } }));
    EXPECT_EQ(r.splines[0]->knots, QVector<double>({ 0, 0, 0, 0, 1, 1, 1, 1 }));
}

TEST_F(DxfEntities, viewCopies_areZeroOrEmptyAfterImport)
{
    EXPECT_EQ(r.points[0]->viewX, 0.0);
    EXPECT_EQ(r.lines[0]->viewY2, 0.0);
    EXPECT_TRUE(r.polylines[0]->viewPoints.isEmpty());
    EXPECT_TRUE(r.arcs[0]->viewParameters.isEmpty());
    EXPECT_EQ(r.circles[0]->viewWidth, 0.0);
    EXPECT_TRUE(r.ellipses[0]->viewParameters.isEmpty());
    EXPECT_TRUE(r.splines[0]->viewControlPoints.isEmpty());
    EXPECT_TRUE(r.splines[0]->viewFitPoints.isEmpty());
    EXPECT_EQ(r.texts[0]->viewHeight, 0);
}

struct TextCase
{
    const char* name;
    int index;
    float x, y;
    int height;
    QString text;
};

class DxfTexts : public DxfEntities, public ::testing::WithParamInterface<TextCase>
{
};

// TEXT anchors at its alignment point, or its insertion point when it has none; MTEXT at its
// insertion point. Heights truncate, y is negated, texts decode as UTF-8.
TEST_P(DxfTexts, anchorHeightAndText_followTheEntity)
{
    const TextCase c = GetParam();
    const DxfText* t = r.texts[c.index];
    EXPECT_FLOAT_EQ(t->x, c.x);
    EXPECT_FLOAT_EQ(t->y, c.y);
    EXPECT_EQ(t->height, c.height);
    EXPECT_EQ(t->flags, 0);
    // An empty expected text means "not compared here"; longMtext uses it because its content has
    // a test of its own.
    if (!c.text.isEmpty()) {
        EXPECT_EQ(t->text, c.text);
    }
}

// The row names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, DxfTexts,
    ::testing::Values(TextCase { "alignedText", 0, 5, -6, 2, "centred" },
        TextCase { "leftTextWithoutAlignmentPoint", 1, 3, -4, 1, "left" },
        TextCase { "utf8Text", 2, 0, 2, 1, QString::fromUtf8("Grüße Ω") },
        TextCase { "longMtext", 3, 7, -8, 2, {} },
        TextCase {
            "mtextFormattingCodesStay", 4, -1, 1, 0, QStringLiteral("\\Pbold{\\fArial;x}") }),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(DxfEntities, longMtext_keepsEveryChunkInOrder)
{
    QString expected;
    for (int i = 0; i < 620; ++i) {
        expected += QChar('a' + i % 26);
    }
    // 620 cycling letters, one two-byte character and 300 Z make 921 characters, more than one DXF
    // text chunk holds, so a lost or swapped chunk shows up.
    expected += QString::fromUtf8("é") + QString(300, 'Z');
    EXPECT_EQ(r.texts[3]->text, expected);
    EXPECT_EQ(r.texts[4]->text.size(), 17); // the chunks do not leak into the next MTEXT
}

} // namespace
