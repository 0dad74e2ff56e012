#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QMainWindow;
class RtvClientServer;
struct SIM_FEATURE_PARAM;

// The remote-view host: the remote-view settings of the launch items and of "QORV.cfg", the
// server that sends the main window's picture to remote clients (created at start-up when the
// remote view is enabled, deleted at close) and, on every UI tick, the window size a
// controlling client asked for and the replay of its input into the window.
//
// Threads: GUI thread. Owns the server; `window` is the main window it shows and resizes.
class RemoteViewHost
{
public:
    // The base ports of the four links must all be port numbers.
    static constexpr uint32_t kLastBasePort = 65535 - 3;

    RemoteViewHost(QMainWindow* window, const SIM_FEATURE_PARAM& feature);
    ~RemoteViewHost();

    RemoteViewHost(const RemoteViewHost&) = delete;
    RemoteViewHost& operator=(const RemoteViewHost&) = delete;

    bool IsEnabled() const { return m_rtvEnable != 0; }

    // Start-up with the remote view enabled: the server, its settings and its first message.
    void StartRemoteView();
    // Refresh cycle: the window size a controlling client asked for and its replayed input.
    void UpdateRemoteView();
    // Close: the remote-view server goes first.
    void StopRemoteView();

    // Null while no server runs.
    RtvClientServer* Server() const { return m_server.get(); }

private:
    void ApplyLocalSettings(RtvClientServer& server) const;
    void ApplyRequestedSize();

    QMainWindow* m_window = nullptr;
    int32_t m_rtvEnable = 0;
    int32_t m_rtvTcp = 0;
    int32_t m_rtvEncrypt = 0;
    QString m_rtvAddress;
    QString m_rtvBasePort;
    std::unique_ptr<RtvClientServer> m_server;
};
