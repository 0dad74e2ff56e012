#pragma once

#include "app/core/handover/LatestValueSlot.h"
#include "app/remote/RtvGuiGeometry.h"
#include "app/remote/logic/RtvControlState.h"
#include "app/remote/logic/RtvReplayPlan.h"
#include "app/remote/logic/RtvSysEventWriter.h"
#include "platform/InputSink.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FrameSlot;
class QorvNet;
class RtvGuiRequests;
struct RtvRequest;

// The remote-view server: up to four clients, one per port from a base port, each on a framed
// link (QorvNet) served by a link task of its own, receive the main window (or the whole primary
// screen) as a scaled JPEG for every request they send; a client that takes control has its key
// and mouse state replayed into the panel as Qt events or, in system-events mode, as records of
// the virtual input device "QorvRtvDevice". The class also offers a client role (one link task
// that sends requests and keeps the frames it receives). docs/remote-view.md has the protocol.
//
// Whole-screen capture and system-wide input reach beyond the panel: each needs its setting
// (SetCapturePolicy) and is refused with one message otherwise. An enciphered server needs a
// pass phrase; the cipher keeps the stream secret but does not authenticate requests.
//
// Threads: construction, the settings, InitServer/InitClient, the Qt replay, the window-size
// read and destruction on the GUI thread. The link tasks run on a thread pool of the server's
// own. Grabs, widget and cursor reads and cursor placement happen on the GUI thread (a task
// asks and waits with a bound); scaling and JPEG encoding on the task. The link state words,
// per-link flags, control-enabled and new-control-data flags are atomics; the control state and
// the replay's memory are guarded by one mutex. The destructor stops and joins every task.
class RtvClientServer
{
public:
    static constexpr int kLinks = 4;
    static constexpr int kPassMs = 5;
    static constexpr int kWaitForClientMs = 50;
    // Bounds of the GUI thread's work that a task waits for.
    static constexpr int kGrabWaitMs = 1000;
    static constexpr int kCursorWaitMs = 200;
    // How long a server link's transport waits for a client in one pass, so that a stop is
    // taken within a few passes.
    static constexpr int kAcceptWaitMs = 100;
    static constexpr int kTaskStartWaitMs = 2000;
    static constexpr int kStopWaitMs = 5000;
    static constexpr int64_t kServerSendBuffer = 5000000;
    static constexpr int64_t kServerRecvBuffer = 2048;
    static constexpr int64_t kSendHeadroom = 200024;
    static constexpr size_t kClientFrameCapacity = 8 * 1024 * 1024;

    // Link state words.
    enum LinkState : int32_t {
        kEnded = 0,
        kStarting = 1,
        kRunning = 2,
        kStopRequested = -1,
    };

    using Reporter = std::function<void(int32_t level, const QString& text)>;

    // `reporter` takes the server's messages (by default the message window).
    explicit RtvClientServer(QWidget* mainWindow, Reporter reporter = {});
    ~RtvClientServer();

    RtvClientServer(const RtvClientServer&) = delete;
    RtvClientServer& operator=(const RtvClientServer&) = delete;

    // Settings, GUI thread, before InitServer or InitClient.
    void UpdateSettings(
        bool systemEvents, int scale, int quality, int requestIntervalMs, int linkTimeoutMs);
    void SetControlEnabled(bool enabled);
    bool IsControlEnabled() const { return m_controlEnabled.load(std::memory_order_acquire); }
    // The key text of every link; never logged or shown.
    void SetPassPhrase(const QString& passPhrase) { m_passPhrase = passPhrase; }
    // Local settings that allow a client's whole-screen capture and system-wide input.
    void SetCapturePolicy(bool allowFullScreen, bool allowSystemEvents);
    void SetInputSinkChoice(QorvPlatform::InputSinkChoice choice) { m_sinkChoice = choice; }

    // Server role: false (nothing started) when it is enciphered without a pass phrase or its
    // tasks still run.
    bool InitServer(const QString& address, int basePort, bool encrypt, bool tcp, QWidget* widget);
    // Client role: one link task towards host:remotePort from localPort.
    bool InitClient(int localPort, const QString& host, int remotePort, bool encrypt, bool tcp,
        QWidget* widget);

    bool IsServerControlEnabled() const;
    bool IsServerCaptureFsEnabled() const;
    bool IsLinkControlling(int index) const;
    bool IsLinkFullScreen(int index) const;
    int32_t LinkState(int index) const;

    // The window size a controlling client asked for (0 x 0 = none) and the mode, under the lock.
    void RequestedWindowSize(int32_t& width, int32_t& height) const;
    bool IsSystemEventsMode() const;
    RtvControlState ControlState() const;
    RtvReplayMemory ReplayMemory() const;
    void ResetKbMouse();

    // GUI thread, on every UI tick: the geometry that link task 0 maps pointers with.
    void RefreshGuiGeometry();
    // One replay turn; `widget` is the window for pointer placement, null the main window. On
    // the GUI thread in the ordinary mode; link task 0 runs it in system-events mode.
    void ProcessControlEvents(QWidget* widget);

    // The state the client role sends (the application does not call these).
    void SetKey(char ch, int key, unsigned modifiers, bool down);
    void SetMouseButtons(unsigned buttons);
    void SetMouseDClick(uchar clicked);
    void SetMousePos(int x, int y);
    void SetMouseWheel(int x, int y);

    // Client role: the request (from the control state), one receive step of its reply.
    bool Client_SendRequestToServer(QorvNet* link, bool fullScreen, bool systemEvents, bool control,
        int width, int height, int kind, int scale, int quality);
    int Client_RecvServerResponse(QorvNet* link, int& width, int& height, uchar** jpeg);
    // Client role, one reader thread: the newest frame received since the last call (false
    // when none came), and how many have come.
    bool TakeClientFrame(QByteArray& jpeg, int& width, int& height);
    uint64_t ClientFrameCount() const;
    // Client role: the control-state byte of the last reply.
    int LastReplyControlState() const { return m_lastReplyControl.load(std::memory_order_acquire); }

    // Capture and encoding. GrabScreen on the GUI thread; ScaleImage and ImageToByteArray on
    // any thread; Grab (GrabScreen, then the scale rule) on the GUI thread.
    static bool GrabScreen(QWidget* widget, QImage& image, bool fullScreen);
    static bool Grab(QWidget* widget, QImage& image, bool fullScreen, int scale, int kind);
    static QImage ScaleImage(const QImage& image, int scale);
    static bool ImageToByteArray(
        const QImage& image, QByteArray& bytes, int quality, const char* format);

    // The virtual input device (re)created, removed (InitServer and the destructor call them).
    void InitSysEventsApi();
    void ClearSysEventsApi();
    // The sink of the system-events mode (null before InitSysEventsApi); tests read it.
    QorvPlatform::InputSink* InputSinkForTests() const { return m_inputSink.get(); }

    // Per-frame time of the server's turns (request read to reply sent), for the benchmark.
    struct TurnTimes
    {
        uint64_t turns = 0;
        uint64_t totalNs = 0;
    };
    TurnTimes ServerTurnTimes() const;

private:
    struct LinkContext; // a link task's own state (RtvServerLink.cpp)

    bool TasksEnded() const;
    bool StartTask(int index, QWidget* widget);
    void CommThread(QWidget* widget, int index);
    void ServerPass(LinkContext& context);
    void ClientPass(LinkContext& context);
    void PublishClientFrame(int width, int height, const uchar* jpeg, int length);
    std::unique_ptr<QorvNet> CreateServerLink(int index) const;
    std::unique_ptr<QorvNet> CreateClientLink() const;
    int64_t ServerProcess(QorvNet* link, QWidget* widget, int index);
    void TakeRequestFlags(const RtvRequest& request, int index);
    int64_t SendReply(
        QorvNet* link, const uint8_t* request, const QImage& image, const QByteArray& jpeg);
    void EncodeFrame(int scale, int quality, QImage& image, QByteArray& jpeg);
    void LinkGone(int index);
    void EndControlWhenNoneHolds();
    void ReleaseHeldInput(); // under m_controlMutex
    void SayOnce(std::atomic<bool>& said, int32_t level, const QString& text);

    // Replay (RtvInputReplay.cpp).
    struct ReplayTurn;
    bool PlanReplayTurn(QWidget* window, ReplayTurn& turn);
    void ReplayQtTurn(QWidget* window, ReplayTurn& turn);
    void ReplaySystemTurn(ReplayTurn& turn);
    void PostQtAction(QWidget* target, const RtvInputAction& action, const QPoint& local,
        const QPoint& own, const QPoint& global);

    void ReportWriteFailure();

    void Report(int32_t level, const QString& text) const;

    QPointer<QWidget> m_mainWindow;
    Reporter m_reporter;

    // Written on the GUI thread before the tasks start, read by them afterwards.
    QString m_bindAddress;
    int32_t m_basePort = 0;
    QString m_remoteHost;
    int32_t m_remotePort = 0;
    bool m_encrypt = false;
    bool m_tcp = false;
    bool m_serverRole = false;
    int32_t m_scale = 70;
    int32_t m_quality = 50;
    int32_t m_requestIntervalMs = 50;
    int32_t m_linkTimeoutMs = 2000;
    QString m_passPhrase;
    bool m_allowFullScreen = false;
    bool m_allowSystemEvents = false;
    QorvPlatform::InputSinkChoice m_sinkChoice = QorvPlatform::InputSinkChoice::Device;

    std::atomic<int32_t> m_linkState[kLinks];
    std::atomic<int32_t> m_newControlData { 0 };
    std::atomic<bool> m_controlEnabled { false };
    std::atomic<uint8_t> m_linkControl[kLinks];
    std::atomic<uint8_t> m_linkFullScreen[kLinks];
    std::atomic<bool> m_fullScreenRefusedSaid { false };
    std::atomic<bool> m_systemEventsRefusedSaid { false };
    std::atomic<int> m_lastReplyControl { 0 };
    std::atomic<uint64_t> m_turns { 0 };
    std::atomic<uint64_t> m_turnNs { 0 };
    // Each entry belongs to its link task alone.
    int64_t m_lastRequestMs[kLinks] = {};
    QImage m_linkImage[kLinks];
    QByteArray m_linkJpeg[kLinks];

    mutable std::mutex m_controlMutex;
    RtvControlState m_control; // guarded by m_controlMutex
    RtvReplayMemory m_memory; // guarded by m_controlMutex

    LatestValueSlot<RtvGuiGeometry> m_guiGeometry;
    std::unique_ptr<RtvGuiRequests> m_gui;
    std::unique_ptr<QorvPlatform::InputSink> m_inputSink;
    RtvSysEventWriter m_sysEvents; // GUI thread before and after the tasks, task 0 between
    std::unique_ptr<FrameSlot> m_clientFrames; // client role: task 0 publishes, one reader takes
    QThreadPool m_pool; // declared last: its threads are joined before the members go
};
