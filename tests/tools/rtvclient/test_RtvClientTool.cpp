/*
 * Tests the remote-view client tool at two levels: its pixel and key helpers are called directly,
 * while option handling and saving a frame are tested by running the built program through
 * RunTool. The last test works on a scratch copy of an example project, puts a reserved port into
 * its launch entries, starts the panel on it and repeats the tool until a frame is saved. The
 * tests share no state, but that one needs a display for the panel to fill.
 */
#include "../../app/remote/RemoteTestSupport.h"
#include "app/core/SimDataBase.h"
#include "app/remote/logic/RtvPointerMapping.h"
#include "tools/rtvclient/RtvClientTool.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A pixel of a frame as the tool sends it lands on that very pixel of the window.
TEST(RtvClientTool, pointerFromPixelLandsOnThePixel)
{
    // Pointer positions run from 0 to 10000, more steps than the largest frame here has pixels, so
    // each pixel can have a position of its own. Sizes start at 2, which keeps size - 1 above
    // zero.
    for (int size : { 2, 3, 200, 641, 1280 }) {
        for (int pixel = 0; pixel < size; ++pixel) {
            const int32_t x = RtvClientTool::PointerFromPixel(pixel, size);
            ASSERT_GE(x, 0);
            ASSERT_LE(x, 10000);
            const RtvPointerMapping::Point at
                = RtvPointerMapping::WindowPoint({ 0, 0 }, { size - 1, size - 1 }, x, x);
            ASSERT_EQ(at.x, pixel) << size;
        }
    }
    EXPECT_EQ(RtvClientTool::PointerFromPixel(5000, 100), 10000); // beyond the frame: its edge
    EXPECT_EQ(RtvClientTool::PointerFromPixel(-3, 100), 0);
}

// One row of the key table: text goes into ParseKey and the last three fields are the results
// expected from it. A character of 0 stands for a key that types nothing, as F5 and Ctrl+S do.
struct KeyCase
{
    const char* name;
    const char* text;
    int code;
    unsigned modifiers;
    char character;
};

class RtvClientToolKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(RtvClientToolKeys, nameOrCharacterGivesItsQtKey)
{
    // No row expects any of these starting values, so a result that ParseKey leaves unset fails
    // the test.
    int code = -1;
    unsigned modifiers = 99;
    char character = 'x';
    ASSERT_TRUE(RtvClientTool::ParseKey(GetParam().text, code, modifiers, character));
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(modifiers, GetParam().modifiers);
    EXPECT_EQ(character, GetParam().character);
}

// The name of each row becomes the suffix of its test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, RtvClientToolKeys,
    testing::Values(KeyCase { "small", "a", Qt::Key_A, 0, 'a' },
        KeyCase { "capital", "A", Qt::Key_A, Qt::ShiftModifier, 'A' },
        KeyCase { "digit", "7", Qt::Key_7, 0, '7' },
        KeyCase { "returnKey", "Return", Qt::Key_Return, 0, '\r' },
        KeyCase { "space", "Space", Qt::Key_Space, 0, ' ' },
        KeyCase { "functionKey", "F5", Qt::Key_F5, 0, 0 },
        KeyCase { "withControl", "Ctrl+S", Qt::Key_S, Qt::ControlModifier, 0 }),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(RtvClientTool, unknownKeysAreRefused)
{
    int code = 0;
    unsigned modifiers = 0;
    char character = 0;
    EXPECT_FALSE(RtvClientTool::ParseKey("NoSuchKey", code, modifiers, character));
    EXPECT_FALSE(RtvClientTool::ParseKey("", code, modifiers, character));
    EXPECT_FALSE(RtvClientTool::ParseKey("a,b", code, modifiers, character));
}

// Runs the tool to its end and returns its exit code, or -1 when it does not start or takes over
// 60 seconds; output is then left as it was. Otherwise output gets all of standard output followed
// by all of standard error, not in the order of printing.
int RunTool(const QStringList& arguments, QString* output = nullptr)
{
    QProcess tool;
    tool.start(QORV_RTV_CLIENT, arguments);
    if (!tool.waitForFinished(60000))
        return -1;
    if (output)
        *output
            = QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitCode();
}

TEST(RtvClientTool, badOptionsExitWithTwo)
{
    QString output;
    EXPECT_EQ(RunTool({ "--save", "x.png" }, &output), 2);
    EXPECT_TRUE(output.contains("--port")) << qPrintable(output);
    EXPECT_EQ(RunTool({ "--port", "52100", "--click", "1,2" }, &output), 2);
    EXPECT_TRUE(output.contains("need --control")) << qPrintable(output);
    // With --control given, the refusal comes from the key name and not from the rule checked just
    // above.
    EXPECT_EQ(RunTool({ "--port", "52100", "--control", "--key", "NoSuchKey" }, &output), 2);
    EXPECT_EQ(RunTool({ "--port", "52100", "--cipher" }, &output), 2);
    EXPECT_TRUE(output.contains("pass phrase")) << qPrintable(output);
}

// The example panel, started by the launcher as a user starts it, with its remote view on a
// port of this test's own; the tool saves what it shows.
TEST(RtvClientTool, savesAFrameOfTheRunningExample)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir example(QString(QORV_BUILD_DIR) + "/examples/oscillator");
    // The "/." copies the contents of the example and not the folder itself, so the project files
    // lie directly in the scratch folder and the build tree stays unchanged.
    ASSERT_EQ(QProcess::execute("cp", { "-r", example.path() + "/.", folder.path() }), 0);
    const int base = RemoteTest::ReserveBasePort(true);
    QString name;
    QStringList items;
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, folder.path(), false);
    // The && skips the increment for entries without '#', so number counts marked entries only:
    // the sixth is replaced, and the seventh makes it 7 and stays as it is.
    int number = 0;
    for (QString& item : items)
        if (item.startsWith('#') && ++number == 6)
            item = QString("#1|1|0|127.0.0.1|%1").arg(base);
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, folder.path(), true);

    QProcess panel;
    panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    panel.start(QORV_TAVREL_RUN, { folder.path() });
    ASSERT_TRUE(panel.waitForStarted());
    const QString frame = folder.path() + "/frame.png";
    QString output;
    int code = -1;
    // The panel needs time before it answers, so failed runs are repeated, with half a second
    // before each and at most 30 in all. The output kept is that of the last run that finished.
    for (int attempt = 0; attempt < 30 && code != 0; ++attempt) {
        QThread::msleep(500);
        code = RunTool(
            { "--port", QString::number(base), "--scale", "50", "--save", frame }, &output);
    }
    // The panel is stopped before the checks, because a failing ASSERT leaves the test at once.
    panel.terminate();
    panel.waitForFinished(30000);
    ASSERT_EQ(code, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("control 0")) << qPrintable(output);
    QImage image(frame);
    ASSERT_FALSE(image.isNull());
    const QSize screen(1280, 1024); // the panel fills the X server's screen
    // Scale 50 halves both sides: 1280 x 1024 becomes 640 x 512.
    EXPECT_EQ(image.size(), screen / 2);
    QSet<QRgb> colours;
    // Every fourth pixel both ways gives 160 x 128 samples, enough to tell a drawn panel from a
    // plain fill.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50); // a panel, not an empty picture
}

} // namespace
