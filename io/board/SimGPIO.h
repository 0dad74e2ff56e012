#pragma once

#include "io/board/BoardCyclic.h"
#include "io/board/BoardPortText.h"
#include "io/board/BoardRecords.h"
#include "io/quelt_global.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QDataStream;

// The I/O board master: finds the boards behind the configured ports, keeps their description as
// a tree of node, endpoint and IO records and runs one node task per port node on Qt's global
// thread pool, which carries the master's requests and the cyclic exchange.
//
// Threads: the master's methods are called by one thread at a time (the GUI thread, or the model
// thread for the data-received flag). A node task and its requester meet only through the
// node's atomic task state word; model variables behind the IO pointers are written by the task
// without a lock while the model runs. Ownership: the master owns every record; the application
// reads and writes them in place and never frees them. The destructor stops every task and waits
// for it (bounded; a task that does not end in time is reported and its node is left allocated).
class QUELT_EXPORT SimGPIO
{
public:
    SimGPIO(const QStringList& ports, const QString& aliasTable, const QString& nodeFile,
        bool freeRunning, bool quiet, int use64BitTypes, bool fixedPoint, int fractionBits,
        bool networkPortsAllowed, bool useAliases, int pollMs, int timeoutMs, int attempts);
    ~SimGPIO();

    SimGPIO(const SimGPIO&) = delete;
    SimGPIO& operator=(const SimGPIO&) = delete;

    const std::vector<GPIO_NODE_STRUCT*>& RootNodes() const { return m_rootNodes; }
    const std::vector<GPIO_NODE_STRUCT*>& PortNodes() const { return m_portNodes; }
    const std::vector<GPIO_ENDPOINT_STRUCT*>& EndPoints() const { return m_endPoints; }
    int DeviceMode() const { return m_deviceMode; }
    bool IsBuiltFromNodeFile() const { return m_fromNodeFile; }

    // Records and lookups.
    QString GetPortAlias(const QString& text, const QString& aliasTable) const;
    static bool IsLocalIPPresent(const QString& text);
    static GPIO_NODE_STRUCT* CreateNodePointer();
    void DeleteData_Recc(GPIO_NODE_STRUCT* node);
    void DeleteData(std::vector<GPIO_NODE_STRUCT*>& nodes);
    static void DeleteEndPoint(GPIO_ENDPOINT_STRUCT* endpoint);
    GPIO_ENDPOINT_STRUCT* GetEPFromName(const QString& name) const;
    GPIO_IO_STRUCT* GetIOFromName(const QString& endPointName, const QString& ioName) const;

    // Node tasks and the framed exchange.
    void CreateNodeThread(GPIO_NODE_STRUCT* node);
    int Send(GPIO_NODE_STRUCT* node, uint8_t* frame, int length);
    int Receive(GPIO_NODE_STRUCT* node, uint8_t* buffer, int capacity, int timeoutMs);
    int SendRecvData(GPIO_NODE_STRUCT* node, uint8_t* request, int payloadLength, uint8_t code,
        uint8_t* reply, int replyCapacity, int timeoutMs, int attempts);
    int SendRecvCommand(GPIO_NODE_STRUCT* node, uint8_t command, uint8_t* reply, int replyCapacity,
        int timeoutMs, int attempts);
    bool SetDeviceState(GPIO_NODE_STRUCT* node, uint8_t command, int timeoutMs, int attempts);
    void StartDataSendRecv();
    void StopDataSendRecv();
    bool IsNodeSendRecvRunning(const GPIO_NODE_STRUCT* node) const;
    bool IsNodeDataRecvd(const GPIO_NODE_STRUCT* node) const;
    void SetResetNodeDataRecvd(GPIO_NODE_STRUCT* node, bool value);

    // Discovery and endpoint configuration.
    bool BuildDevStruct_Recc(GPIO_NODE_STRUCT* node, const uint8_t* payload, int length);
    void GetEndPointConfig(GPIO_ENDPOINT_STRUCT* endpoint);
    void SetEndPointConfig(GPIO_ENDPOINT_STRUCT* endpoint);

    // Cyclic payloads and quality of service.
    int PrepareSendNodeData_Recc(GPIO_NODE_STRUCT* node, uint8_t* buffer, bool lastRound);
    int ProcessRecvdNodeData_Recc(GPIO_NODE_STRUCT* node, const uint8_t* buffer);
    int PrepareSendEPData(GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* buffer, bool lastRound);
    int ProcessRecvdEPData(GPIO_ENDPOINT_STRUCT* endpoint, const uint8_t* buffer);
    void SetEPQoS(uint32_t id, const QString& endPointName, int timeoutMs, int32_t* status);

    // Resolution and range selection, texts and bits.
    static QStringList GetIOSuppResStrings(const GPIO_IO_STRUCT* io);
    static void SetIOSelRes(const QString& text, GPIO_IO_STRUCT* io);
    static QStringList GetIOSuppRangeStrings(const GPIO_IO_STRUCT* io);
    static void SetIOSelRange(const QString& text, GPIO_IO_STRUCT* io);
    static void GetSelResAndRng(const GPIO_IO_STRUCT* io, GPIO_ABLK_STRUCT& block);
    static QString GetEPHealthString(const GPIO_ENDPOINT_STRUCT* endpoint);
    static QString GetIOTypeString(const GPIO_IO_STRUCT* io);
    static void InsertBit(uint32_t& word, uint32_t bit, uint8_t value);
    static uint8_t ExtractBit(uint32_t word, uint32_t bit);

    // Node file and messages.
    bool SaveNodeData(const QString& path);
    void DisplayMsg(const QString& text, int level, bool suppressRepeat = false) const;
    void DisplayData(const uint8_t* bytes, int length, const QString& title, bool flag) const;

    // Bytes of the request and reply buffers of every exchange.
    static constexpr int kBufferSize = 4000;

private:
    struct NodeScratch;
    struct RoundFaults;

    void ParsePortSpecification(const QString& specification);
    void AddNetworkDevice(GPIO_NODE_STRUCT* root, const QString& field);
    void ParseSerialPort(const QString& portText, const QStringList& fields);
    void AttachEmulation(GPIO_NODE_STRUCT* node, const BoardPortText::Emulation& emulation);
    void StartPortNode(GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node);
    bool StartTask(GPIO_NODE_STRUCT* node);
    void LinkPortNode(GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node);
    void StartBusNode(
        GPIO_NODE_STRUCT* root, GPIO_NODE_STRUCT* node, const QStringList& devices, int first);
    bool AddBusSlave(
        GPIO_NODE_STRUCT* node, int address, const BoardPortText::Emulation& emulation);
    bool DiscoverDevice(GPIO_NODE_STRUCT* node, int pingTimeoutMs, bool quietRepeats = false,
        int* inputs = nullptr, int* outputs = nullptr);
    void RemoveNode(GPIO_NODE_STRUCT* node);
    void LoadNodeFile(const QString& path);

    void CommThread(GPIO_NODE_STRUCT* node, NodeScratch* scratch);
    bool CreateNodeSocket(GPIO_NODE_STRUCT* node, bool deviceless);
    void DeleteNodeSocket(GPIO_NODE_STRUCT* node);
    void RunCyclicExchange(GPIO_NODE_STRUCT* node, int timeoutMs, uint8_t* request, uint8_t* reply);
    int DataSendRecvThreadHelper(GPIO_NODE_STRUCT* node, bool lastRound, uint8_t* request,
        uint8_t* reply, int timeoutMs, RoundFaults& faults);
    int ReportRoundFault(const GPIO_NODE_STRUCT* node, int kind, RoundFaults& faults) const;
    int ExchangeRound(GPIO_NODE_STRUCT* node, uint8_t* request, int payload, uint8_t* reply,
        int timeoutMs, RoundFaults& faults, bool& usable);
    int InProcessRequest(GPIO_NODE_STRUCT* node, uint8_t* request, int payloadLength,
        uint8_t* reply, int replyCapacity);
    // An RS-485 slave: a child of a port node on the bus, served by that port node's task.
    static bool IsBusSlave(const GPIO_NODE_STRUCT* node);
    // The nodes a port node exchanges with: the slaves of an RS-485 port node, else itself.
    static std::vector<GPIO_NODE_STRUCT*> ExchangeNodes(GPIO_NODE_STRUCT* portNode);
    static GPIO_NODE_STRUCT* TaskNodeOf(GPIO_NODE_STRUCT* node);
    void UpdateQoS(GPIO_NODE_STRUCT* node, int result, int64_t& lastGoodMs) const;
    void PaceRound(int64_t& roundStartMs, int64_t& nextRoundNs) const;
    void FlushInput(GPIO_NODE_STRUCT* node);
    bool HandOver(GPIO_NODE_STRUCT* node, int32_t state, uint8_t* buffer, int length, int timeoutMs,
        int boundMs);
    bool WaitWhileState(GPIO_NODE_STRUCT* node, int32_t state, int boundMs) const;
    void EnsurePoolRoom() const;

    bool BuildEPData_Recc(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
        GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition, uint8_t* reply);
    bool SetEPData_Recc(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
        GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition);
    void ReadEndpoint(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
        GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition, uint8_t* reply);
    void WriteEndpoint(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
        GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition);
    void EnterConfigurationMode();
    void WalkConfiguration(uint8_t command,
        const std::function<bool(GPIO_NODE_STRUCT*, GPIO_NODE_STRUCT*, uint8_t*, int)>& walk);
    static bool WalkEndpoints(GPIO_NODE_STRUCT* node, GPIO_ENDPOINT_STRUCT* endpoint,
        uint8_t* request, int pathPosition,
        const std::function<void(GPIO_NODE_STRUCT*, GPIO_ENDPOINT_STRUCT*, int)>& visit);

    void SaveLoadNodeData_Recc(GPIO_NODE_STRUCT* node, QDataStream& stream, bool save);
    void SaveLoadEPData_Recc(GPIO_ENDPOINT_STRUCT* endpoint, QDataStream& stream, bool save);
    bool LoadNode(GPIO_NODE_STRUCT* node, QDataStream& stream, int depth, QString* error);
    bool LoadEndpoint(GPIO_ENDPOINT_STRUCT* endpoint, QDataStream& stream, QString* error);

    BoardNumberFormat NumberFormat() const;

    std::vector<GPIO_NODE_STRUCT*> m_rootNodes;
    std::vector<GPIO_NODE_STRUCT*> m_portNodes;
    std::vector<GPIO_ENDPOINT_STRUCT*> m_endPoints;
    QString m_aliasTable;
    bool m_fromNodeFile = false;
    bool m_useAliases = false;
    int32_t m_deviceMode = 0;
    int32_t m_use64BitTypes = 0;
    int32_t m_fractionBits = 0;
    bool m_fixedPoint = false;
    bool m_freeRunning = false;
    bool m_quiet = false;
    int32_t m_cyclePeriodMs = 100;
    int32_t m_timeoutMs = 1000;
    int32_t m_attempts = 3;

    bool m_networkPortsAllowed = true;
    // Slave addresses an RS-485 port node asks, and how long it waits for each ping.
    static constexpr int kBusSlaves = 32;
    static constexpr int kBusPingTimeoutMs = 20;

    // Hand-over buffers of each node with a task; they outlive every request the requester may
    // give up waiting for, and are freed only after the task has ended.
    std::unordered_map<GPIO_NODE_STRUCT*, std::unique_ptr<NodeScratch>> m_scratch;
};
