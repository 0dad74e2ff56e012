#pragma once

#include "app/devices/process/ProcessPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class ChildProcessRunner;
class QThread;
struct ChildProcessShared;

// One external program for the model (through the child-process callbacks) or for the BLE
// client (its helper): finds the program file, prepares its arguments, environment and working
// folder, starts it attached (its output is read) or detached, reports a state code and hands
// over its standard output and standard error.
//
// The program runs under a QProcess on a worker thread of the object's own, whose event loop
// takes the program's signals and reads its output as it comes (what the caller leaves unread is
// capped). The caller's calls never wait for that thread: Restart hands the start over, and
// State and the reads only look at what the worker has recorded.
//
// Threads: one caller thread uses an object (the model thread for both users); it may be
// destroyed on another thread once that caller has let it go. The object takes no parent across
// threads: the callbacks create it with none. The destructor ends an attached program and joins
// the worker (bounded; a kill is reaped at once).
class SimChildProcess : public QObject, public ProcessPort
{
    Q_OBJECT

public:
    // Choices the child-process callbacks do not make (their defaults are the described ones).
    struct Options
    {
        // Whether a program text that is not an absolute path is tried as given, that is in the
        // current working folder. The BLE helper is looked up only in the folders of the
        // installation.
        bool lookInWorkingFolder = true;
        // Whether a program that is found nowhere is reported.
        bool reportMissing = true;
        // Settings added to the program's environment (a secret reaches a helper only here,
        // never through its command line).
        QList<QPair<QString, QString>> environment;
    };

    // Texts are Latin-1; null means not given.
    SimChildProcess(const char* program, const char* workDir, char separator, const char* arguments,
        const char* extraPaths, bool useAsGiven, QObject* parent = nullptr);
    SimChildProcess(const char* program, const char* workDir, char separator, const char* arguments,
        const char* extraPaths, bool useAsGiven, const Options& options, QObject* parent = nullptr);
    ~SimChildProcess() override;

    SimChildProcess(const SimChildProcess&) = delete;
    SimChildProcess& operator=(const SimChildProcess&) = delete;

    // ProcessPort.
    int Restart(int timeoutMs, bool detached, bool log) override;
    int State(bool log) override;
    int ReadStdOutputs(char* buffer, int length) override;
    int ReadStdErrors(char* buffer, int length) override;
    void EndProgram() override;

    // All output available now replaces `out`; its byte count, or 0 (out untouched) when nothing
    // can be read.
    int ReadStdOutputs(QByteArray& out);
    int ReadStdErrors(QByteArray& out);

    bool IsUsable() const { return m_usable; }
    const QString& Program() const { return m_program; }
    const QStringList& Arguments() const { return m_arguments; }
    const QString& WorkingDirectory() const { return m_workDir; }
    // The environment the program gets; empty while it inherits the application's.
    QProcessEnvironment Environment() const;

    // Tests: every start happens this much later on the worker, as on a device too busy to start
    // it (0, the default, starts at once).
    static void SetStartDelayForTests(int ms);

private:
    void Prepare(const char* program, const char* workDir, char separator, const char* arguments,
        const char* extraPaths, bool useAsGiven, const Options& options);
    QString FindProgram(const QString& program, bool lookInWorkingFolder) const;
    void StartWorker();
    bool Readable();
    int TakeOutput(bool errors, char* buffer, int length);
    int TakeOutput(bool errors, QByteArray& out);
    void RequestKill();
    void Post(int level, const QString& text) const;

    bool m_usable = false;
    bool m_detached = false;
    int m_startTimeoutMs = 0;
    QElapsedTimer m_startClock; // invalid until the first Restart
    uint32_t m_generation = 0;

    QString m_program;
    QStringList m_arguments;
    QString m_workDir;
    bool m_ownEnvironment = false;
    QProcessEnvironment m_environment;

    std::shared_ptr<ChildProcessShared> m_shared;
    QThread* m_thread = nullptr; // owned; null while the object is unusable from the start
    ChildProcessRunner* m_runner = nullptr; // lives on m_thread and deletes itself there

    static std::atomic<int> s_startDelayMs;
};
