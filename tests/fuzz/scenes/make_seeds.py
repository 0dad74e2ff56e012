#!/usr/bin/python3
"""Writes the seed inputs of fuzz_scene2d (the layout is described in fuzz_Scene2d.cpp).

Run from anywhere: /usr/bin/python3 tests/fuzz/scenes/make_seeds.py
Inputs a fuzz run found (text_height_overflow: a drawing's text whose pixel height is the int
maximum) are kept beside them as the fuzzer wrote them.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def real(v):
    """A small real as the target reads it: (k - 64) / 4 for k below 128."""
    return bytes([int(v * 4) + 64])


def raw_real(v):
    return bytes([255]) + struct.pack("<f", v)


def int_(v):
    return bytes([v + 20])


def count(v):
    return bytes([(v + 4) % 24])


def seed(name, drawing, flags, width, height, rdata, idata, counts, pool):
    data = bytes([drawing, flags, width - 1, height - 1, len(rdata)])
    data += b"".join(rdata) + bytes([len(idata)]) + b"".join(int_(v) for v in idata)
    for kind in counts:
        data += b"".join(count(c) for c in kind) + bytes([0])
    data += bytes(range(256)) * 2 + pool
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)
    world = [real(5), real(5), real(0), real(10), real(0), real(10)]
    placement = [real(1), real(0), real(0), real(15), real(0.5), real(-0.5)]
    every = [[2, 1, 0, 0]] * 6
    seed("plain", 0, 0, 120, 80, world, [4, 4], every, b"")
    seed("hatched_tiles", 2, 3, 160, 160, world + placement, [4, 4, 8, 1, 4, 4, 4, 10], every,
         b"\x30" * 64)
    seed("entities_press", 3, 12, 200, 100, world + placement, [0, 0, 6, 1, 2, 3, 2, 5],
         [[1, 1, 1, 1]] * 6, b"\x10\x20")
    seed("empty_world", 2, 1, 60, 40, [real(0)] * 6, [1, 1, 0, 1, 3, 3, 0, 0], every, b"")
    seed("negative_counts", 0, 3, 90, 90, world, [2, 2, 4, 1, 2, 2, 1, 1],
         [[-3, 2, -1, 5]] * 6, b"\x01")
    seed("huge_values", 3, 63, 100, 100,
         [raw_real(1e30), real(0), raw_real(-1e30), raw_real(1e30), real(-1), real(1)],
         [1, 1, 1, 1, 2, 2, 1, 1], every, b"\xff" * 32)


if __name__ == "__main__":
    main()
