#pragma once

#include "common/BoardEndpointCore.h"
#include "model/brivak_global.h"

#include <cstdint>

// One IO of a node-side endpoint (32 bytes, owned by model code).
struct GPIO_IO_STRUCT
{
    uint8_t kind;
    uint8_t enable;
    char name[17];
    int32_t value;
    int32_t default_value;
    uint8_t selection1;
    uint8_t selection2;
};

// The IOs model code gives to an endpoint, in kind order; at most 255 records.
struct GPIO_IO_GRP_STRUCT
{
    GPIO_IO_STRUCT* ios;
    int32_t di_count;
    int32_t do_count;
    int32_t adc_count;
    int32_t pwm_count;
    int32_t pc_count;
    int32_t udi_count;
    int32_t udo_count;
    int32_t total_count;
};

// One endpoint of a board node as model code runs it: its IO table and its answers to the
// board master's commands. Works in the caller's table and buffers; allocates nothing.
class BRIVAK_EXPORT QorvEP
{
public:
    static constexpr int kKinds = 9;

    void Initialize(const char* name, GPIO_IO_GRP_STRUCT* group);
    void Update_IO(uint8_t index, const GPIO_IO_STRUCT& record);
    void UnInitialize() { m_mode = 0; }
    void SetEPName(const char* name);
    void GetEPName(char* destination, int size) const;
    void ResetIO();
    // The reply length for one command; `request` holds the bytes after the command byte.
    int ProcessParentReq(uint8_t command, const uint8_t* request, int length, uint8_t* reply);

    uint8_t Mode() const { return m_mode; }
    int InputBytes() const { return m_inputBytes; }
    int OutputBytes() const { return m_outputBytes; }
    int TotalCount() const { return m_total; }
    uint8_t SettingsByte() const { return m_settings; }
    const GPIO_IO_STRUCT* IO(int index) const;

    static bool IsInput(int kind) { return BoardEndpointCore::IsInput(kind); }
    static bool IsOutput(int kind) { return BoardEndpointCore::IsOutput(kind); }
    static int CyclicBytes(int kind) { return BoardEndpointCore::CyclicBytes(kind); }

private:
    friend struct BoardEndpointCore::Protocol;

    int ReadConfiguration(const uint8_t* request, int length, uint8_t* reply) const;
    void WriteConfiguration(const uint8_t* request, int length);
    int CyclicExchange(const uint8_t* request, int length, uint8_t* reply);

    int32_t m_first[kKinds] = {};
    int32_t m_count[kKinds] = {};
    int32_t m_total = 0;
    uint8_t m_settings = 0;
    uint8_t m_sequence = 0;
    // Wider than a byte: 255 user IOs of 4 bytes each must not wrap the counts.
    int32_t m_inputBytes = 1;
    int32_t m_outputBytes = 1;
    GPIO_IO_STRUCT* m_ios = nullptr;
    char m_name[17] = {};
    uint8_t m_mode = 0;
};
