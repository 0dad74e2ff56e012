#pragma once

#include <cstdint>

// The board side of the I/O board protocol that the emulated board of the I/O runtime (McuEp)
// and the board node of the model runtime (QorvEP) share: the kinds of IO, the little-endian
// fields, the command dispatch and the cyclic exchange. Header only, so each library compiles
// its own copy. The endpoint types keep their own records and answers; Protocol reaches their
// members m_ios, m_total, m_mode, m_sequence, m_inputBytes and m_outputBytes and their
// methods ResetIO, ReadConfiguration, WriteConfiguration and CyclicExchange.
namespace BoardEndpointCore {

// IO type codes: 0 DI, 1 DO, 2 AII, 3 AIV, 4 AOI, 5 AOV, 6 PC, 7 UDI, 8 UDO.
inline bool IsInput(int kind)
{
    return kind == 0 || kind == 2 || kind == 3 || kind == 6 || kind == 7;
}

inline bool IsOutput(int kind)
{
    return kind == 1 || kind == 4 || kind == 5 || kind == 8;
}

// Bytes of an IO's value in the cyclic data: 4 for the user IOs, 2 for the others.
inline int CyclicBytes(int kind)
{
    if (kind == 7 || kind == 8)
        return 4;
    return kind >= 0 && kind <= 6 ? 2 : 0;
}

inline void PutU16(uint8_t* at, int value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

inline void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t((value >> (8 * i)) & 0xFF);
}

inline uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16)
        | (uint32_t(at[3]) << 24);
}

// The node's mode after a mode command (0 idle, 1 configuration, 2 data); any other command
// leaves the node idle.
inline uint8_t NodeModeAfter(uint8_t command)
{
    return command == 1 || command == 2 ? command : 0;
}

// The command handling over an endpoint's private members; an endpoint class names this struct
// its friend.
struct Protocol
{
    // The endpoint's description record: kind 2, input and output byte counts, IO count.
    template <class Endpoint> static int EndpointRecord(const Endpoint& ep, uint8_t* reply)
    {
        reply[0] = 2;
        PutU16(reply + 1, ep.m_inputBytes);
        PutU16(reply + 3, ep.m_outputBytes);
        PutU16(reply + 5, ep.m_total);
        return 7;
    }

    // The inputs' values in table order, as the cyclic reply carries them after its status byte.
    template <class Endpoint> static int WriteInputs(const Endpoint& ep, uint8_t* values)
    {
        int in = 0;
        for (int i = 0; i < ep.m_total; ++i) {
            const auto& io = ep.m_ios[i];
            if (!IsInput(io.kind))
                continue;
            if (CyclicBytes(io.kind) == 4)
                PutU32(values + in, uint32_t(io.value));
            else
                PutU16(values + in, io.value & 0xFFFF);
            in += CyclicBytes(io.kind);
        }
        return in;
    }

    // The master's status byte, then the outputs in table order (enabled ones are taken; bytes
    // past the request's end are not read); the reply is the sequence byte and the inputs.
    template <class Endpoint>
    static int CyclicExchange(Endpoint& ep, const uint8_t* request, int length, uint8_t* reply)
    {
        ++ep.m_sequence;
        reply[0] = uint8_t((reply[0] & 0xE0) | (ep.m_sequence & 0x1F));
        int out = 1;
        for (int i = 0; i < ep.m_total; ++i) {
            auto& io = ep.m_ios[i];
            if (!IsOutput(io.kind))
                continue;
            const int bytes = CyclicBytes(io.kind);
            if (out + bytes <= length && io.enable) {
                const uint8_t* at = request + out;
                io.value = bytes == 4 ? int32_t(GetU32(at))
                                      : int32_t(uint32_t(at[0]) | (uint32_t(at[1]) << 8));
            }
            out += bytes;
        }
        return 1 + WriteInputs(ep, reply + 1);
    }

    // One command of the master; `request` holds the bytes after the command byte. Returns the
    // reply length.
    template <class Endpoint>
    static int ProcessParentReq(
        Endpoint& ep, uint8_t command, const uint8_t* request, int length, uint8_t* reply)
    {
        if (!request)
            length = 0;
        switch (command) {
        case 0:
            ep.m_mode = 0;
            for (int i = 0; i < ep.m_total; ++i)
                ep.m_ios[i].value = ep.m_ios[i].default_value;
            break;
        case 1:
            ep.m_mode = 1;
            break;
        case 2:
            ep.m_mode = 2;
            ep.m_sequence = 0;
            break;
        case 3:
            ep.ResetIO();
            ep.m_mode = 0;
            return EndpointRecord(ep, reply);
        case 4:
            if (ep.m_mode == 1)
                return ep.ReadConfiguration(request, length, reply);
            break;
        case 5:
            if (ep.m_mode == 2)
                return ep.CyclicExchange(request, length, reply);
            ep.WriteConfiguration(request, length);
            break;
        default:
            break;
        }
        reply[0] = command;
        return 1;
    }
};

} // namespace BoardEndpointCore
