#pragma once

// Internal to the child-process kind: the worker-thread side of one SimChildProcess.

#include "app/devices/process/logic/CappedByteBuffer.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <mutex>

class QTimer;

// What a child process's owner (the model thread) and its runner (the worker thread) share. One
// short lock guards every field; neither side holds it while it calls into Qt.
struct ChildProcessShared
{
    // Where the last start is, as the runner saw it.
    enum class Phase { Idle, Starting, Running, Finished, FailedToStart, Broken, Detached };

    // Unread output kept per channel; beyond it the oldest bytes go.
    static constexpr int64_t kOutputCapacity = int64_t(1) << 20;

    std::mutex mutex;
    uint32_t generation = 0; // of the last Restart; events of older runs are ignored
    Phase phase = Phase::Idle;
    CappedByteBuffer out { kOutputCapacity };
    CappedByteBuffer err { kOutputCapacity };
    bool overflowReported = false;
};

// How the program is started, fixed when the object is made.
struct ChildProcessLaunch
{
    QString program;
    QStringList arguments;
    QString workDir;
    bool ownEnvironment = false; // false: the program inherits the application's environment
    QProcessEnvironment environment;
};

// Owns the QProcess and lives on the child process's worker thread, whose event loop delivers the
// process's signals. The owner reaches it only through queued calls (Start, Kill, Shutdown) and
// the shared state; Shutdown is the last call, after which the runner deletes itself when its
// thread ends.
class ChildProcessRunner : public QObject
{
    Q_OBJECT

public:
    ChildProcessRunner(std::shared_ptr<ChildProcessShared> shared, ChildProcessLaunch launch);
    ~ChildProcessRunner() override;

    // Worker thread. Ends a program that still runs, then starts run `generation`, after
    // `delayMs` when that is above 0 (a start that is slow to happen, for tests).
    void Start(uint32_t generation, bool detached, int delayMs);
    // Kills the program of run `generation` when that is the current one.
    void Kill(uint32_t generation);
    // Kills and reaps a program that still runs, releases the process and ends the thread.
    void Shutdown();

private:
    void Launch(bool detached);
    void EndRunningProgram();
    QProcess& Process();
    void SetPhaseIfCurrent(ChildProcessShared::Phase phase, bool onlyWhileActive);
    void OnError(QProcess::ProcessError error);
    void TakeOutput(bool errors);

    std::shared_ptr<ChildProcessShared> m_shared;
    const ChildProcessLaunch m_launch;
    std::unique_ptr<QProcess> m_process; // made on the worker thread at the first start
    QTimer* m_delayTimer = nullptr; // child of the runner, for delayed starts
    uint32_t m_active = 0; // the run whose events count
};
