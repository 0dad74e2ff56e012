#pragma once

#include "app/devices/audio/logic/AudioBlockFormat.h"

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QString>

// The format rule of the audio source and sink: the block's channels, sample size and rate as
// raw little-endian PCM, signed from 16 bits up and unsigned below; when the default device of
// the direction does not take it, the device's nearest format in its place. The format really
// used is said once, in the message window, when the device is made.
//
// Threads: GUI thread (panel building).
struct AudioDeviceFormat
{
    QAudioDeviceInfo device; // null when the machine has no device of this direction
    QAudioFormat format; // the format the stream uses
    AudioBlockFormat used; // the same as channels, bits and rate, with the block's interval
    QString problem; // why there is no usable format; empty when there is one

    // `who` is "Audio source" or "Audio sink", for the messages. A block whose own values are
    // out of range gets no device, only its problem.
    static AudioDeviceFormat Negotiate(
        const AudioBlockFormat& block, QAudio::Mode mode, const QString& who);

    // The block's format as Qt's: codec "audio/pcm", little-endian, signed from 16 bits.
    static QAudioFormat FromBlock(const AudioBlockFormat& block);
    // "1 channel, 16 bits, 16000 Hz, signed integer"
    static QString Text(const QAudioFormat& format);
};
