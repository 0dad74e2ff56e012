#pragma once

#include "app/views/scenes/logic/SceneLimits.h"
#include "app/views/scenes/logic/SceneWorld.h"

#include <QPointF>
#include <cstdint>

// World units to widget pixels for one size of the drawing widget: the world rectangle onto the
// view rectangle (0, 0, width, height), world y upwards and pixel y downwards, in single
// precision; the scales and its inverse for the pointer read-out. Every scale is finite (the
// world's spans are, SceneWorld::SpanX). Plain values; the drawing keeps one per size.
class SceneMapping
{
public:
    explicit SceneMapping(const SceneWorld& world = SceneWorld());

    void Resize(int width, int height);

    float MapX(float x) const { return m_left + (m_right - m_left) * (x - m_x0) / m_spanX; }
    float MapY(float y) const { return m_bottom + (m_top - m_bottom) * (y - m_y0) / m_spanY; }
    QPointF Map(float x, float y) const { return QPointF(MapX(x), MapY(y)); }
    // Pixel back to world units.
    float UnmapX(float px) const { return m_x0 + m_spanX * (px - m_left) / ViewWidth(); }
    float UnmapY(float py) const { return m_y0 + m_spanY * (py - m_bottom) / -ViewHeight(); }

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Right() const { return m_right; }
    float Bottom() const { return m_bottom; }
    // Pixels per world unit along x and y, and along the diagonal.
    float XScale() const { return m_xScale; }
    float YScale() const { return m_yScale; }
    float DiagonalScale() const { return m_diagonalScale; }
    // Text pixels per size step (text sizes count tenths of a world unit): 0.1 x the diagonal
    // scale.
    float TextScale() const { return m_textScale; }

private:
    // The inverse divides by the view's extent; an empty widget counts as one pixel.
    float ViewWidth() const { return m_right > m_left ? m_right - m_left : 1.0f; }
    float ViewHeight() const { return m_bottom > m_top ? m_bottom - m_top : 1.0f; }

    float m_x0, m_y0, m_spanX, m_spanY;
    float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    float m_xScale = 1, m_yScale = 1, m_diagonalScale = 1, m_textScale = 1;
};

// A pixel value truncated toward zero, within the int32 range (not a number gives 0); every
// truncation of a mapped value goes through it.
int32_t TruncatedPixel(double value);
// Whether a mapped coordinate or pixel size can be drawn: finite and within
// SceneLimits::kMaxPixelValue.
inline bool DrawablePixel(float value)
{
    return value > -SceneLimits::kMaxPixelValue && value < SceneLimits::kMaxPixelValue;
}
