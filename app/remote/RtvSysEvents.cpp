// RtvClientServer: the virtual input device of the system-events mode. It exists only where the
// panel allows system-wide input (setting "rtv_system_events"); where /dev/uinput cannot be
// opened its records go to a recording sink and the server says so.

#include "app/remote/RtvClientServer.h"

#include <QGuiApplication>
#include <QScreen>

void RtvClientServer::InitSysEventsApi()
{
    ClearSysEventsApi();
    if (!m_allowSystemEvents)
        return;
    std::string failure;
    m_inputSink = QorvPlatform::OpenInputSink(m_sinkChoice, &failure);
    if (!failure.empty())
        Report(2,
            QStringLiteral("RTV Server Error: Failed to open device /dev/uinput. Check device "
                           "permissions and try again."));
    QSize screen;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->size();
    if (m_sysEvents.CreateDevice(*m_inputSink, screen.width(), screen.height())
        == RtvSysEventWriter::CreateResult::NotCreated)
        Report(2,
            QStringLiteral("RTV Server Error: Failed to create 'uinput' device. Please check the "
                           "device exists and is accessible."));
    ReportWriteFailure();
}

void RtvClientServer::ClearSysEventsApi()
{
    m_sysEvents.DestroyDevice();
}

void RtvClientServer::ReportWriteFailure()
{
    std::string why;
    if (m_sysEvents.TakeWriteFailure(why))
        Report(2,
            QStringLiteral("RTV Server Error: writing to the input device failed (%1); later "
                           "failures are not reported.")
                .arg(QString::fromStdString(why)));
}
