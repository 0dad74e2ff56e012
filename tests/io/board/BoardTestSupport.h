#pragma once

#include "io/QueltMessages.h"
#include "tests/io/link/LinkTestPorts.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

// Shared helpers of the board master tests: the messages the library reports, and a helper
// process (the board emulator or the fault proxy) whose stdout lines the test reads.
namespace BoardTest {

inline std::mutex& MessageGuard()
{
    static std::mutex guard;
    return guard;
}

inline QStringList& MessageList()
{
    static QStringList list;
    return list;
}

inline void CollectMessage(const char* text, int level, unsigned long, unsigned char)
{
    std::lock_guard<std::mutex> lock(MessageGuard());
    MessageList() << QStringLiteral("%1|%2").arg(level).arg(QString::fromLatin1(text));
}

// Starts collecting (and forgets what came before).
inline void CaptureMessages()
{
    Quelt_SetSimDisplayMsgCallBack(&CollectMessage);
    std::lock_guard<std::mutex> lock(MessageGuard());
    MessageList().clear();
}

inline QStringList Messages()
{
    std::lock_guard<std::mutex> lock(MessageGuard());
    return MessageList();
}

inline bool HasMessage(const QString& part)
{
    for (const QString& m : Messages()) {
        if (m.contains(part))
            return true;
    }
    return false;
}

inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline QString ScriptPath(const char* name)
{
    return QStringLiteral(QORV_SOURCE_DIR "/tests/io/board/emulator/") + QLatin1String(name);
}

// A Python helper program; its stdout is read line by line on the test thread.
class HelperProcess
{
public:
    ~HelperProcess() { Kill(); }

    bool Start(const char* script, const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            QStringList { QStringLiteral("-u"), ScriptPath(script) } + arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        return WaitForLine(QStringLiteral("READY"), 10000);
    }

    void Kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // Every line read so far.
    QStringList Lines()
    {
        Pump(0);
        return m_lines;
    }

    bool WaitForLine(const QString& prefix, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            for (int i = m_scanned; i < m_lines.size(); ++i) {
                if (m_lines.at(i).startsWith(prefix)) {
                    m_scanned = i + 1;
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            Pump(20);
        }
    }

private:
    void Pump(int waitMs)
    {
        m_process.waitForReadyRead(waitMs);
        while (m_process.canReadLine())
            m_lines << QString::fromLatin1(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
    int m_scanned = 0;
};

// The board emulator behind the fault proxy, which spoils the replies as `fault` (a fault name and
// its options) says; the master under test connects to Address().
class BoardBehindFaultProxy
{
public:
    bool Start(const QStringList& fault)
    {
        const quint16 boardPort = LinkTestPorts::ReservePort(true);
        m_proxyPort = LinkTestPorts::ReservePort(true);
        return board.Start("board_emulator.py", { "tcp-server", QString::number(boardPort) })
            && proxy.Start("fault_proxy.py",
                QStringList { QString::number(m_proxyPort), QString::number(boardPort) } + fault);
    }

    QString Address() const { return QStringLiteral("127.0.0.1,127.0.0.1#%1").arg(m_proxyPort); }

    HelperProcess board;
    HelperProcess proxy;

private:
    quint16 m_proxyPort = 0;
};

} // namespace BoardTest
