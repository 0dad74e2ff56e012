#!/usr/bin/env python3
"""A TCP proxy between the board master and a board that spoils some replies.

Usage: fault_proxy.py <listen-port> <board-port> <fault> [--every N]

It forwards each request to the board at 127.0.0.1:<board-port> and its reply back. While the
board is in data mode, every N-th cyclic reply (default 3) is spoiled by <fault>:
    drop       not forwarded
    delay      forwarded after 1.5 s (late, after the master has given up on it)
    badsum     a payload byte changed, checksum left as it was
    error      the code byte made 0x76
    truncate   the payload cut to half, length and checksum made to match
The fault "inflate" instead spoils the describe reply: its nested length is set past the end.
Prints "READY <port>" once listening and "FAULT <fault>" for every spoiled reply.
"""
import socket
import sys
import threading
import time

PAD = 0x80


def emit(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def frames(buffer):
    out = []
    while len(buffer) >= 4:
        pad = 1 if buffer[0] & PAD else 0
        n = buffer[1] | (buffer[2] << 8)
        total = 4 + n + pad
        if len(buffer) < total:
            break
        out.append(bytes(buffer[:total]))
        del buffer[:total]
    return out


def payload_of(frame):
    n = frame[1] | (frame[2] << 8)
    return frame[4:4 + n]


def rebuild(code, payload):
    n = len(payload)
    pad = (4 + n) % 2 == 1
    head = bytes([code | (PAD if pad else 0), n & 0xFF, n >> 8, sum(payload) & 0xFF])
    return head + payload + (b"\x00" if pad else b"")


def spoil(fault, reply):
    code = reply[0] & ~PAD
    payload = bytearray(payload_of(reply))
    if fault == "badsum":
        payload[-1] ^= 0x5A
        return bytes(reply[:4]) + bytes(payload) + reply[4 + len(payload):]
    if fault == "error":
        return bytes([0x76 | (reply[0] & PAD)]) + reply[1:]
    if fault == "truncate":
        return rebuild(code, bytes(payload[: len(payload) // 2]))
    if fault == "inflate":
        payload[5] = 0xFF
        payload[6] = 0x7F
        return rebuild(code, bytes(payload))
    return reply


def serve(master, fault, every, board_port):
    board = socket.create_connection(("127.0.0.1", board_port))
    board.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    requests, replies = bytearray(), bytearray()
    data_mode, cyclic = False, 0
    pending = []  # commands of requests not yet answered
    while True:
        chunk = master.recv(4096)
        if not chunk:
            return
        requests += chunk
        for request in frames(requests):
            payload = payload_of(request)
            command = payload[0] if payload else -1
            if command in (0, 1, 3):
                data_mode = False
            board.sendall(request)
            reply = None
            while reply is None:
                got = board.recv(4096)
                if not got:
                    return
                replies += got
                done = frames(replies)
                reply = done[0] if done else None
            if command == 2:
                data_mode = True
            spoiled = None
            if fault == "inflate" and command == 3:
                spoiled = "inflate"
            elif fault != "inflate" and data_mode and command == 5:
                cyclic += 1
                if cyclic % every == 0:
                    spoiled = fault
            if spoiled is None:
                master.sendall(reply)
                continue
            emit("FAULT " + spoiled)
            if spoiled == "drop":
                continue
            if spoiled == "delay":
                threading.Timer(1.5, lambda r=reply: safe_send(master, r)).start()
                continue
            master.sendall(spoil(spoiled, reply))


def safe_send(sock, data):
    try:
        sock.sendall(data)
    except OSError:
        pass


def main():
    listen_port, board_port, fault = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    every = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[4] == "--every" else 3
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", listen_port))
    server.listen(1)
    emit("READY %d" % listen_port)
    while True:
        master, _ = server.accept()
        master.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            serve(master, fault, every, board_port)
        except OSError:
            pass
        master.close()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
