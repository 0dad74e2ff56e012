/*
 * Checks a block's audio values and derives the two buffer sizes from them. Problem tests the
 * single values first and the sizes last, and returns the first fault it finds.
 */
#include "app/devices/audio/logic/AudioBlockFormat.h"

#include <algorithm>

namespace {

bool KnownSampleSize(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

QString AudioBlockFormat::Problem() const
{
    if (channels < 1 || channels > kMaxChannels)
        return QString("%1 channels (1 to %2 are taken)").arg(channels).arg(kMaxChannels);
    if (!KnownSampleSize(sampleBits))
        return QString("%1-bit samples (8, 16, 24 or 32 bits are taken)").arg(sampleBits);
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return QString("a sample rate of %1 Hz (%2 to %3 Hz are taken)")
            .arg(sampleRate)
            .arg(kMinSampleRate)
            .arg(kMaxSampleRate);
    if (intervalMs < 1 || intervalMs > kMaxIntervalMs)
        return QString("an interval of %1 ms (1 to %2 ms are taken)")
            .arg(intervalMs)
            .arg(kMaxIntervalMs);
    // Values in range can still ask for too much: 32 channels of 32 bits at 384000 Hz and 1000 ms
    // need 98304000 bytes for the sink. The range checks above keep these products far inside
    // int64_t.
    const int64_t largest = std::max(SourceBufferBytes(), SinkBufferBytes());
    if (largest > kMaxBufferBytes)
        return QString("a buffer of %1 bytes (at most %2 are taken)")
            .arg(largest)
            .arg(kMaxBufferBytes);
    return QString();
}

int64_t AudioBlockFormat::SourceBufferBytes() const
{
    const double interval = double(float(intervalMs));
    // Two channels of 16 bits at 44100 Hz and 20 ms: 0.02 x 176400 x 1.2 = 4233.6, so 4233, which
    // need not be whole frames.
    return int64_t(interval / 1000.0 * double(ByteRate()) * 1.2);
}

int64_t AudioBlockFormat::SinkBufferBytes() const
{
    const double interval = double(float(intervalMs));
    return int64_t(2.0 * interval / 1000.0 * double(ByteRate()));
}

QString AudioBlockFormat::Text() const
{
    return QString("%1 channel%2, %3 bits, %4 Hz")
        .arg(channels)
        .arg(channels == 1 ? "" : "s")
        .arg(sampleBits)
        .arg(sampleRate);
}
