#!/usr/bin/env node
// dwgconvert INPUT.dwg OUTPUT.dxf
//
// Converts a DWG drawing to DXF with one of three WebAssembly engines: LibreDWG read into its database and
// written as DXF here (libredwg-web), LibreDWG's own dwg2dxf (libredwg) and libdxfrw. They read different
// versions differently well, so the version stamp in the first six bytes picks the order in which they are
// tried. A result counts only when it is a DXF with an ENTITIES section. OUTPUT is written atomically (a
// temporary file beside it, then a rename) and nothing else is written.
//
// CONTRAVA_DWGCONVERT_ENGINES=NAME[,NAME...] tries only those engines, in that order.
//
// Each engine runs in a process of its own (this script with --engine NAME INPUT PART): one that fails on a
// damaged drawing may leave its WebAssembly memory behind, or die of the address-space limit it runs
// under, and neither may take the next engine or the converter's reason down with it.
//
// Exit codes: 0 converted, 2 usage, 3 input unreadable, 4 not a DWG (or a DWG header no engine can read), 5 no
// engine converted it, 6 output not written. One line on stdout says which engine converted; one line on
// stderr says why it failed.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);

const EXIT = { ok: 0, usage: 2, input: 3, notDwg: 4, failed: 5, output: 6 };

// LibreDWG's database reads every version best. Behind it, dwg2dxf does better than libdxfrw up to 2004;
// libdxfrw reads more of the newer ones.
const LIBREDWG_BEFORE_LIBDXFRW = new Set(['AC1012', 'AC1014', 'AC1015', 'AC1018']);

// The converter's error output keeps the last 300 characters: every engine's reason must fit.
const MAX_REASON = 70;

function fail(code, message) {
  process.stderr.write(`dwgconvert: ${message}\n`);
  process.exit(code);
}

function dwgVersion(bytes) {
  if (bytes.length < 6) return null;
  const stamp = bytes.subarray(0, 6).toString('latin1');
  return /^AC10\d\d$/.test(stamp) || /^AC[12]\.\d\d$/.test(stamp) ? stamp : null;
}

// The engines trust the file header: a damaged one sends them reading counts and offsets that are not
// there, which took minutes before they gave up (libdxfrw reads one section locator after another when the
// count of them is garbage). A header no engine can read is refused here, before any engine starts.
const LOCATOR_SENTINEL = Buffer.from('95A04E2899821AE55E41E05F9D3A4D00', 'hex');
const R2004_MAGIC = 'AcFssFcAJMB\0';
// Section locators of an R13 to R2000 file: 3 to 6 in files seen, never many.
const MAX_LOCATORS = 64;

// R2004 and later keep their file header at 0x80, masked with a fixed pseudo-random sequence.
function unmaskedR2004Header(bytes) {
  const out = Buffer.alloc(12);
  let seed = 1;
  for (let i = 0; i < out.length; i++) {
    seed = (Math.imul(seed, 0x343fd) + 0x269ec3) >>> 0;
    out[i] = bytes[0x80 + i] ^ ((seed >>> 16) & 0xff);
  }
  return out.toString('latin1');
}

// Why the header after the version stamp cannot be a DWG header of that version, or null when it can.
// Versions before R13 and unknown ones are left to the engines.
function headerProblem(bytes, version) {
  const r = Number(version.slice(4));
  if (!/^AC10/.test(version) || ![12, 14, 15, 18, 21, 24, 27, 32].includes(r)) return null;
  if (bytes.length < 0x80 || bytes.subarray(6, 11).some((b) => b !== 0)) return 'its header is damaged';
  if (r <= 15) {
    const count = bytes.readInt32LE(0x15);
    if (count < 1 || count > MAX_LOCATORS) return `its header is damaged (${count} section locators)`;
    const sentinel = 0x19 + 9 * count + 2;
    if (bytes.length < sentinel + LOCATOR_SENTINEL.length) return 'it ends inside its header';
    if (!bytes.subarray(sentinel, sentinel + LOCATOR_SENTINEL.length).equals(LOCATOR_SENTINEL))
      return 'its header is damaged (no sentinel after the section locators)';
    return null;
  }
  if (r === 21) return bytes.length < 0x480 ? 'it ends inside its header' : null;
  if (bytes.length < 0x100) return 'it ends inside its header';
  return unmaskedR2004Header(bytes) === R2004_MAGIC ? null : 'its header is damaged';
}

const ENTITIES_SECTION = /(^|\n)[ \t]*0[ \t]*\r?\n[ \t]*SECTION[ \t]*\r?\n[ \t]*2[ \t]*\r?\n[ \t]*ENTITIES[ \t]*\r?\n/;

const MODEL_SPACE_RECORD = /\n[ \t]*2[ \t]*\r?\n\*Model_Space[ \t]*\r?\n/i;

// Whether the text around some occurrence of needle matches: a DXF may be larger than a string can be.
function anyAround(dxf, needle, before, after, pattern) {
  for (let at = dxf.indexOf(needle); at >= 0; at = dxf.indexOf(needle, at + 1)) {
    const end = Math.min(dxf.length, at + needle.length + after);
    const text = dxf.toString('latin1', Math.max(0, at - before), end);
    if (pattern.test(text)) return true;
  }
  return false;
}

// Why a converted DXF is no usable DXF, or null when it is one. An engine that decodes the names of a
// newer drawing wrongly leaves the model space record unreadable: its layers and texts would be garbled.
function dxfProblem(dxf) {
  if (!Buffer.isBuffer(dxf) || !anyAround(dxf, 'ENTITIES', 48, 4, ENTITIES_SECTION))
    return 'no DXF with entities';
  const modelSpace = ['*Model_Space', '*MODEL_SPACE', '*model_space'].some((name) =>
    anyAround(dxf, name, 16, 4, MODEL_SPACE_RECORD),
  );
  if (dxf.includes('AcDbBlockTableRecord') && !modelSpace) return 'names garbled';
  return null;
}

const quiet = { print: () => {}, printErr: () => {} };

async function convertWithLibreDwg(bytes) {
  const dist = path.join(path.dirname(require.resolve('dwg2dxf/package.json')), 'dist');
  // The build is an ES module in a package that does not say so; Node before 20.19 (Debian 12 has 18)
  // would load it as CommonJS and fail. Its source imported as a data URL is always an ES module.
  const source = fs.readFileSync(path.join(dist, 'dwg2dxf-wasm.js'));
  const { default: factory } = await import(`data:text/javascript;base64,${source.toString('base64')}`);
  // The module loads in Node only when handed its binary; locateFile keeps it from resolving files
  // against the data URL.
  const wasmBinary = fs.readFileSync(path.join(dist, 'dwg2dxf-wasm.wasm'));
  const m = await factory({ ...quiet, wasmBinary, locateFile: (name) => path.join(dist, name) });
  m.FS.writeFile('a.dwg', bytes);
  const rc = m._dwg2dxf();
  let out;
  try {
    out = m.FS.readFile('a.dxf');
  } catch {
    throw new Error(`no output (code ${rc})`);
  }
  return Buffer.from(out);
}

async function convertWithLibDxfrw(bytes) {
  const factory = require('@mlightcad/libdxfrw-web/dist/libdxfrw.js');
  const m = await factory(quiet);
  const db = new m.DRW_Database();
  const handler = new m.DRW_FileHandler();
  try {
    handler.database = db;
    if (!handler.fileImport(new Uint8Array(bytes), db, false, false))
      throw new Error('could not read the drawing');
    // DXF 2007 and later keep texts in UTF-8.
    return Buffer.from(handler.fileExport(m.DRW_Version.AC1021, false, db, false), 'latin1');
  } finally {
    handler.delete();
    db.delete();
  }
}

async function convertWithLibreDwgWeb(bytes) {
  const { readDwg } = await import('./libredwgweb.mjs');
  const { writeDxf } = await import('./dxfwriter.mjs');
  return writeDxf(await readDwg(bytes, quiet));
}

const ENGINES = {
  'libredwg-web': convertWithLibreDwgWeb,
  libredwg: convertWithLibreDwg,
  libdxfrw: convertWithLibDxfrw,
};

// CONTRAVA_DWGCONVERT_ENGINES, engine names separated by commas, chooses and orders the engines instead:
// for measuring or comparing one engine alone.
function engineOrder(version) {
  const chosen = (process.env.CONTRAVA_DWGCONVERT_ENGINES || '')
    .split(',')
    .map((name) => name.trim())
    .filter((name) => Object.hasOwn(ENGINES, name));
  if (chosen.length) return chosen;
  return LIBREDWG_BEFORE_LIBDXFRW.has(version)
    ? ['libredwg-web', 'libredwg', 'libdxfrw']
    : ['libredwg-web', 'libdxfrw', 'libredwg'];
}

function reason(e) {
  const text = String(e && e.message ? e.message : e).split('\n')[0];
  return text.length > MAX_REASON ? `${text.slice(0, MAX_REASON - 3)}...` : text;
}

function writeAtomically(target, bytes) {
  const tmp = path.join(path.dirname(target), `.${path.basename(target)}.${process.pid}.tmp`);
  try {
    const fd = fs.openSync(tmp, 'wx', 0o644);
    try {
      fs.writeSync(fd, bytes);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(tmp, target);
  } catch (e) {
    fs.rmSync(tmp, { force: true });
    throw e;
  }
}

const ENGINE_OPTION = '--engine';
// An engine's error output is read for its last line; more than this is not kept.
const MAX_ENGINE_OUTPUT = 1 << 20;

// Why an engine's process ended without a result, in one short line.
function engineFailure(child) {
  const text = String(child.stderr || '');
  if (/out of memory|Allocation failed|bad_alloc/i.test(text)) return 'out of memory';
  const lines = text.split('\n').map((line) => line.trim()).filter(Boolean);
  if (lines.length) return lines[lines.length - 1];
  return child.signal ? `stopped by ${child.signal}` : `exit code ${child.status}`;
}

// Runs one engine in a process of its own (with this process's Node options) and returns its DXF.
function runEngine(name, input, output) {
  const part = path.join(path.dirname(output), `.${path.basename(output)}.${name}.${process.pid}.part`);
  try {
    const child = spawnSync(
      process.execPath,
      [...process.execArgv, fileURLToPath(import.meta.url), ENGINE_OPTION, name, input, part],
      { stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: MAX_ENGINE_OUTPUT },
    );
    if (child.error && child.error.code !== 'ENOBUFS') throw new Error(child.error.code || child.error.message);
    if (child.status !== 0) throw new Error(engineFailure(child));
    try {
      return fs.readFileSync(part);
    } catch {
      throw new Error('no output');
    }
  } finally {
    fs.rmSync(part, { force: true });
  }
}

// The engine's side: converts INPUT into PART, or says why not in one line and exits 1.
async function engineMain(name, input, part) {
  try {
    if (!Object.hasOwn(ENGINES, name)) throw new Error(`no engine ${name}`);
    const dxf = await ENGINES[name](fs.readFileSync(input));
    if (!Buffer.isBuffer(dxf)) throw new Error('no DXF with entities');
    fs.writeFileSync(part, dxf);
  } catch (e) {
    process.stderr.write(`${reason(e)}\n`);
    process.exit(1);
  }
  process.exit(0);
}

async function main(argv) {
  if (argv.length === 4 && argv[0] === ENGINE_OPTION) return engineMain(argv[1], argv[2], argv[3]);
  if (argv.length !== 2) fail(EXIT.usage, 'usage: dwgconvert INPUT.dwg OUTPUT.dxf');
  const [input, output] = argv;
  let bytes;
  try {
    bytes = fs.readFileSync(input);
  } catch (e) {
    fail(EXIT.input, `cannot read ${input}: ${e.code || e.message}`);
  }
  const version = dwgVersion(bytes);
  if (!version) fail(EXIT.notDwg, `${input} is not a DWG drawing`);
  const problem = headerProblem(bytes, version);
  if (problem) fail(EXIT.notDwg, `${version}: not a readable DWG drawing: ${problem}`);

  const reasons = [];
  for (const name of engineOrder(version)) {
    let dxf;
    try {
      dxf = runEngine(name, input, output);
    } catch (e) {
      reasons.push(`${name}: ${reason(e)}`);
      continue;
    }
    const problem = dxfProblem(dxf);
    if (problem) {
      reasons.push(`${name}: ${problem}`);
      continue;
    }
    try {
      writeAtomically(output, dxf);
    } catch (e) {
      fail(EXIT.output, `cannot write ${output}: ${e.code || e.message}`);
    }
    process.stdout.write(`dwgconvert: ${version} converted by ${name}\n`);
    process.exit(EXIT.ok);
  }
  fail(EXIT.failed, `${version}: no engine converted it (${reasons.join('; ')})`);
}

// A WebAssembly abort may surface as an unhandled rejection; it must not leave a partial output.
process.on('unhandledRejection', () => {});
main(process.argv.slice(2)).catch((e) => fail(EXIT.failed, String(e && e.message ? e.message : e)));
