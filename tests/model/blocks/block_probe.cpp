// Command-line probe for the Python checkers: reads one request per line on stdin and prints
// one answer per line.
//   fx <function> <a> [<b>]          fixed-point function of raw values, prints the raw result
//   fxstr <a>                        fxdpt_str text
//   crc <width> <poly> <init> <xorout> <refin> <refout> <hex data or ->   prints the CRC in hex
#include "model/blocks/FixedPointMath.h"
#include "model/blocks/SimCRC.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One-argument functions ignore b. An unknown name ends the process with status 2, so the checker
// never receives a number that looks like a result.
long long FixedPoint(const std::string& name, int32_t a, int32_t b)
{
    if (name == "sqrt")
        return fxdpt_sqrt(a);
    if (name == "log")
        return fxdpt_log(a);
    if (name == "log10")
        return fxdpt_log10(a);
    if (name == "exp")
        return fxdpt_exp(a);
    if (name == "pow")
        return fxdpt_pow(a, b);
    if (name == "sin")
        return fxdpt_sin(a);
    if (name == "cos")
        return fxdpt_cos(a);
    if (name == "tan")
        return fxdpt_tan(a);
    if (name == "atan2")
        return fxdpt_atan2(a, b);
    std::fprintf(stderr, "unknown function %s\n", name.c_str());
    std::exit(2);
}

// Takes two digits a byte, so "c0ff" gives c0 and ff. The "-" stands for an empty message, since
// an empty word cannot be read from the request line; a single digit left at the end is not read.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    if (hex == "-")
        return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

unsigned long long Crc(std::istringstream& in)
{
    int width = 0;
    // Read as text because the stream parses integers as decimal: "1021" has to become 0x1021,
    // which is 4129.
    std::string poly, init, xorout, hex;
    // Read as int and narrowed later; extracting into a uint8_t would take the character '1',
    // value 49, rather than the number 1.
    int refin = 0, refout = 0;
    in >> width >> poly >> init >> xorout >> refin >> refout >> hex;
    const uint64_t p = std::stoull(poly, nullptr, 16);
    const uint64_t i = std::stoull(init, nullptr, 16);
    const uint64_t x = std::stoull(xorout, nullptr, 16);
    const std::vector<uint8_t> data = FromHex(hex);
    const int length = static_cast<int>(data.size());
    const uint8_t* bytes = data.data();
    const auto ri = static_cast<uint8_t>(refin);
    const auto ro = static_cast<uint8_t>(refout);
    // The parameters were parsed as 64 bits for all widths and are cut here to the type of the
    // chosen function; 12-bit CRCs travel in 16 bits.
    switch (width) {
    case 8:
        return SimCRC::B8(bytes, length, uint8_t(p), uint8_t(i), uint8_t(x), ri, ro);
    case 12:
        return SimCRC::B12(bytes, length, uint16_t(p), uint16_t(i), uint16_t(x), ri, ro);
    case 16:
        return SimCRC::B16(bytes, length, uint16_t(p), uint16_t(i), uint16_t(x), ri, ro);
    case 32:
        return SimCRC::B32(bytes, length, uint32_t(p), uint32_t(i), uint32_t(x), ri, ro);
    case 64:
        return SimCRC::B64(bytes, length, p, i, x, ri, ro);
    default:
        std::fprintf(stderr, "unknown width %d\n", width);
        std::exit(2);
    }
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        // A new stream for each line keeps a failed read in one request from affecting the next.
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "fx") {
            std::string name;
            // A one-argument request has no second number, and b then keeps this 0.
            long long a = 0, b = 0;
            in >> name >> a >> b;
            std::cout << FixedPoint(name, int32_t(a), int32_t(b)) << '\n';
        } else if (kind == "fxstr") {
            long long a = 0;
            in >> a;
            char text[16];
            // Leaves no zero byte in the buffer, so the terminator that ends the printed text must
            // come from fxdpt_str.
            std::memset(text, 'X', sizeof text);
            const int written = fxdpt_str(int32_t(a), text);
            std::cout << written << ' ' << text << '\n';
        } else if (kind == "crc") {
            // std::hex stays set on the stream; without std::dec a later fixed-point result of 255
            // would print as ff.
            std::cout << std::hex << Crc(in) << std::dec << '\n';
        } else {
            // Errors go to stderr, which keeps stdout to answers alone.
            std::fprintf(stderr, "unknown request %s\n", kind.c_str());
            return 2;
        }
    }
    return 0;
}
