/*
 * Derives the scales for a widget size and truncates mapped values to whole pixels.
 */
#include "app/views/scenes/logic/SceneMapping.h"

#include <cmath>

SceneMapping::SceneMapping(const SceneWorld& world)
    : m_x0(world.xMin)
    , m_y0(world.yMin)
    , m_spanX(world.SpanX())
    , m_spanY(world.SpanY())
{
}

void SceneMapping::Resize(int width, int height)
{
    m_left = 0;
    m_top = 0;
    m_right = float(width);
    m_bottom = float(height);
    m_xScale = float(width) / m_spanX;
    m_yScale = float(height) / m_spanY;
    // Double precision keeps the squares from overflowing int. A world of 8 x 6 at 800 x 600
    // pixels gives 1000 / 10 = 100 pixels per unit diagonally, and a text scale of 10.
    const double pixels = std::sqrt(double(width) * width + double(height) * height);
    const double world = std::sqrt(double(m_spanX) * m_spanX + double(m_spanY) * m_spanY);
    m_diagonalScale = float(pixels) / float(world);
    m_textScale = 0.1f * m_diagonalScale;
}

int32_t TruncatedPixel(double value)
{
    // The negated test also catches a NaN, which fails every comparison and ends as 0. Converting
    // an out-of-range double to int32_t would be undefined behaviour, so both ends are handled
    // before the cast.
    if (!(value > -2147483648.0))
        return value < 0 ? INT32_MIN : 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(value);
}
