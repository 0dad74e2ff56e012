#include "platform/Toast.h"

#include <cstdio>
#include <mutex>

namespace QorvPlatform {

namespace {
std::mutex g_sinkMutex;
ToastSink g_sink;
} // namespace

void ShowToast(const QByteArray& text, int duration)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(text, duration);
        return;
    }
    std::fprintf(stderr, "toast (%d): %s\n", duration, text.constData());
}

void SetToastSinkForTests(ToastSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

} // namespace QorvPlatform
