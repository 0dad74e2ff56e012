#pragma once

#include <QString>

// Version numbers, random numbers and byte copies, shared by the application and the I/O
// runtime. Stateless; GenerateRandomNumber draws from Qt's process-wide generator, which is
// thread-safe.

// "major.minor.patch" as one number that orders like the version: major x 1,000,000 + minor x
// 1,000 + patch, with minor and patch held to 0..999 and major to 0..4294. Only the first
// `partCount` parts count when it is from 1 to the number of parts (at most 3); the others are 0.
quint32 CalVersionInt(const QString& version, int partCount);
// A number from low to high - 1 (from high to low - 1 when the bounds are swapped), or any
// number when they are equal.
quint32 GenerateRandomNumber(quint32 low, quint32 high);
// Copies count bytes, reversed with the flag (a byte-order swap); nothing for a count of 0 or
// less. The areas must not overlap. Gives the destination.
void* CopyByteArray(void* destination, const void* source, int count, bool reverse);
