#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Runs Debian's Python on the given bytes for an answer that owes nothing to our code.
inline QByteArray ReferenceCodec(const char* mode, const QByteArray& input)
{
    QProcess python;
    python.start("/usr/bin/python3", { QORV_SOURCE_DIR "/tests/common/reference_codec.py", mode });
    if (!python.waitForStarted(30000))
        return "<python did not start>";
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "<python failed: " + python.readAllStandardError() + ">";
    return python.readAllStandardOutput();
}
