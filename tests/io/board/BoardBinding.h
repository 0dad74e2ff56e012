#pragma once

#include "BoardTestSupport.h"
#include "io/board/BoardCyclic.h"
#include "io/board/SimGPIO.h"

#include <cstring>
#include <string>
#include <vector>

// The emulator's endpoint "EP1" bound as the application binds it: selections by text, model
// variables in the master's number format, channel slots for the digital IOs.
namespace BoardTest {

struct ModelVariables
{
    alignas(8) uint8_t aoi[8] = {};
    alignas(8) uint8_t udo[8] = {};
    alignas(8) uint8_t aii[8] = {};
    alignas(8) uint8_t pc[8] = {};
    alignas(8) uint8_t udi[8] = {};
    int32_t doChannels[3] = { 1, 0, 1 };
    int32_t diChannels[3] = { -7, -7, -7 };
    int32_t qos = 0;
};

inline BoardNumberFormat Format(bool use64, bool fixed, int bits)
{
    BoardNumberFormat format;
    format.use64BitTypes = use64;
    format.fixedPoint = fixed;
    format.fractionBits = bits;
    return format;
}

inline void BindAnalog(
    GPIO_IO_STRUCT* io, uint8_t* variable, const char* resolution, const char* range)
{
    SimGPIO::SetIOSelRes(QString::fromLatin1(resolution), io);
    SimGPIO::SetIOSelRange(QString::fromLatin1(range), io);
    io->analog.data = variable;
    io->analog.scale = 1.0;
    io->analog.offset = 0.0;
    SimGPIO::GetSelResAndRng(io, io->analog);
    io->enabled = true;
}

// Returns false when the endpoint or one of its IOs is missing.
inline bool BindEmulatorEndpoint(SimGPIO& master, ModelVariables& v, const BoardNumberFormat& f)
{
    GPIO_IO_STRUCT* dout = master.GetIOFromName("EP1", "do");
    GPIO_IO_STRUCT* din = master.GetIOFromName("EP1", "di");
    GPIO_IO_STRUCT* aoi = master.GetIOFromName("EP1", "aoi");
    GPIO_IO_STRUCT* aii = master.GetIOFromName("EP1", "aii");
    GPIO_IO_STRUCT* pc = master.GetIOFromName("EP1", "pc");
    GPIO_IO_STRUCT* udi = master.GetIOFromName("EP1", "udi");
    GPIO_IO_STRUCT* udo = master.GetIOFromName("EP1", "udo");
    if (!dout || !din || !aoi || !aii || !pc || !udi || !udo)
        return false;
    for (int i = 0; i < 3; ++i) {
        dout->channels[i].data = &v.doChannels[i];
        din->channels[i].data = &v.diChannels[i];
    }
    BoardCyclic::WriteModelValue(v.aoi, 7.5, f);
    BoardCyclic::WriteModelValue(v.udo, 2.5, f);
    BoardCyclic::WriteModelValue(v.aii, -99, f);
    BoardCyclic::WriteModelValue(v.pc, -99, f);
    BoardCyclic::WriteModelValue(v.udi, -99, f);
    BindAnalog(aoi, v.aoi, "12bit-1000Hz", "0 to 10");
    BindAnalog(aii, v.aii, "12bit-1000Hz", "-10 to 10");
    BindAnalog(pc, v.pc, "4294967295 msec", "");
    BindAnalog(udi, v.udi, "Real", "-1000 to 1000");
    BindAnalog(udo, v.udo, "Real", "-1000 to 1000");
    return true;
}

// The master's four number formats, as a table of test cases.
struct FormatCase
{
    const char* name;
    bool use64;
    bool fixed;
    int bits;
};

inline const std::vector<FormatCase>& NumberFormats()
{
    static const std::vector<FormatCase> all { { "float32", false, false, 0 },
        { "float64", true, false, 0 }, { "fixed32", false, true, 8 },
        { "fixed64", true, true, 16 } };
    return all;
}

template <class Info> std::string CaseName(const Info& info)
{
    return info.param.name;
}

inline BoardNumberFormat FormatOf(const FormatCase& c)
{
    return Format(c.use64, c.fixed, c.bits);
}

// UDI0 and UDO0 of an endpoint bound as real numbers: the output holds 2.5, the input -99.
struct UserVariables
{
    alignas(8) uint8_t udo[8] = {};
    alignas(8) uint8_t udi[8] = {};
    int32_t qos = 0;
};

inline bool BindUser(
    SimGPIO& master, const char* endpoint, UserVariables& v, const BoardNumberFormat& f)
{
    GPIO_IO_STRUCT* udi = master.GetIOFromName(endpoint, "UDI0");
    GPIO_IO_STRUCT* udo = master.GetIOFromName(endpoint, "UDO0");
    if (!udi || !udo)
        return false;
    BoardCyclic::WriteModelValue(v.udo, 2.5, f);
    BoardCyclic::WriteModelValue(v.udi, -99, f);
    BindAnalog(udi, v.udi, "Real", "");
    BindAnalog(udo, v.udo, "Real", "");
    return true;
}

// Waits for that many cyclic rounds of the first port node.
inline bool WaitRounds(SimGPIO& master, int rounds)
{
    GPIO_NODE_STRUCT* node = master.PortNodes().front();
    for (int i = 0; i < rounds; ++i) {
        master.SetResetNodeDataRecvd(node, false);
        if (!WaitFor([&] { return master.IsNodeDataRecvd(node); }, 3000))
            return false;
    }
    return true;
}

} // namespace BoardTest
