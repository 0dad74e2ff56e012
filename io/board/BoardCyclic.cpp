/*
 * Moves process data between the boards' byte frames and the model's variables, one round at a
 * time. PrepareNode walks the endpoint tree and writes a sequence byte and the output values for
 * each endpoint; ProcessNode walks the same tree over the reply and stores the inputs into the
 * model. Both compare the total size with the buffer before they touch any data. Frames carry no
 * tags: a value's place follows from the order and types of the IOs alone, so the size functions
 * and the walks must agree. BoardNumberFormat selects how model variables are stored.
 */
#include "io/board/BoardCyclic.h"

#include "io/board/BoardFrame.h"

#include <cmath>
#include <cstring>

namespace BoardCyclic {

namespace {

// The model thread steps while a node task reads its outputs and writes its inputs: each model
// variable is read and written as one aligned word at a time, as the panel does.
template <typename T> T LoadVariable(const void* variable)
{
    return __atomic_load_n(static_cast<const T*>(variable), __ATOMIC_RELAXED);
}

template <typename T> void StoreVariable(void* variable, T value)
{
    __atomic_store_n(static_cast<T*>(variable), value, __ATOMIC_RELAXED);
}

// The _n forms of the atomic builtins take only integers and pointers, so float and double need
// specializations with the generic form.
template <> float LoadVariable<float>(const void* variable)
{
    float value;
    __atomic_load(static_cast<const float*>(variable), &value, __ATOMIC_RELAXED);
    return value;
}

template <> double LoadVariable<double>(const void* variable)
{
    double value;
    __atomic_load(static_cast<const double*>(variable), &value, __ATOMIC_RELAXED);
    return value;
}

template <> void StoreVariable<float>(void* variable, float value)
{
    __atomic_store(static_cast<float*>(variable), &value, __ATOMIC_RELAXED);
}

template <> void StoreVariable<double>(void* variable, double value)
{
    __atomic_store(static_cast<double*>(variable), &value, __ATOMIC_RELAXED);
}

bool IsOutput(uint8_t type)
{
    return type == GPIO_IO_DO || type == GPIO_IO_AOI || type == GPIO_IO_AOV || type == GPIO_IO_UDO;
}

// The two four-byte kinds carry a whole 32-bit integer or the bits of a float; the others carry a
// 16-bit value. Both directions use this size, so a change here shifts every later value in the
// frame.
int ValueSize(uint8_t type)
{
    return (type == GPIO_IO_UDI || type == GPIO_IO_UDO) ? 4 : 2;
}

bool IsInput(uint8_t type)
{
    return type == GPIO_IO_DI || type == GPIO_IO_AII || type == GPIO_IO_AIV || type == GPIO_IO_PC
        || type == GPIO_IO_UDI;
}

// Low byte first whatever the host's order: 0x1234 in two bytes becomes 34 12. GetLe is the
// inverse.
void PutLe(uint8_t* out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLe(const uint8_t* in, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(in[i]) << (8 * i);
    return value;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Truncation to an unsigned count that stays defined for any double.
uint32_t ToRaw(double value)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return uint32_t(value);
}

int64_t ToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal is 2^63, the first double above INT64_MAX; converting it or anything larger
    // would be undefined, so the value saturates.
    if (value >= 9.2233720368547758e18)
        return INT64_MAX;
    if (value <= -9.2233720368547758e18)
        return INT64_MIN;
    return int64_t(value);
}

int32_t ToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(value);
}

uint32_t AnalogOutputRaw(const GPIO_IO_STRUCT& io, bool lastRound, const BoardNumberFormat& format)
{
    const GPIO_ABLK_STRUCT& block = io.analog;
    // The default is already in range units, so it bypasses the model scaling. It goes out in the
    // last round and when no variable is bound.
    const double value = (lastRound || !block.data)
        ? double(io.sel_range_default)
        : Scale(ReadModelValue(block.data, format), block);
    return ToRaw(CalculateNewValueRngRes(
        value, block.raw_max, block.raw_min, block.range_max, block.range_min));
}

// Slot i drives bit i: nonzero variables in slots 0 and 3 give 9. Slots without a variable stay 0,
// and a disabled IO or the last round clears all bits.
uint32_t DigitalOutputRaw(const GPIO_IO_STRUCT& io, bool lastRound)
{
    uint32_t raw = 0;
    if (lastRound || !io.enabled)
        return raw;
    for (int i = 0; i < kGpioChannelSlots; ++i) {
        if (io.channels[i].data && LoadVariable<int32_t>(io.channels[i].data) != 0)
            raw |= 1u << i;
    }
    return raw;
}

void UserOutput(GPIO_IO_STRUCT& io, bool lastRound, const BoardNumberFormat& format)
{
    // Returning here leaves raw_value alone, so the frame repeats the previous value; the last
    // round does not switch to a default as it does for analog outputs.
    if (lastRound || !io.analog.data)
        return;
    // Index 0 selects integer transfer, any other index a float. Integer variables are read as
    // plain integers, even when the format is fixed point.
    const bool integer = io.sel_resolution_index == 0;
    if (!integer) {
        const double value = Scale(ReadModelValue(io.analog.data, format), io.analog);
        io.raw_value = FloatBits(float(value));
        return;
    }
    const double read = format.use64BitTypes ? double(LoadVariable<int64_t>(io.analog.data))
                                             : double(LoadVariable<int32_t>(io.analog.data));
    // Going through int32_t keeps negative values: -1 is sent as 0xFFFFFFFF.
    io.raw_value = uint32_t(ToInt32(Scale(read, io.analog)));
}

void WriteDigitalInput(GPIO_IO_STRUCT& io)
{
    // A disabled input leaves its variables at their last values rather than clearing them.
    if (!io.enabled)
        return;
    for (int i = 0; i < kGpioChannelSlots; ++i) {
        if (io.channels[i].data)
            StoreVariable<int32_t>(io.channels[i].data, int32_t((io.raw_value >> i) & 1u));
    }
}

void WriteAnalogInput(GPIO_IO_STRUCT& io, const BoardNumberFormat& format)
{
    GPIO_ABLK_STRUCT& block = io.analog;
    if (!block.data)
        return;
    // The target range comes first in the arguments and the source range second, the reverse of
    // the call in AnalogOutputRaw. The model's scale, offset and limits apply only after this
    // step.
    const double value = CalculateNewValueRngRes(
        double(io.raw_value), block.range_max, block.range_min, block.raw_max, block.raw_min);
    WriteModelValue(block.data, Scale(value, block), format);
}

void WriteCounterInput(GPIO_IO_STRUCT& io, const BoardNumberFormat& format)
{
    if (!io.analog.data)
        return;
    const double raw = double(io.raw_value);
    double value;
    // A resolution of -1 means counting. After samples 65530 and 4 the offset becomes 65536 and
    // the value 65540. Counts are whole numbers, so the margin of 0.9 still detects a drop of one.
    if (io.sel_resolution == -1) {
        // Counting: the 16-bit board counter wraps; the offset carries the wraps.
        if (raw < io.prev_counter_sample - 0.9)
            io.counter_offset += 65536.0;
        io.prev_counter_sample = raw;
        value = io.counter_offset + raw;
    } else if (io.sel_resolution == 0) {
        // A sampling period of 0 gives no rate: the variable keeps its value.
        return;
    } else {
        // The period is in thousandths of a second: 30 counts with a period of 500 give 60 per
        // second.
        value = raw / (double(io.sel_resolution) / 1000.0);
    }
    WriteModelValue(io.analog.data, Scale(value, io.analog), format);
}

void WriteUserInput(GPIO_IO_STRUCT& io, const BoardNumberFormat& format)
{
    if (!io.analog.data)
        return;
    const bool integer = io.sel_resolution_index == 0;
    // The same four bytes are read as a signed integer or as float bits, mirroring UserOutput.
    const double read = integer ? double(int32_t(io.raw_value)) : double(BitsFloat(io.raw_value));
    const double scaled = Scale(read, io.analog);
    if (!integer)
        WriteModelValue(io.analog.data, scaled, format);
    else if (format.use64BitTypes)
        StoreVariable<int64_t>(io.analog.data, ToInt64(scaled));
    else
        StoreVariable<int32_t>(io.analog.data, ToInt32(scaled));
}

// Visits endpoints depth first in child order, which fixes the frame layout. child_is_endpoint[i]
// decides the cast of children[i], so the two lists must stay in step. A visitor that returns
// false ends the whole walk.
template <typename Visit> bool ForEachEndpoint(GPIO_NODE_STRUCT& node, Visit visit, int depth = 0)
{
    // Bounds the recursion. The size functions turn this into -1, so PrepareNode and ProcessNode
    // refuse such a tree before their own walk starts.
    if (depth > 32)
        return false;
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (node.child_is_endpoint[i]) {
            if (!visit(*static_cast<GPIO_ENDPOINT_STRUCT*>(node.children[i])))
                return false;
        } else if (!ForEachEndpoint(
                       *static_cast<GPIO_NODE_STRUCT*>(node.children[i]), visit, depth + 1)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Fixed-point variables count units of 2^-fractionBits: with 16 fraction bits a stored 98304 reads
// as 1.5. The 32-bit case computes in single precision, so large values are rounded to a float's
// 24 significant bits.
double ReadModelValue(const void* variable, const BoardNumberFormat& format)
{
    const double unit = std::ldexp(1.0, format.fractionBits);
    if (format.fixedPoint && format.use64BitTypes)
        return double(LoadVariable<int64_t>(variable)) / unit;
    if (format.fixedPoint)
        return double(float(LoadVariable<int32_t>(variable)) / float(unit));
    if (format.use64BitTypes)
        return LoadVariable<double>(variable);
    return double(LoadVariable<float>(variable));
}

// The inverse of ReadModelValue. Fixed-point results are truncated toward zero, saturate at the
// integer's limits, and NaN is stored as 0.
void WriteModelValue(void* variable, double value, const BoardNumberFormat& format)
{
    const double unit = std::ldexp(1.0, format.fractionBits);
    if (format.fixedPoint && format.use64BitTypes)
        StoreVariable<int64_t>(variable, ToInt64(value * unit));
    else if (format.fixedPoint)
        StoreVariable<int32_t>(variable, ToInt32(double(float(value) * float(unit))));
    else if (format.use64BitTypes)
        StoreVariable<double>(variable, value);
    else
        StoreVariable<float>(variable, float(value));
}

// The limits apply after scale and offset: with scale 2, offset 1 and limits 0 to 10, an input of
// 6 gives 13 and returns 10. Equal or reversed limits switch clamping off. With clamping on, NaN
// becomes the lower limit, because fmax returns its other operand.
double Scale(double value, const GPIO_ABLK_STRUCT& block)
{
    double scaled = value * block.scale + block.offset;
    if (block.upper_limit - block.lower_limit > 1e-5)
        scaled = std::fmin(std::fmax(scaled, block.lower_limit), block.upper_limit);
    return scaled;
}

// Counts the sequence byte and the outputs; one two-byte and one four-byte output give 7. It must
// match what PrepareEndpoint writes.
int RequestSize(const GPIO_ENDPOINT_STRUCT& endpoint)
{
    int size = 1;
    for (const GPIO_IO_STRUCT* io : endpoint.ios) {
        if (IsOutput(io->type))
            size += ValueSize(io->type);
    }
    return size;
}

int ReplySize(const GPIO_ENDPOINT_STRUCT& endpoint)
{
    int size = 1;
    for (const GPIO_IO_STRUCT* io : endpoint.ios) {
        if (IsInput(io->type))
            size += ValueSize(io->type);
    }
    return size;
}

int NodeRequestSize(const GPIO_NODE_STRUCT& node)
{
    int size = 0;
    // The cast only satisfies the shared walker; this visitor changes nothing in the node.
    const bool whole = ForEachEndpoint(const_cast<GPIO_NODE_STRUCT&>(node),
        [&size](GPIO_ENDPOINT_STRUCT& ep) { return (size += RequestSize(ep)), true; });
    return whole ? size : -1;
}

int NodeReplySize(const GPIO_NODE_STRUCT& node)
{
    int size = 0;
    const bool whole = ForEachEndpoint(const_cast<GPIO_NODE_STRUCT&>(node),
        [&size](GPIO_ENDPOINT_STRUCT& ep) { return (size += ReplySize(ep)), true; });
    return whole ? size : -1;
}

int PrepareEndpoint(GPIO_ENDPOINT_STRUCT& endpoint, uint8_t* buffer, bool lastRound,
    const BoardNumberFormat& format)
{
    // Sends back the sequence last taken from a reply, with the three health bits 0.
    buffer[0] = endpoint.sequence & 0x1F;
    int at = 1;
    for (GPIO_IO_STRUCT* io : endpoint.ios) {
        if (!IsOutput(io->type))
            continue;
        if (io->type == GPIO_IO_AOI || io->type == GPIO_IO_AOV) {
            // In quiet mode the raw_value already in the record is sent for analog and digital
            // outputs; the remaining output kind still follows its variable.
            if (!format.quiet)
                io->raw_value = AnalogOutputRaw(*io, lastRound, format);
        } else if (io->type == GPIO_IO_DO) {
            if (!format.quiet)
                io->raw_value = DigitalOutputRaw(*io, lastRound);
        } else {
            UserOutput(*io, lastRound, format);
        }
        const int size = ValueSize(io->type);
        PutLe(buffer + at, io->raw_value, size);
        at += size;
    }
    return at;
}

int ProcessEndpoint(
    GPIO_ENDPOINT_STRUCT& endpoint, const uint8_t* buffer, const BoardNumberFormat& format)
{
    endpoint.health = uint8_t(buffer[0] >> 5);
    const uint8_t sequence = buffer[0] & 0x1F;
    // A repeated sequence does not count as fresh data, but its values are still written to the
    // model below.
    if (sequence != endpoint.sequence) {
        endpoint.sequence = sequence;
        ++endpoint.fresh_data_count;
    }
    int at = 1;
    for (GPIO_IO_STRUCT* io : endpoint.ios) {
        if (!IsInput(io->type))
            continue;
        const int size = ValueSize(io->type);
        // The raw value is stored first because the writers below take it from the record. Inputs
        // that are disabled or have no variable still use up their bytes, which keeps later ones
        // aligned.
        io->raw_value = GetLe(buffer + at, size);
        at += size;
        if (io->type == GPIO_IO_DI)
            WriteDigitalInput(*io);
        else if (io->type == GPIO_IO_PC)
            WriteCounterInput(*io, format);
        else if (io->type == GPIO_IO_UDI)
            WriteUserInput(*io, format);
        else
            WriteAnalogInput(*io, format);
    }
    return at;
}

int PrepareNode(GPIO_NODE_STRUCT& node, uint8_t* buffer, int capacity, bool lastRound,
    const BoardNumberFormat& format)
{
    const int size = NodeRequestSize(node);
    // Checked before anything is written, since PrepareEndpoint knows no capacity.
    if (size < 0 || size > capacity)
        return -1;
    int at = 0;
    ForEachEndpoint(node, [&](GPIO_ENDPOINT_STRUCT& ep) {
        at += PrepareEndpoint(ep, buffer + at, lastRound, format);
        return true;
    });
    return at;
}

int ProcessNode(
    GPIO_NODE_STRUCT& node, const uint8_t* buffer, int length, const BoardNumberFormat& format)
{
    // A short reply is refused whole: no model variable sees part of a round.
    const int size = NodeReplySize(node);
    // Bytes beyond the expected size are accepted and ignored; the result is the number consumed.
    if (size < 0 || length < size)
        return -1;
    int at = 0;
    ForEachEndpoint(node, [&](GPIO_ENDPOINT_STRUCT& ep) {
        at += ProcessEndpoint(ep, buffer + at, format);
        return true;
    });
    return at;
}

} // namespace BoardCyclic
