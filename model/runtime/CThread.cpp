#include "model/runtime/CThread.h"

#include "model/runtime/ModelThreadWaits.h"
#include "model/runtime/SpinWait.h"
#include "model/runtime/WordWait.h"
#include "platform/RealTimeScheduling.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A running body answers within one pass of its loop, so the controlling side spins this long
// before it rests on the state word; a resting body needs a wake-up first, which takes longer.
constexpr auto kSpinBeforeRest = std::chrono::microseconds(50);
// A rest on the state word lasts at most this long before the controlling side looks again
// (and gives its command again if the body overwrote it), in case the body changed a word
// without waking.
constexpr int64_t kRestSliceNs = 1000000;

void* ThreadEntry(void* arg)
{
    auto* param = static_cast<CTHREAD_PARAM*>(arg);
    param->body(param);
    return nullptr;
}

} // namespace

CThread::~CThread()
{
    Exit();
}

bool CThread::Initialize(CThreadBody body, void* user, bool highPriority, int cpu)
{
    if (IsAlive())
        return false;
    JoinIfExited();
    m_state.store(kStateNotStarted, std::memory_order_relaxed);
    m_command.store(kCommandNone, std::memory_order_relaxed);
    CTHREAD_PARAM param { body, user, &m_state, &m_command };
    if (pthread_create(&m_handle, nullptr, &ThreadEntry, &param) != 0)
        return false;
    m_joinable = true;

    QorvPlatform::RealTimeScheduling& scheduling = QorvPlatform::ActiveRealTimeScheduling();
    scheduling.SetFifoPriority(m_handle, highPriority ? kHighPriority : kDefaultPriority);
    if (cpu >= 0)
        scheduling.SetCpuAffinity(m_handle, cpu);

    const bool spins = ModelThreadSpins();
    const Clock::time_point start = Clock::now();
    while (State() == kStateNotStarted) {
        if (spins || Clock::now() - start < kSpinBeforeRest)
            SpinPause();
        else
            WordWait::SleepWhile(m_state, kStateNotStarted, kRestSliceNs);
    }
    return true;
}

void CThread::Run()
{
    const int32_t state = State();
    if (state == kStatePaused || state == kStateStopped)
        CommandUntil(kCommandRun, kStateRunning);
}

void CThread::Pause()
{
    if (State() == kStateRunning)
        CommandUntil(kCommandPause, kStatePaused);
}

void CThread::Stop()
{
    const int32_t state = State();
    if (state == kStateRunning || state == kStatePaused)
        CommandUntil(kCommandStop, kStateStopped);
}

void CThread::Exit()
{
    if (IsAlive())
        CommandUntil(kCommandExit, kStateExited);
    JoinIfExited();
}

bool CThread::IsAlive() const
{
    const int32_t state = State();
    return state == kStateRunning || state == kStatePaused || state == kStateStopped;
}

void CThread::CommandUntil(int32_t command, int32_t state)
{
    const bool spins = ModelThreadSpins();
    m_command.store(command, std::memory_order_release);
    WordWait::WakeAll(m_command);
    const Clock::time_point start = Clock::now();
    for (int32_t now = State(); now != state; now = State()) {
        // A run that ends on its own (the model's stop byte) never reaches paused: the thread
        // waits for run or exit, so waiting on would never end.
        if (command == kCommandPause && now != kStateRunning)
            return;
        int32_t current = m_command.load(std::memory_order_acquire);
        // A pause the body asked for itself comes only after a step, so run was taken; writing
        // run over it would lose the model's pause request.
        if (command == kCommandRun && current == kCommandPause)
            return;
        // Give the command again where the body overwrote it (the reset after a stop), but
        // never over a value the body wrote since we looked.
        if (current != command
            && m_command.compare_exchange_strong(current, command, std::memory_order_acq_rel))
            WordWait::WakeAll(m_command);
        // The state word changes under the rest as soon as the body writes it (it wakes us).
        if (spins || Clock::now() - start < kSpinBeforeRest)
            SpinPause();
        else
            WordWait::SleepWhile(m_state, now, kRestSliceNs);
    }
}

void CThread::JoinIfExited()
{
    if (!m_joinable || State() != kStateExited)
        return;
    // The body may itself end its own thread object; a thread cannot wait for itself.
    if (pthread_equal(m_handle, pthread_self()))
        pthread_detach(m_handle);
    else
        pthread_join(m_handle, nullptr);
    m_joinable = false;
}
