// Differential reference for the ChaCha ciphers: Node.js's own crypto (OpenSSL inside) seals
// random messages with 'chacha20-poly1305' and enciphers them with 'chacha20', feeding its
// cipher in random pieces. Prints known-answer records for test_NodeDifferential.
// Usage: node node_chacha_reference.js <seed> <count> [longest message, default 300]
'use strict';
const crypto = require('crypto');

let state = (Number(process.argv[2]) >>> 0) || 1;
function next() { // xorshift32: the same cases for the same seed
  state ^= state << 13; state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5; state >>>= 0;
  return state;
}
const below = (n) => next() % n;
const bytes = (n) => Buffer.from(Array.from({ length: n }, () => below(256)));

function inPieces(cipher, data) {
  const out = [];
  for (let at = 0; at < data.length;) {
    const n = 1 + below(Math.min(data.length - at, 70));
    out.push(cipher.update(data.subarray(at, at + n)));
    at += n;
  }
  out.push(cipher.final());
  return Buffer.concat(out);
}

function record(fields) {
  for (const [name, value] of Object.entries(fields)) {
    console.log(`${name} = ${Buffer.isBuffer(value) ? value.toString('hex').toUpperCase() : value}`);
  }
  console.log('');
}

const count = Number(process.argv[3]) || 100;
const longest = Number(process.argv[4]) || 300; // the longest message, in bytes
for (let i = 0; i < count; ++i) {
  const key = bytes(32), nonce = bytes(12), ad = bytes(below(301)), plain = bytes(below(longest + 1));
  const sealer = crypto.createCipheriv('chacha20-poly1305', key, nonce, { authTagLength: 16 });
  sealer.setAAD(ad);
  const sealed = inPieces(sealer, plain);
  record({ Mode: 'aead', Key: key, Nonce: nonce, AD: ad, PT: plain, CT: sealed,
           Tag: sealer.getAuthTag() });

  // The link's stream: counter 0 (the first four IV bytes), then the 12-byte nonce.
  const stream = crypto.createCipheriv('chacha20', key, Buffer.concat([Buffer.alloc(4), nonce]));
  record({ Mode: 'stream', Key: key, Nonce: nonce, PT: plain, CT: inPieces(stream, plain) });
}
