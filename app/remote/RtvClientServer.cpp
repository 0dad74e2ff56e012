// RtvClientServer: construction, settings, the start of the link tasks and their stop, the
// per-link flags and the control state's accessors.

#include "app/remote/RtvClientServer.h"

#include "app/core/DataSingleton.h"
#include "app/core/handover/FrameSlot.h"
#include "app/remote/RtvGuiRequests.h"

#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <thread>

RtvClientServer::RtvClientServer(QWidget* mainWindow, Reporter reporter)
    : m_mainWindow(mainWindow)
    , m_reporter(std::move(reporter))
    , m_gui(std::make_unique<RtvGuiRequests>([this] { return IsServerCaptureFsEnabled(); }))
{
    // The header gives these arrays no initial values, and TasksEnded reads the state words before
    // the first task is started, so they are set here.
    for (int i = 0; i < kLinks; ++i) {
        m_linkState[i].store(kEnded);
        m_linkControl[i].store(0);
        m_linkFullScreen[i].store(0);
    }
    m_gui->SetWindow(mainWindow);
    // A link task holds its thread for as long as it runs, so each link needs one; with fewer, a
    // task would stay queued and StartTask would wait out its bound.
    m_pool.setMaxThreadCount(kLinks);
    // A negative timeout keeps idle threads from expiring, so they last until the pool is
    // destroyed.
    m_pool.setExpiryTimeout(-1);
}

// Every task is told to stop and then joined: none may run on after the object has gone. The
// bound only decides when a stop that takes long is reported.
RtvClientServer::~RtvClientServer()
{
    // Only a running or starting task is asked to stop; a word that is already kEnded stays so. A
    // failed exchange overwrites its expected value, which is why the second try has a variable of
    // its own.
    for (auto& state : m_linkState) {
        int32_t running = kRunning;
        if (!state.compare_exchange_strong(running, kStopRequested)) {
            int32_t starting = kStarting;
            state.compare_exchange_strong(starting, kStopRequested);
        }
    }
    // Must precede the wait. A task may be waiting for a grab or a cursor move on the GUI thread,
    // which is blocked here; cancelling wakes it at once instead of after its bound.
    m_gui->Cancel();
    if (!m_pool.waitForDone(kStopWaitMs)) {
        Report(2,
            QStringLiteral("RTV server: a link task has not ended within %1 ms; waiting for it.")
                .arg(kStopWaitMs));
        m_pool.waitForDone(-1);
    }
    // Runs after the join because link task 0 uses the input device while it runs.
    ClearSysEventsApi();
}

void RtvClientServer::Report(int32_t level, const QString& text) const
{
    if (m_reporter)
        m_reporter(level, text);
    else
        DataSingleton::PostMessage(level, text);
}

void RtvClientServer::SayOnce(std::atomic<bool>& said, int32_t level, const QString& text)
{
    // exchange returns the old value, so when several link tasks get here together just one of
    // them reports.
    if (!said.exchange(true))
        Report(level, text);
}

void RtvClientServer::UpdateSettings(
    bool systemEvents, int scale, int quality, int requestIntervalMs, int linkTimeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_controlMutex);
        m_control.systemEvents = systemEvents;
    }
    // Plain members, unlike the mode above: the link tasks read them without a lock, so they must
    // be set before the tasks start.
    m_scale = scale;
    m_quality = quality;
    m_requestIntervalMs = requestIntervalMs;
    m_linkTimeoutMs = linkTimeoutMs;
}

void RtvClientServer::SetControlEnabled(bool enabled)
{
    m_controlEnabled.store(enabled, std::memory_order_release);
}

void RtvClientServer::SetCapturePolicy(bool allowFullScreen, bool allowSystemEvents)
{
    m_allowFullScreen = allowFullScreen;
    m_allowSystemEvents = allowSystemEvents;
}

// Refuses before it changes anything, then writes the settings, clears the control state and
// prepares the window, geometry and input device. The tasks come last because they read all of
// this as soon as they run.
bool RtvClientServer::InitServer(
    const QString& address, int basePort, bool encrypt, bool tcp, QWidget* widget)
{
    if (!TasksEnded())
        return false;
    if (encrypt && m_passPhrase.isEmpty()) {
        Report(2,
            QStringLiteral("RTV server not started: it is to encipher its links, but no pass "
                           "phrase is set (setting \"rtv_pass_phrase\")."));
        return false;
    }
    m_bindAddress = address;
    m_basePort = basePort;
    m_remoteHost.clear();
    m_remotePort = 0;
    m_encrypt = encrypt;
    m_tcp = tcp;
    m_serverRole = true;
    m_newControlData.store(0, std::memory_order_release);
    for (int i = 0; i < kLinks; ++i)
        m_linkControl[i].store(0, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_controlMutex);
        // Replaces the mode that UpdateSettings stored: a server starts in the ordinary mode.
        m_control.systemEvents = false;
        m_control.Reset();
        m_memory.Reset();
    }
    m_gui->SetWindow(widget ? widget : m_mainWindow.data());
    // Gives link task 0 a geometry to map pointers with before the first UI tick refreshes it.
    RefreshGuiGeometry();
    InitSysEventsApi();
    for (int i = 0; i < kLinks; ++i)
        StartTask(i, widget); // a slow start is reported; the task still runs when it comes
    return true;
}

bool RtvClientServer::TasksEnded() const
{
    for (const auto& state : m_linkState)
        if (state.load(std::memory_order_acquire) != kEnded)
            return false;
    return true;
}

// Starts one task and waits, with a bound, until it has taken its state.
bool RtvClientServer::StartTask(int index, QWidget* widget)
{
    // Set before the task is queued; set afterwards, it could overwrite the kRunning of a task
    // that had already begun.
    m_linkState[index].store(kStarting, std::memory_order_release);
    QtConcurrent::run(&m_pool, [this, widget, index] { CommThread(widget, index); });
    // The wait blocks the caller, polling every millisecond for up to 2000 ms. The steady clock
    // keeps the bound independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTaskStartWaitMs);
    while (m_linkState[index].load(std::memory_order_acquire) == kStarting) {
        if (std::chrono::steady_clock::now() > end) {
            Report(2,
                QStringLiteral("RTV server: link task %1 did not start within %2 ms.")
                    .arg(index)
                    .arg(kTaskStartWaitMs));
            // Gives up the wait, not the task: it stays queued, and its word stays kStarting, so
            // TasksEnded is still false.
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Needs both the local permission and a link in control. If link 2 holds control while the
// permission is off, the result is false.
bool RtvClientServer::IsServerControlEnabled() const
{
    if (!IsControlEnabled())
        return false;
    for (const auto& control : m_linkControl)
        if (control.load(std::memory_order_acquire))
            return true;
    return false;
}

// One link is enough. RtvGuiRequests asks this at each grab and shares the picture among the
// waiting links, so one client's wish for the whole screen decides the picture for the others too.
bool RtvClientServer::IsServerCaptureFsEnabled() const
{
    for (const auto& fullScreen : m_linkFullScreen)
        if (fullScreen.load(std::memory_order_acquire))
            return true;
    return false;
}

bool RtvClientServer::IsLinkControlling(int index) const
{
    // The range check comes first, so an index of -1 or 4 gives false without reading outside the
    // array.
    return index >= 0 && index < kLinks && m_linkControl[index].load(std::memory_order_acquire);
}

bool RtvClientServer::IsLinkFullScreen(int index) const
{
    return index >= 0 && index < kLinks && m_linkFullScreen[index].load(std::memory_order_acquire);
}

int32_t RtvClientServer::LinkState(int index) const
{
    return index >= 0 && index < kLinks ? m_linkState[index].load(std::memory_order_acquire)
                                        : kEnded;
}

void RtvClientServer::RequestedWindowSize(int32_t& width, int32_t& height) const
{
    // Both values are read under one lock, so a width is not paired with the height of another
    // request.
    std::lock_guard<std::mutex> lock(m_controlMutex);
    width = m_control.requestedWidth;
    height = m_control.requestedHeight;
}

bool RtvClientServer::IsSystemEventsMode() const
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    return m_control.systemEvents;
}

// Returns a copy, so the caller can look at a consistent state without holding the lock.
RtvControlState RtvClientServer::ControlState() const
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    return m_control;
}

RtvReplayMemory RtvClientServer::ReplayMemory() const
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    return m_memory;
}

// Clears the control state but leaves the replay memory as it is; InitServer resets both.
void RtvClientServer::ResetKbMouse()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.Reset();
}

void RtvClientServer::RefreshGuiGeometry()
{
    m_guiGeometry.Store(RtvGuiGeometry::Take(m_mainWindow.data()));
}

void RtvClientServer::SetKey(char ch, int key, unsigned modifiers, bool down)
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    // char may be signed, so the cast keeps codes above 127 positive: 0xE9 arrives as 233, not as
    // -23.
    m_control.SetKey(uint8_t(ch), key, int32_t(modifiers), down);
}

void RtvClientServer::SetMouseButtons(unsigned buttons)
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.buttons = int32_t(buttons);
}

void RtvClientServer::SetMouseDClick(uchar clicked)
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.doubleClick = clicked;
}

void RtvClientServer::SetMousePos(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.x = x;
    m_control.y = y;
}

void RtvClientServer::SetMouseWheel(int x, int y)
{
    // The values stay until the next request copies them and sets them back to 0.
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.wheelX = x;
    m_control.wheelY = y;
}

RtvClientServer::TurnTimes RtvClientServer::ServerTurnTimes() const
{
    // The counters are loaded one after the other, so a turn that ends in between may show in one
    // of them only; for an average over many turns that hardly matters.
    return TurnTimes { m_turns.load(std::memory_order_relaxed),
        m_turnNs.load(std::memory_order_relaxed) };
}
