#include "app/devices/process/SimChildProcess.h"

#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/devices/process/ChildProcessRunner.h"
#include "app/devices/process/logic/ChildProcessText.h"
#include "platform/Assets.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The worker ends within this after a kill; past it the destructor says so and waits on.
constexpr unsigned long kJoinBoundMs = 3000;

QString Latin1(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}

bool IsProgramFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A folder of the installation + "/" + program; nothing for a folder that is not known (an empty
// folder would make the root folder a candidate).
QString InFolder(const QString& folder, const QString& program)
{
    if (folder.isEmpty())
        return QString();
    return QorvPlatform::ResolveAssetsPath(folder) + "/" + program;
}

} // namespace

std::atomic<int> SimChildProcess::s_startDelayMs { 0 };

SimChildProcess::SimChildProcess(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven, QObject* parent)
    : SimChildProcess(
        program, workDir, separator, arguments, extraPaths, useAsGiven, Options(), parent)
{
}

SimChildProcess::SimChildProcess(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven, const Options& options,
    QObject* parent)
    : QObject(parent)
    , m_shared(new ChildProcessShared) // not make_shared: see ProcessService
{
    Prepare(program, workDir, separator, arguments, extraPaths, useAsGiven, options);
    if (m_usable)
        StartWorker();
}

SimChildProcess::~SimChildProcess()
{
    if (!m_thread)
        return;
    // The runner ends the program, releases the process and ends its thread; it deletes itself.
    ChildProcessRunner* runner = m_runner;
    QMetaObject::invokeMethod(
        runner, [runner] { runner->Shutdown(); }, Qt::QueuedConnection);
    if (!m_thread->wait(kJoinBoundMs)) {
        std::fprintf(stderr,
            "QORV warning: the worker of child process %s did not end within %lu ms; still "
            "waiting for it\n",
            qPrintable(m_program), kJoinBoundMs);
        m_thread->wait();
    }
    delete m_thread;
}

void SimChildProcess::Prepare(const char* program, const char* workDir, char separator,
    const char* arguments, const char* extraPaths, bool useAsGiven, const Options& options)
{
    if (!program)
        return;
    const QString given = Latin1(program);
    m_program = FindProgram(given, options.lookInWorkingFolder);
    if (m_program.isEmpty()) {
        if (!useAsGiven) {
            if (options.reportMissing)
                Post(3, "Cannot find process file - " + given);
            return;
        }
        m_program = given; // the system resolves it when starting
    }
    if (arguments)
        m_arguments
            = ChildProcessText::SplitArguments(Latin1(arguments), QChar::fromLatin1(separator));
    if (extraPaths || !options.environment.isEmpty()) {
        m_ownEnvironment = true;
        m_environment = QProcessEnvironment::systemEnvironment();
    }
    if (extraPaths) {
        const QString extra = Latin1(extraPaths);
        const QChar at = QChar::fromLatin1(separator);
        for (const char* name : { "PATH", "LD_LIBRARY_PATH" })
            m_environment.insert(
                name, ChildProcessText::PrependSearchPaths(extra, at, m_environment.value(name)));
    }
    for (const QPair<QString, QString>& setting : options.environment)
        m_environment.insert(setting.first, setting.second);
    m_workDir = workDir ? QorvPlatform::ResolveAssetsPath(Latin1(workDir))
                        : QorvPlatform::ResolveAssetsPath(DataSingleton::ProjectBinPath());
    m_usable = true;
}

// The program as given, in the settings' base folder, in the project folder; the first that is
// a file. A relative text is tried as given (in the working folder) only when the options allow.
QString SimChildProcess::FindProgram(const QString& program, bool lookInWorkingFolder) const
{
    const QString asGiven = QorvPlatform::ResolveAssetsPath(program);
    QStringList candidates;
    if (lookInWorkingFolder || QFileInfo(asGiven).isAbsolute())
        candidates << asGiven;
    if (const QORVSettings* settings = QORVSettings::Inst())
        candidates << InFolder(settings->m_baseFolder, program);
    candidates << InFolder(DataSingleton::ProjectPath(), program);
    const auto found = std::find_if(candidates.cbegin(), candidates.cend(), IsProgramFile);
    // Absolute, so that the system does not look a bare name up on its search path instead.
    return found == candidates.cend() ? QString() : QFileInfo(*found).absoluteFilePath();
}

void SimChildProcess::StartWorker()
{
    ChildProcessLaunch launch { m_program, m_arguments, m_workDir, m_ownEnvironment,
        m_environment };
    m_thread = new QThread();
    m_thread->setObjectName("child process");
    m_runner = new ChildProcessRunner(m_shared, std::move(launch));
    m_runner->moveToThread(m_thread);
    // Explicit, so that a worker made on the real-time model thread does not inherit its policy.
    m_thread->start(QThread::NormalPriority);
}

int SimChildProcess::Restart(int timeoutMs, bool detached, bool log)
{
    m_startTimeoutMs = timeoutMs;
    m_detached = detached;
    if (!m_usable)
        return 0;
    const uint32_t generation = ++m_generation;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->generation = generation;
        m_shared->phase
            = detached ? ChildProcessShared::Phase::Detached : ChildProcessShared::Phase::Starting;
        m_shared->out.Clear();
        m_shared->err.Clear();
    }
    ChildProcessRunner* runner = m_runner;
    const int delayMs = s_startDelayMs.load(std::memory_order_relaxed);
    QMetaObject::invokeMethod(
        runner,
        [runner, generation, detached, delayMs] { runner->Start(generation, detached, delayMs); },
        Qt::QueuedConnection);
    m_startClock.start();
    if (log)
        Post(1, (detached ? "Starting process detached - " : "Starting process - ") + m_program);
    return 1;
}

int SimChildProcess::State(bool log)
{
    using Phase = ChildProcessShared::Phase;
    if (!m_usable)
        return -2;
    if (m_detached)
        return -1;
    Phase phase;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        phase = m_shared->phase;
    }
    switch (phase) {
    case Phase::Running:
        return 1;
    case Phase::Finished:
        return 2;
    case Phase::Starting:
        if (m_startClock.elapsed() <= m_startTimeoutMs)
            return 0;
        RequestKill();
        m_usable = false;
        if (log)
            Post(2, "Timed out while starting process - " + m_program);
        return -2;
    case Phase::FailedToStart:
        m_usable = false;
        if (log)
            Post(3, "Error while starting process - " + m_program);
        return -2;
    case Phase::Broken:
        RequestKill();
        m_usable = false;
        return -2;
    case Phase::Idle:
    case Phase::Detached:
        break;
    }
    return -2; // never started
}

int SimChildProcess::ReadStdOutputs(char* buffer, int length)
{
    return TakeOutput(false, buffer, length);
}

int SimChildProcess::ReadStdErrors(char* buffer, int length)
{
    return TakeOutput(true, buffer, length);
}

int SimChildProcess::ReadStdOutputs(QByteArray& out)
{
    return TakeOutput(false, out);
}

int SimChildProcess::ReadStdErrors(QByteArray& out)
{
    return TakeOutput(true, out);
}

void SimChildProcess::EndProgram()
{
    if (m_usable && !m_detached)
        RequestKill();
}

QProcessEnvironment SimChildProcess::Environment() const
{
    return m_ownEnvironment ? m_environment : QProcessEnvironment();
}

void SimChildProcess::SetStartDelayForTests(int ms)
{
    s_startDelayMs.store(ms, std::memory_order_relaxed);
}

// Output is read while the program runs and also once it has finished, so its last lines are
// not lost.
bool SimChildProcess::Readable()
{
    if (!m_usable || m_detached)
        return false;
    const int state = State(false);
    return state == 1 || state == 2;
}

int SimChildProcess::TakeOutput(bool errors, char* buffer, int length)
{
    if (!Readable())
        return 0;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    CappedByteBuffer& source = errors ? m_shared->err : m_shared->out;
    return int(source.TakeInto(buffer, std::max(length, 0)));
}

int SimChildProcess::TakeOutput(bool errors, QByteArray& out)
{
    if (!Readable())
        return 0;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    CappedByteBuffer& source = errors ? m_shared->err : m_shared->out;
    QByteArray bytes(int(std::min<int64_t>(source.Size(), INT_MAX)), Qt::Uninitialized);
    source.TakeInto(bytes.data(), bytes.size());
    out = bytes;
    return out.size();
}

void SimChildProcess::RequestKill()
{
    ChildProcessRunner* runner = m_runner;
    const uint32_t generation = m_generation;
    QMetaObject::invokeMethod(
        runner, [runner, generation] { runner->Kill(generation); }, Qt::QueuedConnection);
}

void SimChildProcess::Post(int level, const QString& text) const
{
    DataSingleton::PostMessage(level, text);
}
