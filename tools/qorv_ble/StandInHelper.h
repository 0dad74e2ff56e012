#pragma once

#include "tools/qorv_ble/StandInPeripheral.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

class QorvNet;

// How the stand-in misbehaves on request (QORV_BLE_FAULT, a comma-separated list): "silent:N"
// leaves the first N messages unanswered, "crash:N" aborts on the N-th message, "exit" ends at
// once with code 3, "oversize:N" answers the N-th message with a header that announces more
// than any client takes.
struct StandInFaults
{
    int silent = 0;
    int crashAt = 0;
    bool exitAtStart = false;
    int oversizeAt = 0;

    static StandInFaults Parse(const QString& text);
};

// The stand-in for the BLE helper program "qorv_ble" (no Bluetooth stack): it serves the BLE
// client's link messages on the given address and port, answers them as docs/ble-helper.md
// describes with a simulated peripheral, and records what it received (QORV_BLE_RECORD names
// the record file: its arguments, whether it got a key, then one line per message).
class StandInHelper
{
public:
    // The arguments as the client gives them: mode, transport, address, port, cipher type. The
    // key text comes from QORV_BLE_KEY.
    StandInHelper(const QStringList& arguments, const QString& key, StandInFaults faults,
        const QString& recordPath);
    ~StandInHelper();

    // 0 after a quit request, 2 for unusable arguments.
    int Run();

private:
    bool Serve();
    void Answer(uint8_t type, const QByteArray& payload);
    void Reply(uint8_t type, const QByteArray& payload);
    void SendOversizedHeader();
    void Record(const QString& line);

    QStringList m_arguments;
    QString m_key;
    StandInFaults m_faults;
    QFile m_record;
    std::unique_ptr<QorvNet> m_link;
    StandInPeripheral m_peripheral;
    int m_received = 0;
};
