#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Reads the known-answer files under tests/data/crypto: records of "Name = value" lines,
// separated by blank lines; lines starting with '#' are comments.
struct KatRecord
{
    std::map<std::string, std::string> fields;

    bool Has(const std::string& name) const { return fields.count(name) != 0; }
    std::string Text(const std::string& name) const;
    std::vector<uint8_t> Bytes(const std::string& name) const; // the value as hex
};

std::vector<KatRecord> LoadKatFile(const std::string& nameInDataFolder);
// Records of the same format from a text (the output of a reference program).
std::vector<KatRecord> ParseKatText(const std::string& text);
// A "|"-separated list of hex values; empty entries are empty byte strings.
std::vector<std::vector<uint8_t>> HexList(const std::string& text);
std::vector<uint8_t> FromHex(const std::string& hex);
std::string ToHex(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> BytesOf(const std::string& text);
