#include "platform/InputSink.h"

#include "platform/RecordingInputSink.h"
#include "platform/UinputSink.h"

namespace QorvPlatform {

std::unique_ptr<InputSink> OpenInputSink(InputSinkChoice choice, std::string* deviceFailure)
{
    if (deviceFailure)
        deviceFailure->clear();
    if (choice == InputSinkChoice::Device) {
        auto device = std::make_unique<UinputSink>();
        if (device->Open())
            return device;
        if (deviceFailure)
            *deviceFailure = device->LastError();
    }
    auto recording = std::make_unique<RecordingInputSink>();
    recording->Open();
    return recording;
}

} // namespace QorvPlatform
