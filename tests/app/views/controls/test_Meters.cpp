/*
 * Checks what the digital and analog meters show for model memory of each supported data type. A
 * test calls Record to build and shape the record, puts raw values into MeterMemory, calls Bind,
 * builds the meter and stores it in m_widget; UpdateWindow then makes the meter read the memory.
 * Digital results are read from the text fields. Analog results are read from labels, from the
 * needle items in the scene and, for the first needle, from the pixels of a grabbed picture.
 * Several tests pin down what must stay as it was when there is nothing to show.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/AnalogMeter.h"
#include "app/views/controls/DigitalMeter.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Model memory of four 8-byte cells; a meter reads its elements from the start.
struct MeterMemory
{
    alignas(8) unsigned char bytes[32] = {};
    template <typename T> void Set(int index, T value)
    {
        // The index counts elements of T, not 8-byte cells: float 3 starts at byte 12. An index
        // whose end passes byte 32 would write outside the array.
        std::memcpy(bytes + index * sizeof(T), &value, sizeof value);
    }
};

class MeterFixture : public testing::Test
{
protected:
    // The first entry of dims is the number of dimensions and the rest are their sizes. The block
    // type picks the setter: 104 for the analog meter, anything else for the digital one.
    ControlData& Record(int blockType, int dataType, QVector<int32_t> dims,
        QVector<float> reals = {}, SIM_PANEL_PARAM run = MakeRun(), const QString& units = "N")
    {
        m_item = MakeItem(blockType, dataType, reals, dims, 10, "Speed");
        m_item.blk_units = units;
        m_record = std::make_unique<ControlData>(&m_item, run);
        if (blockType == 104)
            m_record->SetAnalogMeter(&m_item);
        else
            m_record->SetDigitalMeter(&m_item);
        return *m_record;
    }
    void Bind()
    {
        // Hands out the address of the memory whatever variable is asked for, so values stored
        // after binding are seen at the next update too.
        ASSERT_TRUE(
            m_record->Bind([this](unsigned, float, bool, int) -> void* { return m_memory.bytes; }));
    }

    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<ControlData> m_record;
    MeterMemory m_memory;
};

// ---- Digital meter ----

using DigitalMeterTest = MeterFixture;

QString FieldText(DigitalMeter& meter, int n)
{
    // The fields are numbered from 1, so element 0 is shown in eb_val1.
    return meter.findChild<QLineEdit*>(QString("eb_val%1").arg(n))->text();
}

struct TextCase
{
    const char* name;
    int dataType;
    bool fixedPoint;
    int q;
    // Has to store the type the meter will read: with fixed point on, that is an integer even for
    // the float codes 3 and 4.
    std::function<void(MeterMemory&)> store;
    const char* shown;
};

// Takes WithParamInterface and not TestWithParam, because MeterFixture already derives from
// testing::Test and a second Test base would be ambiguous.
class DigitalMeterText : public MeterFixture, public testing::WithParamInterface<TextCase>
{
};

TEST_P(DigitalMeterText, showsTheElementByItsType)
{
    const TextCase& c = GetParam();
    Record(105, c.dataType, { 0 }, {}, MakeRun(false, c.fixedPoint, c.q));
    c.store(m_memory);
    Bind();
    DigitalMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    m_record->UpdateWindow();
    EXPECT_EQ(FieldText(meter, 1), c.shown);
    EXPECT_EQ(FieldText(meter, 2), "") << "a dimension count of 0 shows one value";
}

// Fixed-point values are the stored integer divided by 2 to the power q: 384 / 256 = 1.5 and -8 /
// 16 = -0.5. Floating values show six significant digits, so 7654321 turns into 7.65432e+06. Code
// 9 is read unsigned, which makes 0xFE 254 and not -2.
INSTANTIATE_TEST_SUITE_P(DataTypes, DigitalMeterText,
    testing::Values(
        TextCase { "float32", 3, false, 0, [](MeterMemory& m) { m.Set<float>(0, 0.1f); }, "0.1" },
        TextCase { "float32FixedPoint", 3, true, 8, [](MeterMemory& m) { m.Set<int32_t>(0, 384); },
            "1.5" },
        TextCase { "float64Exponent", 4, false, 0,
            [](MeterMemory& m) { m.Set<double>(0, 7654321.0); }, "7.65432e+06" },
        TextCase { "float64FixedPoint", 4, true, 4, [](MeterMemory& m) { m.Set<int64_t>(0, -8); },
            "-0.5" },
        TextCase { "int16", 6, false, 0, [](MeterMemory& m) { m.Set<int16_t>(0, -2); }, "-2" },
        TextCase { "int32", 7, false, 0, [](MeterMemory& m) { m.Set<int32_t>(0, -2147483647); },
            "-2147483647" },
        TextCase { "int64", 8, false, 0, [](MeterMemory& m) { m.Set<int64_t>(0, 5000000000LL); },
            "5000000000" },
        TextCase {
            "int8Unsigned", 9, false, 0, [](MeterMemory& m) { m.Set<uint8_t>(0, 0xFE); }, "254" }),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(DigitalMeterTest, fillsOnlyAsManyFieldsAsElements)
{
    // Two dimensions of 1 and 3 make 1 * 3 = 3 elements, so the fourth field is not touched,
    // although memory has a fourth value.
    Record(105, 7, { 2, 1, 3 });
    for (int i = 0; i < 4; ++i)
        m_memory.Set<int32_t>(i, 10 + i);
    Bind();
    DigitalMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    meter.findChild<QLineEdit*>("eb_val4")->setText("old");
    m_record->UpdateWindow();
    EXPECT_EQ(FieldText(meter, 1), "10");
    EXPECT_EQ(FieldText(meter, 3), "12");
    EXPECT_EQ(FieldText(meter, 4), "old");
    // Unlike an update, the reset empties all four fields, also the one that held no element.
    m_record->ResetData();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(FieldText(meter, n), "");
}

TEST_F(DigitalMeterTest, unboundOrEmptyVariableLeavesTheFields)
{
    Record(105, 7, { 1, 4 });
    DigitalMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    meter.findChild<QLineEdit*>("eb_val1")->setText("old");
    // No Bind yet, so there is no memory to read and the update must leave the text alone.
    m_record->UpdateWindow();
    EXPECT_EQ(FieldText(meter, 1), "old");
    // A size of 0 makes the element count 0 and nothing is filled in. That differs from a
    // dimension count of 0, which still shows one value.
    m_record->m_dims[0] = 0;
    Bind();
    m_record->UpdateWindow();
    EXPECT_EQ(FieldText(meter, 1), "old");
}

TEST_F(DigitalMeterTest, titleAndForm)
{
    Record(105, 3, { 0 }, {}, MakeRun(), "km/h");
    DigitalMeter meter(m_record.get(), nullptr);
    EXPECT_EQ(meter.size(), QSize(420, 450));
    EXPECT_EQ(meter.findChild<QLabel*>("title")->text(), "Speed(km/h)");
    EXPECT_TRUE(meter.findChild<QLineEdit*>("eb_val2")->isReadOnly());
    EXPECT_EQ(meter.Type(), 105);
}

// ---- Analog meter ----

using AnalogMeterTest = MeterFixture;

QString LabelText(AnalogMeter& meter, int n)
{
    return meter.findChild<QLabel*>(QString("label%1").arg(n))->text();
}

// The colour of the meter's picture at a scene point.
QColor PixelAt(AnalogMeter& meter, const QImage& picture, QPointF scenePoint)
{
    auto* view = meter.findChild<QGraphicsView*>("view");
    // Goes from scene to viewport to meter coordinates, because the picture is taken of the whole
    // meter and not of the view alone.
    const QPoint inView = view->mapFromScene(scenePoint);
    const QPoint inMeter = view->viewport()->mapTo(&meter, inView);
    return picture.pixelColor(inMeter);
}

bool IsRed(const QColor& colour)
{
    // The first needle is red with alpha 200, so over white it blends to about (255, 55, 55). The
    // limits leave room for that and still reject the orange needle, whose green is 170.
    return colour.red() > 200 && colour.green() < 90 && colour.blue() < 90;
}

// The needle of element 0 lies where `degrees` says (0 left, 90 up) and nowhere else probed.
void ExpectNeedleAt(AnalogMeter& meter, double degrees)
{
    meter.show();
    const QImage picture = meter.grab().toImage();
    const QPointF pivot = meter.Pivot();
    // Probes five directions, 22.5 degrees apart. A case's angle has to be one of them, or no
    // probe would expect the needle.
    for (double probe = 0; probe <= 90; probe += 22.5) {
        // fromPolar counts counterclockwise from the right, so 180 - probe turns the meter's angle
        // around: 0 becomes 180, pointing left, and 90 stays up. The point lies 100 scene units
        // from the pivot.
        const QPointF point = pivot + QLineF::fromPolar(100, 180 - probe).p2();
        const bool expected = std::abs(probe - degrees) < 1;
        EXPECT_EQ(IsRed(PixelAt(meter, picture, point)), expected)
            << "probe at " << probe << " degrees, needle at " << degrees;
    }
}

struct NeedleCase
{
    const char* name;
    int dataType;
    bool fixedPoint;
    int q;
    std::vector<float> scale; // end, start
    std::function<void(MeterMemory&)> store;
    double degrees;
    const char* label;
};

class AnalogNeedle : public MeterFixture, public testing::WithParamInterface<NeedleCase>
{
};

TEST_P(AnalogNeedle, pointsAtTheValuesPlaceOnTheScale)
{
    const NeedleCase& c = GetParam();
    Record(104, c.dataType, { 0 }, QVector<float>(c.scale.begin(), c.scale.end()),
        MakeRun(false, c.fixedPoint, c.q));
    c.store(m_memory);
    Bind();
    AnalogMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    m_record->UpdateWindow();
    EXPECT_EQ(LabelText(meter, 1), c.label);
    ExpectNeedleAt(meter, c.degrees);
}

// The angle is (value - start) / (end - start) * 90. For the fixed-point case 384 / 256 = 1.5 on a
// scale from 0 to 2 gives 0.75 * 90 = 67.5; 1 on a scale from 0 to 4 gives 22.5. Scales list the
// end first.
INSTANTIATE_TEST_SUITE_P(DataTypes, AnalogNeedle,
    testing::Values(NeedleCase { "float32Start", 3, false, 0, { 1, -1 },
                        [](MeterMemory& m) { m.Set<float>(0, -1.0f); }, 0, "-1" },
        NeedleCase { "float32Middle", 3, false, 0, { 1, -1 },
            [](MeterMemory& m) { m.Set<float>(0, 0.0f); }, 45, "0" },
        NeedleCase { "float32End", 3, false, 0, { 1, -1 },
            [](MeterMemory& m) { m.Set<float>(0, 1.0f); }, 90, "1" },
        NeedleCase { "float64Middle", 4, false, 0, { 10, 0 },
            [](MeterMemory& m) { m.Set<double>(0, 5.0); }, 45, "5" },
        NeedleCase { "fixedPointInt32", 3, true, 8, { 2, 0 },
            [](MeterMemory& m) { m.Set<int32_t>(0, 384); }, 67.5, "1.5" },
        NeedleCase { "fixedPointInt64End", 4, true, 4, { 2, 0 },
            [](MeterMemory& m) { m.Set<int64_t>(0, 32); }, 90, "2" },
        NeedleCase { "int16Start", 6, false, 0, { 100, -100 },
            [](MeterMemory& m) { m.Set<int16_t>(0, -100); }, 0, "-100" },
        NeedleCase { "int32Quarter", 7, false, 0, { 4, 0 },
            [](MeterMemory& m) { m.Set<int32_t>(0, 1); }, 22.5, "1" },
        NeedleCase { "int64End", 8, false, 0, { 5e9f, 0 },
            [](MeterMemory& m) { m.Set<int64_t>(0, 5000000000LL); }, 90, "5000000000" },
        NeedleCase { "int8UnsignedEnd", 9, false, 0, { 255, 0 },
            [](MeterMemory& m) { m.Set<uint8_t>(0, 0xFF); }, 90, "255" },
        NeedleCase { "int8Middle", 9, false, 0, { 200, 0 },
            [](MeterMemory& m) { m.Set<uint8_t>(0, 100); }, 45, "100" }),
    [](const testing::TestParamInfo<NeedleCase>& info) { return std::string(info.param.name); });

TEST_F(AnalogMeterTest, defaultScaleTicksRead)
{
    Record(104, 3, { 0 }, { 1.0f }); // one real only: the scale stays -1 .. 1
    AnalogMeter meter(m_record.get(), nullptr);
    QStringList ticks;
    // Ascending order runs from the bottom of the stack to the top, which gives the tick texts a
    // fixed order to compare.
    for (QGraphicsItem* item :
        meter.findChild<QGraphicsView*>("view")->scene()->items(Qt::AscendingOrder))
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            ticks << text->text();
    // Seven ticks cut the range of 2 into six parts of a third each, so -0.667 and -0.333 read
    // -0.7 and -0.3 at one decimal.
    EXPECT_EQ(ticks, QStringList({ "-1.0", "-0.7", "-0.3", "0.0", "0.3", "0.7", "1.0" }));
    EXPECT_EQ(meter.NeedleAngle(0.0f), 45.0f);
}

TEST_F(AnalogMeterTest, showsFourNeedlesOfALargerVariableFirstOnTop)
{
    // 2 * 3 = 6 elements, of which the meter shows the first four; the memory filled below also
    // holds just four floats.
    Record(104, 3, { 2, 2, 3 });
    for (int i = 0; i < 4; ++i)
        m_memory.Set<float>(i, -1.0f + 0.5f * i);
    Bind();
    AnalogMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    m_record->UpdateWindow();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(LabelText(meter, n), QString::number(-1.0 + 0.5 * (n - 1)));
    const auto& needles = meter.Needles();
    ASSERT_EQ(needles.size(), 4);
    const QColor colours[] = { QColor(255, 0, 0, 200), QColor(0, 255, 0, 200),
        QColor(0, 0, 255, 200), QColor(255, 170, 0, 200) };
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(needles[i]->scene(), nullptr);
        EXPECT_EQ(needles[i]->brush().color(), colours[i]);
    }
    // items() lists the topmost item first, so a smaller index means higher in the stack.
    const QList<QGraphicsItem*> topFirst = needles[0]->scene()->items();
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(topFirst.indexOf(needles[0]), topFirst.indexOf(needles[i]))
            << "the first element lies on top";
    // Element 0 is -1, the start of the scale. The other three needles stand at 22.5, 45 and 67.5
    // degrees, where the probes must find no red.
    ExpectNeedleAt(meter, 0);
}

TEST_F(AnalogMeterTest, needlesAreReplacedNotPiledUp)
{
    Record(104, 3, { 0 });
    Bind();
    AnalogMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    QGraphicsScene* scene = meter.findChild<QGraphicsView*>("view")->scene();
    m_record->UpdateWindow();
    // Taken after the first update, when needles have been drawn; later updates must remove as
    // many items as they add.
    const int items = scene->items().size();
    for (int i = 0; i < 5; ++i)
        m_record->UpdateWindow();
    EXPECT_EQ(scene->items().size(), items);
}

TEST_F(AnalogMeterTest, equalScaleEndsDrawWithoutNaN)
{
    // The scale's span is 0, so placing the value 3 would divide 0 by 0 and put NaN into the
    // needle's polygon. The angle has to fall back to 0, also for 5, where the division would give
    // infinity.
    Record(104, 3, { 0 }, { 3.0f, 3.0f });
    m_memory.Set<float>(0, 3.0f);
    Bind();
    AnalogMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    m_record->UpdateWindow();
    for (const QPointF& point : meter.Needles()[0]->polygon()) {
        EXPECT_TRUE(std::isfinite(point.x()));
        EXPECT_TRUE(std::isfinite(point.y()));
    }
    EXPECT_EQ(meter.NeedleAngle(5.0f), 0.0f);
}

TEST_F(AnalogMeterTest, zeroDimensionKeepsThePreviousNeedles)
{
    Record(104, 3, { 1, 1 });
    m_memory.Set<float>(0, 1.0f);
    Bind();
    AnalogMeter meter(m_record.get(), nullptr);
    m_record->m_widget = &meter;
    m_record->UpdateWindow();
    // An update that draws replaces the needle item, so finding this same pointer later shows that
    // nothing was redrawn.
    QGraphicsPolygonItem* drawn = meter.Needles()[0];
    m_record->m_dims[0] = 0;
    // A changed value makes a wrong redraw visible: the label would turn from 1 to -1.
    m_memory.Set<float>(0, -1.0f);
    m_record->UpdateWindow();
    EXPECT_EQ(meter.Needles()[0], drawn);
    EXPECT_EQ(LabelText(meter, 1), "1");
    m_record->ResetData();
    EXPECT_EQ(LabelText(meter, 1), "");
    EXPECT_EQ(meter.Needles()[0], drawn) << "the reset only clears the labels";
}

TEST_F(AnalogMeterTest, titleWithAndWithoutUnits)
{
    Record(104, 3, { 0 }, {}, MakeRun(), "km/h");
    AnalogMeter withUnits(m_record.get(), nullptr);
    EXPECT_EQ(withUnits.findChild<QLabel*>("title")->text(), "Speed(km/h)");
    EXPECT_EQ(withUnits.size(), QSize(420, 450));
    EXPECT_EQ(withUnits.findChild<QWidget*>("wgt_org")->size(), QSize(20, 20));
    Record(104, 3, { 0 }, {}, MakeRun(), "");
    AnalogMeter plain(m_record.get(), nullptr);
    EXPECT_EQ(plain.findChild<QLabel*>("title")->text(), "Speed");
}

} // namespace
