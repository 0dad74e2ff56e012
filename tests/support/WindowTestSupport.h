#pragma once

#include "CoreTestSupport.h"
#include "app/core/CriticalBox.h"
#include "app/core/LogWnd.h"
#include "app/core/PlainTextEdit.h"
#include "app/core/QORVSettings.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/startup/LaunchItems.h"
#include "app/window/Tavrel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A main window on a copy of the example project, built as main builds it. CTest starts one
// process per case, and the cases also pass when one process runs them all: each window attaches
// to the process-wide services when the one before has gone.
class WindowFixture : public testing::Test
{
protected:
    static constexpr int kWaitMs = 30000; // generous: the suite may run on a loaded machine

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetCriticalBoxHandler([this](const QString&, const QString& text) { m_boxes << text; });
    }

    void TearDown() override
    {
        m_window.reset();
        CoreTest::UseLoggingBoxes();
    }

    // Copies the example project's files, leaving out those named.
    void CopyExample(const QStringList& leaveOut = {})
    {
        const QDir example(QString(QORV_BUILD_DIR) + "/examples/oscillator");
        for (const char* name :
            { "simlaunch.dat", "simpnl.cfg", "simio.cfg", "sim_db.dat", "QORV.cfg",
                "links_ticker.sh", "qorv_ble", "sensors.replay", "gps.nmea", "devices_clip.mkv" }) {
            if (leaveOut.contains(name))
                continue;
            ASSERT_TRUE(QFile::copy(example.filePath(name), Path(name))) << name;
        }
    }

    QString Path(const QString& name) const { return m_folder.path() + "/" + name; }

    // `geometry`, when given, is the window's before the second start-up stage shows it, as the
    // launcher gives it the available screen.
    Tavrel& Open(const QRect& geometry = QRect())
    {
        QString name;
        QStringList launchList;
        SimDataBase::LoadStorePrevProjectLaunchPara(name, launchList, m_folder.path(), false);
        const LaunchSettings launch = ParseLaunchItems(launchList);
        m_window = std::make_unique<Tavrel>(
            m_folder.path(), m_folder.path(), launch.run, launch.feature, nullptr);
        if (geometry.isValid())
            m_window->setGeometry(geometry);
        QORVSettings::Initialize(m_window.get(), m_folder.path(),
            QCoreApplication::applicationDirPath(),
            !SimUIPnlHelper::IsProjectFolder(m_folder.path()));
        m_window->Initialize();
        m_window->show();
        return *m_window;
    }

    // Runs the event loop until the condition holds; false when it did not within kWaitMs.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > kWaitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }

    QString MessageText() const
    {
        m_window->MessageWindow()->Timer100();
        return m_window->MessageWindow()->TextView()->toPlainText();
    }

    QTemporaryDir m_folder;
    QStringList m_boxes;
    std::unique_ptr<Tavrel> m_window;
};
