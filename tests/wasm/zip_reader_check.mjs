// The kit's zip reader built in WebAssembly, inflating with fflate as the page does, gives the
// same answer as the native build (zlib) for each archive made here: stored and deflated members,
// ones larger than a piece fflate is given at once, bytes after the stream's end, and damaged,
// cut and missing ones.
// Usage: node zip_reader_check.mjs WASM_ZIP_MEMBER_JS NATIVE_ZIP_MEMBER
// Each WebAssembly run is a node process of its own (this script, given --run), which the module
// ends with main's status, its output written straight to standard output as the native one's.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { constants, deflateRawSync } from "node:zlib";

import { oneMemberZip } from "../one_member_zip.mjs";

const here = fileURLToPath(import.meta.url);
// What a program says of `args`, and its status.
function run(program, args) {
  const done = spawnSync(program, args, { encoding: "utf8" });
  return `${done.stdout}${done.stderr}status ${done.status}\n`;
}


const placeholder = Buffer.from(
  '<?xml version="1.0"?><office:document-content><table:table-cell>ka1 kb2</table:table-cell>' +
    "</office:document-content>\n",
);
// Larger than fflate is given at once, and stored in the stream (level 0), so that its
// deflated bytes are larger too.
const large = Buffer.alloc(150 * 1024);
for (let i = 0, x = 1; i < large.length; ++i) {
  x = (x * 1103515245 + 12345) >>> 0;
  large[i] = 65 + ((x >>> 24) % 26); // letters in no order, so that a byte out of place shows
}
// Letters alone, in blocks of 32,767 (memLevel 9) of about 4.8 bits each: the last block,
// from about 58 KiB of the stream to 77, goes on past the first piece fflate is given.
const letters = large.subarray(0, 3 * 32767 + 32000);
const acrossPieces = deflateRawSync(letters, {
  memLevel: 9,
  strategy: constants.Z_HUFFMAN_ONLY,
});
const deflated = deflateRawSync(placeholder);
const deflatedLarge = deflateRawSync(large, { level: 0 });
const flipped = Buffer.from(deflated);
flipped[Math.floor(flipped.length / 2)] ^= 0x10;
// zip's CRC-32, bit by bit (node's zlib has none before node 20.15).
function crcOf(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  return ~crc >>> 0;
}

const cases = {
  stored: oneMemberZip("content.xml", placeholder, 0, placeholder.length, crcOf(placeholder)),
  deflated: oneMemberZip("content.xml", deflated, 8, placeholder.length, crcOf(placeholder)),
  "deflated-large": oneMemberZip("content.xml", deflatedLarge, 8, large.length, crcOf(large)),
  "last-block-across-pieces": oneMemberZip(
    "content.xml",
    acrossPieces,
    8,
    letters.length,
    crcOf(letters),
  ),
  "bytes-after-the-end": oneMemberZip(
    "content.xml",
    Buffer.concat([deflated, Buffer.from("after")]),
    8,
    placeholder.length,
    crcOf(placeholder),
  ),
  "a-byte-changed": oneMemberZip("content.xml", flipped, 8, placeholder.length, crcOf(placeholder)),
  "cut-short": oneMemberZip(
    "content.xml",
    deflatedLarge.subarray(0, deflatedLarge.length - 1000),
    8,
    large.length,
    crcOf(large),
  ),
  "no-deflate-stream": oneMemberZip("content.xml", Buffer.from([0xff, 0xff, 0xff, 0xff]), 8, 3, 0),
  "wrong-size": oneMemberZip("content.xml", deflated, 8, placeholder.length - 1, crcOf(placeholder)),
  "no-content": oneMemberZip("styles.xml", deflated, 8, placeholder.length, crcOf(placeholder)),
  "not-an-archive": Buffer.from("ka1 kb2\n"),
};

async function check(wasmDriver, nativeDriver) {
  if (!wasmDriver || !nativeDriver) {
    console.error("usage: node zip_reader_check.mjs WASM_ZIP_MEMBER_JS NATIVE_ZIP_MEMBER");
    process.exit(2);
  }
  const folder = mkdtempSync(join(tmpdir(), "zip-reader-check-"));
  let failed = 0;
  try {
    for (const [name, bytes] of Object.entries(cases)) {
      const path = join(folder, name + ".ods");
      writeFileSync(path, bytes);
      const native = run(nativeDriver, [path, "content.xml"]);
      const wasm = run(process.execPath, [here, "--run", wasmDriver, path, "content.xml"]);
      const same = wasm === native;
      if (!same) ++failed;
      console.log(`${same ? "same" : "DIFFERENT"}  ${name}: ${native.split("\n")[0]}`);
      if (!same) console.log(`natively:\n${native}in WebAssembly:\n${wasm}`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const count = Object.keys(cases).length;
  console.log(`${count - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

if (process.argv[2] === "--run") {
  // fflate as the page has it: from the workbench's npm install, on globalThis.
  const workbench = join(dirname(here), "../../kit/workbench/package.json");
  globalThis.fflate = createRequire(workbench)("fflate");
  createRequire(here)(process.argv[3])({ arguments: process.argv.slice(4) });
} else {
  await check(process.argv[2], process.argv[3]);
}
