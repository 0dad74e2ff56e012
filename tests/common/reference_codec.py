#!/usr/bin/env python3
"""Independent answers for the digest and Base64 tests.

Usage: reference_codec.py sha3_512|b64encode|b64decode  (input bytes on stdin)
Prints the SHA3-512 digest in hex, the Base64 text, or the decoded bytes in hex.
"""
import base64
import hashlib
import sys


def main():
    mode = sys.argv[1]
    data = sys.stdin.buffer.read()
    if mode == "sha3_512":
        out = hashlib.sha3_512(data).hexdigest()
    elif mode == "b64encode":
        out = base64.b64encode(data).decode("ascii")
    elif mode == "b64decode":
        out = base64.b64decode(data, validate=False).hex()
    else:
        sys.exit(f"unknown mode {mode}")
    sys.stdout.write(out)


if __name__ == "__main__":
    main()
