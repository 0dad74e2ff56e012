/*
 * Exercises the two input sinks behind one interface: one keeps setup calls and events in memory,
 * the other writes them to a device path. OpenInputSink picks between them and reports through a
 * string why the device was not used. Both take calls only between Open and Close. The device sink
 * is pointed at a temporary file, so its byte layout can be checked without a real device.
 */
#include "platform/InputSink.h"
#include "platform/RecordingInputSink.h"
#include "platform/UinputSink.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace QorvPlatform;

std::string TempPath(const char* name)
{
    // The process id keeps test runs at the same time from sharing a file.
    return std::string("/tmp/qorv-input-sink-") + std::to_string(::getpid()) + "-" + name;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(RecordingInputSink, keepsCallsAndRecordsInOrderWithinItsBound)
{
    RecordingInputSink sink;
    EXPECT_EQ(sink.Setup(InputSetupCall::SetEventBit, 1), -1); // not open yet
    ASSERT_TRUE(sink.Open());
    EXPECT_FALSE(sink.ReachesSystem());
    EXPECT_EQ(sink.Setup(InputSetupCall::SetKeyBit, 30), 0);
    InputEventRecord record;
    record.type = 1;
    record.code = 30;
    record.value = 1;
    EXPECT_TRUE(sink.WriteEvent(record));
    const auto entries = sink.Entries();
    // The Setup refused before Open is not among the entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, RecordingInputSink::Kind::Opened);
    EXPECT_EQ(entries[1].call, InputSetupCall::SetKeyBit);
    EXPECT_EQ(entries[1].value, 30);
    EXPECT_EQ(entries[2].event.code, 30);

    // Three entries are already held, so filling up with kMaxEntries more goes three over the
    // bound, and those three are counted as dropped.
    for (size_t i = 0; i < RecordingInputSink::kMaxEntries; ++i)
        sink.WriteEvent(record);
    EXPECT_EQ(sink.Entries().size(), RecordingInputSink::kMaxEntries);
    EXPECT_EQ(sink.Dropped(), 3u);
    sink.Close();
    EXPECT_FALSE(sink.WriteEvent(record));
}

// Where the machine has no /dev/uinput (or it cannot be written) the recording sink stands in
// and says why; asked for, the recording sink comes without trying the device.
TEST(InputSinkChoice, fallsBackToTheRecordingSinkWhereTheDeviceDoesNotOpen)
{
    // A successful open has to clear the old text, since callers tell success by an empty failure.
    std::string failure = "stale";
    auto recording = OpenInputSink(InputSinkChoice::Recording, &failure);
    ASSERT_TRUE(recording);
    EXPECT_FALSE(recording->ReachesSystem());
    EXPECT_TRUE(recording->IsOpen());
    EXPECT_TRUE(failure.empty());

    // Whether the device opens depends on the machine, so a probe finds out first and the
    // expectations follow it. It is closed again before the real choice is made.
    UinputSink probe;
    const bool deviceOpens = probe.Open();
    probe.Close();
    auto chosen = OpenInputSink(InputSinkChoice::Device, &failure);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->IsOpen());
    EXPECT_EQ(chosen->ReachesSystem(), deviceOpens);
    EXPECT_EQ(failure.empty(), deviceOpens);
    if (!deviceOpens)
        EXPECT_NE(failure.find("/dev/uinput"), std::string::npos) << failure;
}

// The device sink on a plain file: its control calls fail as on anything that is no input
// device, and its records land as the 24-byte and 1116-byte layouts of the 64-bit ABI.
TEST(UinputSink, writesRecordsInTheDeviceLayout)
{
    const std::string path = TempPath("records");
    std::remove(path.c_str());
    {
        std::ofstream create(path);
    }
    {
        // The inner scope destroys the sink before the file is read back.
        UinputSink sink(path);
        ASSERT_TRUE(sink.Open());
        EXPECT_TRUE(sink.ReachesSystem());
        EXPECT_LT(sink.Setup(InputSetupCall::SetEventBit, 1), 0);
        EXPECT_NE(sink.LastError().find("ioctl"), std::string::npos);
        InputDeviceSetup setup;
        std::strcpy(setup.name, "QorvRtvDevice");
        setup.busType = 3;
        setup.absMax[1] = 800;
        ASSERT_TRUE(sink.WriteSetup(setup));
        InputEventRecord record;
        record.type = 1;
        record.code = 0x110;
        record.value = -2;
        ASSERT_TRUE(sink.WriteEvent(record));
    }
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::remove(path.c_str());
    ASSERT_EQ(bytes.size(), 1116u + 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "QorvRtvDevice");
    EXPECT_EQ(bytes[80], 3); // bus type
    // The maxima start at byte 92, after the 80-byte name, 8 bytes of ids and a 4-byte effects
    // count. Each takes 4 bytes, so index 1 is at 96.
    const uint8_t* absMaxY = bytes.data() + 92 + 4;
    EXPECT_EQ(absMaxY[0] | (absMaxY[1] << 8), 800);
    const uint8_t* event = bytes.data() + 1116;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(event[i], 0) << i; // time
    // After 16 bytes of time come type and code with 2 bytes each, then the 4-byte value, low byte
    // first: -2 is FE FF FF FF.
    EXPECT_EQ(event[16] | (event[17] << 8), 1);
    EXPECT_EQ(event[18] | (event[19] << 8), 0x110);
    EXPECT_EQ(event[20], 0xFE);
    EXPECT_EQ(event[23], 0xFF);
}

TEST(UinputSink, aMissingDeviceSaysWhy)
{
    // The folder in this path does not exist either, so opening cannot succeed by creating the
    // file.
    UinputSink sink(TempPath("missing/none"));
    EXPECT_FALSE(sink.Open());
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_NE(sink.LastError().find("No such file"), std::string::npos) << sink.LastError();
    EXPECT_FALSE(sink.WriteEvent(InputEventRecord()));
}

} // namespace
