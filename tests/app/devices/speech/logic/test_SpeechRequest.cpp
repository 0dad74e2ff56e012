/*
 * Checks the hand-over of speech requests: Store leaves the newest settings and text, and Take
 * returns them as one snapshot. Text and settings stay for later takes, while a stop is handed out
 * once. The last test runs both calls from two threads at once.
 */
#include "PageEndBuffer.h"
#include "app/devices/speech/logic/SpeechRequest.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(SpeechRequest, negativeVolumeAsksForAStop_andEveryValueIsClamped)
{
    SpeechRequest request;
    // The -5 gives two results, a stop and a volume of 0; 120 comes back as 100 and -3 as 0.
    request.Store(-5, 120, -3, "any text");
    SpeechRequest::Snapshot taken = request.Take();
    EXPECT_TRUE(taken.stop);
    EXPECT_EQ(taken.values.volume, 0);
    EXPECT_EQ(taken.values.rate, 100);
    EXPECT_EQ(taken.values.pitch, 0);
    EXPECT_EQ(taken.text, "any text");
    taken = request.Take(); // the stop is carried out once
    EXPECT_FALSE(taken.stop);
    EXPECT_EQ(taken.text, "any text");
}

TEST(SpeechRequest, startsSilentAtMiddleRateAndPitch)
{
    SpeechRequest request;
    const SpeechRequest::Snapshot taken = request.Take();
    EXPECT_EQ(taken.values.volume, 0);
    EXPECT_EQ(taken.values.rate, 50);
    EXPECT_EQ(taken.values.pitch, 50);
    EXPECT_TRUE(taken.text.isEmpty());
    EXPECT_FALSE(taken.stop);
}

TEST(SpeechRequest, textIsLatin1_andANullTextIsEmpty)
{
    SpeechRequest request;
    // Byte E9 is one Latin-1 character and becomes the two UTF-8 bytes C3 A9. The hex escape ends
    // before the t, which is no hex digit.
    request.Store(50, 50, 50, "\xe9t\xe9");
    EXPECT_EQ(request.Take().text, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    request.Store(50, 50, 50, nullptr);
    EXPECT_TRUE(request.Take().text.isEmpty());
}

// A text without its NUL that ends where the memory ends: read up to the bound, never past it.
TEST(SpeechRequest, textWithoutItsTerminatorIsReadOnlyUpToTheBound)
{
    const int bytes = SpeechRequest::kMaxTextBytes + 1;
    PageEndBuffer unterminated { size_t(bytes) };
    ASSERT_TRUE(unterminated.valid());
    std::memset(unterminated.data(), 'a', size_t(bytes));
    SpeechRequest request;
    request.Store(10, 50, 50, reinterpret_cast<const char*>(unterminated.data()));
    const SpeechRequest::Snapshot taken = request.Take();
    EXPECT_TRUE(taken.cut);
    EXPECT_EQ(taken.text.size(), SpeechRequest::kMaxTextBytes);

    // One byte shorter than the buffer above, with a NUL in the last place: kMaxTextBytes - 1
    // characters fit whole, so nothing is cut.
    PageEndBuffer fits { size_t(SpeechRequest::kMaxTextBytes) };
    std::memset(fits.data(), 'b', size_t(SpeechRequest::kMaxTextBytes - 1));
    fits.data()[SpeechRequest::kMaxTextBytes - 1] = 0;
    request.Store(10, 50, 50, reinterpret_cast<const char*>(fits.data()));
    const SpeechRequest::Snapshot whole = request.Take();
    EXPECT_FALSE(whole.cut);
    EXPECT_EQ(whole.text.size(), SpeechRequest::kMaxTextBytes - 1);
}

// The model thread stores at full rate while the GUI thread takes: every snapshot is one whole
// request (its text and its values from the same call).
TEST(SpeechRequest, takesSeeWholeRequestsWhileTheModelStoresAtFullRate)
{
    SpeechRequest request;
    // Without this first request an early Take could return the initial empty text with volume 0,
    // which is not "0", and the comparison below would fail.
    request.Store(1, 1, 1, "1");
    std::atomic<bool> done { false };
    std::thread model([&] {
        char text[8];
        // i stays within 0 to 99, so clamping changes no value and no stop is asked for.
        for (int i = 0; !done.load(std::memory_order_relaxed); i = (i + 1) % 100) {
            std::snprintf(text, sizeof text, "%d", i);
            request.Store(i, i, i, text);
        }
    });
    for (int n = 0; n < 20000; ++n) {
        const SpeechRequest::Snapshot taken = request.Take();
        ASSERT_EQ(taken.text, QString::number(taken.values.volume));
        ASSERT_EQ(taken.values.rate, taken.values.volume);
    }
    done.store(true);
    model.join();
}

} // namespace
