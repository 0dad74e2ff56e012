// The remote-view host. The server and the input replay plug in here; until they exist a panel
// with the remote view enabled runs without it.

#include "app/remote/RemoteViewHost.h"

#include "app/core/SimFeatureParam.h"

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
}

void RemoteViewHost::UpdateRemoteView()
{
}

void RemoteViewHost::StopRemoteView()
{
}
