#pragma once
// Shared helpers of the DXF import tests: fixture paths, shape comparisons and a watchdog for
// reads that must not hang.

#include "dxf/DxfFileRead.h"

#include <QColor>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

inline QString FixturePath(const char* name)
{
    return QStringLiteral(QORV_TEST_DATA_DIR "/dxf/") + QString::fromLatin1(name);
}

// Identity placement: the shapes keep the file's coordinates.
inline void ImportPlain(DxfFileRead& reader, const QString& file)
{
    reader.Import(file, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

inline QRgb Argb(const QColor& colour)
{
    return colour.rgba();
}

// Runs `work` on its own thread; a run that outlives `seconds` ends the whole test process with
// a message, since a stuck parser thread cannot be stopped any other way.
inline void RunWithin(int seconds, const std::string& what, std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "still running after %d s: %s\n", seconds, what.c_str());
        std::fflush(stderr);
        std::_Exit(3);
    }
}

inline int ShapeCount(const DxfFileRead& r)
{
    return r.points.size() + r.lines.size() + r.polylines.size() + r.polygons.size() + r.arcs.size()
        + r.circles.size() + r.ellipses.size() + r.splines.size() + r.hatches.size()
        + r.texts.size();
}
