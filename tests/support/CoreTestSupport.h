#pragma once

// Shared pieces of the application-foundation tests: a stand-in main window for DataSingleton,
// temporary project folders and encoded test files. The QApplication comes from QtTestMain.cpp.
#include "app/core/CriticalBox.h"
#include "app/core/DataSingleton.h"
#include "app/core/EncodeDecodeData.h"
#include "app/core/MainWindowAccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace CoreTest {

// Boxes go to the standard error stream again after a test that recorded them.
inline void UseLoggingBoxes()
{
    SetCriticalBoxHandler([](const QString& title, const QString& text) {
        std::fprintf(stderr, "box %s: %s\n", qPrintable(title), qPrintable(text));
    });
}

// The main window as DataSingleton sees it: folders, blink timer and highest level.
class FakeMainWindow : public MainWindowAccess
{
public:
    QString ProjectFolder() const override { return m_project; }
    QString ProjectBinFolder() const override { return m_bin; }
    bool IsBlinkTimerActive() const override { return m_blinkActive; }
    void StartBlinkTimer(int periodMs) override
    {
        m_blinkActive = true;
        m_blinkPeriod = periodMs;
        ++m_blinkStarts;
    }
    int32_t HighestMsgLevel() const override { return m_highest; }
    void SetHighestMsgLevel(int32_t level) override { m_highest = level; }

    QString m_project = "/project";
    QString m_bin = "/project/bin";
    bool m_blinkActive = false;
    int m_blinkPeriod = 0;
    int m_blinkStarts = 0;
    int32_t m_highest = 0;
};

// The one stand-in window of the process, given to DataSingleton on first use.
inline FakeMainWindow& MainWindow()
{
    static FakeMainWindow window;
    DataSingleton::Initialize(&window);
    return window;
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Writes an XML text as a stored project file (compressed and scrambled with the kind).
inline void WriteEncoded(const QString& path, const QByteArray& xml, int kind = 0)
{
    QByteArray bytes = xml;
    EncodeDecodeData(bytes, true, kind);
    WriteFile(path, bytes);
}

} // namespace CoreTest
