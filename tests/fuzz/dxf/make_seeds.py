#!/usr/bin/python3
"""Writes the fuzz seeds: each DXF fixture of tests/data/dxf cut down to its BLOCKS and ENTITIES
sections and the EOF marker, which is all the import reads. Small seeds keep the fuzzer fast.

Run: /usr/bin/python3 tests/fuzz/dxf/make_seeds.py
"""
import glob
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "data", "dxf")
KEEP = {"BLOCKS", "ENTITIES"}


def compact(lines):
    pairs = [(lines[i].strip(), lines[i + 1].rstrip("\r\n")) for i in range(0, len(lines) - 1, 2)]
    out, keeping = [], False
    for i, (code, value) in enumerate(pairs):
        if code == "0" and value == "SECTION":
            keeping = i + 1 < len(pairs) and pairs[i + 1][1] in KEEP
        if keeping:
            out.append((code, value))
        if code == "0" and value == "ENDSEC":
            keeping = False
    out.append(("0", "EOF"))
    return "".join("%s\n%s\n" % pair for pair in out)


def main():
    seeds = os.path.join(HERE, "seeds")
    os.makedirs(seeds, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(FIXTURES, "**", "*.dxf"), recursive=True)):
        with open(path, encoding="utf-8") as source:
            text = compact(source.readlines())
        with open(os.path.join(seeds, os.path.basename(path)), "w", encoding="utf-8") as seed:
            seed.write(text)


if __name__ == "__main__":
    main()
