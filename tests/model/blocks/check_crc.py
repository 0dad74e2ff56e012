#!/usr/bin/env python3
"""Differential test of the model runtime's CRC against independent references.
Usage: check_crc.py <block_probe>

References: binascii (CRC-32/ISO-HDLC and CRC-16 with poly 0x1021), crcmod where it applies
(widths 8, 16, 32, 64 with equal reflection flags), and a reflected-register reference written
here that shifts right with the reflected polynomial when refin is set, so it shares no code
path with the library's left-shifting loop. Random data, lengths and parameters, mixed
reflection flags included."""
import binascii
import random
import subprocess
import sys

import crcmod

WIDTHS = (8, 12, 16, 32, 64)


def reflect(value, width):
    out = 0
    for _ in range(width):
        out = (out << 1) | (value & 1)
        value >>= 1
    return out


def crc_reference(data, width, poly, init, xorout, refin, refout):
    mask = (1 << width) - 1
    if refin:
        # Work on the reflected register: bytes go in as they are, at the bottom.
        reg = reflect(init, width)
        rpoly = reflect(poly, width)
        for byte in data:
            reg ^= byte
            for _ in range(8):
                reg = (reg >> 1) ^ rpoly if reg & 1 else reg >> 1
        reg = reg if refout else reflect(reg, width)
    else:
        reg = init
        for byte in data:
            for bit in range(7, -1, -1):
                top = (reg >> (width - 1)) & 1
                reg = (reg << 1) & mask
                if top ^ ((byte >> bit) & 1):
                    reg ^= poly
        reg = reflect(reg, width) if refout else reg
    return (reg ^ xorout) & mask


def crcmod_value(data, width, poly, init, xorout, refin, refout):
    """crcmod's view, only for equal flags. Its initCrc is the starting register as its own loop
    keeps it (reflected for a reflected model), XORed with the final XOR value."""
    if refin != refout or width == 12 or not poly & 1:
        return None
    start = (reflect(init, width) if refin else init) ^ xorout
    fn = crcmod.mkCrcFun((1 << width) | poly, initCrc=start, rev=bool(refin), xorOut=xorout)
    return fn(bytes(data))


def main():
    probe = sys.argv[1]
    rng = random.Random(1725261736)
    cases = []
    for _ in range(3000):
        width = rng.choice(WIDTHS)
        mask = (1 << width) - 1
        poly = rng.getrandbits(width) | 1 if rng.random() < 0.8 else rng.getrandbits(width)
        init = rng.getrandbits(width) if rng.random() < 0.7 else rng.choice((0, mask))
        xorout = rng.getrandbits(width) if rng.random() < 0.5 else rng.choice((0, mask))
        refin, refout = rng.randint(0, 1), rng.randint(0, 1)
        data = bytes(rng.getrandbits(8) for _ in range(rng.choice((0, 1, 2, 9, 33, 200))))
        cases.append((width, poly, init, xorout, refin, refout, data))
    # The catalogue models binascii computes, on random data.
    for _ in range(200):
        data = bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 300)))
        cases.append((32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1, data))
        cases.append((16, 0x1021, 0x0000, 0x0000, 0, 0, data))

    requests = [f"crc {w} {p:x} {i:x} {x:x} {ri} {ro} {d.hex() or '-'}"
                for w, p, i, x, ri, ro, d in cases]
    out = subprocess.run([probe], input="\n".join(requests) + "\n", capture_output=True,
                         text=True, check=True).stdout.split()
    failures = 0
    checked_crcmod = checked_binascii = 0
    for case, got_text in zip(cases, out):
        width, poly, init, xorout, refin, refout, data = case
        got = int(got_text, 16)
        want = crc_reference(data, width, poly, init, xorout, refin, refout)
        others = []
        alt = crcmod_value(data, width, poly, init, xorout, refin, refout)
        if alt is not None:
            others.append(("crcmod", alt))
            checked_crcmod += 1
        if (width, poly, init, xorout, refin, refout) == (32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1):
            others.append(("binascii.crc32", binascii.crc32(data)))
            checked_binascii += 1
        if (width, poly, refin, refout, xorout) == (16, 0x1021, 0, 0, 0):
            others.append(("binascii.crc_hqx", binascii.crc_hqx(data, init)))
            checked_binascii += 1
        for name, value in [("reference", want)] + others:
            if got != value:
                failures += 1
                print(f"FAIL {case[:6]} len {len(data)}: {got:x}, {name} {value:x}")
    print(f"{len(cases)} cases, {checked_crcmod} also against crcmod, "
          f"{checked_binascii} against binascii; {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
