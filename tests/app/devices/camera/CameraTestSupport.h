#pragma once

// Shared pieces of the camera tests: a shown host widget with a layout for the viewfinder, the
// message window's queue, waiting under the event loop, and the colour bars of the virtual
// camera's pattern read from a frame.
#include "CoreTestSupport.h"
#include "DeviceTestSupport.h"
#include "app/core/DataSingleton.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace CameraTest {

using DeviceTest::Messages;
using DeviceTest::WaitFor;

// A window with a layout, as the main window's central widget is.
class Host : public QWidget
{
public:
    Host()
    {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(new QWidget(this));
        resize(200, 100);
    }
};

// The 75 % bars of the pattern's top rows, in their order from left to right.
enum Bar { White, Yellow, Cyan, Green, Magenta, Red, Blue, None };

inline Bar Classify(const unsigned char* rgb)
{
    auto on = [](unsigned char v) { return v > 128; };
    auto off = [](unsigned char v) { return v < 64; };
    const unsigned char r = rgb[0], g = rgb[1], b = rgb[2];
    if (on(r) && on(g) && on(b))
        return White;
    if (on(r) && on(g) && off(b))
        return Yellow;
    if (off(r) && on(g) && on(b))
        return Cyan;
    if (off(r) && on(g) && off(b))
        return Green;
    if (on(r) && off(g) && on(b))
        return Magenta;
    if (on(r) && off(g) && off(b))
        return Red;
    if (off(r) && off(g) && on(b))
        return Blue;
    return None;
}

// The bars along one row of an RGB frame, each run of at least `minRun` pixels once.
inline std::vector<Bar> BarsAlongRow(const unsigned char* frame, int width, int row, int minRun = 3)
{
    std::vector<Bar> bars;
    Bar current = None;
    int run = 0;
    for (int x = 0; x <= width; ++x) {
        const Bar here = x < width ? Classify(frame + (row * width + x) * 3) : None;
        if (here == current) {
            ++run;
            continue;
        }
        if (current != None && run >= minRun && (bars.empty() || bars.back() != current))
            bars.push_back(current);
        current = here;
        run = 1;
    }
    return bars;
}

// True when every bar is followed by the next one of the pattern (the pattern scrolls and wraps,
// so the order is cyclic). Red and blue exchanged would put cyan after white, for instance.
inline bool InPatternOrder(const std::vector<Bar>& bars)
{
    for (size_t i = 1; i < bars.size(); ++i)
        if (bars[i] != Bar((bars[i - 1] + 1) % 7))
            return false;
    return true;
}

} // namespace CameraTest
