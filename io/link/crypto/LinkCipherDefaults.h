#pragma once

#include <cstdint>

// Fixed values of the framed link's cipher set-up. Every peer of a link depends on them: both
// libraries that compile the link, the remote-view clients, the BLE helper program and any
// outside peer written from docs/link-ciphers.md. Changing one breaks every existing peer.
// None of them is a secret: the secret is the key text that both peers are configured with.
namespace LinkCipherDefaults {

// The IV that every link cipher starts its stream from ("QORV-LINK-IV-001" in ASCII).
inline constexpr uint8_t kBuiltInIV[16] = { 0x51, 0x4F, 0x52, 0x56, 0x2D, 0x4C, 0x49, 0x4E, 0x4B,
    0x2D, 0x49, 0x56, 0x2D, 0x30, 0x30, 0x31 };

// Fills the 32-byte formed key behind a key text shorter than 32 characters.
inline constexpr uint8_t kKeyFillByte = 0xA5;

// ChaCha20-Poly1305 (link cipher type 3) takes a 12-byte nonce and refuses the 16-byte built-in
// IV, so its stream always starts from this nonce (the first 12 bytes of the built-in IV,
// "QORV-LINK-IV") at this block counter.
inline constexpr uint8_t kChaChaNonce[12]
    = { 0x51, 0x4F, 0x52, 0x56, 0x2D, 0x4C, 0x49, 0x4E, 0x4B, 0x2D, 0x49, 0x56 };
inline constexpr uint32_t kChaChaCounter = 0;

} // namespace LinkCipherDefaults
