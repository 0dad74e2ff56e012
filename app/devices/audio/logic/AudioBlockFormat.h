#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The PCM format and the timing an audio-source or audio-sink block asks for (channels, sample
// size in bits, sample rate in Hz, interval in ms), checked before anything is sized from it,
// and the buffer sizes that follow from it. Qt Core only; a plain value.
struct AudioBlockFormat
{
    static constexpr int kMaxChannels = 32;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int kMaxIntervalMs = 10000;
    // No buffer of either direction grows past this, whatever the block says.
    static constexpr int64_t kMaxBufferBytes = 16 * 1024 * 1024;

    int channels = 0;
    int sampleBits = 0;
    int sampleRate = 0;
    int intervalMs = 0;

    // What is wrong with the block's values ("3 channels ..."), empty when every value is in
    // range and both buffers fit the bound: 1 to 32 channels, 8, 16, 24 or 32 bits, 1000 to
    // 384000 Hz, 1 to 10000 ms.
    QString Problem() const;

    // channels x whole bytes per sample: one frame of interleaved samples.
    int FrameBytes() const { return channels * (sampleBits / 8); }
    int64_t ByteRate() const { return int64_t(FrameBytes()) * sampleRate; }
    // `bytes` cut down to whole frames (0 without a frame size).
    size_t WholeFrames(size_t bytes) const
    {
        const int frame = FrameBytes();
        return frame > 0 ? bytes - bytes % size_t(frame) : 0;
    }
    // The scratch buffer of one move between a ring and its stream: 16 KiB in whole frames, at
    // least one frame.
    size_t ScratchBytes() const
    {
        const size_t frame = size_t(FrameBytes() > 1 ? FrameBytes() : 1);
        const size_t whole = WholeFrames(16384);
        return whole > frame ? whole : frame;
    }
    // interval / 1000 x byte rate x 1.2 and 2 x interval / 1000 x byte rate, in double from the
    // interval as a float, truncated toward zero.
    int64_t SourceBufferBytes() const;
    int64_t SinkBufferBytes() const;

    // "2 channels, 16 bits, 44100 Hz" for messages.
    QString Text() const;

    bool operator==(const AudioBlockFormat& other) const
    {
        return channels == other.channels && sampleBits == other.sampleBits
            && sampleRate == other.sampleRate && intervalMs == other.intervalMs;
    }
};
