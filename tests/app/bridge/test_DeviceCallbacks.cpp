// The bridge's device callbacks against a double of the device hub: each callback hands its
// arguments to the hub unchanged and gives back the hub's answer; without a context it answers
// as for a panel without the device.
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/bridge/DeviceHub.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every call as "name arguments" and answers with a number of its own per callback.
class RecordingHub : public DeviceHub
{
public:
    // The answers differ from method to method, so a callback wired to the wrong one shows in its
    // return value as well as in the log.
    int ServeCameraFrame(int camera, unsigned char* buffer, int size) override
    {
        return Log("camera", camera, buffer, size, 14);
    }
    int ServeAudioSource(unsigned char* buffer, int size) override
    {
        return Log("source", 0, buffer, size, 15);
    }
    int ServeAudioSink(unsigned char* buffer, int size) override
    {
        return Log("sink", 0, buffer, size, 16);
    }
    void ServeMediaFileStart(uint32_t id) override { Log("start", int(id), nullptr, 0, 0); }
    void ServeMediaFileStop(uint32_t id) override { Log("stop", int(id), nullptr, 0, 0); }
    int ServeMediaFileImage(uint32_t id, unsigned char* buffer, int size) override
    {
        return Log("image", int(id), buffer, size, 19);
    }
    int ServeMediaFileAudio(uint32_t id, unsigned char* buffer, int size) override
    {
        return Log("audio", int(id), buffer, size, 20);
    }
    void* ServeChildProcInit(const char* program, const char* workDir, char separator,
        const char* arguments, const char* extraPaths, bool useAsGiven) override
    {
        // The strings are joined directly, so none of the pointers may be null here; the test that
        // passes null strings runs without a hub.
        m_calls.push_back(std::string("init ") + program + "|" + workDir + "|" + separator + "|"
            + arguments + "|" + extraPaths + "|" + (useAsGiven ? "1" : "0"));
        // The address serves as an opaque handle. The other methods only compare it, which shows
        // whether the callback passed the same pointer back.
        return &m_handle;
    }
    bool ServeChildProcStart(void* handle, int timeoutMs, bool detached) override
    {
        Log(detached ? "run detached" : "run", timeoutMs, nullptr, 0, 0);
        return handle == &m_handle;
    }
    // This call is not logged, so it has no entry in the expected list; -99 marks a handle that is
    // not the hub's.
    int ServeChildProcState(void* handle) override { return handle == &m_handle ? 23 : -99; }
    int ServeChildProcReadStdout(void* handle, char* buffer, int size) override
    {
        return handle == &m_handle ? Log("stdout", 0, buffer, size, 24) : -99;
    }
    int ServeChildProcReadStderr(void* handle, char* buffer, int size) override
    {
        return handle == &m_handle ? Log("stderr", 0, buffer, size, 25) : -99;
    }
    void ServeChildProcDelete(void* handle) override
    {
        // The comparison is logged as a number, so deleting the right handle reads "delete 1 0".
        Log("delete", handle == &m_handle, nullptr, 0, 0);
    }
    void ServeSensorData(int sensor, float* out3) override
    {
        Log("sensor", sensor, nullptr, 0, 0);
        out3[0] = 27.0f;
    }
    void ServeSpeech(uint32_t id, int volume, int rate, int pitch, char* text, int* result) override
    {
        // Written out here because Log has room for only one number and a size. The answer goes
        // back through the result pointer, as the method returns nothing.
        m_calls.push_back("speech " + std::to_string(id) + " " + std::to_string(volume) + " "
            + std::to_string(rate) + " " + std::to_string(pitch) + " " + text);
        *result = 29;
    }
    void ServeSms(unsigned char* in, int inSize, unsigned char* out, int outSize) override
    {
        // The input size takes the number's place and the output size comes second: 8 bytes in and
        // 4 out give "sms 8 4 buffer".
        Log("sms", inSize, in, outSize, 0);
        out[0] = 31;
    }
    int ServeSerial(unsigned char* buffer, int size, bool flag, int link) override
    {
        Log(flag ? "serial send" : "serial receive", link, buffer, size, 0);
        return 32;
    }
    void ServeBle(unsigned char* in, int inSize, unsigned char* out1, int out1Size,
        unsigned char* out2, int out2Size, int command) override
    {
        // The three sizes are logged as their sum, so 8 + 4 + 4 reads 16. Each output gets its own
        // mark, which would expose swapped buffers.
        Log("ble", command, in, inSize + out1Size + out2Size, 0);
        out1[0] = 33;
        out2[0] = 34;
    }

    std::vector<std::string> m_calls;

private:
    // Writes one entry as name, number and size, with " buffer" added when the pointer is not
    // null; the contents are not recorded. It returns the given answer so that a method can log
    // and reply in one statement.
    int Log(const char* name, int number, const void* buffer, int size, int answer)
    {
        m_calls.push_back(std::string(name) + " " + std::to_string(number) + " "
            + std::to_string(size) + (buffer ? " buffer" : ""));
        return answer;
    }
    int m_handle = 0;
};

// The context refers to the hub by pointer. The destructor body detaches it before the members are
// destroyed, so callbacks never see a dead hub through the slot.
class DeviceCallbacks : public testing::Test
{
protected:
    DeviceCallbacks()
    {
        m_context.devices = &m_hub;
        BridgeContextSlot::Attach(&m_context);
    }
    ~DeviceCallbacks() override { BridgeContextSlot::Detach(&m_context); }

    RecordingHub m_hub;
    BridgeContext m_context;
    unsigned char m_buffer[8] = {};
    char m_text[8] = {};
};

// The sizes fall from 8 to 4 and the ids run from 40 to 43, so a swapped or constant argument
// changes an entry. Comparing the whole vector also fixes the order and rules out extra calls.
TEST_F(DeviceCallbacks, cameraAudioAndMediaFilesReachTheHubWithTheirArguments)
{
    EXPECT_EQ(SimGetCamData(3, m_buffer, 8), 14);
    EXPECT_EQ(SimGetAudSrcData(m_buffer, 7), 15);
    EXPECT_EQ(SimSetAudSinkData(m_buffer, 6), 16);
    SimStartAVFile(40);
    SimStopAVFile(41);
    EXPECT_EQ(SimGetAVFileImg(42, m_buffer, 5), 19);
    EXPECT_EQ(SimGetAVFileAudio(43, m_buffer, 4), 20);
    EXPECT_EQ(m_hub.m_calls,
        (std::vector<std::string> { "camera 3 8 buffer", "source 0 7 buffer", "sink 0 6 buffer",
            "start 40 0", "stop 41 0", "image 42 5 buffer", "audio 43 4 buffer" }));
}

TEST_F(DeviceCallbacks, childProcessesTravelAsTheHubsHandles)
{
    void* handle = SimChildProcInit("prog", "dir", ';', "a;b", "/x", true);
    // The hub returns true only for its own handle, so this checks the handle as well as the
    // detached flag and the timeout, which the log shows as "run detached 500 0".
    EXPECT_TRUE(SimChildProcStart(handle, 500, true));
    EXPECT_EQ(SimChildProcState(handle), 23);
    EXPECT_EQ(SimChildProcReadStdout(handle, m_text, 8), 24);
    EXPECT_EQ(SimChildProcReadStderr(handle, m_text, 7), 25);
    SimChildProcDelete(handle);
    EXPECT_EQ(m_hub.m_calls,
        (std::vector<std::string> { "init prog|dir|;|a;b|/x|1", "run detached 500 0",
            "stdout 0 8 buffer", "stderr 0 7 buffer", "delete 1 0" }));
}

TEST_F(DeviceCallbacks, sensorsSpeechSmsSerialAndBleReachTheHub)
{
    float reading[3] = {};
    SimGetSensorData(12, reading);
    EXPECT_EQ(reading[0], 27.0f);
    int result = 0;
    // An array and not a literal, because the callback takes a char* that is not const.
    char text[] = "hello";
    SimSetTTSData(7, 80, 50, 40, text, &result);
    EXPECT_EQ(result, 29);
    unsigned char out1[4] = {}, out2[4] = {};
    SimProcessSms(m_buffer, 8, out1, 4);
    EXPECT_EQ(out1[0], 31);
    EXPECT_EQ(SimProcessSerial(m_buffer, 8, true, 1), 32);
    // out1 still holds 31 from the SMS call, so finding 33 afterwards shows that this call wrote
    // it. The negative command checks that the sign survives.
    SimProcessBle(m_buffer, 8, out1, 4, out2, 4, -2);
    EXPECT_EQ(out1[0], 33);
    EXPECT_EQ(out2[0], 34);
    EXPECT_EQ(m_hub.m_calls,
        (std::vector<std::string> { "sensor 12 0", "speech 7 80 50 40 hello", "sms 8 4 buffer",
            "serial send 1 8 buffer", "ble -2 16 buffer" }));
}

// With a context but no hub, the callbacks must answer 0, null or false by themselves and leave
// the caller's memory as it was: result stays 5 and the first byte stays 1.
TEST(DeviceCallbacksWithoutHub, answerAsForAPanelWithoutTheDevice)
{
    BridgeContext context; // attached, but with no device hub
    BridgeContextSlot::Attach(&context);
    unsigned char buffer[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(SimGetCamData(0, buffer, 4), 0);
    EXPECT_EQ(SimSetAudSinkData(buffer, 4), 0);
    EXPECT_EQ(SimChildProcInit("ls", nullptr, ';', nullptr, nullptr, false), nullptr);
    // The buffer merely stands in for a handle that is not null, so the refusal is not due to a
    // null handle.
    EXPECT_FALSE(SimChildProcStart(buffer, 10, false));
    EXPECT_EQ(SimProcessSerial(buffer, 4, true, 0), 0);
    int result = 5;
    SimSetTTSData(1, 1, 1, 1, reinterpret_cast<char*>(buffer), &result);
    EXPECT_EQ(result, 5);
    // The context is a local variable, so it must leave the slot before it goes out of scope.
    BridgeContextSlot::Detach(&context);
    EXPECT_EQ(buffer[0], 1);
}

} // namespace
