#!/usr/bin/python3
"""Reference runs of the link ciphers in the modes where the link departs from the published
algorithms, written from the published descriptions and docs/link-ciphers.md alone.

ACORN-128 runs bit by bit on a 293-element list, Ascon-128 block by block with explicit padding
and ChaCha on whole blocks, so none of them shares a formulation with the C++ ciphers. Each
algorithm first checks itself against a published vector. Prints known-answer records on
standard output (the format of tests/data/crypto): test_LinkModes runs this script.
"""

import random
import struct
import sys

# ---------------------------------------------------------------- ACORN-128 v3, bit by bit


def _bits(data):
    return [(byte >> i) & 1 for byte in data for i in range(8)]  # least significant bit first


def _from_bits(bits):
    return bytes(sum(bits[8 * j + i] << i for i in range(8)) for j in range(len(bits) // 8))


def _maj(x, y, z):
    return (x & y) ^ (x & z) ^ (y & z)


def _ch(x, y, z):
    return (x & y) ^ ((x ^ 1) & z)


def _acorn_step(s, m, ca, cb, decipher=False):
    s[289] ^= s[235] ^ s[230]
    s[230] ^= s[196] ^ s[193]
    s[193] ^= s[160] ^ s[154]
    s[154] ^= s[111] ^ s[107]
    s[107] ^= s[66] ^ s[61]
    s[61] ^= s[23] ^ s[0]
    ks = s[12] ^ s[154] ^ _maj(s[235], s[61], s[193]) ^ _ch(s[230], s[111], s[66])
    f = s[0] ^ (s[107] ^ 1) ^ _maj(s[244], s[23], s[160]) ^ (ca & s[196]) ^ (cb & ks)
    plain = m ^ ks if decipher else m
    del s[0]
    s.append(f ^ plain)
    return ks ^ m


def acorn_init(key, iv):
    s = [0] * 293
    k = _bits(key)
    stream = k + _bits(iv) + [k[0] ^ 1] + [k[i % 128] for i in range(257, 1792)]
    for bit in stream:
        _acorn_step(s, bit, 1, 1)
    return s


def _acorn_pad(s, cb):
    for i in range(256):
        _acorn_step(s, 1 if i == 0 else 0, 1 if i < 128 else 0, cb)


def acorn_message(s, data, decipher=False):
    return _from_bits([_acorn_step(s, b, 1, 0, decipher) for b in _bits(data)])


def acorn_seal(key, iv, ad, plain):
    s = acorn_init(key, iv)
    for bit in _bits(ad):
        _acorn_step(s, bit, 1, 1)
    _acorn_pad(s, 1)
    out = acorn_message(s, plain)
    _acorn_pad(s, 0)
    tag = [_acorn_step(s, 0, 1, 1) for _ in range(768)][-128:]
    return out + _from_bits(tag)


# ---------------------------------------------------------------- Ascon-128 v1.2, by blocks

_MASK = (1 << 64) - 1


def _ror(x, n):
    return ((x >> n) | (x << (64 - n))) & _MASK


def ascon_permute(S, rounds):
    for r in range(12 - rounds, 12):
        S[2] ^= 0xF0 - r * 0x0F
        S[0] ^= S[4]
        S[4] ^= S[3]
        S[2] ^= S[1]
        T = [(S[i] ^ _MASK) & S[(i + 1) % 5] for i in range(5)]
        for i in range(5):
            S[i] ^= T[(i + 1) % 5]
        S[1] ^= S[0]
        S[0] ^= S[4]
        S[3] ^= S[2]
        S[2] ^= _MASK
        for i, (a, b) in enumerate(((19, 28), (61, 39), (1, 6), (10, 17), (7, 41))):
            S[i] ^= _ror(S[i], a) ^ _ror(S[i], b)


def _be(block):
    return int.from_bytes(block, "big")


def ascon_init(key, nonce):
    k0, k1 = _be(key[:8]), _be(key[8:])
    S = [0x80400C0600000000, k0, k1, _be(nonce[:8]), _be(nonce[8:])]
    ascon_permute(S, 12)
    S[3] ^= k0
    S[4] ^= k1
    return S


def _padded(data):
    data = data + b"\x80"
    return data + bytes(-len(data) % 8)


def ascon_seal(key, nonce, ad, plain, ad_present=False):
    """ad_present: absorb the padding block even for empty associated data (an AddAuthData call
    of 0 bytes after SetIV)."""
    S = ascon_init(key, nonce)
    if ad or ad_present:
        padded = _padded(ad)
        for i in range(0, len(padded), 8):
            S[0] ^= _be(padded[i:i + 8])
            ascon_permute(S, 6)
    S[4] ^= 1
    padded = _padded(plain)
    out = b""
    for i in range(0, len(padded), 8):
        S[0] ^= _be(padded[i:i + 8])
        out += S[0].to_bytes(8, "big")
        if i + 8 < len(padded):
            ascon_permute(S, 6)
    out = out[:len(plain)]
    k0, k1 = _be(key[:8]), _be(key[8:])
    S[1] ^= k0
    S[2] ^= k1
    ascon_permute(S, 12)
    return out + ((S[3] ^ k0).to_bytes(8, "big") + (S[4] ^ k1).to_bytes(8, "big"))


class AsconLinkStream:
    """The link's mode: every message starts from the state right after initialisation, at the
    rate byte where the object's previous message ended (both directions count)."""

    def __init__(self, key, nonce):
        self.initial = ascon_init(key, nonce)
        self.offset = 0  # 0 is the first byte of S0

    def run(self, data, decipher):
        S = list(self.initial)
        out = bytearray()
        for byte in data:
            rate = bytearray(S[0].to_bytes(8, "big"))
            result = rate[self.offset] ^ byte
            rate[self.offset] = byte if decipher else result
            S[0] = _be(rate)
            out.append(result)
            self.offset += 1
            if self.offset == 8:
                ascon_permute(S, 6)
                self.offset = 0
        return bytes(out)


# ---------------------------------------------------------------- ChaCha, by blocks

_SIGMA = b"expand 32-byte k"
_TAU = b"expand 16-byte k"


def _rotl(x, n):
    return ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF


def _quarter(x, a, b, c, d):
    x[a] = (x[a] + x[b]) & 0xFFFFFFFF; x[d] = _rotl(x[d] ^ x[a], 16)
    x[c] = (x[c] + x[d]) & 0xFFFFFFFF; x[b] = _rotl(x[b] ^ x[c], 12)
    x[a] = (x[a] + x[b]) & 0xFFFFFFFF; x[d] = _rotl(x[d] ^ x[a], 8)
    x[c] = (x[c] + x[d]) & 0xFFFFFFFF; x[b] = _rotl(x[b] ^ x[c], 7)


def chacha_keystream(key, nonce, counter, rounds, length):
    """Key: longer than 16 bytes is cut or zero-padded to 32 (constants for 32-byte keys), else
    zero-padded to 16 and used twice. Nonce: 12 bytes after a 32-bit counter, or 8 bytes after a
    64-bit counter. Words 12 and 13 count on as one 64-bit number in both cases."""
    if len(key) > 16:
        constants, key = _SIGMA, (key[:32] + bytes(32))[:32]
    else:
        constants, key = _TAU, (key + bytes(16))[:16] * 2
    if len(nonce) == 12:
        position = counter | (struct.unpack("<I", nonce[:4])[0] << 32)
        tail = nonce[4:]
    else:
        position, tail = counter, nonce
    head = struct.unpack("<12I", constants + key)
    out = b""
    while len(out) < length:
        block = list(head) + [position & 0xFFFFFFFF, (position >> 32) & 0xFFFFFFFF]
        block += list(struct.unpack("<2I", tail))
        x = list(block)
        for _ in range(rounds // 2):
            for q in ((0, 4, 8, 12), (1, 5, 9, 13), (2, 6, 10, 14), (3, 7, 11, 15),
                      (0, 5, 10, 15), (1, 6, 11, 12), (2, 7, 8, 13), (3, 4, 9, 14)):
                _quarter(x, *q)
        out += struct.pack("<16I", *((x[i] + block[i]) & 0xFFFFFFFF for i in range(16)))
        position = (position + 1) & ((1 << 64) - 1)
    return out[:length]


def _xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


# ---------------------------------------------------------------- self-checks


def _self_check():
    seal = acorn_seal(bytes.fromhex("217E4B35DC6337BCE5619A80935B0EF9"),
                      bytes.fromhex("3C34A5DB833CC09AB7A84DE7F082F576"), b"test", b"hello, world")
    assert seal.hex().upper() == ("036938371A8C243C3FD6E46B"
                                  "1C082EFD9E23C4F90CAEBDF8A0D7BD0A"), "ACORN-128 reference"
    k = bytes(range(16))
    assert ascon_seal(k, k, b"", b"").hex().upper() == "E355159F292911F794CB1432A0103A8A"
    assert ascon_seal(k, k, b"", b"\x00")[:4].hex().upper() == "BC18C3F4", "Ascon-128 reference"
    block = chacha_keystream(bytes(range(32)), bytes.fromhex("000000090000004a00000000"), 1, 20, 16)
    assert block.hex() == "10f1e7e4d13b5915500fdd1fa32071c4", "ChaCha20 reference"


# ---------------------------------------------------------------- the link's documented set-up

BUILT_IN_IV = bytes.fromhex("514F52562D4C494E4B2D49562D303031")  # "QORV-LINK-IV-001"
KEY_FILL = 0xA5
CHACHA_NONCE = BUILT_IN_IV[:12]


def formed_key(text):
    raw = text.encode("latin-1", "replace")[:32]
    return raw + bytes([KEY_FILL]) * (32 - len(raw))


# ---------------------------------------------------------------- records


def _record(**fields):
    for name, value in fields.items():
        if isinstance(value, (bytes, bytearray)):
            value = value.hex().upper()
        elif isinstance(value, list):
            value = "|".join(v.hex().upper() for v in value)
        print(f"{name} = {value}")
    print()


def _ops(rng, count, longest):
    ops = "".join(rng.choice("ED") for _ in range(count))
    return ops, [rng.randbytes(rng.randint(0, longest)) for _ in range(count)]


def main():
    _self_check()
    rng = random.Random(8439)

    for n in range(3):  # ACORN-128 with the restore flag: each message from the initial state
        key, iv = rng.randbytes(16), rng.randbytes(16)
        ops, messages = _ops(rng, 6, 70)
        outs = [acorn_message(acorn_init(key, iv), m, op == "D") for op, m in zip(ops, messages)]
        _record(Mode="acorn-restore", Key=key, Nonce=iv, Ops=ops, In=messages, Out=outs)

    for ad_length in (0, 0, 3, 8):  # Ascon-128 after AddAuthData calls totalling ad_length bytes
        key, nonce = rng.randbytes(16), rng.randbytes(16)
        ad, plain = rng.randbytes(ad_length), rng.randbytes(rng.randint(0, 40))
        _record(Mode="ascon-ad-given", Key=key, Nonce=nonce, AD=ad, PT=plain,
                CT=ascon_seal(key, nonce, ad, plain, ad_present=True))

    for n in range(3):  # Ascon-128 with the restore flag: the rate position carries on
        key, nonce = rng.randbytes(16), rng.randbytes(16)
        ops, messages = _ops(rng, 8, 21)
        stream = AsconLinkStream(key, nonce)
        outs = [stream.run(m, op == "D") for op, m in zip(ops, messages)]
        _record(Mode="ascon-restore", Key=key, Nonce=nonce, Ops=ops, In=messages, Out=outs)

    # ChaCha: short and long keys, both nonce sizes, counters that carry into the next word.
    for key_length, nonce_length, counter, rounds in (
            (5, 8, None, 20), (16, 12, None, 12), (17, 12, None, 20), (20, 8, None, 8),
            (40, 12, None, 20), (0, 8, None, 20),
            (32, 12, 0xFFFFFFFF, 20), (32, 12, 0xFFFFFFFE, 8),
            (32, 8, 0xFFFFFFFF, 20), (32, 8, (1 << 64) - 1, 20)):
        key, nonce = rng.randbytes(key_length), rng.randbytes(nonce_length)
        plain = rng.randbytes(200)
        start = 0 if counter is None else counter
        fields = dict(Mode="chacha", Key=key, Nonce=nonce, Rounds=rounds, PT=plain)
        if counter is not None:
            fields["Counter"] = start.to_bytes(4 if nonce_length == 12 else 8, "little")
        fields["CT"] = _xor(plain, chacha_keystream(key, nonce, start, rounds, len(plain)))
        _record(**fields)

    # The link's set-up of each cipher type from its key text, then messages with the flag.
    for key_text in ("secret", "0123456789abcdef", "a key text longer than thirty-two characters"):
        key = formed_key(key_text)
        ops, messages = _ops(rng, 5, 150)
        acorn = [acorn_message(acorn_init(key[:16], BUILT_IN_IV), m, op == "D")
                 for op, m in zip(ops, messages)]
        stream = AsconLinkStream(key[:16], BUILT_IN_IV)
        ascon = [stream.run(m, op == "D") for op, m in zip(ops, messages)]
        chacha = [_xor(m, chacha_keystream(key, CHACHA_NONCE, 0, 20, len(m))) for m in messages]
        for cipher_type, outs in ((1, acorn), (2, ascon), (3, chacha)):
            _record(Mode="link-setup", CipherType=cipher_type, KeyText=key_text, Ops=ops,
                    In=messages, Out=outs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
