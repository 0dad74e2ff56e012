#include "io/board/McuEp.h"

#include "common/BoardEndpointCore.h"
#include "io/board/BoardFrame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kTableKinds[McuEp::kGroups] = { 0, 1, 2, 4, 3, 5, 6, 7, 8 };
// Names by IO kind (the type code), not by table group.
const char* const kNameFormats[9]
    = { "DI%d", "DO%d", "AII%d", "AIV%d", "AOI%d", "AOV%d", "PC%d", "UDI%d", "UDO%d" };

using BoardEndpointCore::GetU32;
using BoardEndpointCore::PutU16;
using BoardEndpointCore::PutU32;

float TableFloat(const uint8_t* table, int entry)
{
    float value = 0;
    std::memcpy(&value, table + 4 * entry, 4);
    return value;
}

// A name from the wire: at most size - 1 bytes, always terminated.
void CopyWireName(char* destination, int size, const uint8_t* source, int sourceSize)
{
    int i = 0;
    for (; i < size - 1 && i < sourceSize && source[i] != 0; ++i)
        destination[i] = char(source[i]);
    std::memset(destination + i, 0, size_t(size - i));
}

void CopyText(char* destination, int size, const char* source)
{
    std::snprintf(destination, size_t(size), "%s", source ? source : "");
}

} // namespace

std::string DefaultBoardAccessWord()
{
    const char* setting = std::getenv("QORV_BOARD_ACCESS_WORD");
    return setting && *setting ? setting : "kvmtrela";
}

void CopyNVMData(NON_VOLATILE_MEM_STRUCT* destination, const NON_VOLATILE_MEM_STRUCT* source)
{
    if (!destination)
        return;
    if (source) {
        NON_VOLATILE_MEM_STRUCT copy = *source;
        copy.host_name[sizeof copy.host_name - 1] = '\0';
        copy.access_word[sizeof copy.access_word - 1] = '\0';
        copy.endpoint_name[sizeof copy.endpoint_name - 1] = '\0';
        *destination = copy;
        return;
    }
    std::memset(destination, 0, sizeof *destination);
    destination->marker = 0xE50A1FA4u;
    const uint8_t address[4] = { 192, 168, 1, 2 };
    const uint8_t netmask[4] = { 255, 255, 255, 0 };
    const uint8_t gateway[4] = { 192, 168, 1, 1 };
    std::memcpy(destination->address, address, 4);
    std::memcpy(destination->netmask, netmask, 4);
    std::memcpy(destination->gateway, gateway, 4);
    destination->baud = 115200;
    CopyText(destination->host_name, sizeof destination->host_name, "usr_host0");
    CopyText(destination->access_word, sizeof destination->access_word,
        DefaultBoardAccessWord().c_str());
    CopyText(destination->endpoint_name, sizeof destination->endpoint_name, "GPIO_EP_DEF_NAME");
}

McuEp::McuEp()
{
    std::memset(m_ios, 0, sizeof m_ios);
    CopyNVMData(&m_nvm, nullptr);
    CopyText(m_name, sizeof m_name, m_nvm.endpoint_name);
}

void McuEp::Initialize(const char* name, const int counts[kGroups])
{
    std::memset(m_ios, 0, sizeof m_ios);
    m_total = 0;
    m_inputBytes = 1;
    m_outputBytes = 1;
    m_settings = 0;
    m_mode = 0;
    SetEPName(name);
    for (int group = 0; group < kGroups; ++group) {
        const int kind = kTableKinds[group];
        for (int n = 0; counts && n < counts[group] && m_total < kMaxIos; ++n) {
            MCU_IO_STRUCT record {};
            record.kind = uint8_t(kind);
            std::snprintf(record.name, 17, kNameFormats[kind], n);
            if (kind == 7 || kind == 8) {
                PutU32(record.tables[0], 1);
                PutU32(record.tables[0] + 4, 2);
            }
            m_ios[m_total].kind = uint8_t(kind);
            ++m_total;
            Update_IO(m_total - 1, record);
            if (IsInput(kind))
                m_inputBytes += CyclicBytes(kind);
            else
                m_outputBytes += CyclicBytes(kind);
        }
    }
}

void McuEp::Update_IO(int index, const MCU_IO_STRUCT& record)
{
    if (index < 0 || index >= m_total)
        return;
    MCU_IO_STRUCT& io = m_ios[index];
    io.kind = record.kind;
    std::memcpy(io.tables, record.tables, sizeof io.tables);
    io.selection1 = record.selection1;
    io.selection2 = record.selection2;
    std::memcpy(io.name, record.name, sizeof io.name);
    io.name[16] = '\0';
    io.enable = 0;
    io.value = 0;
    io.default_value = 0;
    if (io.kind == 4 || io.kind == 5) {
        const int res = io.selection1 < 3 ? io.selection1 : 0;
        const int rng = io.selection2 < 3 ? io.selection2 : 0;
        const int bits = int(GetU32(io.tables[0] + 4 * res) & 0xFF);
        const double full = bits > 0 && bits < 32 ? std::ldexp(1.0, bits) - 1.0 : 0.0;
        io.default_value
            = int32_t(std::lround(CalculateNewValueRngRes(TableFloat(io.tables[3], rng), full, 0.0,
                TableFloat(io.tables[2], rng), TableFloat(io.tables[1], rng))));
    }
}

bool McuEp::IsIOEnabled(int index) const
{
    return index >= 0 && index < m_total && m_ios[index].enable != 0;
}

const MCU_IO_STRUCT* McuEp::Get_IO(int index) const
{
    return index >= 0 && index < m_total ? &m_ios[index] : nullptr;
}

void McuEp::SetInData(int index, int32_t value)
{
    if (index >= 0 && index < m_total)
        m_ios[index].value = value;
}

int32_t McuEp::GetOutData(int index) const
{
    if (index < 0 || index >= m_total)
        return 0;
    return m_ios[index].enable ? m_ios[index].value : m_ios[index].default_value;
}

void McuEp::ResetIO()
{
    for (int i = 0; i < m_total; ++i) {
        m_ios[i].enable = 0;
        m_ios[i].value = m_ios[i].default_value;
    }
}

void McuEp::SetEPName(const char* name)
{
    CopyText(m_name, sizeof m_name, name);
}

int McuEp::ProcessParentReq(uint8_t command, const uint8_t* request, int length, uint8_t* reply)
{
    return BoardEndpointCore::Protocol::ProcessParentReq(*this, command, request, length, reply);
}

int McuEp::ReadConfiguration(const uint8_t* request, int length, uint8_t* reply) const
{
    if (length < 1)
        return 0;
    const int index = request[0];
    std::memset(reply, 0, 73);
    if (index == 255) {
        reply[0] = 2;
        reply[1] = uint8_t(m_sequence & 0x1F);
        reply[2] = uint8_t(m_inputBytes + m_outputBytes);
        reply[3] = m_settings;
        std::memcpy(reply + 4, m_name, 17);
        PutU32(reply + 21, m_nvm.baud);
        reply[25] = m_nvm.flags;
        reply[26] = m_nvm.switch_on;
        std::memcpy(reply + 27, m_nvm.host_name, 16);
        std::memcpy(reply + 44, m_nvm.access_word, 16);
        std::memcpy(reply + 61, m_nvm.address, 4);
        std::memcpy(reply + 65, m_nvm.netmask, 4);
        std::memcpy(reply + 69, m_nvm.gateway, 4);
        return 73;
    }
    if (index >= m_total)
        return 0;
    const MCU_IO_STRUCT& io = m_ios[index];
    reply[0] = io.kind;
    reply[1] = io.enable;
    std::memcpy(reply + 2, io.tables, sizeof io.tables);
    reply[50] = io.selection1;
    reply[51] = io.selection2;
    PutU32(reply + 52, uint32_t(io.default_value));
    std::memcpy(reply + 56, io.name, 16);
    return 73;
}

void McuEp::WriteConfiguration(const uint8_t* request, int length)
{
    if (length < 1)
        return;
    const int index = request[0];
    if (index == 255) {
        if (length < 74)
            return;
        m_settings = request[4];
        CopyWireName(m_nvm.endpoint_name, 17, request + 5, 17);
        m_nvm.baud = GetU32(request + 22);
        m_nvm.flags = request[26];
        m_nvm.switch_on = request[27] != 0 ? 1 : 0;
        CopyWireName(m_nvm.host_name, 17, request + 28, 17);
        CopyWireName(m_nvm.access_word, 17, request + 45, 17);
        std::memcpy(m_nvm.address, request + 62, 4);
        std::memcpy(m_nvm.netmask, request + 66, 4);
        std::memcpy(m_nvm.gateway, request + 70, 4);
        SetEPName(m_nvm.endpoint_name);
        return;
    }
    if (index >= m_total || length < 24)
        return;
    MCU_IO_STRUCT& io = m_ios[index];
    io.enable = request[2];
    io.selection1 = request[3];
    io.selection2 = request[4];
    const uint32_t low = uint32_t(request[5]) | (uint32_t(request[6]) << 8);
    io.default_value = int32_t((uint32_t(io.default_value) & 0xFFFF0000u) | low);
    CopyWireName(io.name, 17, request + 7, 17);
    io.value = io.default_value;
}

int McuEp::CyclicExchange(const uint8_t* request, int length, uint8_t* reply)
{
    return BoardEndpointCore::Protocol::CyclicExchange(*this, request, length, reply);
}

int McuEp::WriteInputs(uint8_t* values) const
{
    return BoardEndpointCore::Protocol::WriteInputs(*this, values);
}
