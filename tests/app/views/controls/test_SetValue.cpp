/*
 * Exercises the "Set" form from its text down to the bytes in model memory. The parser cases call
 * SetValueParser::Parse directly and check validity, positions and values. The control tests build
 * an item, a record and a SetValue widget over a guarded array, enter text, click the button and
 * read the array back; a final table repeats that path for several data type codes. Dimension
 * lists differ between the two halves: Parse takes the bare sizes, while Make takes them with
 * their count in front.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/SetValue.h"
#include "app/views/controls/SetValueParser.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// ---- The text of an entry against the array's dimensions ----

struct ParseCase
{
    const char* name;
    std::vector<int32_t> dims;
    const char* text;
    bool valid;
    std::vector<std::pair<int, double>> entries; // position, value
};

class SetValueText : public testing::TestWithParam<ParseCase>
{
};

TEST_P(SetValueText, parsesOrRefuses)
{
    const ParseCase& c = GetParam();
    QVector<SetValueParser::Entry> entries;
    // Count and sizes travel separately; in the noDimensions case the count is 0 and data() may be
    // null, so the sizes must not be read there.
    const bool valid = SetValueParser::Parse(
        QString::fromUtf8(c.text), int(c.dims.size()), c.dims.data(), entries);
    EXPECT_EQ(valid, c.valid);
    if (!c.valid)
        return;
    // This has to be an ASSERT: the loop below indexes entries by the expected count and would run
    // past the end if Parse returned fewer.
    ASSERT_EQ(entries.size(), int(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(entries[int(i)].position, c.entries[i].first) << "line " << i;
        EXPECT_EQ(entries[int(i)].value, c.entries[i].second) << "line " << i;
    }
}

// Fits in int32_t, but the product of two such sizes is 4e18, under the int64_t limit of about
// 9.2e18, and the product of three is 8e27, far beyond it.
const int32_t kHuge = 2000000000;

// The first index runs fastest: for sizes 3 and 4, "2,3" gives 2 + 3 * 3 = 11. With the huge sizes
// "5,0,0,0" still lands on 5, because the large strides are multiplied by zero, while a last index
// of 1999999999 has no representable position and is refused. Indexes are strict, yet a value that
// is no number is accepted as 0. Each case name becomes part of a test name, so it must be unique
// and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, SetValueText,
    testing::Values(ParseCase { "twoDims", { 3, 4 }, "2,3,7.5", true, { { 11, 7.5 } } },
        ParseCase { "threeDims", { 2, 3, 4 }, "1,2,3,5", true, { { 23, 5.0 } } },
        ParseCase { "fourDims", { 2, 2, 2, 2 }, "1,1,1,1,-3", true, { { 15, -3.0 } } },
        ParseCase { "oneDim", { 5 }, "4,0.25", true, { { 4, 0.25 } } },
        ParseCase { "linesInOrder", { 2, 1 }, "0,0,1\n1,0,2", true, { { 0, 1.0 }, { 1, 2.0 } } },
        ParseCase {
            "blankLinesSkipped", { 3 }, "\n0,1\n\n  \n2,3\r\n", true, { { 0, 1.0 }, { 2, 3.0 } } },
        ParseCase { "spacesAroundFields", { 3, 4 }, "  2 , 3 , 7.5  ", true, { { 11, 7.5 } } },
        ParseCase { "emptyFieldsDropped", { 3, 4 }, ",2,,3,,7.5,", true, { { 11, 7.5 } } },
        ParseCase { "exponentValue", { 2 }, "1,1e3", true, { { 1, 1000.0 } } },
        ParseCase { "valueNotANumberIsZero", { 2 }, "1,abc", true, { { 1, 0.0 } } },
        // An index that is not a whole number spoils the line instead of addressing element 0.
        ParseCase { "indexNotANumber", { 2 }, "x,4", false, {} },
        ParseCase { "indexWithFraction", { 2 }, "1.5,0.2", false, {} },
        ParseCase { "indexWithLargeFraction", { 2 }, "1.9,0.4", false, {} },
        ParseCase { "indexOfLetters", { 2 }, "abc,0.3", false, {} },
        ParseCase { "secondIndexWithFraction", { 3, 4 }, "1,0.5,2", false, {} },
        ParseCase { "indexInfinite", { 2 }, "inf,1", false, {} },
        ParseCase { "wholeIndexWithPoint", { 2 }, "1.0,0.2", true, { { 1, 0.2 } } },
        ParseCase { "wholeIndexWithSign", { 2 }, "+1,0.2", true, { { 1, 0.2 } } },
        ParseCase { "commaDecimalIsNotAccepted", { 2 }, "1,2,5", false, {} },
        ParseCase { "indexAtSize", { 3, 4 }, "3,0,1", false, {} },
        ParseCase { "secondIndexAtSize", { 3, 4 }, "0,4,1", false, {} },
        ParseCase { "negativeIndex", { 3, 4 }, "-1,0,1", false, {} },
        ParseCase { "tooFewFields", { 3, 4 }, "1,2", false, {} },
        ParseCase { "tooManyFields", { 3, 4 }, "1,2,3,4", false, {} },
        ParseCase { "onlyCommas", { 3, 4 }, ",,,,", false, {} },
        ParseCase { "oneBadLineSpoilsAll", { 3 }, "0,1\n5,1\n1,1", false, {} },
        ParseCase { "blankTextOnly", { 3 }, "\n\n  \n", false, {} },
        ParseCase { "emptyText", { 3 }, "", false, {} },
        ParseCase { "noDimensions", {}, "1", false, {} },
        ParseCase { "zeroSize", { 3, 0 }, "0,0,1", false, {} },
        ParseCase { "negativeSize", { -2 }, "0,1", false, {} },
        ParseCase { "hugeSizesCannotOverflow", { kHuge, kHuge, kHuge, kHuge }, "0,0,0,1999999999,1",
            false, {} },
        ParseCase { "hugeSizesLowElement", { kHuge, kHuge, kHuge, kHuge }, "5,0,0,0,1", true,
            { { 5, 1.0 } } }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// ---- The control writing into a model array ----

// A model array of 24 cells of 8 bytes with a guard word on each side.
struct ModelArray
{
    // Bytes 0 to 7 and 200 to 207 are the guards, bytes 8 to 199 the cells. The initialiser zeroes
    // everything and the constructor then fills only the guards, so tests can rely on an unwritten
    // cell reading 0.
    alignas(8) unsigned char bytes[8 * 26] = {};
    unsigned char* Cells() { return bytes + 8; }
    // The index counts elements of T, not 8-byte cells: At<float>(11) reads 4 bytes at offset 44,
    // At<int64_t>(23) reads 8 at offset 184. Going through memcpy avoids breaking the aliasing
    // rules when the same bytes are read as different types.
    template <typename T> T At(int index)
    {
        T value;
        std::memcpy(&value, Cells() + index * sizeof(T), sizeof value);
        return value;
    }
    bool GuardsUntouched() const
    {
        for (int i = 0; i < 8; ++i)
            if (bytes[i] != 0xA5 || bytes[8 * 25 + i] != 0xA5)
                return false;
        return true;
    }
    ModelArray()
    {
        std::memset(bytes, 0xA5, 8);
        std::memset(bytes + 8 * 25, 0xA5, 8);
    }
};

class SetValueControl : public testing::Test
{
protected:
    // Builds the chain in order of dependence: item, record, binding, then the widget on top of
    // the record. dimsWithCount starts with the number of dimensions, so { 2, 3, 4 } is a 3 by 4
    // array and { 1, 4 } a row of four. With bind false the record never gets the address of
    // m_array. The return type is void because ASSERT_TRUE requires it.
    void Make(int dataType, QVector<int32_t> dimsWithCount, SIM_PANEL_PARAM run = MakeRun(),
        bool bind = true)
    {
        m_item = MakeItem(351, dataType, {}, dimsWithCount, 7, "Table");
        m_record = std::make_unique<ControlData>(&m_item, run);
        m_record->SetSetValueData(&m_item);
        if (bind)
            ASSERT_TRUE(m_record->Bind(
                [this](unsigned, float, bool, int) -> void* { return m_array.Cells(); }));
        m_control = std::make_unique<SetValue>(m_record.get(), nullptr);
        m_record->m_widget = m_control.get();
    }
    QPlainTextEdit* Text() { return m_control->findChild<QPlainTextEdit*>("value"); }
    QPushButton* Set() { return m_control->findChild<QPushButton*>("pb_set"); }
    void Type(const QString& text) { Text()->setPlainText(text); }
    void ClickSet() { QTest::mouseClick(Set(), Qt::LeftButton); }

    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<ControlData> m_record;
    std::unique_ptr<SetValue> m_control;
    ModelArray m_array;
};

TEST_F(SetValueControl, formTitleAndSize)
{
    Make(3, { 2, 3, 4 });
    EXPECT_EQ(m_control->size(), QSize(420, 450));
    EXPECT_EQ(m_control->findChild<QLabel*>("title")->text(), "Table");
    EXPECT_EQ(Set()->text(), "Set");
    EXPECT_FALSE(Set()->isEnabled());
    EXPECT_TRUE(Text()->toPlainText().isEmpty());
    EXPECT_EQ(m_control->Type(), 351);
}

TEST_F(SetValueControl, setIsEnabledOnlyWhileTheTextIsValid)
{
    Make(3, { 2, 3, 4 });
    m_control->show();
    Text()->setFocus();
    // The button follows each edit, by keystroke as well as by setPlainText: "2,3,7" is two
    // indexes and a value, the added ",1" makes it invalid, and two backspaces restore it.
    QTest::keyClicks(Text(), "2,3,7");
    EXPECT_TRUE(Set()->isEnabled());
    QTest::keyClicks(Text(), ",1");
    EXPECT_FALSE(Set()->isEnabled()) << "four fields for two dimensions";
    QTest::keyClick(Text(), Qt::Key_Backspace);
    QTest::keyClick(Text(), Qt::Key_Backspace);
    EXPECT_TRUE(Set()->isEnabled());
    Type("3,0,1");
    EXPECT_FALSE(Set()->isEnabled());
}

TEST_F(SetValueControl, setWritesEveryLineAtItsPositionAndNothingElse)
{
    Make(3, { 2, 3, 4 });
    Type("2,3,7.5\n0,0,-1\n\n1,1,2");
    ASSERT_TRUE(Set()->isEnabled());
    ClickSet();
    // 2 + 3 * 3 = 11, and the last line gives 1 + 1 * 3 = 4. If the last index ran fastest, that
    // line would land on 5 while the other two stayed put, so it is the one that tells the layouts
    // apart.
    EXPECT_EQ(m_array.At<float>(11), 7.5f);
    EXPECT_EQ(m_array.At<float>(0), -1.0f);
    EXPECT_EQ(m_array.At<float>(4), 2.0f);
    EXPECT_EQ(m_array.At<float>(1), 0.0f);
    EXPECT_EQ(m_record->m_value, 0.0f) << "the record's current value stays";
    EXPECT_TRUE(m_array.GuardsUntouched());
}

// The example's offsets entry (one dimension of two): a fractional or non-numeric index disables
// "Set", so nothing reaches element 0; the box says what a line looks like.
TEST_F(SetValueControl, fractionalIndexWritesNothingAndTheFormIsShown)
{
    Make(3, { 1, 2 });
    EXPECT_EQ(Text()->placeholderText(), "index,value");
    EXPECT_EQ(Text()->toolTip(), "One element per line: index,value\nindex from 0 to 1");
    for (const char* line : { "1.5,0.2", "1.9,0.4", "abc,0.3" }) {
        Type(line);
        EXPECT_FALSE(Set()->isEnabled()) << line;
        ClickSet();
    }
    EXPECT_EQ(m_array.At<float>(0), 0.0f);
    EXPECT_EQ(m_array.At<float>(1), 0.0f);
    Type("1,0.4");
    ASSERT_TRUE(Set()->isEnabled());
    ClickSet();
    EXPECT_EQ(m_array.At<float>(1), 0.4f);
    EXPECT_EQ(m_array.At<float>(0), 0.0f);
}

TEST_F(SetValueControl, lineFormNamesEveryIndex)
{
    Make(3, { 2, 3, 4 });
    EXPECT_EQ(Text()->placeholderText(), "index1,index2,value");
    EXPECT_EQ(Text()->toolTip(),
        "One element per line: index1,index2,value\nindex1 from 0 to 2, index2 from 0 to 3");
}

TEST_F(SetValueControl, lastElementIsWrittenInsideTheArray)
{
    Make(8, { 2, 4, 6 }); // 24 int64 elements: the whole array
    // 3 + 5 * 4 = 23, the last of the 24 elements, whose 8 bytes end right where the rear guard
    // begins.
    Type("3,5,-9");
    ClickSet();
    EXPECT_EQ(m_array.At<int64_t>(23), -9);
    EXPECT_TRUE(m_array.GuardsUntouched());
}

TEST_F(SetValueControl, unboundRecordWritesNothing)
{
    Make(7, { 1, 4 }, MakeRun(), false);
    Type("2,5");
    // Validity is judged from the text and the dimensions, so the button is enabled even without a
    // binding and the click has to cope with a missing address.
    ASSERT_TRUE(Set()->isEnabled());
    ClickSet();
    EXPECT_EQ(m_array.At<int32_t>(2), 0);
}

TEST_F(SetValueControl, resetEmptiesTheTextAndDisablesSet)
{
    Make(7, { 1, 4 });
    Type("2,5");
    m_record->ResetData();
    EXPECT_TRUE(Text()->toPlainText().isEmpty());
    EXPECT_FALSE(Set()->isEnabled());
}

TEST_F(SetValueControl, noDimensionsNeverEnablesSet)
{
    Make(3, { 0 });
    Type("1");
    EXPECT_FALSE(Set()->isEnabled());
    Type("0,1");
    EXPECT_FALSE(Set()->isEnabled());
}

// One element written per data type code; the expected bytes are read back at that width.
struct StoreCase
{
    const char* name;
    int dataType;
    bool fixedPoint;
    int q;
    const char* value;
    int64_t expected; // the stored integer, or the stored real's bits compared as a double
    // Compared only for codes 3 and 4 without fixed point; the other cases leave it at 0.
    double expectedReal;
};

// Uses WithParamInterface because SetValueControl already derives from testing::Test, and
// TestWithParam would bring in a second copy of that base.
class SetValueStore : public SetValueControl, public testing::WithParamInterface<StoreCase>
{
};

TEST_P(SetValueStore, storesAtTheVariablesWidth)
{
    const StoreCase& c = GetParam();
    Make(c.dataType, { 1, 4 }, MakeRun(false, c.fixedPoint, c.q));
    Type(QString("1,%1").arg(c.value));
    ASSERT_TRUE(Set()->isEnabled());
    ClickSet();
    switch (c.dataType) {
    // With fixed point, codes 3 and 4 hold a scaled integer as wide as the real, so the bytes are
    // read back as int32_t or int64_t.
    case 3:
        if (c.fixedPoint)
            EXPECT_EQ(m_array.At<int32_t>(1), c.expected);
        else
            EXPECT_EQ(m_array.At<float>(1), float(c.expectedReal));
        EXPECT_EQ(m_array.At<int32_t>(2), 0) << "one element only";
        break;
    case 4:
        if (c.fixedPoint)
            EXPECT_EQ(m_array.At<int64_t>(1), c.expected);
        else
            EXPECT_EQ(m_array.At<double>(1), c.expectedReal);
        EXPECT_EQ(m_array.At<int64_t>(2), 0);
        break;
    case 6:
        EXPECT_EQ(m_array.At<int16_t>(1), c.expected);
        EXPECT_EQ(m_array.At<int16_t>(2), 0);
        break;
    case 7:
        EXPECT_EQ(m_array.At<int32_t>(1), c.expected);
        break;
    case 8:
        EXPECT_EQ(m_array.At<int64_t>(1), c.expected);
        break;
    default:
        EXPECT_EQ(m_array.At<uint8_t>(1), c.expected);
        EXPECT_EQ(m_array.At<uint8_t>(2), 0);
        break;
    }
    EXPECT_TRUE(m_array.GuardsUntouched());
}

// Fixed point multiplies by 2^q and cuts toward zero: 1.5 at q 8 is 384, and -0.99 at q 4 is
// -15.84, stored as -15. Codes 7 and 8 clamp at their limits, while the narrower 6 and 9 keep the
// low bits: 70000 - 65536 = 4464 and 300 - 256 = 44. At q 40 the input has a fraction that a float
// would round away to 3, so the scaling must happen in double.
INSTANTIATE_TEST_SUITE_P(DataTypes, SetValueStore,
    testing::Values(StoreCase { "float32", 3, false, 0, "7.5", 0, 7.5 },
        StoreCase { "float32RoundsToSingle", 3, false, 0, "0.1", 0, double(0.1f) },
        StoreCase { "float32FixedPoint", 3, true, 8, "1.5", 384, 0 },
        StoreCase { "float32FixedPointTruncates", 3, true, 4, "-0.99", -15, 0 },
        StoreCase { "float32FixedPointSaturates", 3, true, 16, "1e9", INT32_MAX, 0 },
        StoreCase { "float64KeepsDoublePrecision", 4, false, 0, "0.1", 0, 0.1 },
        StoreCase { "float64FixedPoint", 4, true, 4, "0.5", 8, 0 },
        StoreCase { "float64FixedPointInDouble", 4, true, 40, "3.000000001",
            int64_t(3.000000001 * 1099511627776.0), 0 },
        StoreCase { "int16LowBits", 6, false, 0, "70000", 4464, 0 },
        StoreCase { "int16TruncatesTowardZero", 6, false, 0, "-1.9", -1, 0 },
        StoreCase { "int32Truncates", 7, false, 0, "-2.9", -2, 0 },
        StoreCase { "int32Saturates", 7, false, 0, "3e9", INT32_MAX, 0 },
        StoreCase { "int32SaturatesLow", 7, false, 0, "-3e9", INT32_MIN, 0 },
        StoreCase { "int32NanIsZero", 7, false, 0, "nan", 0, 0 },
        StoreCase { "int64Wide", 8, false, 0, "5000000000", 5000000000LL, 0 },
        StoreCase { "int64Saturates", 8, false, 0, "1e30", INT64_MAX, 0 },
        StoreCase { "byteLowBits", 9, false, 0, "200", 0xC8, 0 },
        StoreCase { "byteWraps", 9, false, 0, "300", 44, 0 }),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

} // namespace
