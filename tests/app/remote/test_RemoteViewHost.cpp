// The remote view as the main window runs it, on a copy of the example project whose launch
// items enable it: a controlling client clicks the Run button and the run starts, asks for a
// window size and keeps it; launch items that cannot start a server say why.

#include "RemoteTestSupport.h"
#include "WindowTestSupport.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/QORVSettings.h"
#include "app/remote/RemoteViewHost.h"
#include "app/remote/RtvClientServer.h"
#include "app/remote/RtvGuiGeometry.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using namespace RemoteTest;

class RemoteViewWindow : public WindowFixture
{
protected:
    // The example's launch items with the remote view as given and without auto-run.
    void UseLaunchItems(const QString& remoteView)
    {
        CopyExample();
        QString name;
        QStringList items;
        SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_folder.path(), false);
        int number = 0;
        for (QString& item : items) {
            if (!item.startsWith('#'))
                continue;
            ++number;
            if (number == 4)
                item = "#0|0|";
            if (number == 6)
                item = "#" + remoteView;
        }
        SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_folder.path(), true);
    }

    // The pointer coordinate of a point of the window, across its frame.
    static void PointerAt(Tavrel& window, const QPoint& point, int32_t& x, int32_t& y)
    {
        const RtvGuiGeometry g = RtvGuiGeometry::Take(&window);
        auto across = [](int value, int low, int high) {
            const int64_t span = high - low;
            return int32_t(((int64_t(value) - low) * 10000 + span - 1) / span);
        };
        x = across(point.x(), g.frameLeft, g.frameRight);
        y = across(point.y(), g.frameTop, g.frameBottom);
    }

    // Sends the state and waits a few UI ticks for the replay.
    static void Step(Client& client, const RtvRequest& request)
    {
        Reply reply;
        ASSERT_TRUE(client.Exchange(request, reply));
        ASSERT_FALSE(reply.image.isNull());
        SpinFor(200);
    }
};

TEST_F(RemoteViewWindow, clickOnTheRunButtonThroughAControlRequestStartsTheRun)
{
    const int base = ReserveBasePort(true);
    UseLaunchItems(QString("1|1|0|127.0.0.1|%1").arg(base));
    Tavrel& window = Open();
    ASSERT_NE(window.RemoteView().Server(), nullptr);
    EXPECT_TRUE(
        MessageText().contains(QString("RTV server running. IP:127.0.0.1 Port:%1").arg(base)))
        << qPrintable(MessageText());
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    ASSERT_FALSE(SimIsRunning());

    Client client(base, true, false);
    QWidget* run = window.ToolBar()->widgetForAction(window.RunAction());
    ASSERT_NE(run, nullptr);
    RtvRequest request = Request(50, true);
    PointerAt(window, run->mapTo(&window, run->rect().center()), request.x, request.y);
    Step(client, request);
    request.buttons = 1;
    Step(client, request);
    request.buttons = 0;
    Step(client, request);
    EXPECT_TRUE(WaitFor([] { return SimIsRunning(); }));
    EXPECT_EQ(window.RunCount(), 1);
}

TEST_F(RemoteViewWindow, askedWindowSizeIsKeptInsideTheScreen)
{
    const int base = ReserveBasePort(true);
    UseLaunchItems(QString("1|1|0|127.0.0.1|%1").arg(base));
    Tavrel& window = Open();
    Client client(base, true, false);
    RtvRequest request = Request(25, true);
    request.width = 700;
    request.height = 450;
    Step(client, request);
    EXPECT_TRUE(WaitFor([&] { return window.size() == QSize(700, 450); }));

    // Once asked for, the size stays, also after control has ended; a size beyond the screen
    // is cut to it.
    Step(client, Request(25, false));
    window.resize(640, 400);
    EXPECT_TRUE(WaitFor([&] { return window.size() == QSize(700, 450); }));
    request.width = 100000;
    request.height = -7;
    Step(client, request);
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_TRUE(WaitFor([&] { return window.width() == screen.width(); })) << window.width();
    EXPECT_LE(window.height(), screen.height());
}

// The pass phrase is a setting ("rtv_pass_phrase" of "QORV.cfg"); with it an enciphered server
// starts, and only a client with the same phrase reads its frames.
TEST_F(RemoteViewWindow, encipheredServerTakesThePassPhraseFromTheSettings)
{
    const int base = ReserveBasePort(true);
    UseLaunchItems(QString("1|1|1|127.0.0.1|%1").arg(base));
    // The settings are made once per process (test_QORVSettings reads the element itself).
    if (!QORVSettings::Inst())
        QORVSettings::Initialize(nullptr, m_folder.path(), QCoreApplication::applicationDirPath());
    QORVSettings::Inst()->m_rtvPassPhrase = kPassPhrase;
    Tavrel& window = Open();
    QORVSettings::Inst()->m_rtvPassPhrase.clear(); // the next window's server reads it again
    ASSERT_NE(window.RemoteView().Server(), nullptr);
    EXPECT_FALSE(MessageText().contains(kPassPhrase));

    Client client(base, true, true);
    Reply reply;
    ASSERT_TRUE(client.Exchange(Request(25), reply));
    EXPECT_EQ(reply.image.size(), QSize(reply.header.width, reply.header.height));
    EXPECT_FALSE(reply.image.isNull());

    QorvNet stranger(1, "some other phrase", true, 0);
    stranger.InitClient(0, "127.0.0.1", base + 1, 2000);
    stranger.WaitForConnection(kReplyWaitMs);
    std::vector<uint8_t> bytes(562, 0);
    EncodeRtvRequest(Request(25), bytes.data());
    std::copy(bytes.begin(), bytes.end(), stranger.SendBuf(562));
    ASSERT_EQ(stranger.SendData(0, 562, 0), 562);
    QByteArray jpeg;
    Spin([&] {
        uint8_t type = 0;
        uint8_t* payload = nullptr;
        const int64_t length = stranger.RecvData(type, payload);
        if (length < 24)
            return false;
        RtvReplyHeader header;
        const uint8_t* image = nullptr;
        const int32_t n = ParseRtvReply(payload, length, header, &image);
        if (n > 0)
            jpeg = QByteArray(reinterpret_cast<const char*>(image), n);
        return true;
    });
    EXPECT_TRUE(QImage::fromData(jpeg, "JPG").isNull()); // nothing it can read
}

struct LaunchCase
{
    const char* name;
    const char* item; // the remote view's launch item
    const char* message;
};

class RemoteViewLaunch : public RemoteViewWindow, public testing::WithParamInterface<LaunchCase>
{
};

TEST_P(RemoteViewLaunch, serverThatCannotStartSaysWhy)
{
    UseLaunchItems(GetParam().item);
    Tavrel& window = Open();
    EXPECT_EQ(window.RemoteView().Server(), nullptr);
    EXPECT_TRUE(MessageText().contains(GetParam().message)) << qPrintable(MessageText());
    EXPECT_FALSE(MessageText().contains("RTV server running"));
}

INSTANTIATE_TEST_SUITE_P(Items, RemoteViewLaunch,
    testing::Values(LaunchCase { "portNotANumber", "1|1|0|127.0.0.1|abc",
                        "RTV server not started: the base port \"abc\"" },
        LaunchCase { "portOutOfRange", "1|1|0|127.0.0.1|65533",
            "RTV server not started: the base port \"65533\"" },
        LaunchCase { "cipherWithoutPassPhrase", "1|1|1|127.0.0.1|52300",
            "RTV server not started: it is to encipher its links, but no pass phrase is set" }),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

} // namespace
