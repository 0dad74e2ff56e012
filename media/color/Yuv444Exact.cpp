#include "media/color/Yuv444Exact.h"

#include <bitset>
#include <vector>

namespace Yuv444Exact {

namespace {

int ClampToByte(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// The converter's equations in double precision exactly as written.
int FormulaByte(double value)
{
    return ClampToByte(int(value));
}
int FormulaRed(int v, int Y)
{
    return FormulaByte(v * 1.14 + Y);
}
int FormulaGreen(int u, int v, int Y)
{
    return FormulaByte((Y - 0.395 * u) - 0.581 * v);
}
int FormulaBlue(int u, int Y)
{
    return FormulaByte(u * 2.032 + Y);
}

// One channel's exceptions for one chroma value (red, blue) or pair (green): the Y values where
// the formula lands one below the exact integer result.
struct ExceptionRow
{
    int first, second;
    std::bitset<256> lowered;
};

// Found once by evaluating the formula; a handful of rows, searched in order.
struct Exceptions
{
    std::vector<ExceptionRow> red; // by v
    std::vector<ExceptionRow> blue; // by u
    std::vector<ExceptionRow> green; // by (u, v)
    bool whereExpected = true;

    Exceptions()
    {
        for (int a = -128; a < 128; ++a) {
            ExceptionRow redRow { a, 0, {} }, blueRow { a, 0, {} };
            for (int Y = 0; Y < 256; ++Y) {
                const int exactRed = ClampToByte(Y + RedTerm(a));
                if (FormulaRed(a, Y) != exactRed) {
                    redRow.lowered.set(size_t(Y));
                    whereExpected = whereExpected && FormulaRed(a, Y) == exactRed - 1
                        && (a == 50 || a == 100) && Y < 16;
                }
                const int exactBlue = ClampToByte(Y + BlueTerm(a));
                if (FormulaBlue(a, Y) != exactBlue) {
                    blueRow.lowered.set(size_t(Y));
                    whereExpected = false;
                }
            }
            if (redRow.lowered.any())
                red.push_back(redRow);
            if (blueRow.lowered.any())
                blue.push_back(blueRow);
        }
        // Only where the exact green is an integer can the doubles fall below it.
        for (int u = -128; u < 128; ++u) {
            for (int v = -128; v < 128; ++v) {
                const int w = 395 * u + 581 * v;
                if (w % 1000 != 0)
                    continue;
                ExceptionRow row { u, v, {} };
                for (int Y = 0; Y < 256; ++Y) {
                    const int exact = ClampToByte(Y + GreenTerm(u, v));
                    const int formula = FormulaGreen(u, v, Y);
                    if (formula == exact)
                        continue;
                    row.lowered.set(size_t(Y));
                    whereExpected = whereExpected && formula == exact - 1 && w != 0;
                }
                if (row.lowered.any())
                    green.push_back(row);
            }
        }
    }

    static int Lowered(const std::vector<ExceptionRow>& rows, int first, int second, int Y)
    {
        for (const ExceptionRow& row : rows) {
            if (row.first == first && row.second == second)
                return int(row.lowered.test(size_t(Y)));
        }
        return 0;
    }
};

const Exceptions& TheExceptions()
{
    static const Exceptions exceptions;
    return exceptions;
}

} // namespace

Rgb Pixel(int V, int U, int Y)
{
    const Exceptions& x = TheExceptions();
    const int u = U - 128, v = V - 128;
    const int r = ClampToByte(Y + RedTerm(v)) - Exceptions::Lowered(x.red, v, 0, Y);
    const int b = ClampToByte(Y + BlueTerm(u)) - Exceptions::Lowered(x.blue, u, 0, Y);
    int g = ClampToByte(Y + GreenTerm(u, v));
    if ((395 * u + 581 * v) % 1000 == 0)
        g -= Exceptions::Lowered(x.green, u, v, Y);
    return { (unsigned char)r, (unsigned char)g, (unsigned char)b };
}

bool ExceptionsWhereExpected()
{
    return TheExceptions().whereExpected;
}

} // namespace Yuv444Exact
