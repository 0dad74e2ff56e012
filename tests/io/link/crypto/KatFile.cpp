/*
 * Turns known-answer text into records of named values. LoadKatFile and ParseKatText differ only
 * in the stream and the origin named in errors; both go through parseKat. Values stay text until
 * Bytes or HexList sends them through FromHex, and malformed lines, absent names and odd digit
 * counts throw std::runtime_error.
 */
#include "KatFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Dropping '\r' matters for files with Windows line ends, because getline leaves it on the line.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string KatRecord::Text(const std::string& name) const
{
    const auto found = fields.find(name);
    if (found == fields.end()) {
        // A name that is absent throws, while "AD =" is present and gives an empty value.
        throw std::runtime_error("known-answer record lacks " + name);
    }
    return found->second;
}

std::vector<uint8_t> KatRecord::Bytes(const std::string& name) const
{
    return FromHex(Text(name));
}

namespace {

std::vector<KatRecord> parseKat(std::istream& in, const std::string& origin)
{
    std::vector<KatRecord> records;
    KatRecord current;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') {
            // Only a blank line closes a record; a comment inside one does not. Several blank
            // lines in a row add no empty records.
            if (text.empty() && !current.fields.empty()) {
                records.push_back(current);
                current = {};
            }
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error("bad line in " + origin + ": " + text);
        }
        // The first '=' splits, so a value may contain more of them. A name repeated within a
        // record replaces the earlier value.
        current.fields[trimmed(text.substr(0, equals))] = trimmed(text.substr(equals + 1));
    }
    // The last record may end with the text instead of a blank line.
    if (!current.fields.empty()) {
        records.push_back(current);
    }
    return records;
}

} // namespace

std::vector<KatRecord> LoadKatFile(const std::string& nameInDataFolder)
{
    const std::string path = std::string(QORV_TEST_DATA_DIR) + "/crypto/" + nameInDataFolder;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return parseKat(in, path);
}

std::vector<KatRecord> ParseKatText(const std::string& text)
{
    std::istringstream in(text);
    return parseKat(in, "text");
}

std::vector<std::vector<uint8_t>> HexList(const std::string& text)
{
    std::vector<std::vector<uint8_t>> list;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // Without a further bar the count is huge and substr stops at the end. "01||02" gives 01,
        // an empty entry and 02; an empty text gives one empty entry.
        list.push_back(FromHex(text.substr(start, bar - start)));
        if (bar == std::string::npos) {
            return list;
        }
        start = bar + 1;
    }
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex) {
        // Other characters are skipped, so "de:ad" gives DE AD, but "0x10" leaves three digits and
        // throws.
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    if (digits.size() % 2 != 0) {
        throw std::runtime_error("odd hex digit count: " + hex);
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    // Upper case matters where tests compare this result with a record's text directly.
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::vector<uint8_t> BytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
