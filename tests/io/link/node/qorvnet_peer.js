#!/usr/bin/env node
// An independent peer of the framed link, written from docs/link-protocol.md with Node's own
// net, dgram and crypto (chacha20). It shares no code with the link, so the tests that talk to
// it pin the byte layout.
//
//   node qorvnet_peer.js server|client tcp|udp <port> <cipher type 0|3> <key text> [idle ms]
//
// Same behaviour as the C++ peer program: as server it prints "ready" once it listens on
// 127.0.0.1:<port>; as client it first sends "hello" (type 1). Every message comes back with its
// type; type 100 in chunks of 100 bytes, type 0xFE twice, type 0xFD with its bytes reversed,
// type 0xFF ends the program (exit 0).
// Exit 2 after <idle ms> without a message, 3 when the link fails.
'use strict';

const crypto = require('crypto');
const dgram = require('dgram');
const net = require('net');

const [role, transport, portText, cipherText, keyText, idleText] = process.argv.slice(2);
const port = Number(portText);
const cipherType = Number(cipherText);
const idleMs = Number(idleText || 20000);
const udp = transport === 'udp';

const HEADER = 12;
const TRAILER = 8;
const UDP_CHUNK = 60000;
const ECHO_WAIT_MS = 1000;
const CHUNKED_TYPE = 100;
const BURST_TYPE = 0xfe;
const REVERSE_TYPE = 0xfd;
const QUIT_TYPE = 0xff;
// Fixed values of the cipher set-up that every peer shares (docs/link-protocol.md).
const KEY_FILL = 0xa5;
const CHACHA_NONCE = Buffer.from('QORV-LINK-IV', 'latin1');

function fail(text) {
  process.stderr.write(`node peer: ${text}\n`);
  process.exit(3);
}

if (cipherType !== 0 && cipherType !== 3) fail(`cipher type ${cipherType} is not spoken here`);

// Key text, Latin-1, over 32 fill bytes.
const key = Buffer.alloc(32, KEY_FILL);
Buffer.from(keyText, 'latin1').copy(key, 0, 0, 32);

// Every message starts the ChaCha20 stream afresh: block counter 0 and the fixed nonce.
function crypt(data) {
  if (cipherType !== 3) return data;
  const iv = Buffer.concat([Buffer.alloc(4), CHACHA_NONCE]);
  return crypto.createCipheriv('chacha20', key, iv).update(data);
}

function lengthBytes(length) {
  const bytes = Buffer.alloc(8);
  bytes.writeBigInt64LE(BigInt(length));
  return bytes;
}

function frameOf(type, payload) {
  const header = Buffer.from([0xaa, 0xca, 0x59, type]);
  return Buffer.concat([header, lengthBytes(payload.length), crypt(payload)]);
}

function hasMagic(bytes) {
  return bytes[0] === 0xaa && bytes[1] === 0xca && bytes[2] === 0x59;
}

// ---- sending: chunks with trailers, waiting for the echo of each but the last ----

let sendRaw = null; // set by the transport
let echoWaiter = null;

function waitForEcho(length) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => fail('no echo within 1000 ms'), ECHO_WAIT_MS);
    echoWaiter = (echo) => {
      clearTimeout(timer);
      echoWaiter = null;
      if (echo.readBigInt64LE(0) !== BigInt(length)) fail('echo does not carry the length');
      resolve();
    };
  });
}

async function sendMessage(type, payload, chunkLimit) {
  const frame = frameOf(type, payload);
  let chunk = chunkLimit <= 0 || frame.length < chunkLimit ? frame.length : chunkLimit;
  if (udp) chunk = Math.min(chunk, UDP_CHUNK);
  for (let at = 0; at < frame.length; at += chunk) {
    const piece = frame.subarray(at, at + chunk);
    const last = at + chunk >= frame.length;
    const echo = last ? null : waitForEcho(payload.length);
    await sendRaw(Buffer.concat([piece, lengthBytes(payload.length)]));
    if (echo) await echo;
  }
}

// ---- replying, one message after the other ----

const inbox = [];
let replying = false;
let lastMessage = Date.now();

function deliver(type, sealed) {
  lastMessage = Date.now();
  inbox.push({ type, payload: crypt(sealed) });
  replyAll();
}

async function replyAll() {
  if (replying) return;
  replying = true;
  while (inbox.length > 0) {
    const { type, payload } = inbox.shift();
    if (type === QUIT_TYPE) process.exit(0);
    if (type === REVERSE_TYPE) payload.reverse();
    const repeats = type === BURST_TYPE ? 2 : 1;
    for (let i = 0; i < repeats; i++) await sendMessage(type, payload, type === CHUNKED_TYPE ? 100 : 0);
  }
  replying = false;
}

setInterval(() => {
  if (Date.now() - lastMessage > idleMs) process.exit(2);
}, 200);

// ---- receiving over TCP: a byte stream ----

function tcpReceiver(socket) {
  let inbound = Buffer.alloc(0);
  let frame = null; // { type, length, held }
  return (data) => {
    inbound = Buffer.concat([inbound, data]);
    for (;;) {
      if (!frame && echoWaiter && inbound.length >= TRAILER) {
        const echo = inbound.subarray(0, TRAILER);
        inbound = inbound.subarray(TRAILER);
        echoWaiter(echo);
        continue;
      }
      if (!frame) {
        if (inbound.length < HEADER + TRAILER) return;
        if (!hasMagic(inbound)) fail('bad magic');
        frame = { type: inbound[3], length: Number(inbound.readBigInt64LE(4)), held: Buffer.alloc(0) };
      }
      const frameSize = frame.length + HEADER;
      const missing = frameSize + TRAILER - frame.held.length;
      if (inbound.length >= missing) {
        const all = Buffer.concat([frame.held, inbound.subarray(0, missing)]);
        inbound = inbound.subarray(missing);
        if (all.readBigInt64LE(frameSize) !== BigInt(frame.length)) fail('last trailer wrong');
        deliver(frame.type, all.subarray(HEADER, frameSize));
        frame = null;
        continue;
      }
      frame.held = Buffer.concat([frame.held, inbound]);
      inbound = Buffer.alloc(0);
      // The sender waits behind each chunk but the last: a held end that carries the length
      // is that chunk's trailer.
      const end = frame.held.length - TRAILER;
      if (end >= HEADER && frame.held.readBigInt64LE(end) === BigInt(frame.length)) {
        socket.write(frame.held.subarray(end));
        frame.held = frame.held.subarray(0, end);
      }
      return;
    }
  };
}

function attachTcp(socket) {
  socket.setNoDelay(true);
  sendRaw = (bytes) =>
    new Promise((resolve) => {
      if (socket.write(bytes)) resolve();
      else socket.once('drain', resolve);
    });
  socket.on('data', tcpReceiver(socket));
  socket.on('error', (error) => fail(error.message));
}

// ---- receiving over UDP: one chunk and its trailer per datagram ----

function udpReceiver(socket, remote) {
  let frame = null;
  return (datagram, from) => {
    if (remote.fixed && (from.address !== remote.address || from.port !== remote.port)) return;
    remote.address = from.address;
    remote.port = from.port;
    if (datagram.length === TRAILER) {
      if (echoWaiter) echoWaiter(datagram);
      return;
    }
    const piece = datagram.subarray(0, datagram.length - TRAILER);
    const trailer = datagram.subarray(datagram.length - TRAILER);
    if (!frame) {
      if (!hasMagic(piece)) fail('bad magic');
      frame = { type: piece[3], length: Number(piece.readBigInt64LE(4)), held: Buffer.alloc(0) };
    }
    if (trailer.readBigInt64LE(0) !== BigInt(frame.length)) fail('trailer wrong');
    frame.held = Buffer.concat([frame.held, piece]);
    const frameSize = frame.length + HEADER;
    if (frame.held.length === frameSize) {
      const done = frame;
      frame = null;
      deliver(done.type, done.held.subarray(HEADER));
    } else {
      socket.send(trailer, remote.port, remote.address);
    }
  };
}

function startUdp() {
  const socket = dgram.createSocket('udp4');
  const remote = { address: '127.0.0.1', port, fixed: role === 'client' };
  sendRaw = (bytes) =>
    new Promise((resolve, reject) =>
      socket.send(bytes, remote.port, remote.address, (error) => (error ? reject(error) : resolve()))
    );
  socket.on('message', udpReceiver(socket, remote));
  socket.on('error', (error) => fail(error.message));
  socket.bind(role === 'server' ? port : 0, '127.0.0.1', () => {
    if (role === 'server') console.log('ready');
    else sendMessage(1, Buffer.from('hello'), 0);
  });
}

if (udp) {
  startUdp();
} else if (role === 'server') {
  const server = net.createServer((socket) => attachTcp(socket));
  server.maxConnections = 1;
  server.listen(port, '127.0.0.1', () => console.log('ready'));
} else {
  const socket = net.connect({ port, host: '127.0.0.1' }, () => sendMessage(1, Buffer.from('hello'), 0));
  attachTcp(socket);
}
