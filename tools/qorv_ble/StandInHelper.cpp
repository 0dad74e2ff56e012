/*
 * Answers a BLE client's link messages without a Bluetooth stack. Run checks the arguments, opens
 * the link as a server and then polls Serve until a termination signal sets the global quit flag.
 * Each received message goes through Answer, which applies the requested faults before it chooses
 * a reply; configuration, data and text requests draw on the peripheral object, and Reply puts the
 * result on the link.
 */
#include "tools/qorv_ble/StandInHelper.h"

#include "io/link/QorvNet.h"

#include <QTextStream>
#include <atomic>
#include <csignal>
#include <cstring>

namespace {

// The client's message types and the helper's answers (docs/ble-helper.md).
enum : uint8_t { kReady = 1, kRecover = 2, kStart = 3, kConfigure = 4, kLog = 13, kData = 14 };

constexpr int64_t kMaxPayload = int64_t(1) << 20;
// An oversized answer: twice what a client takes.
constexpr int64_t kOversized = int64_t(2) << 20;
constexpr int kAcceptWaitMs = 200;

std::atomic<bool> g_quit { false };

void OnTerminate(int)
{
    g_quit.store(true);
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(64).toHex());
}

} // namespace

// An item without a valid number gives 0, which leaves a counted fault off, and unknown names are
// ignored. "silent:2, crash:5" yields silent 2 and crashAt 5; the trim allows the blank after the
// comma.
StandInFaults StandInFaults::Parse(const QString& text)
{
    StandInFaults faults;
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        const QString name = item.section(':', 0, 0).trimmed();
        const int count = item.section(':', 1, 1).toInt();
        if (name == "silent")
            faults.silent = count;
        else if (name == "crash")
            faults.crashAt = count;
        else if (name == "exit")
            faults.exitAtStart = true;
        else if (name == "oversize")
            faults.oversizeAt = count;
    }
    return faults;
}

StandInHelper::StandInHelper(const QStringList& arguments, const QString& key, StandInFaults faults,
    const QString& recordPath)
    : m_arguments(arguments)
    , m_key(key)
    , m_faults(faults)
    , m_record(recordPath)
{
    // With an empty path the file stays closed and Record does nothing; append mode keeps the
    // lines of earlier runs.
    if (!recordPath.isEmpty())
        m_record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

StandInHelper::~StandInHelper() = default;

int StandInHelper::Run()
{
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    Record("args " + m_arguments.join(' '));
    // Only the key's length goes into the record, not its text.
    Record(m_key.isEmpty() ? QString("key none") : QString("key %1").arg(m_key.size()));
    if (m_arguments.size() != 5) {
        Record("unusable arguments");
        return 2;
    }
    if (m_faults.exitAtStart) {
        Record("exit at start");
        return 3;
    }
    const bool tcp = m_arguments[1] == "tcp";
    m_link = std::make_unique<QorvNet>(m_arguments[4].toInt(), m_key, tcp, 0);
    m_link->SetMaxPayloadLength(kMaxPayload);
    m_link->SendBuf(4096);
    m_link->RecvBuf(4096);
    m_link->InitServer(m_arguments[2], m_arguments[3].toInt(), kAcceptWaitMs);
    // A handled message is followed at once by the next poll, so the pause comes only when Serve
    // had nothing to answer.
    while (!g_quit.load())
        if (!Serve())
            QorvNet::Sleep(1);
    Record("quit");
    return 0;
}

bool StandInHelper::Serve()
{
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    const int64_t length = m_link->RecvData(type, payload);
    if (length > 0) {
        Answer(type, QByteArray(reinterpret_cast<const char*>(payload), int(length)));
        return true;
    }
    if (m_link->IsReceptionBlocked()) {
        Record("blocked, flushed");
        m_link->FlushRecvBuf();
    }
    return false;
}

void StandInHelper::Answer(uint8_t type, const QByteArray& payload)
{
    // Counting comes before the fault checks, so messages are numbered from 1 and a fault position
    // of 0 matches none. With silent at 2, messages 1 and 2 are recorded but get no answer, and
    // message 3 is the first one answered.
    ++m_received;
    QString line = QString("recv %1 %2").arg(type).arg(payload.size());
    if (type == kConfigure)
        line += " config " + QString::fromLatin1(payload);
    else if (type == kData)
        line += " data " + Hex(payload);
    Record(line);
    if (m_received == m_faults.crashAt) {
        Record("crash");
        // SIGKILL cannot be handled, so no destructor runs; the lines survive because Record
        // flushes each one.
        std::raise(SIGKILL);
    }
    if (m_received <= m_faults.silent)
        return Record("silent");
    if (m_received == m_faults.oversizeAt) {
        Record("oversize");
        return Reply(kData, QByteArray(int(kOversized), '\0'));
    }
    const QByteArray one(1, '\0');
    switch (type) {
    case kStart:
    case kRecover:
        return Reply(kConfigure, one);
    case kConfigure:
        m_peripheral.Configure(payload);
        return Reply(kReady, one);
    case kData:
        return Reply(kData, m_peripheral.Exchange(payload));
    case kLog: {
        const QByteArray texts = m_peripheral.TakeTexts();
        return texts.isEmpty() ? Reply(kReady, one) : Reply(kLog, texts);
    }
    default:
        return Reply(kStart, one);
    }
}

void StandInHelper::Reply(uint8_t type, const QByteArray& payload)
{
    // The payload is copied into the buffer the link hands out, so this must come before SendData.
    uint8_t* buffer = m_link->SendBuf(payload.size());
    if (!buffer)
        return;
    std::memcpy(buffer, payload.constData(), size_t(payload.size()));
    const int64_t sent = m_link->SendData(type, payload.size(), 0);
    Record(QString("sent %1 %2 %3").arg(type).arg(payload.size()).arg(sent));
}

void StandInHelper::Record(const QString& line)
{
    if (!m_record.isOpen())
        return;
    m_record.write(line.toLatin1() + '\n');
    m_record.flush();
}
