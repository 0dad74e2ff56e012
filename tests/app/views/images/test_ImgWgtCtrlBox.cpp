/*
 * Tests which key codes a point on the on-screen keypad yields and where the keypad's parts lie.
 * One half drives a single ImgWgtCtrlBox of known centre and size, placing points by angle and
 * distance or at button centres. The other half builds an ImgWgt, resizes it, lets UpdateData lay
 * it out, then checks rectangles and the codes found at their centres.
 */
#include "app/views/images/ImgWgt.h"
#include "app/views/images/ImgWgtCtrlBox.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

// A pad centred at (200, 200) whose ring has a radius of 100 (P = 200).
class PadFixture : public testing::Test
{
protected:
    PadFixture() { m_pad.Update(QPoint(200, 200), QSize(250, 250)); }
    // A point at `radii` ring radii from the centre, `degrees` counter-clockwise from +x.
    QPointF At(double degrees, double radii) const
    {
        // Screen y grows downward, so the sine is subtracted: 90 degrees at 0.6 radii gives r = 60
        // and the point (200, 140), above the centre.
        const double r = radii * m_pad.PadSize() / 2;
        return QPointF(
            200 + r * qCos(qDegreesToRadians(degrees)), 200 - r * qSin(qDegreesToRadians(degrees)));
    }
    QList<int> Keys(const QPointF& point)
    {
        QList<int> keys;
        m_pad.AppendKeys(point, keys);
        return keys;
    }
    ImgWgtCtrlBox m_pad { 'W', 'S', 'A', 'D', 'J', 200, 250 };
};

struct SectorCase
{
    const char* name;
    double degrees;
    QList<int> keys;
};

class Sectors : public PadFixture, public testing::WithParamInterface<SectorCase>
{
};

TEST_P(Sectors, pressTheirDirections)
{
    // The comparison depends on order: a diagonal lists its two directions counter-clockwise, so
    // 315 degrees gives S before D.
    EXPECT_EQ(Keys(At(GetParam().degrees, 0.6)), GetParam().keys);
    EXPECT_TRUE(m_pad.Pressed());
}

// 10 and 350 degrees both give D, so the right sector has to span the wrap from 360 to 0.
INSTANTIATE_TEST_SUITE_P(Pad, Sectors,
    testing::Values(SectorCase { "right", 10, { 'D' } }, SectorCase { "upRight", 45, { 'D', 'W' } },
        SectorCase { "up", 90, { 'W' } }, SectorCase { "upLeft", 135, { 'W', 'A' } },
        SectorCase { "left", 180, { 'A' } }, SectorCase { "leftDown", 225, { 'A', 'S' } },
        SectorCase { "down", 270, { 'S' } }, SectorCase { "downRight", 315, { 'S', 'D' } },
        SectorCase { "rightAgain", 350, { 'D' } }),
    [](const testing::TestParamInfo<SectorCase>& info) { return std::string(info.param.name); });

TEST_F(PadFixture, deadCentreAndOutsideThePadPressNothing)
{
    EXPECT_TRUE(Keys(At(45, 0.25)).isEmpty());
    EXPECT_FALSE(m_pad.Pressed());
    EXPECT_TRUE(Keys(At(45, 1.1)).isEmpty());
    EXPECT_EQ(Keys(At(45, 1.0)).size(), 2) << "the ring reaches a little past its circle";
}

TEST_F(PadFixture, buttonsPressTheirCodesAsUnsignedBytes)
{
    EXPECT_EQ(Keys(m_pad.ButtonRect(0).center()), QList<int>({ 'J' }));
    // Read as a signed 8-bit char, 200 would turn into -56 and 250 into -6.
    EXPECT_EQ(Keys(m_pad.ButtonRect(1).center()), QList<int>({ 200 }))
        << "a code of 128 or more stays positive";
    EXPECT_EQ(Keys(m_pad.ButtonRect(2).center()), QList<int>({ 250 }));
}

TEST(KeypadLayout, followsTheWidgetSize)
{
    ImgWgt wgt({ 0, 320, 240, 2, 1, 0, 'J', 'K', 'L', 'U', 'I', 'O' }, nullptr);
    wgt.resize(740, 420);
    // Must follow the resize, since the rectangles below hold for 740 by 420: the pads sit 32 from
    // either side (476 + 232 = 740 - 32) and are centred on y 210.
    wgt.UpdateData();
    ASSERT_TRUE(wgt.HasKeypad());
    const ImgWgtCtrlBox* left = wgt.LeftPad();
    EXPECT_EQ(left->PadSize(), 232.0f);
    EXPECT_EQ(left->PadRect(), QRectF(32, 94, 232, 232));
    EXPECT_EQ(left->ButtonRect(0), QRectF(56, 341, 46, 34));
    EXPECT_EQ(left->ButtonRect(1), QRectF(125, 341, 46, 34));
    EXPECT_EQ(left->ButtonRect(2), QRectF(194, 341, 46, 34));
    EXPECT_EQ(left->GetButtonYOrg(), 358);
    EXPECT_EQ(wgt.RightPad()->PadRect(), QRectF(476, 94, 232, 232));

    // These key rectangles have fractions such as 280.2 that binary floating point cannot hold
    // exactly, hence the tolerance.
    auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9
            && std::abs(a.width() - b.width()) < 1e-9 && std::abs(a.height() - b.height()) < 1e-9;
    };
    EXPECT_TRUE(near(wgt.KeyRect(ImgWgt::kSpace), QRectF(276.5, 337, 185, 42)));
    EXPECT_TRUE(near(wgt.KeyRect(ImgWgt::kHome), QRectF(280.2, 185.8, 74, 42)));
    EXPECT_TRUE(near(wgt.KeyRect(ImgWgt::kPgDn), QRectF(383.8, 269.8, 74, 42)));
}

TEST(KeypadLayout, widgetHitTestPrefersTheFiveKeys)
{
    ImgWgt wgt({ 0, 320, 240, 2, 1, 0, 'J', 'K', 'L', 'U', 'I', 'O' }, nullptr);
    wgt.resize(740, 420);
    wgt.UpdateData();
    QList<int> keys;
    wgt.AppendKeys(wgt.KeyRect(ImgWgt::kHome).center(), keys);
    EXPECT_EQ(keys, QList<int>({ 36 }));
    // Emptied between the two probes so that the second comparison sees only the codes of the
    // second point.
    keys.clear();
    wgt.AppendKeys(wgt.RightPad()->ButtonRect(2).center(), keys);
    EXPECT_EQ(keys, QList<int>({ 'O' }));
}

} // namespace
