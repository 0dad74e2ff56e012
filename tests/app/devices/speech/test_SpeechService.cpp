// The speech kind's factory (a block's parameters to a speech block, refused when they are
// short) and a speech block on the machine's real engine: speech-dispatcher with espeak-ng,
// heard at the private sound server's speaker.
#include "CoreTestSupport.h"
#include "SoundServer.h"
#include "app/core/UiPnlData.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/speech/SpeechService.h"
#include "app/devices/speech/TextToSpeech.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

// ThreadSanitizer and AddressSanitizer both intercept strstr.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerInterceptsStrings = true;
#else
constexpr bool kSanitizerInterceptsStrings = false;
#endif

// Builds the parameters of a speech block: a name entry, then one entry for each value in the
// order of names, so { "0", "1" } adds "Speech%Engine%0%0" and "Speech%Locale%1%1". Pass at most
// five values; fewer leave out the last entries.
UI_PNL_OTH_BLK_STRUCT Block(uint32_t id, const QStringList& values)
{
    UI_PNL_OTH_BLK_STRUCT block;
    block.blk_id = id;
    block.custom_type = kSpeechBlock;
    block.blk_para_gen << "Speech%Name%alert%0";
    const char* names[] = { "Engine", "Locale", "Voice", "Wait", "Repeat" };
    for (int i = 0; i < values.size(); ++i)
        block.blk_para_gen << "Speech%" + QString(names[i]) + "%" + values[i] + "%" + values[i];
    return block;
}

class SpeechKind : public testing::Test
{
protected:
    SpeechKind()
    {
        CoreTest::MainWindow();
        m_speech.InstallFactories(m_table);
        // Empties the message list, so that a test counts only the messages it causes itself.
        DataSingleton::Inst()->Messages().TakeAll();
        // Must be set before a block is built, because the recording engine reads the variable in
        // its constructor.
        qputenv("QORV_TTS_LOG", m_folder.filePath("engine.log").toUtf8());
    }

    OtherBlockTable m_table;
    SpeechService m_speech;
    QTemporaryDir m_folder;
};

TEST_F(SpeechKind, everyBlockMakesASpeechBlockFoundByItsId)
{
    if (TextToSpeech::AvailableEngines().value(0) != "recording")
        GTEST_SKIP() << "the recording speech engine is not the first on the plugin path";
    // The values are places in the engine's lists, counted from 0: locale 1 is de_DE and voice 1
    // is Bert.
    const UI_PNL_OTH_BLK_STRUCT first = Block(260, { "0", "1", "1", "0", "-1" });
    const UI_PNL_OTH_BLK_STRUCT second = Block(261, { "0", "0", "0", "1", "2000" });
    EXPECT_TRUE(m_table.Build(&first));
    EXPECT_TRUE(m_table.Build(&second));
    // An id built twice gives two blocks, hence the count of 3 below.
    EXPECT_TRUE(m_table.Build(&second));
    ASSERT_EQ(m_speech.BlockCount(), 3);
    auto* block = dynamic_cast<TextToSpeech*>(m_speech.BlockAt(0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->EngineName(), "recording");
    EXPECT_EQ(block->Engine()->locale().name(), "de_DE");
    EXPECT_EQ(block->Engine()->voice().name(), "Bert");

    // 42 is a marker that no call here returns: it shows whether SetData wrote a result. An
    // unknown id such as 999 leaves it untouched.
    int result = 42;
    m_speech.SetData(261, 100, 50, 50, "hello", &result);
    EXPECT_EQ(result, 0);
    // SetData alone starts no speech, so the first result is 0; the text is said in Refresh, and
    // the next SetData reports 1.
    m_speech.Refresh();
    m_speech.SetData(261, 100, 50, 50, "hello", &result);
    EXPECT_EQ(result, 1); // the first block of id 261 speaks now
    result = 42;
    m_speech.SetData(999, 100, 50, 50, "hello", &result);
    EXPECT_EQ(result, 42);
}

TEST_F(SpeechKind, blockWithoutItsRepeatIntervalIsRefusedAndSaidSo)
{
    // Four values leave out Repeat. Entries count from 0 with the name first, so the one that is
    // lacking is entry 5.
    const UI_PNL_OTH_BLK_STRUCT shortBlock = Block(262, { "0", "0", "0", "0" });
    EXPECT_FALSE(m_table.Build(&shortBlock));
    EXPECT_EQ(m_speech.BlockCount(), 0);
    const QVector<LogMessage> messages = DataSingleton::Inst()->Messages().TakeAll();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].level, 3);
    EXPECT_EQ(messages[0].text.toStdString(),
        "Speech block 262: its parameters lack group 0, entry 5; the block says nothing");
}

// The machine's engine, for real: the text is heard at the speaker's monitor.
TEST(SpeechDispatcher, blockSpeaksThroughTheMachinesEngineIntoTheSoundServer)
{
    CoreTest::MainWindow();
    // Comes before the server is asked for, so a sanitizer run does not touch it.
    if (kSanitizerInterceptsStrings)
        GTEST_SKIP() << "the speech-dispatcher client parses the engine's thousands of voices with "
                        "strstr, which takes minutes under a sanitizer's interceptors";
    SoundTest::SpeechServer& server = SoundTest::SpeechServer::Shared();
    if (!server.IsRunning())
        GTEST_SKIP() << "no speech server: " << server.Why().toStdString();
    if (!TextToSpeech::AvailableEngines().contains("speechd"))
        GTEST_SKIP() << "Qt's speech-dispatcher engine is not installed";
    // Recording begins before the block exists, so the start of the speech cannot be missed.
    // ReadTone below must be given the same rate of 16000.
    SoundTest::Recording recording(
        QString(SoundTest::PulseServer::kSpeaker) + ".monitor", 16000, 1);
    ASSERT_TRUE(recording.Started());
    TextToSpeech speech(1, 0, 0, 0, 0, -1, nullptr, { "speechd" });
    ASSERT_TRUE(speech.HasEngine());
    bool spoke = false;
    bool ended = QTest::qWaitFor(
        [&] {
            // A result of 0 means not speaking, which also holds before the speech begins. So
            // spoke first latches a 1, and only then does a 0 count as the end. Once it has
            // latched, the first SetData is skipped. Each pass also needs Process to move the
            // block on, and the wait gives up after 20 seconds.
            spoke = spoke || speech.SetData(100, 50, 50, "the energy is high") == 1;
            speech.Process();
            return spoke && speech.SetData(100, 50, 50, "the energy is high") == 0;
        },
        20000);
    EXPECT_TRUE(spoke);
    EXPECT_TRUE(ended);
    // Leaves time for the last of the sound to reach the recording before it is stopped.
    QTest::qWait(300);
    const SoundTest::ToneReading heard = SoundTest::ReadTone(recording.Stop(), 16000);
    ASSERT_TRUE(heard.valid) << "nothing was heard";
    // Asks only for sound above a low level; the words themselves are not checked.
    EXPECT_GT(heard.rms, 0.01);
}

} // namespace
