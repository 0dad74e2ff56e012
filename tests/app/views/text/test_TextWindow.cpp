/*
 * Drives a TextWindow and the TextWgt inside it through plain char buffers and checks what is
 * shown and what is written. A test fills a UI_PNL_ITEM_STRUCT, creates the window from it, hands
 * over the two buffers with SetData, then calls UpdateWindow to take in incoming text or Send to
 * put out typed text. A zero first byte means there is nothing to read, so the window clears that
 * byte once it has shown a line. Other tests cover how the item's flags and sizes limit reading
 * and sending.
 */
#include "app/core/UiPnlData.h"
#include "app/views/text/TextWgt.h"
#include "app/views/text/TextWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A text item: show incoming, sending allowed, outgoing buffer size.
UI_PNL_ITEM_STRUCT TextItem(int blockType, bool show, bool send, int size)
{
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = blockType;
    item.blk_id = 40;
    item.blk_en = true;
    item.data_type = 9;
    // The values count by position: show flag, send flag, outgoing size. Some tests replace the
    // list with a shorter one, since a missing value is a case of its own.
    item.idata = { show ? 1 : 0, send ? 1 : 0, size };
    return item;
}

class TextFixture : public testing::Test
{
protected:
    // Leaves the buffers unattached, so a test calls SetData itself. Both buffers are zeroed here,
    // which means text for m_in has to be copied in afterwards.
    void Build(int blockType, bool show, bool send, int size = 16)
    {
        m_item = TextItem(blockType, show, send, size);
        m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
        m_text = m_window->Terminal();
        std::memset(m_in, 0, sizeof(m_in));
        std::memset(m_out, 0, sizeof(m_out));
    }
    QString Display() const { return m_text->plainTextEdit->toPlainText(); }
    // Calls the click slot directly instead of pressing the button, so it runs even while the
    // button is disabled. A test can then see that the slot itself refuses a text.
    void Send(const QString& text)
    {
        m_text->eb_settext->setText(text);
        m_text->on_pb_setdata_clicked();
    }

    // Declared ahead of m_window so that it is destroyed after it; the window is given its
    // address.
    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<TextWindow> m_window;
    // Comes from m_window, so it must be fetched again whenever a new window replaces the old one.
    TextWgt* m_text = nullptr;
    char m_in[16];
    char m_out[16];
};

TEST_F(TextFixture, incomingLineIsShownOnceAndHandedBack)
{
    Build(56, true, true);
    m_window->SetData(m_in, m_out);
    std::strcpy(m_in, "abc");
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), ">abc");
    EXPECT_EQ(m_in[0], 0) << "the first byte hands the buffer back";
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), ">abc") << "nothing new";
    // The first escape ends at 't', which is not a hex digit. Each E9 byte must come out as the
    // single character U+00E9, which a UTF-8 reading would not give.
    std::strcpy(m_in, "\xE9t\xE9");
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), QString(">abc\n>") + QChar(0xE9) + "t" + QChar(0xE9))
        << "bytes are Latin-1";
}

TEST_F(TextFixture, incomingWithoutZeroByteStopsAtTheDeclaredEnd)
{
    m_item = TextItem(56, true, true, 16);
    m_item.data_size = 16; // the declared buffer is 16 bytes
    m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
    m_text = m_window->Terminal();
    char in[32];
    // There is no zero byte anywhere, so only the declared size can stop the read. With 32 bytes
    // the 'Z' at index 16 is still valid memory, and a read one byte too long would show it.
    std::memset(in, 'x', sizeof(in));
    in[16] = 'Z'; // past the declared end
    m_window->SetData(in, m_out);
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), ">" + QString(16, 'x'));
}

// How far incoming text is read: the declared data size when the file gives one above 1, else
// up to the zero byte within TextWgt::kIncomingBound or the outgoing size, the larger.
struct LimitCase
{
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int dataSize;
    QVector<int32_t> idata;
    int incomingLimit;
    // One less than the outgoing size, or than the declared size when that is above 1 and smaller:
    // 64 with 200 declared gives 63, with 8 declared it gives 7. Without an outgoing size it is 0.
    int maxLength;
};

class TextLimits : public testing::TestWithParam<LimitCase>
{
};

TEST_P(TextLimits, followTheDeclaredSizeOrTheBound)
{
    UI_PNL_ITEM_STRUCT item = TextItem(56, true, true, 0);
    item.idata = GetParam().idata;
    item.data_size = GetParam().dataSize;
    TextWindow window(&item, "Text", nullptr);
    EXPECT_EQ(window.Terminal()->IncomingLimit(), GetParam().incomingLimit);
    EXPECT_EQ(window.Terminal()->MaxLength(), GetParam().maxLength);
}

INSTANTIATE_TEST_SUITE_P(Items, TextLimits,
    testing::Values(LimitCase { "defaultSizeSmallOutgoing", 1, { 1, 1, 64 }, 4096, 63 },
        LimitCase { "zeroSize", 0, { 1, 1, 16 }, 4096, 15 },
        LimitCase { "defaultSizeLargeOutgoing", 1, { 1, 1, 10000 }, 10000, 9999 },
        LimitCase { "displayWithoutOutgoingSize", 1, { 1 }, 4096, 0 },
        LimitCase { "declaredSize", 200, { 1, 1, 64 }, 200, 63 },
        LimitCase { "declaredSmallerThanOutgoing", 8, { 1, 1, 64 }, 8, 7 }),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(TextFixture, displayBlockWithDefaultSizesShowsWholeLines)
{
    m_item = TextItem(109, true, false, 0);
    m_item.idata = { 1 }; // show incoming; nothing else given
    // A size of 1 counts as not given; taken literally it would cut the line to one character.
    m_item.data_size = 1;
    m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
    m_text = m_window->Terminal();
    std::vector<char> in(200, 'y');
    in.back() = 0;
    m_window->SetData(in.data(), nullptr);
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), ">" + QString(199, 'y'));
    EXPECT_EQ(in[0], 0);
}

TEST_F(TextFixture, sendingWritesLatinOneWithZeroByte)
{
    Build(56, true, true);
    m_window->SetData(m_in, m_out);
    // The filler tells an untouched byte from a written zero. Five characters and the zero byte
    // take indexes 0 to 5, the six bytes compared below.
    std::memset(m_out, 'q', sizeof(m_out));
    Send(QString("caf") + QChar(0xE9) + QChar(0x20AC));
    // The echo shows the text as typed, euro sign included; only the bytes in the buffer are
    // reduced to Latin-1.
    EXPECT_EQ(Display(), QString(">caf") + QChar(0xE9) + QChar(0x20AC));
    EXPECT_EQ(std::memcmp(m_out, "caf\xE9?", 6), 0) << "the euro sign goes as '?'";
    EXPECT_EQ(m_out[6], 'q') << "nothing past the zero byte";
    EXPECT_EQ(m_text->eb_settext->text().size(), 5) << "the input line keeps its text";
}

// A text must be shorter than MaxLength, not equal to it: 10 bytes give a limit of 9, so 8
// characters go out and 9 are refused.
TEST_F(TextFixture, lengthLimitFollowsTheBufferSize)
{
    Build(56, true, true, 10);
    m_window->SetData(m_in, m_out);
    EXPECT_EQ(m_text->MaxLength(), 9);
    m_text->eb_settext->setText("12345678");
    EXPECT_TRUE(m_text->pb_setdata->isEnabled());
    Send("12345678");
    EXPECT_EQ(std::strlen(m_out), 8u);
    m_text->eb_settext->setText("123456789");
    EXPECT_FALSE(m_text->pb_setdata->isEnabled());
    // Removes the 8 characters sent before, so that a zero first byte proves the refused text
    // wrote nothing.
    std::memset(m_out, 0, sizeof(m_out));
    Send("123456789");
    EXPECT_EQ(m_out[0], 0) << "too long for the buffer: nothing written";
}

TEST_F(TextFixture, declaredSizeSmallerThanTheListedOneBoundsSending)
{
    m_item = TextItem(56, true, true, 64);
    m_item.data_size = 8;
    m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
    EXPECT_EQ(m_window->Terminal()->MaxLength(), 7);
    EXPECT_EQ(m_window->Terminal()->IncomingLimit(), 8);
}

// Turning incoming text off makes the first buffer the target instead of the source. UpdateWindow
// must then leave it alone, or it would show and clear "model".
TEST_F(TextFixture, withoutIncomingTheFirstBufferTakesTheText)
{
    Build(56, false, true);
    std::strcpy(m_in, "model");
    m_window->SetData(m_in, m_out);
    m_window->UpdateWindow();
    EXPECT_EQ(Display(), "");
    EXPECT_STREQ(m_in, "model") << "never read or changed";
    Send("hi");
    EXPECT_STREQ(m_in, "hi");
    EXPECT_EQ(m_out[0], 0);
}

// Block type 109 does not send even with the send flag on: the text is neither echoed nor written
// into the incoming buffer.
TEST_F(TextFixture, displayBlockHasNoOutgoingBuffer)
{
    Build(109, true, true);
    m_window->SetData(m_in, nullptr);
    Send("hello");
    EXPECT_EQ(Display(), "");
    EXPECT_EQ(m_in[0], 0);
}

TEST_F(TextFixture, sendingNotAllowedDisablesInput)
{
    Build(56, true, false);
    EXPECT_FALSE(m_text->eb_settext->isEnabled());
    EXPECT_FALSE(m_text->pb_setdata->isEnabled());
}

TEST_F(TextFixture, initialTextAndClear)
{
    m_item = TextItem(56, true, true, 16);
    m_item.sdata = QStringList { "ping" };
    m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
    m_text = m_window->Terminal();
    EXPECT_EQ(m_text->eb_settext->text(), "ping");
    m_window->SetData(m_in, m_out);
    std::strcpy(m_in, "x");
    m_window->UpdateWindow();
    m_text->pb_clear->click();
    EXPECT_EQ(Display(), "");
    EXPECT_TRUE(m_text->plainTextEdit->isReadOnly());
    EXPECT_EQ(m_window->wnd_class, BaseSubWindow::kTextWindow);
    EXPECT_EQ(m_window->sizeHint(), QSize(650, 200));
}

// Two values leave out the outgoing size, so there is no room for even one character.
TEST_F(TextFixture, shortItemListSendsNothing)
{
    m_item = TextItem(56, true, true, 0);
    m_item.idata = { 1, 1 };
    m_window = std::make_unique<TextWindow>(&m_item, "Text", nullptr);
    std::memset(m_out, 0, sizeof(m_out));
    m_window->SetData(m_in, m_out);
    m_window->Terminal()->eb_settext->setText("a");
    m_window->Terminal()->on_pb_setdata_clicked();
    EXPECT_EQ(m_out[0], 0);
    EXPECT_FALSE(m_window->Terminal()->pb_setdata->isEnabled());
}

} // namespace
