#!/usr/bin/env python3
"""Reads a board master node file from its documented layout (docs/file-formats.md) and prints
the tree as JSON. Written apart from the master's own loader, as a check of the format."""
import json
import struct
import sys


class Stream:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values[0] if len(values) == 1 else values

    def string(self):
        length = self.take(">I")
        if length == 0xFFFFFFFF:
            return None
        raw = self.data[self.at:self.at + length]
        self.at += length
        return raw.decode("utf-16-be")


def read_endpoint(s):
    sequence, health, counts = s.take(">bbb")
    name = s.string()
    ios = []
    for _ in range(s.take(">i")):
        kind, enabled = s.take(">bb")
        entries = []
        for _ in range(3):
            resolution, low, high, default = s.take(">ifff")
            entries.append({"resolution": resolution, "min": low, "max": high, "default": default})
        ios.append({"type": kind, "enabled": enabled, "entries": entries, "name": s.string()})
    return {"sequence": sequence, "health": health, "counts": counts, "name": name, "ios": ios}


def read_node(s):
    name = s.string()
    first, second, kind = s.take(">iii")
    client = s.take(">?")
    children = []
    for _ in range(s.take(">i")):
        inputs, outputs, is_endpoint = s.take(">iii")
        child = {"inputs": inputs, "outputs": outputs}
        if is_endpoint:
            child["endpoint"] = read_endpoint(s)
        else:
            child["node"] = read_node(s)
        children.append(child)
    return {"name": name, "first": first, "second": second, "kind": kind, "client": client,
            "children": children}


def main():
    with open(sys.argv[1], "rb") as f:
        s = Stream(f.read())
    roots = [read_node(s) for _ in range(s.take(">i"))]
    print(json.dumps({"roots": roots, "trailing": len(s.data) - s.at}))


if __name__ == "__main__":
    main()
