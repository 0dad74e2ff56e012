#pragma once

#include <QString>
#include <cstdint>

class QMainWindow;
struct SIM_FEATURE_PARAM;

// The remote-view host: the remote-view settings of the launch items, the server that sends the
// main window's picture to remote clients (created at start-up when the remote view is enabled)
// and the replay of a controlling client's input into the window.
//
// Threads: GUI thread. Owns the server; `window` is the main window it shows and resizes.
class RemoteViewHost
{
public:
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

private:
    QMainWindow* m_window = nullptr;
    int32_t m_rtvEnable = 0;
    int32_t m_rtvTcp = 0;
    int32_t m_rtvEncrypt = 0;
    QString m_rtvAddress;
    QString m_rtvBasePort;
};
