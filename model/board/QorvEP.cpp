/*
 * Keeps one endpoint's IO table and answers the board master's commands. Initialize lays the kinds
 * out one after another, fills each record through Update_IO and so sums up the input and output
 * byte counts; it comes first, since the other methods stay within the m_total it sets. Commands
 * pass through the shared Protocol, which as a friend can reach the private configuration and
 * exchange methods. The table remains the caller's and must live as long as the endpoint uses it.
 */
#include "model/board/QorvEP.h"

#include "common/BoardEndpointCore.h"
#include "model/blocks/SimString.h"

#include <cstdio>
#include <cstring>

namespace {

// Indexed by kind, so the order must match the kind numbers; %d takes the IO's position within its
// kind.
const char* const kNameFormats[QorvEP::kKinds]
    = { "DI%d", "DO%d", "ADCI%d", "ADC%d", "PWMI%d", "PWM%d", "PC%d", "UDI%d", "UDO%d" };

using BoardEndpointCore::PutU16;

void PutI32(uint8_t* at, int32_t value)
{
    BoardEndpointCore::PutU32(at, uint32_t(value));
}

// A negative count would shift the start of the kinds behind it.
int NonNegative(int32_t value)
{
    return value < 0 ? 0 : int(value);
}

} // namespace

void QorvEP::Initialize(const char* name, GPIO_IO_GRP_STRUCT* group)
{
    m_ios = group ? group->ios : nullptr;
    SimString::CopyString(m_name, sizeof m_name, name);
    m_name[sizeof m_name - 1] = '\0';
    std::memset(m_first, 0, sizeof m_first);
    std::memset(m_count, 0, sizeof m_count);
    if (group) {
        m_count[0] = NonNegative(group->di_count);
        m_count[1] = NonNegative(group->do_count);
        m_count[3] = NonNegative(group->adc_count);
        m_count[5] = NonNegative(group->pwm_count);
        m_count[6] = NonNegative(group->pc_count);
        m_count[7] = NonNegative(group->udi_count);
        m_count[8] = NonNegative(group->udo_count);
    }
    // Each kind starts where the one before ends. Kinds 2 and 4 have no count in the group, so
    // they stay empty and share the start of kind 3.
    m_first[1] = m_count[0];
    m_first[2] = m_first[3] = m_first[4] = m_first[1] + m_count[1];
    m_first[5] = m_first[3] + m_count[3];
    m_first[6] = m_first[5] + m_count[5];
    m_first[7] = m_first[6] + m_count[6];
    m_first[8] = m_first[7] + m_count[7];
    // The table holds what the counts name, never more than the caller's total or 255.
    int total = m_first[8] + m_count[8];
    if (group && group->total_count < total)
        total = NonNegative(group->total_count);
    m_total = m_ios ? (total > 255 ? 255 : total) : 0;
    m_settings = 0;
    m_mode = 0;
    m_inputBytes = 1;
    m_outputBytes = 1;
    for (int i = 0; i < m_total; ++i) {
        int kind = 8;
        // Searches down from the last kind and passes empty ones, whose start says nothing about
        // ownership. With 2 DI and 1 ADC, IO 2 passes kinds 8 to 4, stops at 3 and is named ADC0.
        while (kind > 0 && (i < m_first[kind] || m_count[kind] == 0))
            --kind;
        GPIO_IO_STRUCT record {};
        record.kind = uint8_t(kind);
        std::snprintf(record.name, sizeof record.name, kNameFormats[kind], i - m_first[kind]);
        Update_IO(uint8_t(i), record);
    }
}

// Starts the IO disabled with zero values, whatever the given record holds for these, and adds its
// bytes to totals that Initialize sets to 1.
void QorvEP::Update_IO(uint8_t index, const GPIO_IO_STRUCT& record)
{
    if (!m_ios || index >= m_total)
        return;
    GPIO_IO_STRUCT& io = m_ios[index];
    io.kind = record.kind;
    io.enable = 0;
    io.value = 0;
    io.default_value = 0;
    io.selection1 = record.selection1;
    io.selection2 = record.selection2;
    std::memcpy(io.name, record.name, sizeof io.name);
    io.name[sizeof io.name - 1] = '\0';
    if (IsInput(record.kind))
        m_inputBytes += CyclicBytes(record.kind);
    else if (IsOutput(record.kind))
        m_outputBytes += CyclicBytes(record.kind);
}

void QorvEP::SetEPName(const char* name)
{
    SimString::CopyString(m_name, sizeof m_name, name);
    m_name[sizeof m_name - 1] = '\0';
}

void QorvEP::GetEPName(char* destination, int size) const
{
    SimString::CopyString(destination, size, m_name);
    if (destination && size > 0)
        destination[size - 1] = '\0';
}

void QorvEP::ResetIO()
{
    for (int i = 0; i < m_total; ++i) {
        m_ios[i].enable = 0;
        m_ios[i].value = m_ios[i].default_value;
    }
}

const GPIO_IO_STRUCT* QorvEP::IO(int index) const
{
    return m_ios && index >= 0 && index < m_total ? &m_ios[index] : nullptr;
}

int QorvEP::ProcessParentReq(uint8_t command, const uint8_t* request, int length, uint8_t* reply)
{
    if (!reply)
        return 0;
    return BoardEndpointCore::Protocol::ProcessParentReq(*this, command, request, length, reply);
}

// 73 bytes: an IO's description, or the settings block for index 255. An index outside the
// table gets no reply (0).
int QorvEP::ReadConfiguration(const uint8_t* request, int length, uint8_t* reply) const
{
    if (length < 1)
        return 0;
    const int index = request[0];
    if (index == 255) {
        reply[0] = 2;
        reply[1] = uint8_t((reply[1] & 0xE0) | (m_sequence & 0x1F));
        reply[2] = uint8_t(m_inputBytes + m_outputBytes);
        reply[3] = m_settings;
        // The name takes bytes 4 to 20 and the zeros 21 to 72, which completes the 73.
        std::memcpy(reply + 4, m_name, 17);
        std::memset(reply + 21, 0, 52);
        return 73;
    }
    if (index >= m_total)
        return 0;
    const GPIO_IO_STRUCT& io = m_ios[index];
    std::memset(reply, 0, 73);
    reply[0] = io.kind;
    reply[1] = io.enable;
    if (io.kind == 7 || io.kind == 8) {
        PutI32(reply + 2, 1);
        PutI32(reply + 6, 2);
        // Lands at offsets 18, 30 and 42, short of the selections at 50.
        for (int table = 1; table < 4; ++table)
            PutI32(reply + 2 + 12 * table + 4, 2);
    }
    reply[50] = io.selection1;
    reply[51] = io.selection2;
    PutI32(reply + 52, io.default_value);
    std::memcpy(reply + 56, io.name, 17);
    reply[72] = '\0';
    return 73;
}

// For index 255 the settings come from byte 4, so 5 bytes are needed; an IO's fields end with the
// name at byte 23, so it needs 24.
void QorvEP::WriteConfiguration(const uint8_t* request, int length)
{
    if (length < 1)
        return;
    const int index = request[0];
    if (index == 255) {
        if (length >= 5)
            m_settings = request[4];
        return;
    }
    // A request naming an IO outside the table, or cut short, changes nothing.
    if (index >= m_total || length < 24)
        return;
    GPIO_IO_STRUCT& io = m_ios[index];
    io.enable = request[2];
    io.selection1 = request[3];
    io.selection2 = request[4];
    // The request carries 16 bits of the default and the upper half stays: 0x00012345 with the
    // bytes 0x10, 0x00 becomes 0x00010010.
    const uint32_t low = uint32_t(request[5]) | (uint32_t(request[6]) << 8);
    io.default_value = int32_t((uint32_t(io.default_value) & 0xFFFF0000u) | low);
    std::memcpy(io.name, request + 7, 17);
    io.name[16] = '\0';
    // The new default takes effect at once, without waiting for ResetIO.
    io.value = io.default_value;
}

int QorvEP::CyclicExchange(const uint8_t* request, int length, uint8_t* reply)
{
    return BoardEndpointCore::Protocol::CyclicExchange(*this, request, length, reply);
}
