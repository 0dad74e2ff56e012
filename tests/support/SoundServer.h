#pragma once

// Private sound and speech servers for the tests and benchmarks that need them: a PulseAudio
// server with two null sinks ("qorv_speaker", the default sink, and "qorv_mic", whose monitor is
// the default source, so that whatever is played into it is what a program records), and a
// speech-dispatcher whose speech goes to that server. Each is started once per process on first
// use, in a folder of its own, and tells this process where it is (PULSE_SERVER,
// SPEECHD_ADDRESS) before any audio or speech object is made. The server processes end with
// the test process, however it ends (they are told to by the kernel when their parent goes). A
// machine without the programs gives a server that is not running, with the reason, for
// GTEST_SKIP.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace SoundTest {

// One server program run in the background of the test process.
class BackgroundServer
{
public:
    BackgroundServer(const BackgroundServer&) = delete;
    BackgroundServer& operator=(const BackgroundServer&) = delete;

    bool IsRunning() const { return m_pid > 0 && m_why.isEmpty(); }
    // Why the server is not running, for the skip message.
    const QString& Why() const { return m_why; }
    QString Folder() const { return m_folder.path(); }

protected:
    BackgroundServer() = default;
    ~BackgroundServer()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 200 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            ::usleep(10000);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, WNOHANG);
    }

    // Starts `program` with `arguments`, its output in <folder>/<log>, with the private folders
    // as its home; then waits up to 10 s for `ready`.
    void Launch(const QString& program, const QStringList& arguments, const QString& log,
        const std::function<bool()>& ready)
    {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            m_why = program + " is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        if (!m_folder.isValid()) {
            m_why = "no temporary folder";
            return;
        }
        m_pid = Spawn(path, arguments, m_folder.filePath(log));
        if (m_pid <= 0) {
            m_why = "cannot start " + program;
            return;
        }
        QElapsedTimer timer;
        timer.start();
        while (!ready()) {
            if (timer.elapsed() > 10000 || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_why = program + " did not start: " + Tail(m_folder.filePath(log));
                return;
            }
            QThread::msleep(20);
        }
    }

    // The environment every server and helper program gets: this process's own, with the home
    // and run-time folders in the private folder.
    std::vector<std::string> Environment() const
    {
        static const char* const kPrivate[] = { "HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
            "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "PULSE_RUNTIME_PATH=", "PULSE_STATE_PATH=" };
        const auto isPrivate = [](const QByteArray& entry) {
            for (const char* name : kPrivate)
                if (entry.startsWith(name))
                    return true;
            return false;
        };
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry)
            if (!isPrivate(QByteArray(*entry)))
                env.push_back(*entry);
        for (const char* name : kPrivate)
            env.push_back(std::string(name) + m_folder.path().toStdString());
        return env;
    }

    static QString Tail(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return "no output";
        const QByteArray text = f.readAll().trimmed();
        return QString::fromLocal8Bit(text.right(300));
    }

    QTemporaryDir m_folder { QDir::tempPath() + "/qorv-sound-XXXXXX" };
    pid_t m_pid = -1;
    QString m_why;

private:
    pid_t Spawn(const QString& path, const QStringList& arguments, const QString& log) const
    {
        std::vector<std::string> args { path.toStdString() };
        for (const QString& argument : arguments)
            args.push_back(argument.toStdString());
        std::vector<std::string> env = Environment();
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string logPath = log.toStdString();
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        // The child: ends when the test process ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            ::dup2(nothing, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
};

// Runs a helper program of the sound server to its end; true when it exited with 0.
inline bool RunHelper(const QString& program, const QStringList& arguments,
    const QByteArray& input = QByteArray(), int timeoutMs = 10000, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return false;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class PulseServer : public BackgroundServer
{
public:
    static constexpr const char* kSpeaker = "qorv_speaker";
    static constexpr const char* kMicrophone = "qorv_mic";

    // The process's server, started on the first call.
    static PulseServer& Shared()
    {
        static PulseServer server;
        return server;
    }

    QString Address() const { return "unix:" + m_folder.filePath("native"); }

private:
    PulseServer()
    {
        const QString script = m_folder.filePath("server.pa");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) {
            m_why = "cannot write the server's script";
            return;
        }
        file.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                           "load-module module-null-sink sink_name=%2\n"
                           "load-module module-null-sink sink_name=%3\n"
                           "set-default-sink %2\n"
                           "set-default-source %3.monitor\n")
                       .arg(m_folder.filePath("native"), kSpeaker, kMicrophone)
                       .toUtf8());
        file.close();
        qputenv("PULSE_SERVER", Address().toUtf8());
        Launch("pulseaudio",
            { "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                "--realtime=no", "--high-priority=no", "--log-target=stderr" },
            "pulseaudio.log", [] { return RunHelper("pactl", { "info" }, {}, 2000); });
    }
};

// speech-dispatcher speaking into the private PulseAudio server.
class SpeechServer : public BackgroundServer
{
public:
    static SpeechServer& Shared()
    {
        static SpeechServer server;
        return server;
    }

private:
    SpeechServer()
    {
        PulseServer& sound = PulseServer::Shared();
        if (!sound.IsRunning()) {
            m_why = "no sound server: " + sound.Why();
            return;
        }
        const QString socket = m_folder.filePath("speechd.sock");
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toUtf8());
        Launch("speech-dispatcher",
            { "-s", "-t", "0", "-c", "unix_socket", "-S", socket, "-P",
                m_folder.filePath("speechd.pid"), "-L", m_folder.path() },
            "speech-dispatcher.log", [socket] { return QFile::exists(socket); });
    }
};

// Records raw PCM from a source of the private server (for example the speaker's monitor) with
// parec, until Stop.
class Recording
{
public:
    Recording(const QString& source, int rate, int channels)
    {
        m_process.start("parec",
            { "--device=" + source, "--raw", "--format=s16le", QString("--rate=%1").arg(rate),
                QString("--channels=%1").arg(channels), "--latency-msec=10" });
        m_started = m_process.waitForStarted(5000);
    }
    ~Recording()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    bool Started() const { return m_started; }
    // Ends the recording; the bytes recorded.
    QByteArray Stop()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
        return m_process.readAllStandardOutput();
    }

private:
    QProcess m_process;
    bool m_started = false;
};

// The dominant frequency (Hz) and the RMS level (full scale 1.0) of 16-bit mono PCM, measured by
// numpy's FFT in Debian's Python: an independent reading of what was recorded.
struct ToneReading
{
    bool valid = false;
    double frequency = 0.0;
    double rms = 0.0;
};

inline ToneReading ReadTone(const QByteArray& pcm, int rate)
{
    // From the first sound on (a recording starts with silence until the sound arrives).
    const char* script = "import sys, numpy as np\n"
                         "a = np.frombuffer(sys.stdin.buffer.read(), dtype='<i2') / 32768.0\n"
                         "rate = int(sys.argv[1])\n"
                         "loud = np.nonzero(np.abs(a) > 1e-3)[0]\n"
                         "a = a[loud[0]:loud[-1] + 1] if loud.size else a[:0]\n"
                         "s = np.abs(np.fft.rfft(a * np.hanning(a.size))) if a.size else []\n"
                         "k = int(np.argmax(s[1:])) + 1 if len(s) > 1 else 0\n"
                         "print(k, a.size, float(np.sqrt(np.mean(a * a))) if a.size else 0.0)\n";
    QByteArray output;
    ToneReading reading;
    if (!RunHelper(
            "/usr/bin/python3", { "-c", script, QString::number(rate) }, pcm, 20000, &output))
        return reading;
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (fields.size() != 3 || fields[1].toDouble() < 2)
        return reading;
    reading.valid = true;
    reading.frequency = fields[0].toDouble() * rate / fields[1].toDouble();
    reading.rms = fields[2].toDouble();
    return reading;
}

} // namespace SoundTest
