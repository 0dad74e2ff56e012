/*
 * Checks the shared cipher helpers: block comparison, forming a key of fixed length from a text,
 * wiping memory, and the relation between two built-in constants. The key tests run FormKey over a
 * table of text and key lengths, negative ones included, inside a larger guarded buffer. The wipe
 * is checked on a plain buffer and again on storage whose object has just been destroyed.
 */
#include "io/link/crypto/LinkCipherDefaults.h"
#include "io/link/crypto/SimCrypto.h"

#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

TEST(SimCrypto, memCompareSecure_equalBlocksAreEqual_lastByteDifferenceIsFound)
{
    uint8_t a[16];
    uint8_t b[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = b[i] = static_cast<uint8_t>(0x30 + i);
    }
    EXPECT_TRUE(SimCrypto::MemCompareSecure(a, b, 16));
    b[15] ^= 0x80;
    EXPECT_FALSE(SimCrypto::MemCompareSecure(a, b, 16));
    // The first flip made 0x3F into 0xBF; this one makes that 0x3E, so a comparison that lost low
    // bits would show.
    b[15] ^= 0x81; // differs in the lowest bit only
    EXPECT_FALSE(SimCrypto::MemCompareSecure(a, b, 16));
    // Length 15 stops short of the changed byte, and length 0 compares nothing, which counts as
    // equal.
    EXPECT_TRUE(SimCrypto::MemCompareSecure(a, b, 15));
    EXPECT_TRUE(SimCrypto::MemCompareSecure(a, b, 0));
}

struct FormKeyCase
{
    std::string text;
    int textLength;
    int keyLength;
    std::string expected; // of the keyLength bytes; '#' stands for the fill byte
};

class FormKeyTest : public testing::TestWithParam<FormKeyCase>
{
};

TEST_P(FormKeyTest, copiesTheTextAndFillsTheRest)
{
    const FormKeyCase& c = GetParam();
    const uint8_t fill = LinkCipherDefaults::kKeyFillByte;
    std::vector<uint8_t> key(48, 0x11); // guard bytes show what lies beyond the key
    SimCrypto::FormKey(reinterpret_cast<const uint8_t*>(c.text.data()), c.textLength, key.data(),
        c.keyLength, fill);
    for (size_t i = 0; i < key.size(); ++i) {
        // Past the expected bytes the guard value must survive; with a key length of 0 or -1 that
        // means the whole 48 bytes.
        const uint8_t want = i < c.expected.size()
            ? (c.expected[i] == '#' ? fill : static_cast<uint8_t>(c.expected[i]))
            : 0x11;
        ASSERT_EQ(key[i], want) << "byte " << i;
    }
}

// A 40-character text is cut after 32, a text length of -3 acts as an empty text, and a key length
// of 0 or -1 writes nothing.
INSTANTIATE_TEST_SUITE_P(Texts, FormKeyTest,
    testing::Values(FormKeyCase { "hello", 5, 32, "hello" + std::string(27, '#') },
        FormKeyCase { "0123456789abcdefghijklmnopqrstuvwxyzABCD", 40, 32,
            "0123456789abcdefghijklmnopqrstuv" },
        FormKeyCase { "0123456789abcdef", 16, 16, "0123456789abcdef" },
        FormKeyCase { "", 0, 32, std::string(32, '#') },
        FormKeyCase { "hello", -3, 8, std::string(8, '#') }, FormKeyCase { "hello", 5, 0, "" },
        FormKeyCase { "hello", 5, -1, "" }));

TEST(SimCrypto, formKey_textsAgreeingInTheirFirst32CharactersFormTheSameKey)
{
    const std::string longText(40, 'k');
    const std::string cut(32, 'k');
    uint8_t a[32];
    uint8_t b[32];
    // Both texts cover the 32 key bytes, so the fill byte 0 never enters the result.
    SimCrypto::FormKey(reinterpret_cast<const uint8_t*>(longText.data()), 40, a, 32, 0);
    SimCrypto::FormKey(reinterpret_cast<const uint8_t*>(cut.data()), 32, b, 32, 0);
    EXPECT_EQ(std::memcmp(a, b, 32), 0);
}

TEST(SimCrypto, cleanSecure_zeroesTheBuffer)
{
    uint8_t buffer[37];
    std::memset(buffer, 0xC3, sizeof(buffer));
    SimCrypto::CleanSecure(buffer, sizeof(buffer));
    for (uint8_t byte : buffer) {
        ASSERT_EQ(byte, 0);
    }
    SimCrypto::CleanSecure(nullptr, 5); // tolerated
}

// A holder whose destructor wipes its secret: the wipe of an object whose life ends right after
// is what an optimiser removes first, so the test inspects the storage after destruction.
struct SecretHolder
{
    uint8_t m_secret[64];
    SecretHolder() { std::memset(m_secret, 0x5C, sizeof(m_secret)); }
    ~SecretHolder() { SimCrypto::CleanSecure(m_secret, sizeof(m_secret)); }
};

TEST(SimCrypto, cleanSecure_inADestructorIsNotOptimisedAway)
{
    // The raw array outlives the object built in it, so its bytes can still be read after the
    // destructor has run. alignas makes it fit for placement new.
    alignas(SecretHolder) unsigned char storage[sizeof(SecretHolder)];
    auto* holder = new (storage) SecretHolder;
    holder->~SecretHolder();
    for (unsigned char byte : storage) {
        ASSERT_EQ(byte, 0);
    }
}

TEST(LinkCipherDefaults, chaChaNonceIsTheStartOfTheBuiltInIV)
{
    EXPECT_EQ(std::memcmp(LinkCipherDefaults::kChaChaNonce, LinkCipherDefaults::kBuiltInIV, 12), 0);
    EXPECT_EQ(LinkCipherDefaults::kChaChaCounter, 0u);
}

} // namespace
