#pragma once

#include "common/BoardEndpointCore.h"

#include <cstdint>
#include <string>

// The settings block of an emulated board (kept in memory only).
struct NON_VOLATILE_MEM_STRUCT
{
    uint32_t marker;
    uint8_t address[4];
    uint8_t netmask[4];
    uint8_t gateway[4];
    uint8_t flags;
    uint32_t baud;
    uint8_t switch_on;
    char host_name[25];
    char access_word[25];
    char endpoint_name[17];
};

// One IO of an emulated board: kind, enable, the four 12-byte tables of its description
// (resolutions, range minima, maxima and defaults), name, value, default and selections.
struct MCU_IO_STRUCT
{
    uint8_t kind;
    uint8_t enable;
    uint8_t tables[4][12];
    char name[20];
    int32_t value;
    int32_t default_value;
    uint8_t selection1;
    uint8_t selection2;
};

// Defaults of the settings block; the access word is the setting QORV_BOARD_ACCESS_WORD
// (default "kvmtrela"), never shown or logged.
void CopyNVMData(NON_VOLATILE_MEM_STRUCT* destination, const NON_VOLATILE_MEM_STRUCT* source);
std::string DefaultBoardAccessWord();

// The single endpoint of an emulated board: its IO table, its settings block and its answers
// to the board master's commands.
class McuEp
{
public:
    static constexpr int kMaxIos = 255;
    // Table order and kinds: DI, DO, AII, AOI, AIV, AOV, PC, UDI, UDO.
    static constexpr int kGroups = 9;

    McuEp();
    // The nine counts in table order; the table holds at most 255 IOs.
    void Initialize(const char* name, const int counts[kGroups]);
    void Update_IO(int index, const MCU_IO_STRUCT& record);
    bool IsIOEnabled(int index) const;
    const MCU_IO_STRUCT* Get_IO(int index) const;
    void SetInData(int index, int32_t value);
    int32_t GetOutData(int index) const;
    void ResetIO();
    void SetEPName(const char* name);
    const char* GetEPName() const { return m_name; }
    int ProcessParentReq(uint8_t command, const uint8_t* request, int length, uint8_t* reply);
    // The inputs' current values in IO order, as a cyclic reply carries them after its status
    // byte; returns the byte count.
    int WriteInputs(uint8_t* values) const;

    int Count() const { return m_total; }
    int InputBytes() const { return m_inputBytes; }
    int OutputBytes() const { return m_outputBytes; }
    uint8_t SettingsByte() const { return m_settings; }
    uint8_t Mode() const { return m_mode; }
    const NON_VOLATILE_MEM_STRUCT& Settings() const { return m_nvm; }

    static bool IsInput(int kind) { return BoardEndpointCore::IsInput(kind); }
    static bool IsOutput(int kind) { return BoardEndpointCore::IsOutput(kind); }
    static int CyclicBytes(int kind) { return BoardEndpointCore::CyclicBytes(kind); }

private:
    friend struct BoardEndpointCore::Protocol;

    int ReadConfiguration(const uint8_t* request, int length, uint8_t* reply) const;
    void WriteConfiguration(const uint8_t* request, int length);
    int CyclicExchange(const uint8_t* request, int length, uint8_t* reply);

    MCU_IO_STRUCT m_ios[kMaxIos];
    int m_total = 0;
    uint8_t m_settings = 0;
    uint8_t m_sequence = 0;
    int m_inputBytes = 1;
    int m_outputBytes = 1;
    char m_name[17] = {};
    uint8_t m_mode = 0;
    NON_VOLATILE_MEM_STRUCT m_nvm;
};
