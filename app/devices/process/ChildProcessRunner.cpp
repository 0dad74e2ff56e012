#include "app/devices/process/ChildProcessRunner.h"

#include "app/core/DataSingleton.h"

#include <QThread>
#include <QTimer>

namespace {

// A killed program is reaped within this bound; it cannot ignore the kill.
constexpr int kReapMs = 2000;

} // namespace

ChildProcessRunner::ChildProcessRunner(
    std::shared_ptr<ChildProcessShared> shared, ChildProcessLaunch launch)
    : m_shared(std::move(shared))
    , m_launch(std::move(launch))
{
}

ChildProcessRunner::~ChildProcessRunner() = default;

void ChildProcessRunner::Start(uint32_t generation, bool detached, int delayMs)
{
    EndRunningProgram();
    m_active = generation;
    if (delayMs <= 0) {
        Launch(detached);
        return;
    }
    if (!m_delayTimer) {
        m_delayTimer = new QTimer(this);
        m_delayTimer->setSingleShot(true);
    }
    m_delayTimer->disconnect();
    connect(m_delayTimer, &QTimer::timeout, this, [this, generation, detached] {
        if (generation == m_active)
            Launch(detached);
    });
    m_delayTimer->start(delayMs);
}

void ChildProcessRunner::Kill(uint32_t generation)
{
    if (generation != m_active)
        return;
    if (m_delayTimer)
        m_delayTimer->stop();
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

void ChildProcessRunner::Shutdown()
{
    if (m_delayTimer)
        m_delayTimer->stop();
    EndRunningProgram();
    m_process.reset();
    deleteLater(); // carried out when the thread ends
    QThread::currentThread()->quit();
}

void ChildProcessRunner::Launch(bool detached)
{
    QProcess& process = Process();
    process.setProgram(m_launch.program);
    process.setArguments(m_launch.arguments);
    process.setWorkingDirectory(m_launch.workDir);
    if (m_launch.ownEnvironment)
        process.setProcessEnvironment(m_launch.environment);
    if (detached) {
        process.startDetached(nullptr);
        return;
    }
    process.start(QIODevice::ReadWrite);
}

// Closing a program that still runs kills it; the events it causes belong to the old run.
void ChildProcessRunner::EndRunningProgram()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished(kReapMs);
}

QProcess& ChildProcessRunner::Process()
{
    if (m_process)
        return *m_process;
    m_process = std::make_unique<QProcess>();
    QProcess* process = m_process.get();
    connect(process, &QProcess::started, this,
        [this] { SetPhaseIfCurrent(ChildProcessShared::Phase::Running, false); });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        [this] { SetPhaseIfCurrent(ChildProcessShared::Phase::Finished, false); });
    connect(process, &QProcess::errorOccurred, this, &ChildProcessRunner::OnError);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { TakeOutput(false); });
    connect(process, &QProcess::readyReadStandardError, this, [this] { TakeOutput(true); });
    return *m_process;
}

void ChildProcessRunner::SetPhaseIfCurrent(ChildProcessShared::Phase phase, bool onlyWhileActive)
{
    using Phase = ChildProcessShared::Phase;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->generation != m_active)
        return;
    const Phase now = m_shared->phase;
    if (onlyWhileActive && now != Phase::Starting && now != Phase::Running)
        return;
    // A finished or failed run stays so until the next start.
    if (now == Phase::Finished || now == Phase::FailedToStart || now == Phase::Broken)
        return;
    m_shared->phase = phase;
}

void ChildProcessRunner::OnError(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        SetPhaseIfCurrent(ChildProcessShared::Phase::FailedToStart, true);
        break;
    case QProcess::Crashed: // finished() follows
    case QProcess::Timedout: // only the reap's own wait
        break;
    default: // a read or write error of a running program
        SetPhaseIfCurrent(ChildProcessShared::Phase::Broken, true);
        break;
    }
}

// Every byte is read from the pipe as it comes, so the program never blocks on a full pipe; what
// the model leaves unread is capped.
void ChildProcessRunner::TakeOutput(bool errors)
{
    const QByteArray bytes
        = errors ? m_process->readAllStandardError() : m_process->readAllStandardOutput();
    bool report = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->generation != m_active)
            return;
        CappedByteBuffer& buffer = errors ? m_shared->err : m_shared->out;
        if (buffer.Append(bytes.constData(), bytes.size()) > 0 && !m_shared->overflowReported)
            report = m_shared->overflowReported = true;
    }
    if (report)
        DataSingleton::PostMessage(2,
            QString("Child process %1: more than %2 bytes of its output were left unread; the "
                    "oldest were dropped")
                .arg(m_launch.program)
                .arg(ChildProcessShared::kOutputCapacity));
}
