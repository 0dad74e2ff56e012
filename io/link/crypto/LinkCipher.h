#pragma once

#include "io/link/crypto/SimCrypto.h"

#include <memory>

// The cipher of a link cipher type: 1 ACORN-128, 2 Ascon-128, 3 ChaCha20-Poly1305; null (no
// cipher) for any other value. Peers number the types the same way.
std::unique_ptr<SimCrypto> CreateLinkCipher(int cipherType);
