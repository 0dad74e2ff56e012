// The application's OpenGL query, run under a virtual X server with Mesa (OpenGL 3.0 and up).
#include "common/GuiHelpers.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(GlCapability, withoutAGuiApplicationAnswersFalse)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(IsGlMultiSamplingSupported());
}

TEST(GlCapability, readsTheVersionFlagsOfARealContext)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = { name, nullptr };
    QApplication app(argc, argv);
    EXPECT_TRUE(IsGlMultiSamplingSupported());
}

} // namespace
