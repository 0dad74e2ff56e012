#pragma once
// Internal to the multimedia library: the converter's YUV444 colour equations in integer
// arithmetic, byte for byte what the double-precision formula gives.
//
// With u = U - 128 and v = V - 128 the formula's channels are, before clamping, the floors of
// Y + 1.14 v, Y - 0.395 u - 0.581 v and Y + 2.032 u computed in doubles (truncation toward zero
// and the clamp to 0 ... 255 agree with the floor and the clamp). Exactly in decimals these are
// Y + floor(114 v / 100), Y + floor(-(395 u + 581 v) / 1000) and Y + floor(254 u / 125): sums
// of multiples of 1/100 and 1/1000, which the doubles' tiny rounding errors cannot move across
// an integer, except where the exact value is itself an integer. There the doubles land on the
// integer or just below it, depending on how the sum rounds (which depends on Y). Those few
// places are found once by evaluating the formula itself, and the integer result is lowered by
// one there; a test compares all 2^24 V, U, Y triples with the formula.
//
// Where the exceptions can lie: red only for v of 50 or 100 with Y below 16 (1.14 v rounds just
// below 57 or 114), green only where 395 u + 581 v is a non-zero multiple of 1000, blue nowhere.
// The vector code flags exactly those places and lets Pixel redo them.

#include <cstdint>

namespace Yuv444Exact {

struct Rgb
{
    unsigned char r, g, b;
};

// The formula's clamped R, G, B of one pixel (bytes V, U, Y).
Rgb Pixel(int V, int U, int Y);

// True when every exception lies where the vector code looks for one (checked once).
bool ExceptionsWhereExpected();

// Floors of the exact decimal terms, for u and v in -128 ... 127.
inline int RedTerm(int v)
{
    return v >= 0 ? 114 * v / 100 : -((-114 * v + 99) / 100);
}
inline int BlueTerm(int u)
{
    return u >= 0 ? 254 * u / 125 : -((-254 * u + 124) / 125);
}
inline int GreenTerm(int u, int v)
{
    const int w = -(395 * u + 581 * v);
    return w >= 0 ? w / 1000 : -((-w + 999) / 1000);
}

} // namespace Yuv444Exact
