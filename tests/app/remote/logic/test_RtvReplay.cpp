#include "app/remote/logic/RtvControlState.h"
#include "app/remote/logic/RtvReplayPlan.h"
#include "app/remote/logic/RtvRequest.h"
#include "app/remote/logic/RtvSysEventWriter.h"
#include "platform/RecordingInputSink.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using QorvPlatform::InputSetupCall;
using QorvPlatform::RecordingInputSink;

// (type, code, value) of one device record.
struct Record
{
    int type;
    int code;
    int value;
    bool operator==(const Record& other) const
    {
        return type == other.type && code == other.code && value == other.value;
    }
};

std::ostream& operator<<(std::ostream& out, const Record& r)
{
    return out << "{" << r.type << "," << r.code << "," << r.value << "}";
}

const Record kSyn { 0, 0, 0 };
Record Key(int code, int value)
{
    return Record { 1, code, value };
}
constexpr int kLeft = 0x110;
constexpr int kRight = 0x111;

// Replay turns in system-events mode, as link task 0 runs them, into a recording sink.
class RtvReplayRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        m_sink.Open();
        m_writer.CreateDevice(m_sink, 1280, 800);
        m_sink.Clear();
    }

    void Turn()
    {
        RtvReplayPlan::TakePointer(m_state, m_memory);
        std::vector<RtvInputAction> actions;
        RtvReplayPlan::TakeInput(m_state, m_memory, actions);
        for (const RtvInputAction& action : actions)
            m_writer.Replay(action);
    }

    std::vector<Record> TakeRecords()
    {
        std::vector<Record> records;
        for (const auto& event : m_sink.Events()) {
            EXPECT_EQ(event.seconds, 0);
            EXPECT_EQ(event.microseconds, 0);
            records.push_back(Record { event.type, event.code, event.value });
        }
        m_sink.Clear();
        return records;
    }

    RtvControlState m_state;
    RtvReplayMemory m_memory;
    RecordingInputSink m_sink;
    RtvSysEventWriter m_writer;
};

TEST(RtvDevice, isSetUpWithTheDescribedCallsAndRecord)
{
    RecordingInputSink sink;
    sink.Open();
    RtvSysEventWriter writer;
    EXPECT_EQ(writer.CreateDevice(sink, 1280, 800), RtvSysEventWriter::CreateResult::Created);
    std::vector<std::pair<InputSetupCall, int>> calls;
    bool recordBeforeCreate = false;
    for (const auto& entry : sink.Entries()) {
        if (entry.kind == RecordingInputSink::Kind::SetupCall)
            calls.emplace_back(entry.call, entry.value);
        if (entry.kind == RecordingInputSink::Kind::SetupRecord)
            recordBeforeCreate = calls.size() == 3 + 4 + 256 + 3; // after the bits, before create
    }
    std::vector<std::pair<InputSetupCall, int>> expected
        = { { InputSetupCall::SetEventBit, 1 }, { InputSetupCall::SetEventBit, 3 },
              { InputSetupCall::SetEventBit, 2 }, { InputSetupCall::SetEventBit, 0 },
              { InputSetupCall::SetAbsoluteBit, 0 }, { InputSetupCall::SetAbsoluteBit, 1 },
              { InputSetupCall::SetRelativeBit, 8 }, { InputSetupCall::SetKeyBit, 0x110 },
              { InputSetupCall::SetKeyBit, 0x111 }, { InputSetupCall::SetKeyBit, 0x112 } };
    for (int code = 0; code < 256; ++code)
        expected.emplace_back(InputSetupCall::SetKeyBit, code);
    expected.emplace_back(InputSetupCall::CreateDevice, 0);
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(recordBeforeCreate);

    const QorvPlatform::InputDeviceSetup setup = sink.LastSetup();
    EXPECT_STREQ(setup.name, "QorvRtvDevice");
    EXPECT_EQ(setup.busType, 3);
    EXPECT_EQ(setup.vendor, 0x1234);
    EXPECT_EQ(setup.product, 0x5678);
    EXPECT_EQ(setup.version, 0);
    EXPECT_EQ(setup.forceFeedbackEffects, 0u);
    EXPECT_EQ(setup.absMax[0], 1280);
    EXPECT_EQ(setup.absMax[1], 800);
    for (int axis = 2; axis < 64; ++axis)
        EXPECT_EQ(setup.absMax[axis], 0);
    for (int axis = 0; axis < 64; ++axis)
        EXPECT_EQ(setup.absMin[axis] | setup.absFuzz[axis] | setup.absFlat[axis], 0);

    sink.Clear();
    writer.DestroyDevice();
    const auto entries = sink.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].call, InputSetupCall::DestroyDevice);
    EXPECT_EQ(entries[1].kind, RecordingInputSink::Kind::Closed);
    writer.PostSysKbEvent('a', 'a', true); // no device: nothing
    EXPECT_TRUE(sink.Events().empty());
}

TEST_F(RtvReplayRecords, typedCharacterReplaysSlotZeroFirstThenItsKey)
{
    m_state.SetKey('a', 0x41, 0, true);
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(30, 0), kSyn, Key(30, 1), kSyn }));
    m_state.SetKey('a', 0x41, 0, false);
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(30, 0), kSyn }));
    Turn(); // nothing changed since
    EXPECT_TRUE(TakeRecords().empty());
}

TEST_F(RtvReplayRecords, newCharacterAloneReplaysSlotZeroWithItsState)
{
    m_state.lastChar = 'b';
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(48, 0), kSyn }));
    EXPECT_EQ(m_memory.lastChar, 'b');
}

TEST_F(RtvReplayRecords, capitalAndSmallLetterSendTheSameKeyWithoutShift)
{
    m_state.SetKey('A', 0x41, 0x02000000, true);
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(30, 0), kSyn, Key(30, 1), kSyn }));
    m_state.SetKey('A', 0x41, 0x02000000, false);
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(30, 0), kSyn }));
}

// The described quirk would release the later character's key ('b', 48) and leave 'a' down.
TEST_F(RtvReplayRecords, keyReleasedAfterAnotherCharacterGoesUpByItsOwnCode)
{
    m_state.SetKey('a', 0x41, 0, true);
    Turn();
    m_state.SetKey('b', 0x42, 0, true);
    Turn();
    TakeRecords();
    m_state.keys[0x41] = 0; // 'a' goes up; the last character stays 'b'
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(30, 0), kSyn }));
}

struct SpecialKeyCase
{
    const char* name;
    int32_t key;
    int code; // 0: nothing written
};

class RtvSpecialKeys : public RtvReplayRecords, public testing::WithParamInterface<SpecialKeyCase>
{
};

TEST_P(RtvSpecialKeys, goByTheSpecialKeyTable)
{
    m_state.SetKey(0, GetParam().key, 0, true);
    Turn();
    if (GetParam().code == 0)
        EXPECT_TRUE(TakeRecords().empty());
    else
        EXPECT_EQ(TakeRecords(), (std::vector<Record> { Key(GetParam().code, 1), kSyn }));
}

INSTANTIATE_TEST_SUITE_P(Keys, RtvSpecialKeys,
    testing::Values(SpecialKeyCase { "escape", 0x01000000, 1 },
        SpecialKeyCase { "returnKey", 0x01000004, 28 }, SpecialKeyCase { "enter", 0x01000005, 28 },
        SpecialKeyCase { "backspace", 0x01000003, 14 }, SpecialKeyCase { "left", 0x01000012, 105 },
        SpecialKeyCase { "down", 0x01000015, 108 }, SpecialKeyCase { "shift", 0x01000020, 42 },
        SpecialKeyCase { "f1", 0x01000030, 59 }, SpecialKeyCase { "f10", 0x01000039, 68 },
        SpecialKeyCase { "f11", 0x0100003A, 87 }, SpecialKeyCase { "f12", 0x0100003B, 88 },
        SpecialKeyCase { "home", 0x01000010, 0 }, SpecialKeyCase { "pageUp", 0x01000016, 0 }),
    [](const testing::TestParamInfo<SpecialKeyCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(RtvReplayRecords, twoButtonsInOneRequestMakeTwoCallsEachWritingBoth)
{
    m_state.buttons = 3;
    Turn();
    EXPECT_EQ(TakeRecords(),
        (std::vector<Record> {
            Key(kLeft, 1), Key(kRight, 1), kSyn, Key(kLeft, 1), Key(kRight, 1), kSyn }));
    m_state.buttons = 0;
    Turn();
    EXPECT_EQ(TakeRecords(),
        (std::vector<Record> {
            Key(kLeft, 0), Key(kRight, 0), kSyn, Key(kLeft, 0), Key(kRight, 0), kSyn }));
}

TEST_F(RtvReplayRecords, doubleClickWritesTwoClicksOnce)
{
    m_state.buttons = 1;
    m_state.doubleClick = 1;
    Turn();
    EXPECT_EQ(TakeRecords(),
        (std::vector<Record> { Key(kLeft, 1), kSyn, Key(kLeft, 1), kSyn, Key(kLeft, 0), kSyn,
            Key(kLeft, 1), kSyn, Key(kLeft, 0), kSyn }));
    EXPECT_EQ(m_state.doubleClick, 0);
    Turn();
    EXPECT_TRUE(TakeRecords().empty());
}

TEST_F(RtvReplayRecords, wheelWritesItsYDeltaUnscaledOnce)
{
    m_state.wheelY = -240;
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Record { 2, 8, -240 }, kSyn }));
    m_state.wheelX = 120; // a sideways turn alone writes a wheel of 0
    Turn();
    EXPECT_EQ(TakeRecords(), (std::vector<Record> { Record { 2, 8, 0 }, kSyn }));
    EXPECT_EQ(m_state.wheelX, 0);
    Turn();
    EXPECT_TRUE(TakeRecords().empty());
}

TEST_F(RtvReplayRecords, releasesLetGoOfEveryKeyAndButtonHeld)
{
    m_state.SetKey(0, 0x01000004, 0, true);
    m_state.SetKey('a', 0x41, 0, true); // the character that types it stays the last one
    m_state.buttons = 1;
    Turn();
    TakeRecords();
    std::vector<RtvInputAction> actions;
    RtvReplayPlan::TakeReleases(m_memory, actions);
    for (const RtvInputAction& action : actions)
        m_writer.Replay(action);
    EXPECT_EQ(TakeRecords(),
        (std::vector<Record> { Key(kLeft, 0), kSyn, Key(30, 0), kSyn, Key(28, 0), kSyn }));
    EXPECT_FALSE(m_memory.HoldsInput());
    actions.clear();
    RtvReplayPlan::TakeReleases(m_memory, actions);
    EXPECT_TRUE(actions.empty());
}

TEST_F(RtvReplayRecords, aFailedWriteIsNotedOnce)
{
    m_sink.SetWritesFail(true);
    m_state.SetKey('a', 0x41, 0, true);
    Turn();
    std::string why;
    EXPECT_TRUE(m_writer.TakeWriteFailure(why));
    EXPECT_FALSE(why.empty());
    m_state.buttons = 1;
    Turn();
    EXPECT_FALSE(m_writer.TakeWriteFailure(why));
}

// What the ordinary mode turns into Qt events: the same plan.
TEST(RtvReplayPlan, keyDownWithANewCharacterReleasesSlotZeroWithItsTextFirst)
{
    RtvControlState state;
    RtvReplayMemory memory;
    state.SetKey('x', 0x58, 0, true);
    std::vector<RtvInputAction> actions;
    RtvReplayPlan::TakeInput(state, memory, actions);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].key, 0);
    EXPECT_FALSE(actions[0].down);
    EXPECT_EQ(actions[0].character, 'x');
    EXPECT_EQ(actions[1].key, 0x58);
    EXPECT_TRUE(actions[1].down);
    EXPECT_EQ(actions[1].character, 'x');
}

TEST(RtvReplayPlan, ordersWheelButtonsDoubleClickAndKeys)
{
    RtvControlState state;
    RtvReplayMemory memory;
    state.wheelY = 1;
    state.buttons = 4 | 1; // middle and left: left goes first
    state.doubleClick = 1;
    state.keys[256 + 4] = 1;
    std::vector<RtvInputAction> actions;
    RtvReplayPlan::TakeInput(state, memory, actions);
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind, RtvInputAction::Kind::Wheel);
    EXPECT_EQ(actions[1].button, 1);
    EXPECT_EQ(actions[2].button, 4);
    EXPECT_EQ(actions[2].previousButtons, 0);
    EXPECT_EQ(actions[3].kind, RtvInputAction::Kind::DoubleClick);
    EXPECT_EQ(actions[4].key, 0x01000004);
    EXPECT_EQ(memory.buttons, 5);
}

TEST(RtvReplayPlan, pointerCountsAsMovedOnlyWhenItChanged)
{
    RtvControlState state;
    RtvReplayMemory memory;
    EXPECT_FALSE(RtvReplayPlan::TakePointer(state, memory));
    state.x = 5000;
    EXPECT_TRUE(RtvReplayPlan::TakePointer(state, memory));
    EXPECT_EQ(memory.x, 5000);
    EXPECT_FALSE(RtvReplayPlan::TakePointer(state, memory));
    state.y = 1;
    EXPECT_TRUE(RtvReplayPlan::TakePointer(state, memory));
}

TEST(RtvControlState, resetKeepsTheWindowSizeAndTheMode)
{
    RtvControlState state;
    state.requestedWidth = 800;
    state.requestedHeight = 600;
    state.systemEvents = true;
    state.keys[7] = 1;
    state.x = 3;
    state.buttons = 2;
    state.Reset();
    EXPECT_EQ(state.requestedWidth, 800);
    EXPECT_EQ(state.requestedHeight, 600);
    EXPECT_TRUE(state.systemEvents);
    EXPECT_EQ(state.keys[7], 0);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons, 0);
}

TEST(RtvControlState, controlPartClampsThePointerAndHonoursTheModeSetting)
{
    RtvRequest request;
    request.systemEvents = true;
    request.x = -50;
    request.y = 123456;
    request.width = 640;
    request.keys[9] = 1;
    RtvControlState state;
    state.TakeControlPart(request, false);
    EXPECT_FALSE(state.systemEvents); // system-wide input is not allowed here
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 10000);
    EXPECT_EQ(state.requestedWidth, 640);
    EXPECT_EQ(state.keys[9], 1);
    state.TakeControlPart(request, true);
    EXPECT_TRUE(state.systemEvents);
}

TEST(RtvControlState, setKeyUsesTheSlotRuleAndIgnoresOtherCodes)
{
    RtvControlState state;
    EXPECT_TRUE(state.SetKey('q', 0x51, 0, true));
    EXPECT_EQ(state.keys[0x51], 1);
    EXPECT_TRUE(state.SetKey(0, 0x01000004, 0x04000000, true));
    EXPECT_EQ(state.keys[256 + 4], 1);
    EXPECT_EQ(state.modifiers, 0x04000000);
    EXPECT_EQ(state.lastChar, 0);
    EXPECT_FALSE(state.SetKey('z', 0x01FFFFFF, 0, true)); // Qt's unknown key
    EXPECT_FALSE(state.SetKey('z', 0x1000, 0, true));
    EXPECT_EQ(state.lastChar, 0);
}

} // namespace
