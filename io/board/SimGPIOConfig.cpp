// SimGPIO: reading and writing the endpoints' settings blocks and IO configurations.

#include "io/board/BoardConfigBlock.h"
#include "io/board/BoardDescription.h"
#include "io/board/BoardFrame.h"
#include "io/board/SimGPIO.h"

#include <functional>
#include <vector>

namespace {

// A configuration request carries its command in byte 4 and the path from byte 5 on, one child
// index per level below the node exchanged with. The byte after the path selects the settings
// block or an IO. Endpoint 2 below sub-node 1 gives request[5] = 1, request[6] = 2 and the
// selector in request[7].
constexpr int kFirstPathPosition = 5;
// One path byte per level; the description never nests deeper.
constexpr int kLastPathPosition = kFirstPathPosition + BoardDescription::kMaxDepth + 1;

// The cast is unchecked, so child_is_endpoint[i] must be false here and true for Endpoint().
GPIO_NODE_STRUCT* SubNode(GPIO_NODE_STRUCT* node, size_t i)
{
    return static_cast<GPIO_NODE_STRUCT*>(node->children[i]);
}

GPIO_ENDPOINT_STRUCT* Endpoint(GPIO_NODE_STRUCT* node, size_t i)
{
    return static_cast<GPIO_ENDPOINT_STRUCT*>(node->children[i]);
}

// The board now works with the selection just written (an integer or real user IO, for one):
// the record says so at once instead of only after the next read.
void KeepWrittenSelection(GPIO_IO_STRUCT& io)
{
    // Both indices are looked up before either field changes. Where no entry matches, the record
    // keeps its earlier index instead of storing kNoMatch as if it were a position.
    const uint8_t resolution = BoardConfigBlock::ResolutionIndex(io);
    const uint8_t range = BoardConfigBlock::RangeIndex(io);
    if (resolution != BoardConfigBlock::kNoMatch)
        io.sel_resolution_index = resolution;
    if (range != BoardConfigBlock::kNoMatch)
        io.sel_range_index = range;
}

} // namespace

// The mode is kept once for the whole master, so reading many endpoints one after the other sends
// the command only on the first call. On a bus each slave gets its own command, because
// ExchangeNodes returns the slaves instead of the port node.
void SimGPIO::EnterConfigurationMode()
{
    if (m_deviceMode == 1)
        return;
    for (GPIO_NODE_STRUCT* node : m_portNodes) {
        for (GPIO_NODE_STRUCT* peer : ExchangeNodes(node))
            SetDeviceState(peer, BoardFrame::kCmdConfigMode, m_timeoutMs, m_attempts);
    }
    m_deviceMode = 1;
}

// A null endpoint reads the configuration of all of them. The reply buffer is shared by the whole
// walk, which works because the exchanges follow one another and each reply is evaluated before
// the next request goes out.
void SimGPIO::GetEndPointConfig(GPIO_ENDPOINT_STRUCT* endpoint)
{
    std::vector<uint8_t> reply(kBufferSize + 8);
    WalkConfiguration(BoardFrame::kCmdReadConfig,
        [&](GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode, uint8_t* request, int path) {
            return BuildEPData_Recc(node, exchangeNode, endpoint, request, path, reply.data());
        });
}

void SimGPIO::SetEndPointConfig(GPIO_ENDPOINT_STRUCT* endpoint)
{
    WalkConfiguration(BoardFrame::kCmdWriteOrCyclic,
        [&](GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode, uint8_t* request, int path) {
            return SetEPData_Recc(node, exchangeNode, endpoint, request, path);
        });
}

// Walks every port node (on a bus each slave, which is then also the node exchanged with) in
// configuration mode, until the walk reports the endpoint asked for done.
void SimGPIO::WalkConfiguration(uint8_t command,
    const std::function<bool(GPIO_NODE_STRUCT*, GPIO_NODE_STRUCT*, uint8_t*, int)>& walk)
{
    // In mode 2 neither requests are sent nor records changed, so a caller finds the configuration
    // as it was before the call.
    if (m_deviceMode == 2)
        return;
    EnterConfigurationMode();
    std::vector<uint8_t> request(kBufferSize + 8);
    for (GPIO_NODE_STRUCT* node : m_portNodes) {
        node->active = 0;
        for (GPIO_NODE_STRUCT* peer : ExchangeNodes(node)) {
            request[4] = command;
            if (peer != node)
                peer->active = 0;
            const bool done = walk(peer, peer, request.data(), kFirstPathPosition);
            // On a bus this makes the port node active as soon as one of its slaves is. Without a
            // bus, peer is the node itself and the line changes nothing.
            node->active |= peer->active;
            if (done)
                return;
        }
    }
}

bool SimGPIO::BuildEPData_Recc(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
    GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition, uint8_t* reply)
{
    return WalkEndpoints(node, endpoint, request, pathPosition,
        [&](GPIO_NODE_STRUCT* owner, GPIO_ENDPOINT_STRUCT* child, int path) {
            ReadEndpoint(owner, exchangeNode, child, request, path, reply);
        });
}

bool SimGPIO::SetEPData_Recc(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
    GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition)
{
    return WalkEndpoints(node, endpoint, request, pathPosition,
        [&](GPIO_NODE_STRUCT* owner, GPIO_ENDPOINT_STRUCT* child, int path) {
            WriteEndpoint(owner, exchangeNode, child, request, path);
        });
}

// Visits the endpoints below a node in description order (all, or the one asked for), writing
// each child's index into the request path; sub-nodes pass their active flag up. True when the
// endpoint asked for was found.
bool SimGPIO::WalkEndpoints(GPIO_NODE_STRUCT* node, GPIO_ENDPOINT_STRUCT* endpoint,
    uint8_t* request, int pathPosition,
    const std::function<void(GPIO_NODE_STRUCT*, GPIO_ENDPOINT_STRUCT*, int)>& visit)
{
    // This check comes before the first write to the request, so even a tree nested too deep
    // cannot push the path further along the buffer.
    if (pathPosition > kLastPathPosition)
        return false;
    // An index must fit in its single path byte, so children from position 255 on are not visited.
    // Each level rewrites only its own byte. Bytes left behind by a deeper branch do no harm,
    // since the payload length is derived from pathPosition.
    for (size_t i = 0; i < node->children.size() && i < 255; ++i) {
        request[pathPosition] = uint8_t(i);
        if (!node->child_is_endpoint[i]) {
            GPIO_NODE_STRUCT* sub = SubNode(node, i);
            sub->active = 0;
            const bool done = WalkEndpoints(sub, endpoint, request, pathPosition + 1, visit);
            node->active |= sub->active;
            if (done)
                return true;
            continue;
        }
        GPIO_ENDPOINT_STRUCT* child = Endpoint(node, i);
        if (endpoint && endpoint != child)
            continue;
        visit(node, child, pathPosition);
        // With a null endpoint this is never true, so the walk goes on through all the children
        // and finally returns false, which also lets WalkConfiguration move on to the next node.
        if (endpoint == child)
            return true;
    }
    return false;
}

// Reads the settings block first and then each IO, changing only the selector byte behind the
// path. IOs are asked for only when the settings were accepted; otherwise health is 4 and the IO
// records stay untouched.
void SimGPIO::ReadEndpoint(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
    GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition, uint8_t* reply)
{
    endpoint->any_io_enabled = false;
    endpoint->health = 0;
    const uint8_t* payload = reply + BoardFrame::kHeaderSize;
    request[pathPosition + 1] = BoardConfigBlock::kSettingsIndex;
    // The payload counts from the command byte: command, path and selector. With pathPosition 5
    // that is 5 - 2 = 3 bytes, and each further level adds one.
    int result = SendRecvData(exchangeNode, request, pathPosition - 2, BoardFrame::kRequest, reply,
        kBufferSize, 2 * m_timeoutMs, m_attempts);
    if (result < BoardConfigBlock::kMinSettingsReply
        || !BoardConfigBlock::ReadSettings(payload, result, *endpoint, *node)) {
        endpoint->health = 4;
    } else {
        for (size_t io = 0; io < endpoint->ios.size() && io < 255; ++io) {
            request[pathPosition + 1] = uint8_t(io);
            result = SendRecvData(exchangeNode, request, pathPosition - 2, BoardFrame::kRequest,
                reply, kBufferSize, 2 * m_timeoutMs, m_attempts);
            if (result < BoardConfigBlock::kBlockSize
                || !BoardConfigBlock::ReadIo(payload, result, *endpoint->ios[io])) {
                // One unreadable IO marks the whole endpoint, but the remaining IOs are still
                // read, so their records are brought up to date.
                endpoint->health = 4;
                continue;
            }
            if (endpoint->ios[io]->enabled)
                endpoint->any_io_enabled = true;
        }
    }
    // A partly read endpoint does not activate its node: health must have stayed 0 through the
    // settings and every IO.
    if (endpoint->health == 0 && endpoint->any_io_enabled)
        node->active = 1;
    if (endpoint->health != 0)
        DisplayMsg(GetEPHealthString(endpoint)
                + QStringLiteral(" occured while building end point ")
                + QString::fromLatin1(endpoint->name) + QStringLiteral(" data"),
            2);
}

void SimGPIO::WriteEndpoint(GPIO_NODE_STRUCT* node, GPIO_NODE_STRUCT* exchangeNode,
    GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* request, int pathPosition)
{
    endpoint->any_io_enabled = false;
    endpoint->health = 0;
    endpoint->fresh_data_count = 0;
    uint8_t reply[16] = {};
    BoardConfigBlock::WriteSettings(request + pathPosition + 1, *endpoint, *node);
    // Command and path take 2 bytes at pathPosition 5, so the length of 76 leaves 74 for the
    // settings block. The IO blocks below are sent with 26, which leaves 24. These constants must
    // change together with what WriteSettings and WriteIo put into the request.
    if (SendRecvData(exchangeNode, request, pathPosition + 71, BoardFrame::kRequest, reply, 6,
            2 * m_timeoutMs, m_attempts)
        < 0) {
        endpoint->health = 4;
    } else {
        for (size_t io = 0; io < endpoint->ios.size() && io < 255; ++io) {
            GPIO_IO_STRUCT* record = endpoint->ios[io];
            BoardConfigBlock::WriteIo(request + pathPosition + 1, uint8_t(io), *record);
            // The block is written to the same place for every IO, right behind the path, so the
            // path stays valid through the loop. A failed write is recorded in health and the loop
            // goes on; only an accepted one updates the selection in the record.
            if (SendRecvData(exchangeNode, request, pathPosition + 21, BoardFrame::kRequest, reply,
                    6, 2 * m_timeoutMs, m_attempts)
                < 0)
                endpoint->health = 4;
            else
                KeepWrittenSelection(*record);
            if (endpoint->ios[io]->enabled)
                endpoint->any_io_enabled = true;
        }
    }
    // If the settings were not accepted, the IO loop did not run and any_io_enabled is still
    // false, so the endpoint does not activate its node.
    if (endpoint->any_io_enabled)
        node->active = 1;
    if (endpoint->health != 0)
        DisplayMsg(GetEPHealthString(endpoint) + QStringLiteral(" occured while setting end point ")
                + QString::fromLatin1(endpoint->name) + QStringLiteral(" data"),
            2);
}
