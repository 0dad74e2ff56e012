/*
 * Stands in for the device ports with classes that do no input or output. Each one inherits its
 * port publicly and Recorder privately: the code under test calls the port, the override passes a
 * text to Note, and Note adds it to the log and hands back the answer. Since the doubles of a test
 * can share one log, its order is the order of calls across devices. Data buffers are left
 * unwritten, except for one float in TestSensors.
 */
#pragma once

// Test ports of every device kind: each writes what reached it into one shared log ("camera 2
// grab 8", ...) and answers with a number of its own, so a test sees which device a call found.
#include "app/devices/audio/AudioPort.h"
#include "app/devices/ble/BlePort.h"
#include "app/devices/camera/CameraPort.h"
#include "app/devices/mediafile/MediaFilePort.h"
#include "app/devices/process/ProcessPort.h"
#include "app/devices/sensors/SensorsPort.h"
#include "app/devices/serial/SerialPort.h"
#include "app/devices/sms/SmsPort.h"
#include "app/devices/speech/SpeechPort.h"

#include <string>
#include <vector>

namespace DeviceTest {

using Log = std::vector<std::string>;

// Keeps a reference to the log, which must therefore outlive every double that writes to it. The
// name is the double's own copy.
class Recorder
{
public:
    Recorder(Log& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }

protected:
    // Puts the name and a space before the text and returns the answer, so an override can log and
    // reply in one statement.
    int Note(const std::string& what, int answer = 0)
    {
        m_log.push_back(m_name + " " + what);
        return answer;
    }

private:
    Log& m_log;
    std::string m_name;
};

// Recorder has no access specifier and is therefore a private base: Note can be used inside the
// class but not through a TestCamera.
class TestCamera : public CameraPort, Recorder
{
public:
    TestCamera(Log& log, int index, int answer)
        : Recorder(log, "camera " + std::to_string(index))
        , m_answer(answer)
    {
    }
    // For index 2 and length 8 this logs "camera 2 grab 8" and returns the answer given to the
    // constructor, which lets a test tell several cameras apart.
    int GrabFrame(unsigned char*, int length) override
    {
        return Note("grab " + std::to_string(length), m_answer);
    }

private:
    int m_answer;
};

class TestAudioSource : public AudioSourcePort, Recorder
{
public:
    explicit TestAudioSource(Log& log)
        : Recorder(log, "source")
    {
    }
    // Returns 15 where the sink returns 16, so a call routed to the wrong one shows in the result.
    int GetData(unsigned char*, int size) override { return Note(std::to_string(size), 15); }
};

class TestAudioSink : public AudioSinkPort, Recorder
{
public:
    explicit TestAudioSink(Log& log)
        : Recorder(log, "sink")
    {
    }
    int SetData(const unsigned char*, int size) override { return Note(std::to_string(size), 16); }
};

class TestMediaFile : public MediaFilePort, Recorder
{
public:
    TestMediaFile(Log& log, const std::string& name)
        : Recorder(log, name)
    {
    }
    void Start() override { Note("start"); }
    void Stop() override { Note("stop"); }
    // 19 for a frame and 20 for audio show which of the two calls was forwarded.
    int GrabFrame(unsigned char*, int) override { return Note("frame", 19); }
    int GrabAudio(unsigned char*, int) override { return Note("audio", 20); }
    void Pause() override { Note("pause"); }
};

class TestSensors : public SensorsPort, Recorder
{
public:
    explicit TestSensors(Log& log)
        : Recorder(log, "sensors")
    {
    }
    // Writes only the first element, so out must have room for at least one float.
    void GetData(int slot, float* out) override
    {
        Note("slot " + std::to_string(slot));
        out[0] = 27.0f;
    }
    void UpdateData() override { Note("update"); }
};

class TestSerial : public SerialPort, Recorder
{
public:
    TestSerial(Log& log, const std::string& name, int answer)
        : Recorder(log, name)
        , m_answer(answer)
    {
    }
    // One method serves both directions, and the flag picks the word: 4 bytes with send set are
    // logged as "send 4", otherwise as "receive 4".
    int SendRecv(unsigned char*, int length, bool send) override
    {
        return Note((send ? "send " : "receive ") + std::to_string(length), m_answer);
    }
    void EnsureConnected() override { Note("connect"); }

private:
    int m_answer;
};

class TestSms : public SmsPort, Recorder
{
public:
    explicit TestSms(Log& log)
        : Recorder(log, "sms")
    {
    }
    // Both lengths go into one entry, input first: 10 and 20 give "sms 10/20".
    void Process(unsigned char*, int inLength, unsigned char*, int outLength) override
    {
        Note(std::to_string(inLength) + "/" + std::to_string(outLength));
    }
    void ProcessSms() override { Note("tick"); }
};

class TestBle : public BlePort, Recorder
{
public:
    explicit TestBle(Log& log)
        : Recorder(log, "ble")
    {
    }
    void Process(
        const unsigned char*, int, unsigned char*, int, unsigned char*, int, int command) override
    {
        Note("command " + std::to_string(command));
    }
};

class TestSpeech : public SpeechPort, Recorder
{
public:
    TestSpeech(Log& log, const std::string& name)
        : Recorder(log, name)
    {
    }
    // The text is appended to a std::string, so it must not be null. Volume 50, rate 1, pitch 2
    // and "hi" are logged as "50 1 2 hi" after the name.
    int SetData(int volume, int rate, int pitch, const char* text) override
    {
        return Note(std::to_string(volume) + " " + std::to_string(rate) + " "
                + std::to_string(pitch) + " " + text,
            1);
    }
    void Process() override { Note("tick"); }
};

class TestChild : public ProcessPort, Recorder
{
public:
    // gone is optional. If it is given, the flag must outlive the double, because the destructor
    // writes to it.
    TestChild(Log& log, const std::string& name, bool* gone = nullptr)
        : Recorder(log, name)
        , m_gone(gone)
    {
    }
    // Lets a test see that the owner really destroyed the child, which the log would not show.
    ~TestChild() override
    {
        if (m_gone)
            *m_gone = true;
    }
    // The last argument is not logged. A detached restart with 500 ms reads "restart 500
    // detached".
    int Restart(int timeoutMs, bool detached, bool) override
    {
        return Note("restart " + std::to_string(timeoutMs) + (detached ? " detached" : ""), 1);
    }
    int State(bool) override { return Note("state", 1); }
    // Returns 3 where ReadStdErrors returns 4, so swapped streams are noticed.
    int ReadStdOutputs(char*, int length) override
    {
        return Note("stdout " + std::to_string(length), 3);
    }
    int ReadStdErrors(char*, int length) override
    {
        return Note("stderr " + std::to_string(length), 4);
    }
    void EndProgram() override { Note("end"); }

private:
    bool* m_gone;
};

} // namespace DeviceTest
