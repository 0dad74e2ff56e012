// Each fixture is read a second time by an independent reader (Debian's python3-ezdxf, through
// ezdxf_dump.py); both must agree on every entity, its coordinates and its colour. The shapes
// are compared as the adapter delivers them, before hatch resolution.

#include "DxfTestSupport.h"
#include "dxf/DxfCreationClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <dxflib/dl_dxf.h>

namespace {

// The script runs as a separate process and prints one JSON object to its standard output. A start
// failure, a run of over 60 seconds or a non-zero exit code is recorded as a test failure and
// gives an empty object. The test body still runs then, comparing against empty lists.
QJsonObject ReadWithEzdxf(const QString& file)
{
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral(QORV_DXF_DUMP_SCRIPT), file });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf could not read " << file.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A colour that is missing or negative in the dump means opaque white. Otherwise the 24-bit value
// gets full alpha, because the pens are compared as ARGB: 0x00FF00 becomes 0xFF00FF00.
QRgb ExpectedPen(const QJsonValue& entity)
{
    const int colour = entity.toObject().value("colour").toInt(-1);
    return colour < 0 ? 0xFFFFFFFFu : (0xFF000000u | uint32_t(colour));
}

// A missing key gives an empty list, and an entry that is not a number becomes 0. Callers index
// the result directly, so the script must deliver the full set of values for each kind.
QVector<double> Numbers(const QJsonValue& value)
{
    QVector<double> numbers;
    for (const QJsonValue& v : value.toArray()) {
        numbers.append(v.toDouble());
    }
    return numbers;
}

// Only the first two numbers of each entry are used; a z value would be ignored.
QVector<QPointF> Points(const QJsonValue& value)
{
    QVector<QPointF> points;
    for (const QJsonValue& v : value.toArray()) {
        points.append(QPointF(v.toArray()[0].toDouble(), v.toArray()[1].toDouble()));
    }
    return points;
}

// The ASSERT protects the indexing below, but it leaves only this helper: the calling test goes on
// with its next shape.
void ExpectSame(const QVector<double>& actual, const QVector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "value " << i;
    }
}

void ExpectSame(const QVector<QPointF>& actual, const QVector<QPointF>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "point " << i;
    }
}

// Holds both readings of one fixture. They are matched by position, so both readers must list each
// kind of shape in the same order.
class DxfCrossCheck : public ::testing::TestWithParam<const char*>
{
protected:
    // Runs anew for every test, so each of the five tests starts its own Python process per
    // fixture.
    void SetUp() override
    {
        const QString file = FixturePath(GetParam());
        ezdxf = ReadWithEzdxf(file);
        // The same identity values as in ImportPlain, so coordinates can be compared without
        // undoing a scale, shift or rotation. The adapter writes into `ours`, which outlives it.
        DxfCreationClass adapter(&ours, 1, 0, 0, 0, 0, 0);
        DL_Dxf dxf;
        // dxflib parses the file and reports each entity to the adapter as it goes. Calling it
        // directly, and not DxfFileRead::Import, leaves the hatches in their raw form. A failure
        // here is fatal, and gtest then skips the test body.
        ASSERT_TRUE(dxf.in(file.toStdString(), &adapter));
    }
    QJsonArray List(const char* kind) const { return ezdxf.value(kind).toArray(); }

    QJsonObject ezdxf;
    DxfFileRead ours;
};

// The other tests loop only up to the shorter of the two lists, so a missing or extra shape shows
// up here and nowhere else.
TEST_P(DxfCrossCheck, entityCounts_agree)
{
    EXPECT_EQ(ours.points.size(), List("points").size());
    EXPECT_EQ(ours.lines.size(), List("lines").size());
    EXPECT_EQ(ours.polylines.size(), List("polylines").size());
    EXPECT_EQ(ours.arcs.size(), List("arcs").size());
    EXPECT_EQ(ours.circles.size(), List("circles").size());
    EXPECT_EQ(ours.ellipses.size(), List("ellipses").size());
    EXPECT_EQ(ours.splines.size(), List("splines").size());
    EXPECT_EQ(ours.texts.size(), List("texts").size());
    EXPECT_EQ(ours.hatches.size(), List("hatches").size());
}

TEST_P(DxfCrossCheck, pointLineAndPolylineCoordinatesAndColours_agree)
{
    for (int i = 0; i < qMin(ours.points.size(), List("points").size()); ++i) {
        const QJsonObject e = List("points")[i].toObject();
        // Points, lines and polylines keep the file's sign of y, unlike the arcs, ellipses and
        // texts below.
        ExpectSame({ ours.points[i]->x, ours.points[i]->y }, Numbers(e["xy"]));
        EXPECT_EQ(Argb(ours.points[i]->pen.color()), ExpectedPen(e));
    }
    for (int i = 0; i < qMin(ours.lines.size(), List("lines").size()); ++i) {
        const QJsonObject e = List("lines")[i].toObject();
        const DxfLine* l = ours.lines[i];
        ExpectSame({ l->x1, l->y1, l->x2, l->y2 }, Numbers(e["xy"]));
        EXPECT_EQ(Argb(l->pen.color()), ExpectedPen(e));
    }
    for (int i = 0; i < qMin(ours.polylines.size(), List("polylines").size()); ++i) {
        const QJsonObject e = List("polylines")[i].toObject();
        ExpectSame(ours.polylines[i]->points, Points(e["xy"]));
        EXPECT_EQ(Argb(ours.polylines[i]->pen.color()), ExpectedPen(e));
    }
}

TEST_P(DxfCrossCheck, curveParameters_agree)
{
    for (int i = 0; i < qMin(ours.arcs.size(), List("arcs").size()); ++i) {
        const QVector<double> v = Numbers(List("arcs")[i].toObject()["values"]);
        // Only y changes sign; the remaining values are expected exactly as ezdxf gives them.
        ExpectSame(ours.arcs[i]->parameters, { v[0], -v[1], v[2], v[3], v[4] });
    }
    for (int i = 0; i < qMin(ours.circles.size(), List("circles").size()); ++i) {
        const QVector<double> v = Numbers(List("circles")[i].toObject()["values"]);
        const DxfCircle* c = ours.circles[i];
        // A circle is stored as a box: the corner at x - r, y + r, then twice the radius for width
        // and height. Centre 5, 5 with radius 2 gives 3, 7, 4, 4.
        ExpectSame(
            { c->x, c->y, c->width, c->height }, { v[0] - v[2], v[1] + v[2], 2 * v[2], 2 * v[2] });
    }
    for (int i = 0; i < qMin(ours.ellipses.size(), List("ellipses").size()); ++i) {
        const QVector<double> v = Numbers(List("ellipses")[i].toObject()["values"]);
        // The second point is the centre, with its y already negated, plus the axis offset v[2],
        // v[3] with its sign kept. Centre 10, 20 and offset 3, 4 give 10, -20, 13, -16.
        ExpectSame(ours.ellipses[i]->parameters,
            { v[0], -v[1], v[0] + v[2], -(v[1] - v[3]), v[4], v[5], v[6] });
    }
    for (int i = 0; i < qMin(ours.splines.size(), List("splines").size()); ++i) {
        const QJsonObject e = List("splines")[i].toObject();
        ExpectSame(ours.splines[i]->controlPoints, Points(e["control"]));
        ExpectSame(ours.splines[i]->fitPoints, Points(e["fit"]));
        ExpectSame(ours.splines[i]->knots, Numbers(e["knots"]));
    }
}

TEST_P(DxfCrossCheck, textsAnchorsAndContent_agree)
{
    for (int i = 0; i < qMin(ours.texts.size(), List("texts").size()); ++i) {
        const QJsonObject e = List("texts")[i].toObject();
        const DxfText* t = ours.texts[i];
        const QVector<double> xy = Numbers(e["xy"]);
        // Positions are compared in float precision, as the expected doubles are narrowed first.
        // The height is cut to a whole number, so 2.5 is expected as 2.
        EXPECT_FLOAT_EQ(t->x, float(xy[0]));
        EXPECT_FLOAT_EQ(t->y, -float(xy[1]));
        EXPECT_EQ(t->height, int(e["height"].toDouble()));
        EXPECT_EQ(t->flags, e["flags"].toInt());
        EXPECT_EQ(t->text, e["text"].toString());
        EXPECT_EQ(Argb(t->pen.color()), ExpectedPen(e));
    }
}

TEST_P(DxfCrossCheck, hatchBoundaries_holdEveryEdge)
{
    for (int i = 0; i < qMin(ours.hatches.size(), List("hatches").size()); ++i) {
        const QJsonObject e = List("hatches")[i].toObject();
        const DxfHatch* h = ours.hatches[i];
        EXPECT_EQ(h->boundaryPoints.size(), e["points"].toInt());
        // Each ellipse edge takes up seven consecutive numbers in one flat list.
        EXPECT_EQ(h->boundaryParameters.size(), 7 * e["ellipses"].toInt());
        // rgb() reports full alpha whatever the brush has, which matches ExpectedPen; the brush's
        // own transparency is therefore not compared.
        EXPECT_EQ(h->brush.color().rgb(), ExpectedPen(e));
        // line edges keep their order and end points
        int next = 0;
        for (const QJsonValue& line : e["lines"].toArray()) {
            const QVector<double> v = Numbers(line);
            // Points of other edges may lie in between, so the search skips ahead to the start of
            // this line. It only moves forward, which is what makes a wrong order fail. Stopping
            // one short of the end keeps next + 1 valid for the end point.
            while (next + 1 < h->boundaryPoints.size()
                && h->boundaryPoints[next] != QPointF(v[0], v[1])) {
                ++next;
            }
            ASSERT_LT(next + 1, h->boundaryPoints.size());
            EXPECT_EQ(h->boundaryPoints[next + 1], QPointF(v[2], v[3]));
            // Each line edge owns a start and an end point, so a corner shared by two lines is
            // expected twice and both points are stepped over.
            next += 2;
        }
    }
}

// gtest allows no dot in a parameter name, so the name is cut at the first one; underscores become
// X, and "hatch_circles.dxf" runs as "hatchXcircles". The shortened names must stay unique.
INSTANTIATE_TEST_SUITE_P(Fixtures, DxfCrossCheck,
    ::testing::Values("entities.dxf", "hatch_square_polyline.dxf", "hatch_square_alone.dxf",
        "hatch_polyline_path.dxf", "hatch_circles.dxf", "hatch_two_arcs.dxf", "hatch_ellipse.dxf",
        "hatch_spline.dxf", "hatch_mixed_last_line.dxf", "hatch_without_edges.dxf",
        "hatch_patterns.dxf", "tiles_left_half.dxf"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        name = name.substr(0, name.find('.'));
        for (char& c : name) {
            c = c == '_' ? 'X' : c;
        }
        return name;
    });

} // namespace
