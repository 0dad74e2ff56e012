// What the link relies on beyond the published vectors: refused lengths, the restore flag, the
// refused ChaCha IV and the wipes.
#include "io/link/crypto/LinkCipherDefaults.h"
#include "io/link/crypto/SimAcorn128.h"
#include "io/link/crypto/SimAscon128.h"
#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <numeric>

namespace {

std::vector<uint8_t> counting(size_t n, uint8_t first)
{
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

struct CipherKind
{
    const char* name;
    std::function<SimCrypto*(void*)> placeAt; // constructs into the given storage
    size_t size;
    size_t ivLength;
};

template <typename T> CipherKind kind(const char* name, size_t ivLength)
{
    return { name, [](void* at) -> SimCrypto* { return new (at) T; }, sizeof(T), ivLength };
}

std::ostream& operator<<(std::ostream& out, const CipherKind& k)
{
    return out << k.name;
}

// Ends the life of a cipher placed into fixture storage without freeing the storage, so the
// test can look at what the destructor left behind.
struct DestroyInPlace
{
    void operator()(SimCrypto* cipher) const { cipher->~SimCrypto(); }
};
using PlacedCipher = std::unique_ptr<SimCrypto, DestroyInPlace>;

class EveryCipher : public testing::TestWithParam<CipherKind>
{
protected:
    PlacedCipher Keyed()
    {
        storage.emplace_back(new std::max_align_t[GetParam().size / sizeof(std::max_align_t) + 1]);
        PlacedCipher cipher(GetParam().placeAt(storage.back().get()));
        const auto key = counting(cipher->KeySize(), 0x40);
        const auto iv = counting(GetParam().ivLength, 0x90);
        cipher->SetKey(key.data(), key.size());
        EXPECT_TRUE(cipher->SetIV(iv.data(), iv.size()));
        return cipher;
    }

    std::vector<std::unique_ptr<std::max_align_t[]>> storage;
};

TEST_P(EveryCipher, restoreFlag_equalMessagesGiveEqualOutput_andThePeerDecipherIt)
{
    auto sender = Keyed();
    auto receiver = Keyed();
    const auto message = counting(100, 7);
    std::vector<uint8_t> first(message.size()), second(message.size()), back(message.size());
    sender->Encrypt(first.data(), message.data(), message.size(), 1);
    sender->Encrypt(second.data(), message.data(), message.size(), 1);
    if (std::string(GetParam().name) == "Ascon128") {
        // Ascon-128 goes on at the rate byte where the last message ended: 100 % 8 = 4 bytes in.
        EXPECT_NE(first, second);
        receiver->Decrypt(back.data(), first.data(), first.size(), 1);
        EXPECT_EQ(back, message);
        receiver->Decrypt(back.data(), second.data(), second.size(), 1);
    } else {
        EXPECT_EQ(first, second);
        receiver->Decrypt(back.data(), second.data(), second.size(), 1);
    }
    EXPECT_EQ(back, message);
    EXPECT_NE(first, message);
}

TEST_P(EveryCipher, destructorWipesTheKey)
{
    unsigned char* raw = nullptr;
    {
        auto cipher = Keyed();
        raw = reinterpret_cast<unsigned char*>(storage.back().get());
        const auto message = counting(40, 1);
        std::vector<uint8_t> out(message.size());
        cipher->Encrypt(out.data(), message.data(), message.size(), 1);
    }
    // The key bytes (also as big-endian words) must not be left in the freed object.
    const auto key = counting(16, 0x40);
    for (size_t half = 0; half < 16; half += 8) {
        std::vector<uint8_t> word(key.begin() + half, key.begin() + half + 8);
        std::vector<uint8_t> reversed(word.rbegin(), word.rend());
        for (const auto& pattern : { word, reversed }) {
            EXPECT_EQ(std::search(raw, raw + GetParam().size, pattern.begin(), pattern.end()),
                raw + GetParam().size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ciphers, EveryCipher,
    testing::Values(kind<SimAcorn128>("Acorn128", 16), kind<SimAscon128>("Ascon128", 16),
        kind<SimChaCha>("ChaCha20", 12), kind<SimChaChaPoly>("ChaChaPoly", 12)),
    [](const auto& info) { return std::string(info.param.name); });

template <typename Cipher>
std::vector<uint8_t> encipherOnce(Cipher& cipher, const std::vector<uint8_t>& message)
{
    std::vector<uint8_t> out(message.size());
    cipher.Encrypt(out.data(), message.data(), message.size(), 1);
    return out;
}

TEST(SixteenByteKeyCiphers, refuseOtherKeyAndIVLengthsAndKeepTheirState)
{
    const auto key = counting(17, 1);
    const auto iv = counting(17, 50);
    const auto message = counting(32, 9); // whole rate words: Ascon-128 starts each at byte 0
    std::vector<std::unique_ptr<SimCrypto>> ciphers;
    ciphers.push_back(std::make_unique<SimAcorn128>());
    ciphers.push_back(std::make_unique<SimAscon128>());
    for (auto& cipher : ciphers) {
        ASSERT_TRUE(cipher->SetKey(key.data(), 16));
        ASSERT_TRUE(cipher->SetIV(iv.data(), 16));
        const auto before = encipherOnce(*cipher, message);
        EXPECT_FALSE(cipher->SetKey(key.data() + 1, 15));
        EXPECT_FALSE(cipher->SetKey(key.data() + 1, 17));
        EXPECT_FALSE(cipher->SetIV(iv.data() + 1, 15));
        EXPECT_FALSE(cipher->SetIV(iv.data() + 1, 17));
        EXPECT_EQ(encipherOnce(*cipher, message), before);
    }
}

TEST(SimAscon128, theNextMessageStartsAtTheRateByteWhereTheLastEnded)
{
    const auto key = counting(16, 3);
    const auto iv = counting(16, 30);
    SimAscon128 cipher;
    cipher.SetKey(key.data(), 16);
    cipher.SetIV(iv.data(), 16);
    const auto three = counting(3, 0xA0);
    const auto five = counting(5, 0xB0);
    const auto before = encipherOnce(cipher, three); // rate bytes 0 to 2
    encipherOnce(cipher, five); // rate bytes 3 to 7, then the permutation
    EXPECT_EQ(encipherOnce(cipher, three), before); // back at rate byte 0 of the initial state

    SimAscon128 shifted;
    shifted.SetKey(key.data(), 16);
    shifted.SetIV(iv.data(), 16);
    encipherOnce(shifted, five); // rate bytes 0 to 4
    EXPECT_NE(encipherOnce(shifted, three), before); // rate bytes 5 to 7
}

TEST(SimChaCha, refusesA16ByteIVAndHasNoTag)
{
    const auto key = counting(32, 0);
    const auto iv = counting(16, 0);
    SimChaCha cipher;
    cipher.SetKey(key.data(), key.size());
    EXPECT_FALSE(cipher.SetIV(iv.data(), 16));
    uint8_t tag[16];
    std::fill(tag, tag + 16, 0x77);
    cipher.ComputeTag(tag, 16);
    EXPECT_TRUE(std::all_of(tag, tag + 16, [](uint8_t b) { return b == 0x77; }));
    EXPECT_FALSE(cipher.CheckTag(tag, 16));
    EXPECT_FALSE(cipher.setCounter(iv.data(), 5));
}

// The link hands ChaCha20-Poly1305 its 16-byte built-in IV, which is refused: the stream is the
// one of the link's own nonce and counter, fixed for every peer, also after Clear.
TEST(SimChaChaPoly, refusedBuiltInIVLeavesTheLinkNonceInPlace)
{
    const auto key = counting(32, 0x10);
    const auto message = counting(150, 0);

    SimChaChaPoly reference;
    reference.SetKey(key.data(), key.size());
    ASSERT_TRUE(reference.SetIV(LinkCipherDefaults::kChaChaNonce, 12));
    const auto expected = encipherOnce(reference, message);

    SimChaChaPoly linkSide;
    linkSide.SetKey(key.data(), key.size());
    EXPECT_FALSE(linkSide.SetIV(linkSide.BuiltInIV(), 16));
    EXPECT_EQ(encipherOnce(linkSide, message), expected);

    linkSide.Clear();
    linkSide.SetKey(key.data(), key.size());
    EXPECT_FALSE(linkSide.SetIV(linkSide.BuiltInIV(), 16));
    EXPECT_EQ(encipherOnce(linkSide, message), expected);

    // The plain stream cipher at counter 0 gives the same: nothing of the tag key is skipped.
    SimChaCha plain(20);
    plain.SetKey(key.data(), key.size());
    plain.SetIV(LinkCipherDefaults::kChaChaNonce, 12);
    EXPECT_EQ(encipherOnce(plain, message), expected);
}

} // namespace
