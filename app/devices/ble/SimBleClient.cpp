/*
 * Connects the BLE state machine to the real helper process, link worker, clock and message
 * output. Process only steps the machine, which calls back into the host methods here. Those run
 * on the model thread and leave link work as requests in the worker's mailbox, so they tell what
 * was asked for, not what is done. A message goes out by filling SendBuffer and then calling Send;
 * a reply comes back through Receive.
 */
#include "app/devices/ble/SimBleClient.h"

#include "app/core/DataSingleton.h"
#include "app/devices/ble/BleLinkWorker.h"
#include "app/devices/ble/logic/BleLinkMessages.h"
#include "app/devices/process/SimChildProcess.h"

#include <algorithm>

namespace {

bool IsLocal(const QString& address)
{
    // Compared as plain text: "localhost" counts as a remote server.
    return address == QLatin1String("127.0.0.1") || address == QLatin1String("::1");
}

QString Configuration(int c1, int c2, int c3, int c4, int c5, int c6, int c7,
    const QStringList& list1, const QStringList& list2)
{
    const int numbers[7] = { c1, c2, c3, c4, c5, c6, c7 };
    return BleLinkMessages::ConfigurationText(numbers, list1, list2);
}

} // namespace

// The order of the members matters: the machine is built from m_configurationText and
// m_localServer and calls back into this object, so it is declared after them and the link. The
// worker's thread is already running when the body begins.
SimBleClient::SimBleClient(int c1, int c2, int c3, int c4, int c5, int c6, int c7,
    const QStringList& list1, const QStringList& list2, bool window, bool tcp,
    const QString& serverAddress, int serverPort, int cipherType, const QString& keyText,
    QObject* parent)
    : QObject(parent)
    , m_helperArguments(
          BleLinkMessages::HelperArguments(window, tcp, serverAddress, serverPort, cipherType))
    , m_configurationText(Configuration(c1, c2, c3, c4, c5, c6, c7, list1, list2))
    , m_localServer(IsLocal(serverAddress))
    , m_keyText(keyText)
    , m_link(std::make_unique<BleLinkWorker>(
          BleLinkSettings { tcp, serverAddress, serverPort, cipherType, keyText }))
    , m_machine(*this, m_configurationText.toLatin1(), m_localServer)
{
    m_outgoing.reserve(2048);
    m_incoming.reserve(2048);
}

// The link goes first (its worker releases a retired helper), then the helper, which ends the
// program.
SimBleClient::~SimBleClient()
{
    m_link.reset();
    m_helper.reset();
}

void SimBleClient::Process(const unsigned char* in, int inLength, unsigned char* out1,
    int out1Length, unsigned char* out2, int out2Length, int command)
{
    m_machine.Process(in, inLength, out1, out1Length, out2, out2Length, command);
}

void SimBleClient::ResetBleServer()
{
    m_machine.RequestReset();
}

int SimBleClient::LinksMade() const
{
    return m_link->LinksMade();
}

int64_t SimBleClient::NowMs()
{
    return m_clock ? m_clock() : DataSingleton::Tick();
}

void SimBleClient::Report(int level, const QString& text)
{
    DataSingleton::PostMessage(level, text);
}

// The helper is looked up in the installation's folders only, never in the working folder; the
// key text reaches it through its environment.
void SimBleClient::StartHelper(bool reportMissing)
{
    SimChildProcess::Options options;
    options.lookInWorkingFolder = false;
    options.reportMissing = reportMissing;
    options.environment.append({ BleLinkMessages::kKeyEnvironment, m_keyText });
    const QByteArray arguments = m_helperArguments.toLatin1();
    m_helper.reset(new SimChildProcess( // not make_shared: see ProcessService
        kHelperProgram, nullptr, ';', arguments.constData(), nullptr, false, options, nullptr));
    m_helper->Restart(kHelperStartTimeoutMs, false, true);
}

int SimBleClient::HelperState()
{
    // The -2 stands for no helper object at all.
    return m_helper ? m_helper->State(false) : -2;
}

// The program is killed now; the object (which joins its worker) goes on the link's thread.
void SimBleClient::DeleteHelper()
{
    if (!m_helper)
        return;
    // Ended before the hand-over, since the worker may be busy with a link set-up and release the
    // object much later. Retire raises the pending count, so HelperEnding stays true until the
    // worker has let go of it.
    m_helper->EndProgram();
    m_link->Retire(std::move(m_helper));
    m_helper.reset();
}

bool SimBleClient::HelperEnding()
{
    return m_link->RetiredPending();
}

void SimBleClient::CreateLink()
{
    // Set at the request, before the worker has made a connection; LinkExists answers from this
    // flag.
    m_linkMade = true;
    m_link->Mailbox().RequestNewLink();
}

void SimBleClient::DropLink()
{
    m_linkMade = false;
    m_link->Mailbox().RequestDropLink();
}

void SimBleClient::FlushLink()
{
    m_link->Mailbox().RequestFlush();
}

uint8_t* SimBleClient::SendBuffer(int64_t length)
{
    if (length < 0 || length > BleLinkMessages::kMaxSendPayload)
        return nullptr;
    // The buffer only grows. A later, longer request may move it, so a pointer from an earlier
    // call must not be kept.
    if (m_outgoing.size() < size_t(length))
        m_outgoing.resize(size_t(length));
    return m_outgoing.data();
}

void SimBleClient::Send(uint8_t type, int64_t length)
{
    // Sends what the caller wrote through SendBuffer's pointer; `length` must not exceed what was
    // asked for there.
    m_link->Mailbox().PostSend(type, m_outgoing, length);
}

void SimBleClient::Resend()
{
    // The worker repeats the message from its own copy, so m_outgoing may have changed since.
    // After a new link there is nothing to repeat until the next Send.
    m_link->Mailbox().PostResend();
}

int64_t SimBleClient::Receive(uint8_t& type, const uint8_t*& payload)
{
    const int64_t length = m_link->Mailbox().TakeReply(m_incoming, type);
    // The payload points into m_incoming and holds only until the next Receive; without a reply it
    // is null.
    payload = length > 0 ? m_incoming.data() : nullptr;
    return length;
}
