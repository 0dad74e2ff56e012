#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need one application object for the whole process. CTest sets the offscreen
// platform; test discovery at build time runs without it, so it is the default here too.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
