#pragma once

#include <QColor>
#include <cstdint>

// Hands out curve colours one after another: red, green, blue, cyan, magenta, yellow, then red
// again with one level dimmed to three quarters while the levels allow it. Plot windows,
// views and scene drawings each own one by value and reset it when they rebuild their curves.
// GUI thread only.
class ColorChooser
{
public:
    ColorChooser() = default;

    void Reset();
    // The colour of the current step (alpha 255); the step then advances.
    QColor ChooseNextColor();

private:
    void DimOneLevel();

    int32_t m_red = 255;
    int32_t m_green = 255;
    int32_t m_blue = 255;
    int32_t m_step = 1; // which colour comes next, 1 to 7
};
