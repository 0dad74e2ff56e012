#!/usr/bin/env python3
"""A stand-alone I/O board for tests, written from the board protocol description alone.

One board node with one endpoint "EP1" of seven IOs: DI "di", DO "do", AII "aii", AOI "aoi",
PC "pc", UDI "udi", UDO "udo". It answers ping, reset-and-describe, mode commands, reading and
writing the configuration and the cyclic exchange, and reports what it sees on stdout, one line
per event, flushed at once:

    READY <port>                    listening (or bound) and ready
    CMD <command>                   a mode command (0 idle, 1 configuration, 2 data)
    CFGW <index> <fields...>        a configuration write (IO index, or 255 for settings)
    OUT <seq> <do> <aoi> <udo>      outputs of one cyclic request (udo as 8 hex digits)

Usage:
    board_emulator.py tcp-server <port>         the master connects
    board_emulator.py tcp-client <host> <port>  the emulator connects to a listening master
    board_emulator.py udp <port>                datagrams; replies go to the sender
Inputs are fixed: --di, --aii, --pc, --udi-int, --udi-real.
"""
import argparse
import socket
import struct
import sys
import time

REQUEST, REPLY, ERROR, PAD = 0x74, 0x75, 0x76, 0x80
DI, DO, AII, AIV, AOI, AOV, PC, UDI, UDO = range(9)
INPUT_KINDS = (DI, AII, AIV, PC, UDI)
OUTPUT_KINDS = (DO, AOI, AOV, UDO)


def res(bits, rate):
    return bits | (rate << 8)


# type, name, resolutions, (min, max, default) x3
IOS = [
    (DI, "di", (0, 0, 0), [(0, 0, 0)] * 3),
    (DO, "do", (0, 0, 0), [(0, 0, 0)] * 3),
    (AII, "aii", (res(12, 1000), res(16, 500), 0), [(-10, 10, 0), (0, 5, 1), (0, 0, 0)]),
    (AOI, "aoi", (res(12, 1000), 0, 0), [(0, 10, 5), (-5, 5, 0), (0, 0, 0)]),
    (PC, "pc", (-1, 500, 0), [(0, 0, 0)] * 3),
    (UDI, "udi", (1, 2, 0), [(-1000, 1000, 0), (0, 0, 0), (0, 0, 0)]),
    (UDO, "udo", (1, 2, 0), [(-1000, 1000, 0), (0, 0, 0), (0, 0, 0)]),
]


def emit(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def checksum(payload):
    return sum(payload) & 0xFF


def frame(code, payload):
    n = len(payload)
    pad = (4 + n) % 2 == 1
    head = bytes([code | (PAD if pad else 0), n & 0xFF, n >> 8, checksum(payload)])
    return head + bytes(payload) + (b"\x00" if pad else b"")


def name17(text):
    raw = text.encode("latin-1")[:16]
    return raw + b"\x00" * (17 - len(raw))


class Board:
    def __init__(self, args):
        self.mode = 0
        self.sequence = 0
        self.selection = [[0, 0, 1] for _ in IOS]  # resolution index, range index, enabled
        self.args = args

    def description(self):
        inputs = 1 + sum(4 if t == UDI else 2 for t, *_ in IOS if t in INPUT_KINDS)
        outputs = 1 + sum(4 if t == UDO else 2 for t, *_ in IOS if t in OUTPUT_KINDS)
        endpoint = struct.pack("<BHHH", 2, inputs, outputs, len(IOS))
        return struct.pack("<BHHH", 1, inputs, outputs, len(endpoint)) + endpoint

    def settings_block(self):
        status = self.sequence & 0x1F
        block = bytes([2, status, 0, 0]) + name17("EP1") + struct.pack("<I", 115200)
        block += bytes([0, 0]) + name17("board") + name17("secret-word")
        block += bytes([127, 0, 0, 1, 255, 0, 0, 0, 127, 0, 0, 1])
        return block

    def io_block(self, index):
        kind, name, resolutions, ranges = IOS[index]
        sel = self.selection[index]
        block = bytes([kind, sel[2]]) + struct.pack("<3i", *resolutions)
        block += struct.pack("<3f", *(r[0] for r in ranges))
        block += struct.pack("<3f", *(r[1] for r in ranges))
        block += struct.pack("<3f", *(r[2] for r in ranges))
        block += bytes([sel[0], sel[1]]) + struct.pack("<I", 0) + name17(name)
        return block

    def cyclic(self, payload):
        # Request: [5], status byte, then DO (2), AOI (2), UDO (4) in IO order.
        if len(payload) < 1 + 1 + 2 + 2 + 4:
            return None
        do, aoi, udo = struct.unpack_from("<HHI", payload, 2)
        emit("OUT %d %d %d %08x" % (payload[1] & 0x1F, do, aoi, udo))
        self.sequence = (self.sequence + 1) & 0x1F
        reply = bytes([self.sequence])
        reply += struct.pack("<HHH", self.args.di, self.args.aii, self.args.pc)
        if self.selection[5][0] == 0:
            reply += struct.pack("<i", self.args.udi_int)
        else:
            reply += struct.pack("<f", self.args.udi_real)
        return reply

    def write_config(self, body):
        # body: [path (1 byte), index, ...]
        if len(body) < 2 or body[0] != 0:
            return False
        index = body[1]
        if index == 255:
            emit("CFGW 255 %d" % len(body))
            return True
        if index >= len(IOS) or len(body) < 2 + 23:
            return False
        kind, enabled, res_index, rng_index = body[2], body[3], body[4], body[5]
        raw_default = struct.unpack_from("<H", body, 6)[0]
        if res_index < 3:
            self.selection[index][0] = res_index
        if rng_index < 3:
            self.selection[index][1] = rng_index
        self.selection[index][2] = enabled
        emit("CFGW %d %d %d %d %d %d" % (index, kind, enabled, res_index, rng_index, raw_default))
        return True

    def answer(self, payload):
        """The reply payload for one request payload, or None for an error reply."""
        if not payload:
            return None
        command = payload[0]
        if command == 6:
            return bytes([6])
        if command == 3:
            self.mode = 0
            return self.description()
        if command in (0, 1, 2):
            self.mode = command
            if command == 2:
                self.sequence = 0
            emit("CMD %d" % command)
            return b""
        if command == 4:
            if self.mode != 1 or len(payload) < 3 or payload[1] != 0:
                return b""
            index = payload[2]
            if index == 255:
                return self.settings_block()
            return self.io_block(index) if index < len(IOS) else None
        if command == 5:
            if self.mode == 2:
                return self.cyclic(payload)
            if self.mode == 1:
                return b"" if self.write_config(payload[1:]) else None
        return None


class StreamReader:
    """Applies the accept rule to a byte stream and yields whole request payloads."""

    def __init__(self):
        self.data = bytearray()

    def feed(self, chunk):
        self.data += chunk
        frames = []
        while len(self.data) >= 4:
            code = self.data[0]
            pad = 1 if code & PAD else 0
            if (code & ~PAD) != REQUEST:
                self.data.clear()
                break
            n = self.data[1] | (self.data[2] << 8)
            total = 4 + n + pad
            if len(self.data) < total:
                break
            payload = bytes(self.data[4:4 + n])
            ok = checksum(payload) == self.data[3]
            del self.data[:total]
            frames.append(payload if ok else None)
        return frames


def reply_frame(board, payload):
    if payload is None:
        return frame(ERROR, b"")
    answer = board.answer(payload)
    return frame(ERROR, b"") if answer is None else frame(REPLY, answer)


def serve_stream(board, conn):
    reader = StreamReader()
    while True:
        chunk = conn.recv(4096)
        if not chunk:
            return
        for payload in reader.feed(chunk):
            conn.sendall(reply_frame(board, payload))


def run_tcp_server(board, port):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(1)
    emit("READY %d" % port)
    while True:
        conn, _ = server.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        serve_stream(board, conn)
        conn.close()


def run_tcp_client(board, host, port):
    emit("READY %d" % port)
    while True:
        try:
            conn = socket.create_connection((host, port), timeout=1.0)
        except OSError:
            time.sleep(0.05)
            continue
        conn.settimeout(None)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        serve_stream(board, conn)
        conn.close()


def run_udp(board, port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", port))
    emit("READY %d" % port)
    while True:
        datagram, sender = sock.recvfrom(65536)
        for payload in StreamReader().feed(datagram):
            sock.sendto(reply_frame(board, payload), sender)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["tcp-server", "tcp-client", "udp"])
    parser.add_argument("where", nargs="+")
    parser.add_argument("--di", type=lambda s: int(s, 0), default=0x0005)
    parser.add_argument("--aii", type=int, default=4095)
    parser.add_argument("--pc", type=int, default=10)
    parser.add_argument("--udi-int", type=int, default=-42)
    parser.add_argument("--udi-real", type=float, default=2.5)
    args = parser.parse_args()
    board = Board(args)
    if args.mode == "tcp-server":
        run_tcp_server(board, int(args.where[0]))
    elif args.mode == "tcp-client":
        run_tcp_client(board, args.where[0], int(args.where[1]))
    else:
        run_udp(board, int(args.where[0]))


if __name__ == "__main__":
    try:
        main()
    except (KeyboardInterrupt, BrokenPipeError):
        pass
