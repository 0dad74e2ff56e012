/*
 * Turns a link cipher type number into a new cipher object that the caller owns; an unknown number
 * gives null, so test the result.
 */
#include "io/link/crypto/LinkCipher.h"

#include "io/link/crypto/SimAcorn128.h"
#include "io/link/crypto/SimAscon128.h"
#include "io/link/crypto/SimChaChaPoly.h"

std::unique_ptr<SimCrypto> CreateLinkCipher(int cipherType)
{
    switch (cipherType) {
    case 1:
        return std::make_unique<SimAcorn128>();
    case 2:
        return std::make_unique<SimAscon128>();
    case 3:
        return std::make_unique<SimChaChaPoly>();
    default:
        return nullptr;
    }
}
