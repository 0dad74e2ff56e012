/*
 * Supplies what the ciphers share: the built-in IV copied into each object, a comparison without
 * early exit, key filling from text, and a tag check built on the derived class's ComputeTag.
 */
#include "io/link/crypto/SimCrypto.h"

#include "io/link/crypto/LinkCipherDefaults.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(LinkCipherDefaults::kBuiltInIV) == SimCrypto::kBuiltInIVSize);

SimCrypto::SimCrypto()
{
    std::memcpy(m_builtInIV, LinkCipherDefaults::kBuiltInIV, kBuiltInIVSize);
}

SimCrypto::~SimCrypto() = default;

bool SimCrypto::MemCompareSecure(const void* a, const void* b, size_t n)
{
    // Volatile reads keep the compiler from ending the loop at the first difference.
    const auto* left = static_cast<const volatile uint8_t*>(a);
    const auto* right = static_cast<const volatile uint8_t*>(b);
    unsigned difference = 0;
    for (size_t i = 0; i < n; ++i) {
        difference |= left[i] ^ right[i];
    }
    // 1 exactly when no bit differed, decided once at the end.
    return ((256u - difference) >> 8) == 1;
}

void SimCrypto::FormKey(
    const uint8_t* text, int textLength, uint8_t* key, int keyLength, uint8_t fill)
{
    if (key == nullptr || keyLength < 1) {
        return;
    }
    std::memset(key, fill, static_cast<size_t>(keyLength));
    // A negative text length counts as 0, and the key is then all fill bytes.
    const int copied = text == nullptr ? 0 : std::clamp(textLength, 0, keyLength);
    if (copied > 0) {
        std::memcpy(key, text, static_cast<size_t>(copied));
    }
}

bool SimCrypto::CompareWithComputedTag(const uint8_t* tag, size_t length)
{
    // A zero-length comparison would accept any message, so it is refused like an overlong one.
    if (tag == nullptr || length == 0 || length > kMaxTagSize) {
        return false;
    }
    uint8_t computed[kMaxTagSize];
    // The whole tag is computed even if fewer bytes are compared. The call is virtual and advances
    // the cipher's state as a direct call would.
    ComputeTag(computed, kMaxTagSize);
    const bool equal = MemCompareSecure(computed, tag, length);
    CleanSecure(computed, sizeof(computed));
    return equal;
}
