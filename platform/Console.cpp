#include "platform/Console.h"

#include <cstdio>
#include <mutex>

namespace QorvPlatform {

namespace {
std::mutex g_consoleMutex;
ConsoleSink g_consoleSink;
} // namespace

void WriteConsoleLine(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_consoleMutex);
    if (g_consoleSink) {
        g_consoleSink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void SetConsoleSinkForTests(ConsoleSink sink)
{
    std::lock_guard<std::mutex> lock(g_consoleMutex);
    g_consoleSink = std::move(sink);
}

} // namespace QorvPlatform
