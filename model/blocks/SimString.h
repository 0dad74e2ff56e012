#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Text toolkit over caller buffers: tokenising, comparing, copying, searching, splitting
// separated lists and converting between text and numbers. Nothing allocates; every result goes
// into a buffer given with its length in bytes (room for the terminator included) and is never
// written past it. Conversions that do not fit their buffer write the empty text and return 0.
//
// Only GetNextStringUptoCharacters and GetNextLine use the object: its read position into the
// source text, 0 at construction. Everything else is static. One object belongs to one thread.
class BRIVAK_EXPORT SimString
{
public:
    SimString() = default;
    ~SimString() = default;

    // Reads up to and including the delimiter; returns the token's length. The delimiter stays
    // in the destination behind the token; no terminator is written. A full destination returns
    // its length.
    int GetNextStringUptoCharacters(const char* source, int sourceLength, char* destination,
        int destinationLength, const char* delimiter);
    // As above with the delimiter line feed; a carriage return before it is not counted.
    int GetNextLine(const char* source, int sourceLength, char* destination, int destinationLength);

    static int StrLen(const char* text);
    static int CompareStrings(const char* a, int lengthA, const char* b, int lengthB);
    // Returns the characters copied; a result equal to the length marks a cut text.
    static int CopyString(char* destination, int length, const char* source);
    static int CopyString(char* destination, int length, const char* source, int sourceLength);
    static int GetCharIndex(char character, const char* data, int endIndex, int startIndex);
    static int GetSubStrIndex(
        const char* pattern, int patternLength, const char* data, int dataLength, int startIndex);
    static int CharOccurance(const char* text, char character);
    static int ReplaceChar(char* text, char find, char replacement);
    static bool IsStringNumeric(const char* text, int length);
    // Copies at most maxCharacters between the first opening character and the next closing
    // one, plus a terminator: the destination needs maxCharacters + 1 bytes.
    static int ExtractStrBetweenChars(char* destination, int maxCharacters, char open, char close,
        const char* source, int sourceLength, int startIndex);

    // Split a separated list. A token longer than the split's token limit (3 characters for
    // bytes, 11 for integers, 19 for floats) stores 0, like an empty token. The integer forms
    // return the number of tokens in the text, the float form the number of values stored.
    static int SplitStringToBytes(
        const char* text, char separator, uint8_t* values, uint8_t capacity);
    static int SplitStringToInts(const char* text, char separator, int16_t* values, int capacity);
    static int SplitStringToInts(const char* text, char separator, int32_t* values, int capacity);
    static int SplitStringToInts(const char* text, char separator, int64_t* values, int capacity);
    static int SplitStringToFloats(const char* text, char separator, float* values, int capacity);

    // Text to number. Values beyond the type saturate at its largest or smallest value.
    static int32_t AtoI(const char* text);
    static int64_t AtoLL(const char* text);
    static float AtoF(const char* text);
    static double AtoD(const char* text);

    // Number to text, zero-padded to width characters (the sign included).
    static int ItoA(int32_t value, char* buffer, int length, int width);
    static int ItoA(int64_t value, char* buffer, int length, int width);
    static int LLtoA(int64_t value, char* buffer, int length, int width);
    // Bytes in memory order as hexadecimal (upper case) or as bits (least significant first),
    // after up to two prefix characters (0 = none); cut to the buffer.
    static int ItoHexA(
        const uint8_t* data, int count, char* buffer, int length, char prefix1, char prefix2);
    static int ItoBitA(
        const uint8_t* data, int count, char* buffer, int length, char prefix1, char prefix2);
    // Integer part and up to `decimals` fraction digits (cut, not rounded) as fit the buffer.
    static int FtoA(float value, char* buffer, int length, int decimals);
    static int FtoA(double value, char* buffer, int length, int decimals);
    static int DtoA(double value, char* buffer, int length, int decimals);

private:
    int32_t m_readPosition = 0;
};
