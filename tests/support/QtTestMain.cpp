#include "CoreTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// The one test main of every executable that needs a Qt application object: one QApplication
// for the whole process, made here and nowhere else. The test environment (the offscreen
// platform, no real-time priority for the model thread) is the default here too, so that a
// direct run behaves as under CTest. Listing the tests needs no application object.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QORV_RT_PRIORITY"))
        qputenv("QORV_RT_PRIORITY", "0");
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const auto app = std::make_unique<QApplication>(argc, argv);
    // No test may wait for a user: boxes go to the standard error stream unless a test records
    // them.
    CoreTest::UseLoggingBoxes();
    return RUN_ALL_TESTS();
}
