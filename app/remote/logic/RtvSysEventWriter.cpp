#include "app/remote/logic/RtvSysEventWriter.h"

#include "app/remote/logic/RtvControlState.h"
#include "app/remote/logic/RtvKeyMap.h"

#include <algorithm>
#include <cstring>

using namespace QorvPlatform;

namespace {

const struct
{
    int32_t bit;
    uint16_t code;
} kButtons[] = { { RtvProtocol::kLeftButton, InputCodes::kBtnLeft },
    { RtvProtocol::kRightButton, InputCodes::kBtnRight },
    { RtvProtocol::kMiddleButton, InputCodes::kBtnMiddle } };

} // namespace

RtvSysEventWriter::CreateResult RtvSysEventWriter::CreateDevice(
    InputSink& sink, int32_t screenWidth, int32_t screenHeight)
{
    DestroyDevice();
    m_sink = &sink;
    std::fill(std::begin(m_pressed), std::end(m_pressed), uint16_t(0));
    m_writeFailed = false;
    m_writeFailureTaken = false;
    for (uint16_t type :
        { InputCodes::kEvKey, InputCodes::kEvAbs, InputCodes::kEvRel, InputCodes::kEvSyn })
        sink.Setup(InputSetupCall::SetEventBit, type);
    sink.Setup(InputSetupCall::SetAbsoluteBit, InputCodes::kAbsX);
    sink.Setup(InputSetupCall::SetAbsoluteBit, InputCodes::kAbsY);
    sink.Setup(InputSetupCall::SetRelativeBit, InputCodes::kRelWheel);
    for (const auto& button : kButtons)
        sink.Setup(InputSetupCall::SetKeyBit, button.code);
    for (int code = 0; code < 256; ++code)
        sink.Setup(InputSetupCall::SetKeyBit, code);

    InputDeviceSetup setup;
    std::strncpy(setup.name, kDeviceName, sizeof setup.name - 1);
    setup.busType = InputCodes::kBusUsb;
    setup.vendor = kVendor;
    setup.product = kProduct;
    setup.absMax[InputCodes::kAbsX] = std::max(screenWidth, 0);
    setup.absMax[InputCodes::kAbsY] = std::max(screenHeight, 0);
    if (!sink.WriteSetup(setup) && !m_writeFailed) {
        m_writeFailed = true;
        m_writeFailure = sink.LastError();
    }
    return sink.Setup(InputSetupCall::CreateDevice, 0) < 0 ? CreateResult::NotCreated
                                                           : CreateResult::Created;
}

void RtvSysEventWriter::DestroyDevice()
{
    if (!m_sink)
        return;
    if (m_sink->IsOpen()) {
        m_sink->Setup(InputSetupCall::DestroyDevice, 0);
        m_sink->Close();
    }
    m_sink = nullptr;
}

void RtvSysEventWriter::Replay(const RtvInputAction& action)
{
    switch (action.kind) {
    case RtvInputAction::Kind::Wheel:
        PostSysMouseWheelEvent(action.wheelY);
        break;
    case RtvInputAction::Kind::Button:
        PostSysMouseButtonEvent(action.buttons, action.previousButtons);
        break;
    case RtvInputAction::Kind::DoubleClick:
        PostSysMouseClickEvent(action.buttons);
        PostSysMouseClickEvent(action.buttons);
        break;
    case RtvInputAction::Kind::Key:
        PostSysKbEvent(uint32_t(action.key), action.character, action.down);
        break;
    }
}

void RtvSysEventWriter::PostSysKbEvent(uint32_t key, uint8_t character, bool down)
{
    if (!m_sink)
        return;
    const int slot = RtvKeySlots::SlotOf(int32_t(key));
    int32_t code = RtvKeyMap::ForKey(key, character);
    if (slot >= 0 && down) {
        m_pressed[slot] = uint16_t(code);
    } else if (slot >= 0 && m_pressed[slot] != 0) {
        code = m_pressed[slot];
        m_pressed[slot] = 0;
    }
    if (code == 0)
        return;
    Write(InputCodes::kEvKey, uint16_t(code), down ? 1 : 0);
    Sync();
}

void RtvSysEventWriter::PostSysMouseButtonEvent(int32_t buttons, int32_t previousButtons)
{
    if (!m_sink)
        return;
    for (const auto& button : kButtons)
        if ((buttons & button.bit) != (previousButtons & button.bit))
            Write(InputCodes::kEvKey, button.code, (buttons & button.bit) ? 1 : 0);
    Sync();
}

void RtvSysEventWriter::PostSysMouseClickEvent(int32_t buttons)
{
    if (!m_sink)
        return;
    for (int32_t value : { 1, 0 }) {
        for (const auto& button : kButtons)
            if (buttons & button.bit)
                Write(InputCodes::kEvKey, button.code, value);
        Sync();
    }
}

void RtvSysEventWriter::PostSysMouseWheelEvent(int32_t wheelY)
{
    if (!m_sink)
        return;
    Write(InputCodes::kEvRel, InputCodes::kRelWheel, wheelY);
    Sync();
}

bool RtvSysEventWriter::TakeWriteFailure(std::string& why)
{
    if (!m_writeFailed || m_writeFailureTaken)
        return false;
    m_writeFailureTaken = true;
    why = m_writeFailure;
    return true;
}

void RtvSysEventWriter::Write(uint16_t type, uint16_t code, int32_t value)
{
    InputEventRecord record;
    record.type = type;
    record.code = code;
    record.value = value;
    if (!m_sink->WriteEvent(record) && !m_writeFailed) {
        m_writeFailed = true;
        m_writeFailure = m_sink->LastError();
    }
}

void RtvSysEventWriter::Sync()
{
    Write(InputCodes::kEvSyn, InputCodes::kSynReport, 0);
}
