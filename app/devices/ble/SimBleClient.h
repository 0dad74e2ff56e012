#pragma once

#include "app/devices/ble/BlePort.h"
#include "app/devices/ble/logic/BleClientHost.h"
#include "app/devices/ble/logic/BleClientMachine.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class BleLinkWorker;
class SimChildProcess;

// The panel's BLE client: the model exchanges data with Bluetooth LE devices through the helper
// program "qorv_ble", which it reaches over the framed link (the helper serves on the given port,
// the client binds port + 1). For a server on this host (address exactly "127.0.0.1" or "::1")
// the client starts the helper itself as a child process, with the link's key text in the
// helper's environment only. Each model call advances the state machine (BleClientMachine) by
// one step; the link lives on a worker thread of its own (BleLinkWorker), so no call waits for a
// connection or a send.
//
// Threads: constructed and destroyed on the GUI thread while the model does not run; Process on
// the model thread; ResetBleServer on any thread. Owns its helper and its link worker.
class SimBleClient : public QObject, public BlePort, private BleClientHost
{
    Q_OBJECT

public:
    static constexpr const char* kHelperProgram = "qorv_ble";
    static constexpr int kHelperStartTimeoutMs = 2000;

    SimBleClient(int c1, int c2, int c3, int c4, int c5, int c6, int c7, const QStringList& list1,
        const QStringList& list2, bool window, bool tcp, const QString& serverAddress,
        int serverPort, int cipherType, const QString& keyText, QObject* parent = nullptr);
    ~SimBleClient() override;

    // BlePort.
    void Process(const unsigned char* in, int inLength, unsigned char* out1, int out1Length,
        unsigned char* out2, int out2Length, int command) override;

    // The next Process resets the exchange.
    void ResetBleServer();
    // Offered; does nothing.
    void ProcessBleAct() { }

    const QString& HelperArguments() const { return m_helperArguments; }
    const QString& ConfigurationText() const { return m_configurationText; }
    bool IsLocalServer() const { return m_localServer; }
    const BleClientMachine& Machine() const { return m_machine; }
    // Links made so far.
    int LinksMade() const;

    // Tests: the clock of the time-outs and the helper's back-off (DataSingleton::Tick otherwise).
    void SetClockForTests(std::function<int64_t()> clock) { m_clock = std::move(clock); }

private:
    // BleClientHost, on the model thread.
    int64_t NowMs() override;
    void Report(int level, const QString& text) override;
    bool HelperExists() override { return m_helper != nullptr; }
    void StartHelper(bool reportMissing) override;
    int HelperState() override;
    void DeleteHelper() override;
    bool HelperEnding() override;
    bool LinkExists() override { return m_linkMade; }
    void CreateLink() override;
    void DropLink() override;
    void FlushLink() override;
    uint8_t* SendBuffer(int64_t length) override;
    void Send(uint8_t type, int64_t length) override;
    void Resend() override;
    int64_t Receive(uint8_t& type, const uint8_t*& payload) override;

    QString m_helperArguments;
    QString m_configurationText;
    const bool m_localServer;
    const QString m_keyText;
    std::shared_ptr<SimChildProcess> m_helper; // model thread; null while none runs
    bool m_linkMade = false; // model thread: the link was asked for and not dropped since
    std::vector<uint8_t> m_outgoing; // model thread
    std::vector<uint8_t> m_incoming; // model thread
    std::function<int64_t()> m_clock;
    std::unique_ptr<BleLinkWorker> m_link;
    BleClientMachine m_machine;
};
