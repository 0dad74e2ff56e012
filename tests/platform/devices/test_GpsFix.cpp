// A fixed GPS fix as a setting writes it.
#include "platform/devices/GpsFix.h"

#include <gtest/gtest.h>

namespace {

using QorvPlatform::ParseGpsFix;

TEST(GpsFix, latitudeLongitudeAndAltitude)
{
    const auto fix = ParseGpsFix(" 12.5, -45.25 ,100");
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->latitude, 12.5);
    EXPECT_EQ(fix->longitude, -45.25);
    EXPECT_EQ(fix->altitude, 100.0);
    // Both limits belong to the range; 91 and -180.5 below lie just outside it.
    const auto flat = ParseGpsFix("-90,180");
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->altitude, 0.0);
}

TEST(GpsFix, anythingElseIsNoFix)
{
    // Among these are a trailing comma, which leaves an empty third part, a space inside a number,
    // and 1e999, which overflows a double.
    for (const char* text : { "", "12.5", "12.5,45,1,2", "91,0", "0,-180.5", "a,b", "12,5;45",
             "nan,0", "0,inf", "0,0,1e999", "12,5,", "1 2,3" })
        EXPECT_FALSE(ParseGpsFix(text)) << text;
}

} // namespace
