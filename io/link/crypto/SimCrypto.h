#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Interface of the link ciphers (ACORN-128, Ascon-128, ChaCha20 and ChaCha20-Poly1305) and the
// helpers they share. The framed link holds one cipher through this interface and deletes it
// through the virtual destructor. A cipher object is used by one thread at a time; the static
// helpers keep no state.
//
// The restore flag of Encrypt and Decrypt: when non-zero, the cipher first puts back the state
// snapshot taken at the end of the last SetIV, so every call made with the flag starts from the
// same state; with 0 the stream simply continues. The link always passes 1.
class SimCrypto
{
public:
    static constexpr size_t kBuiltInIVSize = 16;
    static constexpr size_t kMaxTagSize = 16;

    SimCrypto();
    virtual ~SimCrypto();

    SimCrypto(const SimCrypto&) = delete;
    SimCrypto& operator=(const SimCrypto&) = delete;

    // The declaration order is the slot order of the virtual table.
    virtual size_t KeySize() const = 0;
    virtual bool SetKey(const uint8_t* key, size_t length) = 0;
    // Output may equal input; other overlaps are not allowed.
    virtual void Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) = 0;
    virtual void Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) = 0;
    virtual void Clear() = 0;
    virtual size_t IVSize() const = 0;
    virtual size_t TagLen() const = 0;
    virtual bool SetIV(const uint8_t* iv, size_t length) = 0;
    virtual void AddAuthData(const uint8_t* data, size_t length) = 0;
    // Writes min(length, 16) tag bytes.
    virtual void ComputeTag(uint8_t* tag, size_t length) = 0;
    // False for a length of 0 or above 16; else compares the first length bytes in constant time.
    virtual bool CheckTag(const uint8_t* tag, size_t length) = 0;

    // The 16-byte IV that the link hands to SetIV, the same in every peer.
    const uint8_t* BuiltInIV() const { return m_builtInIV; }

    // True when the n bytes are equal (and for n = 0); the time does not depend on the data.
    static bool MemCompareSecure(const void* a, const void* b, size_t n);
    // Zeroes n bytes with writes the optimiser may not drop, even right before the memory is
    // freed or its object's life ends. Inline, so that it is checked where it is most at risk:
    // inlined into a destructor.
    static void CleanSecure(void* buffer, size_t n);
    // Fills the key with the fill byte, then copies the first min(textLength, keyLength) text
    // bytes over its start. Writes nothing for a key length below 1.
    static void FormKey(
        const uint8_t* text, int textLength, uint8_t* key, int keyLength, uint8_t fill);

protected:
    // CheckTag of the authenticated ciphers: recomputes the tag with ComputeTag and compares.
    bool CompareWithComputedTag(const uint8_t* tag, size_t length);

private:
    uint8_t m_builtInIV[kBuiltInIVSize];
};

inline void SimCrypto::CleanSecure(void* buffer, size_t n)
{
    if (buffer == nullptr || n == 0) {
        return;
    }
    std::memset(buffer, 0, n);
    // The empty asm claims to read the buffer, so the stores above must happen even when the
    // memory is dead right after (dead-store elimination removes a plain memset there).
    __asm__ __volatile__("" : : "r"(buffer) : "memory");
}
