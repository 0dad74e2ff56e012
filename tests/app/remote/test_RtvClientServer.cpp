// The remote-view server over loopback TCP and UDP, plain and enciphered, with a window on the
// X server the test runs under: replies and their frames, the scale rule, requests of the wrong
// length, two clients with the control and whole-screen rules, the replay as Qt events and into
// the recording sink, and what ending control lets go of.

#include "RemoteTestSupport.h"
#include "app/remote/RtvClientServer.h"
#include "platform/RecordingInputSink.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace RemoteTest;
using QorvPlatform::RecordingInputSink;

struct LinkCase
{
    const char* name;
    bool tcp;
    bool cipher;
};

// A window with a line edit and a button, and a server for it started as the main window
// starts it; a timer stands in for the UI tick (geometry, replay).
class RtvServerFixture : public testing::Test
{
protected:
    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 300;

    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(0, 0, kWindowWidth, kWindowHeight);
        m_edit = new QLineEdit(m_window.get());
        m_edit->setGeometry(20, 20, 200, 30);
        m_button = new QPushButton("Press", m_window.get());
        m_button->setGeometry(20, 100, 120, 40);
        m_window->show();
        ASSERT_TRUE(Spin([&] {
            return m_window->isVisible() && m_window->windowHandle()
                && m_window->windowHandle()->isExposed();
        }));
        SpinFor(50);
    }

    void TearDown() override
    {
        m_tick.reset();
        m_server.reset();
        m_window.reset();
    }

    void Start(bool tcp, bool cipher, bool allowFullScreen = false, bool allowSystemEvents = false)
    {
        m_tcp = tcp;
        m_cipher = cipher;
        m_base = ReserveBasePort(tcp);
        ASSERT_NE(m_base, 0);
        m_server = std::make_unique<RtvClientServer>(m_window.get(), Reporter());
        m_server->UpdateSettings(false, 100, 10, 50, 2000);
        m_server->SetControlEnabled(true);
        if (cipher)
            m_server->SetPassPhrase(kPassPhrase);
        m_server->SetCapturePolicy(allowFullScreen, allowSystemEvents);
        m_server->SetInputSinkChoice(QorvPlatform::InputSinkChoice::Recording);
        ASSERT_TRUE(m_server->InitServer("127.0.0.1", m_base, cipher, tcp, m_window.get()));
        // Each task binds its port in its first pass; a datagram sent before that is lost.
        ASSERT_TRUE(Spin([&] {
            for (int port = m_base; port < m_base + 4; ++port)
                if (LinkTestPorts::ProbeBind(quint16(port), tcp))
                    return false;
            return true;
        }));
        m_tick = std::make_unique<QTimer>();
        QObject::connect(m_tick.get(), &QTimer::timeout, [this] {
            m_server->RefreshGuiGeometry();
            if (!m_server->IsSystemEventsMode())
                m_server->ProcessControlEvents(m_window.get());
        });
        m_tick->start(20);
    }

    std::unique_ptr<Client> Connect(int link = 0)
    {
        return std::make_unique<Client>(m_base + link, m_tcp, m_cipher);
    }

    // The pointer coordinate of a window pixel (no frame around the window here).
    static int32_t Pointer(int pixel, int size)
    {
        return int32_t((int64_t(pixel) * 10000 + size - 2) / (size - 1));
    }

    // Sends the state and lets the replay take it (a few UI ticks).
    void Step(Client& client, const RtvRequest& request)
    {
        Reply reply;
        ASSERT_TRUE(client.Exchange(request, reply));
        SpinFor(120);
    }

    // The server reports from its link tasks too.
    RtvClientServer::Reporter Reporter()
    {
        return [this](int32_t level, const QString& text) {
            std::lock_guard<std::mutex> lock(m_messagesMutex);
            m_messages << QString::number(level) + ": " + text;
        };
    }

    QStringList Messages()
    {
        std::lock_guard<std::mutex> lock(m_messagesMutex);
        return m_messages;
    }

    RecordingInputSink* Recording() const
    {
        return static_cast<RecordingInputSink*>(m_server->InputSinkForTests());
    }

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    std::unique_ptr<RtvClientServer> m_server;
    std::unique_ptr<QTimer> m_tick;
    std::mutex m_messagesMutex;
    QStringList m_messages;
    int m_base = 0;
    bool m_tcp = true;
    bool m_cipher = false;
};

class RtvServerLinks : public RtvServerFixture, public testing::WithParamInterface<LinkCase>
{
protected:
    void StartLink() { Start(GetParam().tcp, GetParam().cipher); }
};

TEST_P(RtvServerLinks, replyEchoesTheRequestHeadWithTheControlStateAndADecodableFrame)
{
    StartLink();
    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.captureKind = 7; // not used, echoed
    request.quality = 35;
    request.width = 0;
    Reply reply;
    ASSERT_TRUE(client->Exchange(request, reply));
    std::vector<uint8_t> sent(562);
    EncodeRtvRequest(request, sent.data());
    for (int i = 0; i < 12; ++i) {
        if (i != 2)
            EXPECT_EQ(reply.head[size_t(i)], sent[size_t(i)]) << i;
    }
    EXPECT_EQ(reply.head[2], 1); // control is enabled and this link holds it
    EXPECT_EQ(reply.header.width, kWindowWidth / 2);
    EXPECT_EQ(reply.header.height, kWindowHeight / 2);
    ASSERT_FALSE(reply.image.isNull());
    EXPECT_EQ(reply.image.size(), QSize(reply.header.width, reply.header.height));

    // Without control the state byte says 0, and the whole window comes at 100 %.
    ASSERT_TRUE(client->Exchange(Request(100, false), reply));
    EXPECT_EQ(reply.head[2], 0);
    EXPECT_EQ(reply.image.size(), QSize(kWindowWidth, kWindowHeight));
}

TEST_P(RtvServerLinks, requestsOfTheWrongLengthGetNoAnswerAndChangeNothing)
{
    StartLink();
    auto client = Connect();
    Reply reply;
    ASSERT_TRUE(client->Exchange(Request(50, false), reply)); // the link stands
    const RtvControlState before = m_server->ControlState();
    RtvRequest control = Request(50, true);
    control.keys[0x41] = 1;
    control.x = 1234;
    control.width = 640;
    for (int size : { 561, 563, 5000 }) {
        ASSERT_TRUE(client->Send(control, size)) << size;
        EXPECT_FALSE(client->Receive(reply, 400)) << size;
        EXPECT_FALSE(m_server->IsLinkControlling(0)) << size;
        const RtvControlState now = m_server->ControlState();
        EXPECT_EQ(now.x, before.x) << size;
        EXPECT_EQ(now.keys[0x41], 0) << size;
        EXPECT_EQ(now.requestedWidth, 0) << size;
    }
    ASSERT_TRUE(client->Exchange(Request(25, false), reply)); // and it still answers
    EXPECT_EQ(reply.header.width, kWindowWidth / 4);
}

INSTANTIATE_TEST_SUITE_P(Links, RtvServerLinks,
    testing::Values(LinkCase { "tcpPlain", true, false }, LinkCase { "tcpCipher", true, true },
        LinkCase { "udpPlain", false, false }, LinkCase { "udpCipher", false, true }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

struct ScaleCase
{
    const char* name;
    int32_t scale;
    int percent;
};

class RtvServerScales : public RtvServerFixture, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(RtvServerScales, frameSizeFollowsTheScaleRule)
{
    Start(true, false);
    auto client = Connect();
    Reply reply;
    ASSERT_TRUE(client->Exchange(Request(GetParam().scale), reply));
    const QSize expected(
        kWindowWidth * GetParam().percent / 100, kWindowHeight * GetParam().percent / 100);
    EXPECT_EQ(QSize(reply.header.width, reply.header.height), expected);
    EXPECT_EQ(reply.image.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Scales, RtvServerScales,
    testing::Values(ScaleCase { "zero", 0, 50 }, ScaleCase { "above100", 101, 50 },
        ScaleCase { "negative", -5, 50 }, ScaleCase { "hundred", 100, 100 },
        ScaleCase { "quarter", 25, 25 }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(RtvServerFixture, twoClientsShareTheControlStateAndTheWholeScreen)
{
    Start(true, false, true);
    auto a = Connect(0);
    auto b = Connect(1);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    RtvRequest aRequest = Request(50, true);
    aRequest.fullScreen = true;
    Reply reply;
    ASSERT_TRUE(a->Exchange(aRequest, reply));
    EXPECT_EQ(reply.image.size(), screen / 2);
    const RtvControlState held = m_server->ControlState();

    // B holds no control but sees that A does, and gets the whole screen too.
    ASSERT_TRUE(b->Exchange(Request(50, false), reply));
    EXPECT_EQ(reply.head[2], 1);
    EXPECT_EQ(reply.image.size(), screen / 2);
    EXPECT_TRUE(m_server->IsLinkControlling(0));
    EXPECT_FALSE(m_server->IsLinkControlling(1));

    // B's requests change nothing of the control state, but its screen flag counts.
    RtvRequest bRequest = Request(50, false);
    bRequest.x = 9999;
    bRequest.keys[5] = 1;
    bRequest.fullScreen = true;
    aRequest.fullScreen = false;
    ASSERT_TRUE(a->Exchange(aRequest, reply));
    ASSERT_TRUE(b->Exchange(bRequest, reply));
    EXPECT_EQ(m_server->ControlState().x, held.x);
    EXPECT_EQ(m_server->ControlState().keys[5], 0);
    ASSERT_TRUE(a->Exchange(aRequest, reply));
    EXPECT_EQ(reply.image.size(), screen / 2);

    // A lets go of control: no link holds it now.
    ASSERT_TRUE(a->Exchange(Request(50, false), reply));
    ASSERT_TRUE(b->Exchange(Request(50, false), reply));
    EXPECT_EQ(reply.head[2], 0);
    EXPECT_EQ(reply.image.size(), QSize(kWindowWidth, kWindowHeight) / 2);
}

TEST_F(RtvServerFixture, wholeScreenAndSystemInputAreRefusedUnlessAllowed)
{
    Start(true, false);
    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.fullScreen = true;
    request.systemEvents = true;
    Reply reply;
    ASSERT_TRUE(client->Exchange(request, reply));
    EXPECT_EQ(reply.head[0], 1); // the wire is unchanged
    EXPECT_EQ(reply.image.size(), QSize(kWindowWidth, kWindowHeight) / 2);
    EXPECT_FALSE(m_server->IsServerCaptureFsEnabled());
    EXPECT_FALSE(m_server->IsSystemEventsMode());
    ASSERT_TRUE(client->Exchange(request, reply));
    const QStringList messages = Messages();
    EXPECT_EQ(messages.filter("rtv_full_screen").size(), 1) << qPrintable(messages.join('\n'));
    EXPECT_EQ(messages.filter("rtv_system_events").size(), 1);
    EXPECT_EQ(m_server->InputSinkForTests(), nullptr); // no device without the setting
}

TEST_F(RtvServerFixture, anEncipheredServerWithoutPassPhraseDoesNotStart)
{
    RtvClientServer server(m_window.get(), Reporter());
    EXPECT_FALSE(server.InitServer("127.0.0.1", ReserveBasePort(true), true, true, m_window.get()));
    EXPECT_EQ(server.LinkState(0), RtvClientServer::kEnded);
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("2: RTV server not started")) << qPrintable(messages[0]);
}

// A click gives the line edit the focus, then two keys type into it.
TEST_F(RtvServerFixture, controlReplaysPointerButtonsAndKeysAsQtEvents)
{
    Start(true, false);
    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.x = Pointer(60, kWindowWidth);
    request.y = Pointer(35, kWindowHeight);
    Step(*client, request);
    EXPECT_EQ(QCursor::pos(), m_window->mapToGlobal(QPoint(60, 35)));
    request.buttons = 1;
    Step(*client, request);
    request.buttons = 0;
    Step(*client, request);
    EXPECT_EQ(m_window->focusWidget(), m_edit);
    for (char key : { 'h', 'i' }) {
        request.lastChar = uint8_t(key);
        request.keys[key - 'a' + 'A'] = 1;
        Step(*client, request);
        request.keys[key - 'a' + 'A'] = 0;
        Step(*client, request);
    }
    EXPECT_EQ(m_edit->text(), "hi");
}

struct EndCase
{
    const char* name;
    bool disconnect; // else a request without control
};

class RtvServerEnds : public RtvServerFixture, public testing::WithParamInterface<EndCase>
{
protected:
    void End(std::unique_ptr<Client>& client)
    {
        if (GetParam().disconnect) {
            client->Close();
        } else {
            Reply reply;
            ASSERT_TRUE(client->Exchange(Request(50, false), reply));
        }
    }
};

TEST_P(RtvServerEnds, endingControlReleasesTheButtonItHeld)
{
    Start(true, false);
    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.x = Pointer(50, kWindowWidth);
    request.y = Pointer(120, kWindowHeight);
    Step(*client, request);
    request.buttons = 1;
    Step(*client, request);
    ASSERT_TRUE(m_button->isDown());
    End(client);
    EXPECT_TRUE(Spin([&] { return !m_button->isDown(); }));
    EXPECT_FALSE(m_server->ReplayMemory().HoldsInput());
}

TEST_P(RtvServerEnds, endingControlReleasesTheKeysItHeldOnTheDevice)
{
    Start(true, false, false, true);
    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.systemEvents = true;
    request.lastChar = 'a';
    request.keys['A'] = 1;
    request.buttons = 2;
    Step(*client, request);
    RecordingInputSink* sink = Recording();
    ASSERT_NE(sink, nullptr);
    ASSERT_TRUE(Spin([&] { return sink->Events().size() >= 6; }));
    sink->Clear();
    End(client);
    ASSERT_TRUE(Spin([&] { return !m_server->ReplayMemory().HoldsInput(); }));
    std::vector<std::array<int, 3>> records;
    for (const auto& event : sink->Events())
        records.push_back({ event.type, event.code, event.value });
    EXPECT_EQ(records,
        (std::vector<std::array<int, 3>> {
            { 1, 0x111, 0 }, { 0, 0, 0 }, { 1, 30, 0 }, { 0, 0, 0 } }));
}

INSTANTIATE_TEST_SUITE_P(Ends, RtvServerEnds,
    testing::Values(EndCase { "byRequest", false }, EndCase { "byDisconnect", true }),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// In system-events mode link task 0 replays: the cursor is placed by the GUI thread, the
// records go to the device (here the recording sink), no Qt event reaches the window.
TEST_F(RtvServerFixture, systemEventsGoToTheDeviceAndTheCursor)
{
    Start(false, true, false, true);
    RecordingInputSink* sink = Recording();
    ASSERT_NE(sink, nullptr);
    int setupCalls = 0;
    for (const auto& entry : sink->Entries())
        setupCalls += entry.kind == RecordingInputSink::Kind::SetupCall;
    EXPECT_EQ(setupCalls, 4 + 2 + 1 + 3 + 256 + 1);
    sink->Clear();

    auto client = Connect();
    RtvRequest request = Request(50, true);
    request.systemEvents = true;
    request.x = Pointer(60, kWindowWidth);
    request.y = Pointer(35, kWindowHeight);
    request.lastChar = 'q';
    request.keys['Q'] = 1;
    request.wheelY = 3;
    Step(*client, request);
    ASSERT_TRUE(Spin([&] { return sink->Events().size() >= 6; }));
    EXPECT_TRUE(Spin([&] { return QCursor::pos() == m_window->mapToGlobal(QPoint(60, 35)); }));
    std::vector<std::array<int, 3>> records;
    for (const auto& event : sink->Events())
        records.push_back({ event.type, event.code, event.value });
    EXPECT_EQ(records,
        (std::vector<std::array<int, 3>> {
            { 2, 8, 3 }, { 0, 0, 0 }, { 1, 16, 0 }, { 0, 0, 0 }, { 1, 16, 1 }, { 0, 0, 0 } }));
    EXPECT_TRUE(m_edit->text().isEmpty());
}

// Four clients at once, each on a thread of its own, with control and system-wide input: the
// link tasks store control state while the replay runs on task 0 and on the UI tick, and the
// GUI thread grabs for all of them. Every request is answered with a whole frame.
TEST_F(RtvServerFixture, fourClientsAtOnceAreAllAnsweredWhileTheReplayRuns)
{
    Start(false, false, true, true);
    constexpr int kExchanges = 25;
    std::atomic<int> answered[4] = {};
    std::atomic<int> finished { 0 };
    std::vector<std::thread> clients;
    for (int link = 0; link < 4; ++link) {
        clients.emplace_back([&, link] {
            QorvNet net(0, QString(), false, 0);
            net.InitClient(0, "127.0.0.1", m_base + link, 2000);
            net.SendBuf(1024);
            net.RecvBuf(1 << 20);
            for (int i = 0; i < kExchanges; ++i) {
                RtvRequest request = Request(25 + 25 * (i % 3), link < 2);
                request.systemEvents = link == 0;
                request.fullScreen = link == 3 && i % 5 == 0;
                request.keys['A' + i % 26] = 1;
                request.lastChar = uint8_t('a' + i % 26);
                request.buttons = i % 4;
                request.x = 400 * i;
                request.y = 10000 - 400 * i;
                EncodeRtvRequest(request, net.SendBuf(562));
                while (net.SendData(0, 562, 0) != 562)
                    QThread::msleep(1); // the first send binds the socket
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < kReplyWaitMs) {
                    uint8_t type = 0;
                    uint8_t* payload = nullptr;
                    const int64_t length = net.RecvData(type, payload);
                    RtvReplyHeader header;
                    if (length >= 24) {
                        if (ParseRtvReply(payload, length, header, nullptr) > 0)
                            ++answered[link];
                        break;
                    }
                    QThread::msleep(1);
                }
            }
            ++finished;
        });
    }
    EXPECT_TRUE(Spin([&] { return finished.load() == 4; }, 4 * kReplyWaitMs));
    for (auto& client : clients)
        client.join();
    for (int link = 0; link < 4; ++link)
        EXPECT_EQ(answered[link].load(), kExchanges) << link;
    EXPECT_TRUE(Spin([&] { return Recording()->Events().size() > 0; }));
}

// The client role of the class against the server: its frames come into its frame slot, and
// the state its setters leave reaches the server.
TEST_F(RtvServerFixture, clientRoleReceivesFramesAndSendsItsState)
{
    Start(true, false);
    RtvClientServer client(nullptr);
    client.UpdateSettings(false, 50, 60, 20, 2000);
    client.SetControlEnabled(true);
    client.SetMousePos(2500, 7500);
    client.SetKey('z', 'Z', 0, true);
    ASSERT_TRUE(client.InitClient(0, "127.0.0.1", m_base, false, true, nullptr));
    ASSERT_TRUE(Spin([&] { return client.ClientFrameCount() >= 3; }));
    QByteArray jpeg;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(client.TakeClientFrame(jpeg, width, height));
    EXPECT_EQ(QSize(width, height), QSize(kWindowWidth, kWindowHeight) / 2);
    QImage image;
    ASSERT_TRUE(image.loadFromData(jpeg, "JPG"));
    EXPECT_EQ(image.size(), QSize(width, height));
    EXPECT_TRUE(m_server->IsLinkControlling(0));
    EXPECT_EQ(m_server->ControlState().x, 2500);
    EXPECT_EQ(m_server->ControlState().y, 7500);
    EXPECT_EQ(m_server->ControlState().keys['Z'], 1);
    EXPECT_EQ(client.LastReplyControlState(), 1);
}

} // namespace
