#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// Widget tests need one application object for the whole process. The test environment (the
// offscreen platform, no real-time priority for the model thread) is the default here too, so
// that a direct run behaves as under CTest. Listing the tests needs no application object.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QORV_RT_PRIORITY"))
        qputenv("QORV_RT_PRIORITY", "0");
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!testing::GTEST_FLAG(list_tests))
        app = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
