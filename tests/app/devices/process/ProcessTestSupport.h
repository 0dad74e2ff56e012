#pragma once

// Shared pieces of the child-process tests: folders for the lookup (base, project, binary), the
// messages posted meanwhile, small programs and waits without an event loop (the process's
// worker has its own).
#include "CoreTestSupport.h"
#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace ProcessTest {

constexpr int kWaitMs = 20000; // generous: the suite may run on a loaded machine

// Waits until the condition holds; false when it did not within kWaitMs.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// "level text" of every message posted since the last call.
inline QStringList Messages()
{
    QStringList texts;
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        texts << QString::number(message.level) + " " + message.text;
    return texts;
}

// An executable shell script.
inline void WriteScript(const QString& path, const QByteArray& body, bool executable = true)
{
    CoreTest::WriteFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path,
        executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                   : QFile::ReadOwner | QFile::WriteOwner);
}

inline bool ProcessAlive(qint64 pid)
{
    QFile status(QString("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // A zombie ("Z") has ended; it only waits to be reaped.
    const QByteArray line = status.readAll();
    const int state = line.lastIndexOf(')') + 2;
    return state < line.size() && line[state] != 'Z';
}

// Temporary base, project and binary folders, set as the settings' and the main window's.
class Folders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char* name : { "base", "project", "project/bin", "work" })
            ASSERT_TRUE(QDir(m_root.path()).mkpath(name));
        CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
        m_oldProject = window.m_project;
        m_oldBin = window.m_bin;
        window.m_project = Path("project");
        window.m_bin = Path("project/bin");
        QORVSettings::Initialize(nullptr, Path("base"), Path("base"), true);
        m_oldBase = QORVSettings::Inst()->m_baseFolder;
        QORVSettings::Inst()->m_baseFolder = Path("base");
        Messages();
    }
    void TearDown() override
    {
        CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
        window.m_project = m_oldProject;
        window.m_bin = m_oldBin;
        QORVSettings::Inst()->m_baseFolder = m_oldBase;
    }

    QString Path(const QString& name) const { return m_root.path() + "/" + name; }

    QTemporaryDir m_root;
    QString m_oldProject;
    QString m_oldBin;
    QString m_oldBase;
};

} // namespace ProcessTest
