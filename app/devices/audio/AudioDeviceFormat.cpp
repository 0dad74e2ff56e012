/*
 * Settles which PCM format a stream will use and puts the outcome, good or bad, in one result.
 * Negotiate checks the block, picks the default device, asks it for the wanted format or else its
 * nearest one, then applies the block's own range check to what came out. A non-empty problem
 * marks failure at whichever step it arose; fields filled before that step stay set, so problem is
 * the one to test.
 */
#include "app/devices/audio/AudioDeviceFormat.h"

#include "app/core/DataSingleton.h"

namespace {

QString SampleTypeText(QAudioFormat::SampleType type)
{
    switch (type) {
    case QAudioFormat::SignedInt:
        return "signed integer";
    case QAudioFormat::UnSignedInt:
        return "unsigned integer";
    case QAudioFormat::Float:
        return "float";
    default:
        return "unknown sample type";
    }
}

// QAudioFormat carries no interval, so the caller hands it in; Text has none to give and passes 0.
AudioBlockFormat UsedFormat(const QAudioFormat& format, int intervalMs)
{
    AudioBlockFormat used;
    used.channels = format.channelCount();
    used.sampleBits = format.sampleSize();
    used.sampleRate = format.sampleRate();
    used.intervalMs = intervalMs;
    return used;
}

} // namespace

QAudioFormat AudioDeviceFormat::FromBlock(const AudioBlockFormat& block)
{
    QAudioFormat format;
    format.setChannelCount(block.channels);
    format.setSampleSize(block.sampleBits);
    format.setSampleRate(block.sampleRate);
    format.setCodec("audio/pcm");
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(
        block.sampleBits >= 16 ? QAudioFormat::SignedInt : QAudioFormat::UnSignedInt);
    return format;
}

QString AudioDeviceFormat::Text(const QAudioFormat& format)
{
    return QString("%1, %2%3")
        .arg(UsedFormat(format, 0).Text(), SampleTypeText(format.sampleType()),
            format.byteOrder() == QAudioFormat::BigEndian ? ", big-endian" : "");
}

AudioDeviceFormat AudioDeviceFormat::Negotiate(
    const AudioBlockFormat& block, QAudio::Mode mode, const QString& who)
{
    AudioDeviceFormat result;
    // Checked before a device is looked up: a refused block returns with device and format still
    // at their defaults.
    result.problem = block.Problem();
    if (!result.problem.isEmpty())
        return result;
    const bool input = mode == QAudio::AudioInput;
    result.device
        = input ? QAudioDeviceInfo::defaultInputDevice() : QAudioDeviceInfo::defaultOutputDevice();
    if (result.device.isNull()) {
        result.problem = QString("no %1 device").arg(input ? "input" : "output");
        return result;
    }
    const QAudioFormat wanted = FromBlock(block);
    const bool taken = result.device.isFormatSupported(wanted);
    // A mono block on a device that takes only stereo may come back with 2 channels, so `used` is
    // filled from this format and not from the block; buffer sizes must follow `used`.
    result.format = taken ? wanted : result.device.nearestFormat(wanted);
    result.used = UsedFormat(result.format, block.intervalMs);
    const QString problem = result.used.Problem();
    // The nearest format can still be unusable; when its numbers pass, the codec is named as the
    // reason.
    if (result.format.codec() != "audio/pcm" || !problem.isEmpty()) {
        result.problem = QString("the device \"%1\" offers no usable format for %2 (%3)")
                             .arg(result.device.deviceName(), Text(wanted),
                                 problem.isEmpty() ? result.format.codec() : problem);
        return result;
    }
    const QString verb = input ? "records" : "plays";
    if (taken)
        DataSingleton::PostMessage(1,
            QString("%1: \"%2\" %3 %4").arg(who, result.device.deviceName(), verb, Text(wanted)));
    else
        DataSingleton::PostMessage(2,
            QString("%1: \"%2\" does not take %3; it %4 %5 instead")
                .arg(who, result.device.deviceName(), Text(wanted), verb, Text(result.format)));
    return result;
}
