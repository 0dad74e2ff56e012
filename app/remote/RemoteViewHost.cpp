#include "app/remote/RemoteViewHost.h"

#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/core/SimFeatureParam.h"
#include "app/remote/RtvClientServer.h"
#include "app/remote/logic/RtvPointerMapping.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

RemoteViewHost::RemoteViewHost(QMainWindow* window, const SIM_FEATURE_PARAM& feature)
    : m_window(window)
    , m_rtvEnable(feature.rtv_enable)
    , m_rtvTcp(feature.rtv_tcp)
    , m_rtvEncrypt(feature.rtv_encrypt)
    , m_rtvAddress(feature.rtv_address)
    , m_rtvBasePort(feature.rtv_base_port)
{
}

RemoteViewHost::~RemoteViewHost()
{
    StopRemoteView();
}

void RemoteViewHost::StartRemoteView()
{
    bool numeric = false;
    const uint32_t basePort = m_rtvBasePort.toUInt(&numeric);
    if (!numeric || basePort < 1 || basePort > kLastBasePort) {
        DataSingleton::PostMessage(2,
            QStringLiteral("RTV server not started: the base port \"%1\" of the launch items is "
                           "not a port number from 1 to %2.")
                .arg(m_rtvBasePort)
                .arg(kLastBasePort));
        return;
    }
    m_window->installEventFilter(m_window);
    m_server = std::make_unique<RtvClientServer>(m_window);
    m_server->UpdateSettings(false, 100, 10, 50, 2000);
    m_server->SetControlEnabled(true);
    ApplyLocalSettings(*m_server);
    if (!m_server->InitServer(
            m_rtvAddress, int(basePort), m_rtvEncrypt != 0, m_rtvTcp != 0, m_window)) {
        m_server.reset();
        return;
    }
    DataSingleton::PostMessage(
        1, QStringLiteral("RTV server running. IP:%1 Port:%2").arg(m_rtvAddress, m_rtvBasePort));
}

void RemoteViewHost::ApplyLocalSettings(RtvClientServer& server) const
{
    const QORVSettings* settings = QORVSettings::Inst();
    if (!settings)
        return;
    server.SetPassPhrase(settings->m_rtvPassPhrase);
    server.SetCapturePolicy(settings->m_rtvFullScreen, settings->m_rtvSystemEvents);
    server.SetInputSinkChoice(settings->m_rtvInputSink == QLatin1String("recording")
            ? QorvPlatform::InputSinkChoice::Recording
            : QorvPlatform::InputSinkChoice::Device);
}

void RemoteViewHost::UpdateRemoteView()
{
    if (!m_server)
        return;
    m_server->RefreshGuiGeometry();
    ApplyRequestedSize();
    if (!m_server->IsSystemEventsMode())
        m_server->ProcessControlEvents(m_window);
}

// Once a controlling client has asked for a size, the window keeps it (inside the screen).
void RemoteViewHost::ApplyRequestedSize()
{
    int32_t width = 0;
    int32_t height = 0;
    m_server->RequestedWindowSize(width, height);
    if (width < 1)
        return;
    QSize screen;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->availableSize();
    const RtvPointerMapping::Size size
        = RtvPointerMapping::ClampWindowSize(width, height, screen.width(), screen.height());
    if (m_window->size() != QSize(size.width, size.height))
        m_window->resize(size.width, size.height);
}

void RemoteViewHost::StopRemoteView()
{
    m_server.reset();
}
