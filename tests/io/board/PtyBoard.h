#pragma once

#include "BoardTestSupport.h"
#include "io/transport/SimSerialComm.h"
#include "platform/LinuxSerialDevice.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>

namespace BoardTest {

// The board node program on the far end of a tty (a second process): it names the tty it
// serves, and the master opens that tty as COM0.
class PtyBoard
{
public:
    // Arguments "rs485 <address>" make it a slave on a bus.
    bool Start(const QStringList& arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(BOARD_NODE_TTY), arguments);
        if (!m_process.waitForStarted(5000) || !WaitForLine("READY ", 10000))
            return false;
        LinuxSerialDevice::SetDevicePatterns(m_lines.last().mid(6).toStdString());
        return true;
    }

    ~PtyBoard()
    {
        SimSerialComm::CloseJavaDevice();
        LinuxSerialDevice::SetDevicePatterns("");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

    bool WaitForLine(const QString& line, int timeoutMs)
    {
        return BoardTest::WaitFor(
            [&] {
                m_process.waitForReadyRead(5);
                while (m_process.canReadLine())
                    m_lines << QString::fromLatin1(m_process.readLine()).trimmed();
                return std::any_of(m_lines.begin(), m_lines.end(),
                    [&](const QString& l) { return l.startsWith(line); });
            },
            timeoutMs);
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

} // namespace BoardTest
