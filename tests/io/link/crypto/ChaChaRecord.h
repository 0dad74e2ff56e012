#pragma once

#include "KatFile.h"

// Enciphers a record's PT with SimChaCha of its Rounds, Key, Nonce and optional Counter
// (setCounter bytes); the result as hex, to compare with the record's CT.
std::string ChaChaCiphertextHex(const KatRecord& record);
