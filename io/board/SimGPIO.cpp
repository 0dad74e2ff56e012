// SimGPIO: construction from port specifications, the record lists, lookups and deletion.

#include "io/board/SimGPIO.h"

#include "io/QueltMessages.h"
#include "io/board/BoardConfigBlock.h"
#include "io/board/BoardDescription.h"
#include "io/board/BoardFrame.h"
#include "io/board/BoardPortText.h"
#include "io/board/SimGPIOScratch.h"
#include "io/board/SimGpioNode.h"
#include "io/transport/SimSerialComm.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>
#include <algorithm>
#include <exception>

namespace {

// A node task that does not end within this time is left running with its node allocated,
// rather than freeing what it still uses.
constexpr int kTaskEndBoundMs = 15000;

void SetName(char* destination, int size, const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    BoardConfigBlock::CopyName(
        destination, size, reinterpret_cast<const uint8_t*>(latin1.constData()), latin1.size());
}

} // namespace

SimGPIO::SimGPIO(const QStringList& ports, const QString& aliasTable, const QString& nodeFile,
    bool freeRunning, bool quiet, int use64BitTypes, bool fixedPoint, int fractionBits,
    bool networkPortsAllowed, bool useAliases, int pollMs, int timeoutMs, int attempts)
    : m_aliasTable(aliasTable)
    , m_useAliases(useAliases)
    , m_use64BitTypes(use64BitTypes)
    , m_fractionBits(fractionBits)
    , m_fixedPoint(fixedPoint)
    , m_freeRunning(freeRunning)
    , m_quiet(quiet)
    , m_cyclePeriodMs(pollMs < 0 ? 100 : pollMs)
    , m_timeoutMs(timeoutMs < 0 ? 1000 : timeoutMs)
    , m_attempts(attempts < 0 ? 0 : attempts)
    , m_networkPortsAllowed(networkPortsAllowed)
{
    try {
        if (!nodeFile.isEmpty()) {
            LoadNodeFile(nodeFile);
            return;
        }
        for (const QString& specification : ports)
            ParsePortSpecification(specification);
        GetEndPointConfig(nullptr);
    } catch (const std::exception& e) {
        DisplayMsg(QStringLiteral("Board master set-up failed: %1").arg(e.what()), 2);
    }
}

SimGPIO::~SimGPIO()
{
    try {
        StopDataSendRecv();
        DeleteData(m_rootNodes);
    } catch (...) {
    }
}

QString SimGPIO::GetPortAlias(const QString& text, const QString& aliasTable) const
{
    return BoardPortText::PortAlias(text, aliasTable, m_useAliases);
}

bool SimGPIO::IsLocalIPPresent(const QString& text)
{
    const QHostAddress wanted(text.trimmed());
    if (wanted.isNull())
        return false;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    return std::any_of(addresses.begin(), addresses.end(), [&wanted](const QHostAddress& a) {
        return a.isEqual(wanted, QHostAddress::TolerantConversion);
    });
}

GPIO_NODE_STRUCT* SimGPIO::CreateNodePointer()
{
    return new GPIO_NODE_STRUCT;
}

void SimGPIO::ParsePortSpecification(const QString& specification)
{
    QStringList fields = specification.split(',');
    if (specification.isEmpty() || fields.isEmpty())
        return;
    const QString portText = GetPortAlias(fields.at(0), m_aliasTable);
    if (portText.isEmpty()) {
        DisplayMsg(QStringLiteral("Port alias %1 not properly defined.").arg(fields.at(0)), 2);
        return;
    }
    const bool network = portText == QLatin1String("0.0.0.0") || portText == QLatin1String("::")
        || IsLocalIPPresent(portText);
    if (!network) {
        ParseSerialPort(portText, fields);
        return;
    }
    if (!m_networkPortsAllowed) {
        DisplayMsg(QStringLiteral("Local IP address %1 cannot be found.").arg(portText), 2);
        return;
    }
    GPIO_NODE_STRUCT* root = CreateNodePointer();
    SetName(root->name, kGpioNodeNameSize, portText);
    root->transport_kind = GPIO_PORT_TCP;
    root->number1 = root->number2 = BoardPortText::kDefaultPort;
    if (fields.size() == 1)
        fields.append(QString());
    for (int i = 1; i < fields.size(); ++i)
        AddNetworkDevice(root, fields.at(i));
    m_rootNodes.push_back(root);
}

void SimGPIO::AddNetworkDevice(GPIO_NODE_STRUCT* root, const QString& field)
{
    const BoardPortText::Emulation emulation = BoardPortText::ParseEmulation(field);
    const BoardPortText::NetworkDevice device
        = BoardPortText::ParseNetworkDevice(BoardPortText::DeviceText(field));
    GPIO_NODE_STRUCT* node = CreateNodePointer();
    node->parent = root;
    node->transport_kind = device.transportKind;
    node->client = device.client;
    SetName(node->name, kGpioNodeNameSize, device.address);
    node->number1 = uint32_t(BoardPortText::kDefaultPort + 100 * int(m_portNodes.size()));
    node->number2 = uint32_t(device.port);
    AttachEmulation(node, emulation);
    // An emulated board whose field asks for it talks to the in-process stand-in device; any
    // other network device field names a device on the network (port 52001 by default).
    auto& scratch = m_scratch[node];
    scratch = std::make_unique<NodeScratch>();
    scratch->deviceless = node->emulated && device.inProcess;
    StartPortNode(root, node);
}

void SimGPIO::AttachEmulation(GPIO_NODE_STRUCT* node, const BoardPortText::Emulation& emulation)
{
    if (emulation.name.isEmpty())
        return;
    node->emulated = new SimGpioNode;
    const QByteArray name = emulation.name.toLatin1();
    node->emulated->Init(
        name.constData(), 0, 0, 0, 0, 0, 0, 0, emulation.udiCount, emulation.udoCount);
}

// USB serial and RS-485 ports: "name#rs485" names an RS-485 port; each device field gives
// baud and control code (RS-485: the slave address first).
void SimGPIO::ParseSerialPort(const QString& portText, const QStringList& fields)
{
    const QString serialName = GetPortAlias(portText.split('#').at(0), m_aliasTable);
    const QByteArray latin = serialName.toLatin1();
    if (!SimSerialComm::IsPortPresent(latin.constData())) {
        DisplayMsg(QStringLiteral("Serial port %1 cannot be found.").arg(serialName), 2);
        return;
    }
    const bool rs485 = BoardPortText::IsRs485(portText);
    GPIO_NODE_STRUCT* root = CreateNodePointer();
    SetName(root->name, kGpioNodeNameSize, serialName);
    root->transport_kind = rs485 ? GPIO_PORT_RS485 : GPIO_PORT_SERIAL;
    QStringList devices = fields.mid(1);
    if (devices.isEmpty())
        devices.append(QString());
    for (int i = 0; i < devices.size(); ++i) {
        const QString& field = devices.at(i);
        const BoardPortText::SerialDevice device
            = BoardPortText::ParseSerialDevice(BoardPortText::DeviceText(field), rs485);
        GPIO_NODE_STRUCT* node = CreateNodePointer();
        node->parent = root;
        node->transport_kind = root->transport_kind;
        SetName(node->name, kGpioNodeNameSize, serialName);
        node->number1 = device.baud;
        node->number2 = rs485 ? uint32_t(device.address) : 0;
        node->control_code = device.controlCode;
        root->settings_baud = device.baud != 0 ? device.baud : 115200;
        root->number1 = root->settings_baud;
        if (rs485) {
            // One port node serves the whole bus; the fields after it are its slaves.
            StartBusNode(root, node, devices, i);
            break;
        }
        AttachEmulation(node, BoardPortText::ParseEmulation(field));
        StartPortNode(root, node);
    }
    m_rootNodes.push_back(root);
}

// Starts the node's task, discovers the device and links the node under its root.
void SimGPIO::StartPortNode(GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node)
{
    if (!StartTask(node))
        return;
    if (!DiscoverDevice(node, m_timeoutMs)) {
        DeleteData_Recc(node);
        return;
    }
    LinkPortNode(root, node);
}

// Starts the node's task; a node whose task opened no port is reported and deleted.
bool SimGPIO::StartTask(GPIO_NODE_STRUCT* node)
{
    CreateNodeThread(node);
    if (node->port)
        return true;
    DisplayMsg(
        QStringLiteral("Failed to create port/address %1").arg(QString::fromLatin1(node->name)), 2);
    DeleteData_Recc(node);
    return false;
}

void SimGPIO::LinkPortNode(GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node)
{
    DisplayMsg(QStringLiteral("Device detected at %1").arg(QString::fromLatin1(node->name)), 1);
    m_portNodes.push_back(node);
    root->children.push_back(node);
    root->child_is_endpoint.push_back(false);
    root->child_input_counts.push_back(0);
    root->child_output_counts.push_back(0);
}

// An RS-485 port node asks slaves 0 to 31 of its bus through its own task. With an emulation
// on its field, slave 0 is an emulated board at the port node's address and slave i one at the
// address of device field first + i (its own emulation group, when valid, replacing name and
// counts); the scan ends with the fields. Without one, slave i is the real slave at address
// i + 1.
void SimGPIO::StartBusNode(
    GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node, const QStringList& devices, int first)
{
    if (!StartTask(node))
        return;
    BoardPortText::Emulation emulation = BoardPortText::ParseEmulation(devices.at(first));
    if (emulation.name.size() >= 16)
        emulation.name.chop(2);
    const bool emulated = !emulation.name.isEmpty();
    bool found = false;
    for (int i = 0; i < kBusSlaves; ++i) {
        int slaveAddress = i + 1;
        if (emulated && i == 0) {
            slaveAddress = int(node->number2);
        } else if (emulated) {
            if (first + i >= devices.size())
                break;
            const QString& field = devices.at(first + i);
            slaveAddress = BoardPortText::DeviceText(field).split('#').at(0).toInt();
            const BoardPortText::Emulation own = BoardPortText::ParseEmulation(field);
            if (!own.name.isEmpty())
                emulation = own;
        }
        found |= AddBusSlave(node, slaveAddress, emulated ? emulation : BoardPortText::Emulation());
    }
    if (found)
        LinkPortNode(root, node);
    else
        DeleteData_Recc(node);
}

// A slave that answers ping and describe becomes a child of the port node.
bool SimGPIO::AddBusSlave(
    GPIO_NODE_STRUCT* node, int address, const BoardPortText::Emulation& emulation)
{
    GPIO_NODE_STRUCT* slave = CreateNodePointer();
    slave->parent = node;
    slave->transport_kind = node->transport_kind;
    slave->client = node->client;
    std::copy(node->name, node->name + kGpioNodeNameSize, slave->name);
    slave->number1 = node->number1;
    slave->number2 = uint32_t(address);
    slave->control_code = node->control_code;
    AttachEmulation(slave, emulation);
    // Absent slaves all give the same warning: it is shown once, not once per address.
    int inputs = 0;
    int outputs = 0;
    if (!DiscoverDevice(slave, kBusPingTimeoutMs, true, &inputs, &outputs)) {
        DeleteData_Recc(slave);
        return false;
    }
    node->children.push_back(slave);
    node->child_is_endpoint.push_back(false);
    node->child_input_counts.push_back(inputs);
    node->child_output_counts.push_back(outputs);
    return true;
}

// Ping, then reset and describe; the description becomes the node's children.
bool SimGPIO::DiscoverDevice(
    GPIO_NODE_STRUCT* node, int pingTimeoutMs, bool quietRepeats, int* inputs, int* outputs)
{
    const QString name = QString::fromLatin1(node->name);
    std::vector<uint8_t> reply(kBufferSize + 8);
    if (SendRecvCommand(
            node, BoardFrame::kCmdPing, reply.data(), kBufferSize, pingTimeoutMs, m_attempts)
        < 0) {
        DisplayMsg(QStringLiteral("Failed to connect to device at port/address %1").arg(name), 2,
            quietRepeats);
        return false;
    }
    const int length = SendRecvCommand(
        node, BoardFrame::kCmdDescribe, reply.data(), kBufferSize, 5000, m_attempts);
    if (length < 0) {
        DisplayMsg(
            QStringLiteral("Failed to issue reset command to detected device at port/address %1")
                .arg(name),
            2, quietRepeats);
        return false;
    }
    const uint8_t* payload = reply.data() + BoardFrame::kHeaderSize;
    if (!BuildDevStruct_Recc(node, payload, length))
        return false;
    const uint8_t* nested = nullptr;
    int nestedLength = 0;
    int in = 0;
    int out = 0;
    BoardDescription::OuterRecord(payload, length, &in, &out, &nested, &nestedLength, nullptr);
    if (inputs)
        *inputs = in;
    if (outputs)
        *outputs = out;
    return true;
}

bool SimGPIO::BuildDevStruct_Recc(GPIO_NODE_STRUCT* node, const uint8_t* payload, int length)
{
    int inputs = 0;
    int outputs = 0;
    const uint8_t* nested = nullptr;
    int nestedLength = 0;
    std::string error;
    if (BoardDescription::OuterRecord(
            payload, length, &inputs, &outputs, &nested, &nestedLength, &error)
        && BoardDescription::Build(node, nested, nestedLength, m_endPoints, &error))
        return true;
    DisplayMsg(QStringLiteral("Device at port/address %1 sent a malformed description: %2")
                   .arg(QString::fromLatin1(node->name), QString::fromStdString(error)),
        2);
    return false;
}

void SimGPIO::DeleteData_Recc(GPIO_NODE_STRUCT* node)
{
    if (!node)
        return;
    if (node->task_state.load(std::memory_order_acquire) != GPIO_TASK_NONE) {
        node->task_state.store(GPIO_TASK_END, std::memory_order_release);
        if (!WaitWhileState(node, GPIO_TASK_END, kTaskEndBoundMs)
            || node->task_state.load(std::memory_order_acquire) != GPIO_TASK_NONE) {
            DisplayMsg(QStringLiteral("Board task of %1 did not end; its records are kept.")
                           .arg(QString::fromLatin1(node->name)),
                2);
            return;
        }
    }
    RemoveNode(node);
}

// Frees a node whose task has ended, with its children, and unlinks what the lists hold.
void SimGPIO::RemoveNode(GPIO_NODE_STRUCT* node)
{
    for (size_t i = 0; i < node->children.size(); ++i) {
        if (node->child_is_endpoint[i]) {
            auto* endpoint = static_cast<GPIO_ENDPOINT_STRUCT*>(node->children[i]);
            m_endPoints.erase(
                std::remove(m_endPoints.begin(), m_endPoints.end(), endpoint), m_endPoints.end());
            DeleteEndPoint(endpoint);
        } else {
            DeleteData_Recc(static_cast<GPIO_NODE_STRUCT*>(node->children[i]));
        }
    }
    node->children.clear();
    node->child_is_endpoint.clear();
    for (GPIO_EP_QOS_STRUCT* entry : node->qos)
        delete entry;
    m_portNodes.erase(std::remove(m_portNodes.begin(), m_portNodes.end(), node), m_portNodes.end());
    m_scratch.erase(node);
    delete node->emulated;
    node->emulated = nullptr;
    delete node;
}

void SimGPIO::DeleteData(std::vector<GPIO_NODE_STRUCT*>& nodes)
{
    while (!nodes.empty()) {
        GPIO_NODE_STRUCT* node = nodes.back();
        nodes.pop_back();
        DeleteData_Recc(node);
    }
}

void SimGPIO::DeleteEndPoint(GPIO_ENDPOINT_STRUCT* endpoint)
{
    BoardDescription::FreeEndpoint(endpoint);
}

GPIO_ENDPOINT_STRUCT* SimGPIO::GetEPFromName(const QString& name) const
{
    const QByteArray latin1 = name.toLatin1();
    for (GPIO_ENDPOINT_STRUCT* endpoint : m_endPoints) {
        if (latin1 == endpoint->name)
            return endpoint;
    }
    return nullptr;
}

GPIO_IO_STRUCT* SimGPIO::GetIOFromName(const QString& endPointName, const QString& ioName) const
{
    try {
        const GPIO_ENDPOINT_STRUCT* endpoint = GetEPFromName(endPointName);
        if (!endpoint)
            return nullptr;
        const QByteArray latin1 = ioName.toLatin1();
        for (GPIO_IO_STRUCT* io : endpoint->ios) {
            if (latin1 == io->name)
                return io;
        }
    } catch (...) {
    }
    return nullptr;
}

void SimGPIO::DisplayMsg(const QString& text, int level, bool suppressRepeat) const
{
    QueltMessages::Display(text, level, suppressRepeat);
}

void SimGPIO::DisplayData(const uint8_t* bytes, int length, const QString& title, bool flag) const
{
    if (m_quiet || !QueltMessages::HasHandler() || length < 0)
        return;
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(bytes), length).toHex();
    DisplayMsg(
        title + QStringLiteral("Size: %1 :").arg(length) + QString::fromLatin1(hex), 2, flag);
}

BoardNumberFormat SimGPIO::NumberFormat() const
{
    BoardNumberFormat format;
    format.use64BitTypes = m_use64BitTypes != 0;
    format.fixedPoint = m_fixedPoint;
    format.fractionBits = m_fractionBits;
    format.quiet = m_quiet;
    return format;
}
