#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// The board master's records. Their field order and widths are an interface between the I/O
// runtime and the application: the application reads the port-node and endpoint lists and
// reads and writes node, endpoint, IO and analog-block records in place, so both libraries are
// built from this one declaration.
//
// Ownership: every record is created and freed by SimGPIO only (a node owns its children, its
// emulated board and its quality-of-service entries; an endpoint owns its IOs).

class SimGpioNode;
class Transport;
struct GPIO_ENDPOINT_STRUCT;

// IO type codes shared by the master, the emulated board and the board side.
enum GpioIoType : uint8_t {
    GPIO_IO_DI = 0,
    GPIO_IO_DO = 1,
    GPIO_IO_AII = 2,
    GPIO_IO_AIV = 3,
    GPIO_IO_AOI = 4,
    GPIO_IO_AOV = 5,
    GPIO_IO_PC = 6,
    GPIO_IO_UDI = 7,
    GPIO_IO_UDO = 8,
};

// Transport kinds of a node.
enum GpioTransportKind : int32_t {
    GPIO_PORT_TCP = 0,
    GPIO_PORT_UDP = 1,
    GPIO_PORT_ETH = 2,
    GPIO_PORT_SERIAL = 3,
    GPIO_PORT_RS485 = 4,
};

// Node task states (see SimGPIO's task protocol).
enum GpioTaskState : int32_t {
    GPIO_TASK_NONE = -2,
    GPIO_TASK_END = -1,
    GPIO_TASK_IDLE = 0,
    GPIO_TASK_STARTING = 1,
    GPIO_TASK_SEND = 2,
    GPIO_TASK_RECEIVE = 3,
    GPIO_TASK_CYCLIC = 4,
    GPIO_TASK_LAST_ROUND = 5,
};

// Names are NUL-terminated Latin-1; longer names are cut to fit.
constexpr int kGpioNodeNameSize = 44;
constexpr int kGpioShortNameSize = 17;
constexpr int kGpioChannelSlots = 16;

struct GPIO_EP_QOS_STRUCT
{
    uint32_t id = 0;
    int32_t timeout_ms = 0;
    int32_t last_result = 0;
    // An int32 model variable; written by the node task while the model runs.
    int32_t* status = nullptr;
};

struct GPIO_ABLK_STRUCT
{
    uint32_t id = 0;
    // A float (float32 models) or double (64-bit-types models) variable, or fixed point.
    void* data = nullptr;
    double offset = 0.0;
    double scale = 0.0;
    // Clamping applies when upper - lower > 1e-5.
    double lower_limit = 0.0;
    double upper_limit = 0.0;
    double range_min = 0.0;
    double range_max = 0.0;
    double raw_min = 0.0;
    double raw_max = 0.0;
};

struct GPIO_CHANNEL_SLOT
{
    uint32_t id = 0;
    int32_t* data = nullptr;
};

struct GPIO_IO_STRUCT
{
    uint8_t type = 0;
    bool enabled = false;
    int32_t resolutions[3] = { 0, 0, 0 };
    int32_t sel_resolution = 0;
    float range_min[3] = { 0, 0, 0 };
    float range_max[3] = { 0, 0, 0 };
    float range_default[3] = { 0, 0, 0 };
    char name[kGpioShortNameSize] = {};
    float sel_range_min = 0;
    float sel_range_max = 0;
    float sel_range_default = 0;
    GPIO_ENDPOINT_STRUCT* endpoint = nullptr;
    uint32_t raw_value = 0;
    double prev_counter_sample = 0.0;
    GPIO_CHANNEL_SLOT channels[kGpioChannelSlots] = {};
    GPIO_ABLK_STRUCT analog;
    int32_t sel_resolution_index = -1;
    int32_t sel_range_index = -1;
    double counter_offset = 0.0;
};

struct GPIO_NODE_STRUCT;

struct GPIO_ENDPOINT_STRUCT
{
    uint8_t sequence = 0;
    uint8_t health = 0;
    uint8_t counts_byte = 0;
    uint8_t indicator = 0;
    char name[kGpioShortNameSize] = {};
    bool any_io_enabled = false;
    GPIO_NODE_STRUCT* node = nullptr;
    int32_t fresh_data_count = 0;
    std::vector<GPIO_IO_STRUCT*> ios;
};

struct GPIO_NODE_STRUCT
{
    char name[kGpioNodeNameSize] = {};
    uint32_t number1 = 0;
    uint32_t number2 = 0;
    uint8_t active = 0;
    uint32_t settings_baud = 0;
    int32_t control_code = 0;
    uint8_t settings_option = 0;
    uint8_t settings_flag = 0;
    char host_name[kGpioShortNameSize] = {};
    // The board's access credential: kept in memory only, never logged or shown.
    char access_word[kGpioShortNameSize] = {};
    uint8_t device_address[4] = {};
    uint8_t netmask[4] = {};
    uint8_t gateway[4] = {};
    GPIO_NODE_STRUCT* parent = nullptr;
    Transport* port = nullptr;
    SimGpioNode* emulated = nullptr;
    int32_t transport_kind = GPIO_PORT_TCP;
    bool client = false;
    // Written by the requester and the node task; hand-over with release/acquire.
    std::atomic<int32_t> task_state { GPIO_TASK_NONE };
    // Set by the node task after each cyclic round, cleared by the application's model thread.
    std::atomic<bool> data_received { false };
    uint8_t* exchange_buffer = nullptr;
    int32_t exchange_length = 0;
    int32_t exchange_timeout_ms = 0;
    std::vector<void*> children;
    std::vector<bool> child_is_endpoint;
    std::vector<int32_t> child_input_counts;
    std::vector<int32_t> child_output_counts;
    std::vector<GPIO_EP_QOS_STRUCT*> qos;
};
