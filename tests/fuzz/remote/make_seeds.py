#!/usr/bin/python3
"""Writes the seed corpora of the remote view's fuzz targets from the documented layouts
(docs/remote-view.md): requests for fuzz_rtv_request, framed replies for fuzz_rtv_reply."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def request(full=0, kind=2, control=1, system=0, scale=50, quality=50, width=0, height=0,
            keys=(), modifiers=0, char=0, buttons=0, dclick=0, x=0, y=0, wx=0, wy=0):
    head = struct.pack('<BBBBiiiii', full, kind, control, system, scale, quality, width, height,
                       538)
    slots = bytearray(512)
    for slot in keys:
        slots[slot] = 1
    tail = struct.pack('<iBiBiiii', modifiers, char, buttons, dclick, x, y, wx, wy)
    body = head + bytes(slots) + tail
    assert len(body) == 562
    return body


def geometry(flags=1, screen=(1280, 1024), tl=(-4, -28), br=(1283, 803)):
    def small(v):
        return struct.pack('<H', v + 2000)
    return bytes([flags]) + b''.join(small(v) for v in screen + tl + br)


def write(folder, name, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), 'wb') as f:
        f.write(data)


def requests():
    g = geometry()
    write('request_corpus', 'typed_key', g + b'\x00' + request(keys=[0x41], char=ord('a'))
          + b'\x00' + request(char=ord('a')))
    write('request_corpus', 'click_and_wheel', g + b'\x00' + request(x=5000, y=5000)
          + b'\x00' + request(x=5000, y=5000, buttons=3, dclick=1, wy=-120)
          + b'\x00' + request(control=0))
    write('request_corpus', 'full_screen_system', geometry(flags=1) + b'\x00'
          + request(full=1, system=1, x=10000, y=10000, keys=[256 + 4, 256 + 48], buttons=4))
    write('request_corpus', 'wrong_lengths', g + b'\x01' + request()[:561] + b'\x02'
          + request() + b'\x00' + b'\x03\x10' + bytes(64) + b'\x00' + request(scale=-5))
    write('request_corpus', 'extremes', geometry(screen=(0, 0), tl=(0, 0), br=(0, 0)) + b'\x00'
          + request(scale=0x7fffffff, quality=-1, x=-(2**31), y=2**31 - 1, wx=2**31 - 1))


def frame(payload, chunk=0):
    """A link frame as the server sends it: header, payload, a trailer behind every chunk."""
    whole = bytes([0xAA, 0xCA, 0x59, 0]) + struct.pack('<q', len(payload)) + payload
    if chunk <= 0 or chunk >= len(whole):
        return whole + struct.pack('<q', len(payload))
    out = b''
    for start in range(0, len(whole), chunk):
        out += whole[start:start + chunk] + struct.pack('<q', len(payload))
    return out


def reply(width, height, jpeg, echo=None, announced=None):
    echo = echo if echo is not None else request()[:12]
    n = len(jpeg) if announced is None else announced
    return echo + struct.pack('<iii', width, height, n) + jpeg


def pieces(stream, size=40):
    """The stream as fuzz_rtv_reply reads it: a piece-size byte before each piece."""
    out = b''
    for start in range(0, len(stream), size):
        part = stream[start:start + size]
        out += bytes([len(part) - 1]) + part
    return out


def replies():
    jpeg = bytes([0xFF, 0xD8, 0xFF, 0xE0]) + bytes(range(60)) + bytes([0xFF, 0xD9])
    write('reply_corpus', 'direct', b'\x01' + reply(64, 48, jpeg))
    write('reply_corpus', 'direct_length_past_end', b'\x01' + reply(64, 48, jpeg, announced=999))
    write('reply_corpus', 'direct_empty', b'\x01' + reply(0, 0, b''))
    write('reply_corpus', 'stream_one', b'\x00' + pieces(frame(reply(64, 48, jpeg))))
    write('reply_corpus', 'stream_two', b'\x00' + pieces(frame(reply(8, 8, jpeg))
                                                          + frame(reply(0, 0, b'')), 17))
    write('reply_corpus', 'stream_chunked', b'\x00' + pieces(frame(reply(64, 48, jpeg * 4), 100)))
    write('reply_corpus', 'stream_bad_magic', b'\x00' + pieces(b'\xAB' + frame(reply(1, 1, jpeg))))


requests()
replies()
