// Reads a DWG drawing with LibreDWG's WebAssembly build (@mlightcad/libredwg-web) into its typed database,
// plus what that database leaves out or gets wrong, read from LibreDWG's own objects: line types given as
// BYBLOCK or CONTINUOUS, colours as stored, spline flags, attribute definitions' default values,
// multileader texts of older versions, and the kinds it does not convert (polyface and mesh polylines,
// MINSERT, TRACE, arc-length dimensions).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);

// LibreDWG's DWG_ERR_* bits from DWG_ERR_CRITICAL up: the drawing was not read.
const CRITICAL_ERRORS = [
  [128, 'classes not found'],
  [256, 'section not found'],
  [512, 'page not found'],
  [1024, 'internal error'],
  [2048, 'invalid DWG'],
  [4096, 'I/O error'],
  [8192, 'out of memory'],
];

// DWG lineweight indices to DXF lineweights (hundredths of a millimetre; -1 BYLAYER, -2 BYBLOCK, -3 default).
const LINEWEIGHTS = [
  0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211,
];

export function dxfLineweight(index) {
  if (index >= 0 && index < LINEWEIGHTS.length) return LINEWEIGHTS[index];
  return index === 30 ? -2 : index === 31 ? -3 : -1;
}

// An entity's or layer's colour: ACI index (0 BYBLOCK, 256 BYLAYER) and a true colour when it has one.
function colorOf(c) {
  if (!c) return { aci: 256, rgb: null };
  const method = c.method || (c.rgb >>> 24) & 0xff;
  if (method === 0xc2) return { aci: c.index > 0 && c.index < 256 ? c.index : 256, rgb: c.rgb & 0xffffff };
  if (method === 0xc3) return { aci: c.rgb & 0xff, rgb: null };
  if (method === 0xc0) return { aci: 256, rgb: null };
  if (method === 0xc1) return { aci: 0, rgb: null };
  return { aci: c.index, rgb: null };
}

// Strings read from subclass data of drawings before 2007 (and dictionaries' keys) come back as their bytes
// taken two at a time as UTF-16; the bytes are the drawing's code page.
export function unpackBytes(s, decoder) {
  const bytes = [];
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    bytes.push(c & 0xff, c >> 8);
  }
  const end = bytes.indexOf(0);
  return decoder.decode(Uint8Array.from(end >= 0 ? bytes.slice(0, end) : bytes));
}

// The package's bundle with its entity converter exported as well. One entity that converter cannot convert
// would end the whole conversion: with it at hand, such an entity is skipped instead.
async function importPackage() {
  const dist = path.dirname(require.resolve('@mlightcad/libredwg-web'));
  const glue = '"../wasm/libredwg-web.js"';
  let source = fs.readFileSync(path.join(dist, 'libredwg-web.js'), 'utf8');
  if (!source.includes(glue) || !/^class LibreEntityConverter \{/m.test(source)) {
    return import('@mlightcad/libredwg-web');
  }
  const glueUrl = pathToFileURL(path.join(dist, '..', 'wasm', 'libredwg-web.js')).href;
  source = `${source.split(glue).join(JSON.stringify(glueUrl))}\nexport { LibreEntityConverter };\n`;
  const api = await import(`data:text/javascript;base64,${Buffer.from(source).toString('base64')}`);
  const convert = api.LibreEntityConverter.prototype.convert;
  api.LibreEntityConverter.prototype.convert = function convertOrSkip(object) {
    try {
      return convert.call(this, object);
    } catch {
      return undefined;
    }
  };
  return api;
}

export async function loadLibreDwgWeb(quiet) {
  const api = await importPackage();
  const wasmDir = path.join(path.dirname(require.resolve('@mlightcad/libredwg-web')), '..', 'wasm');
  const wasmBinary = fs.readFileSync(path.join(wasmDir, 'libredwg-web.wasm'));
  const m = await api.createModule({ ...quiet, wasmBinary, locateFile: (name) => path.join(wasmDir, name) });
  return { lib: api.LibreDwg.createByWasmInstance(m), module: api };
}

// The raw objects the database is built from, keyed by entity handle.
class RawPass {
  constructor(lib, api, data) {
    this.lib = lib;
    this.T = api.Dwg_Object_Type;
    this.ENTITY = api.Dwg_Object_Supertype.DWG_SUPERTYPE_ENTITY;
    this.data = data;
    this.byHandle = new Map();
    this.layers = new Map(); // layer handle -> colour as stored
    this.insertedBlock = new Map(); // handle of an INSERT or table -> handle of the block record it shows
    this.extraEntities = []; // entities of kinds the database leaves out, with their owner's handle
    this.extensionDictionaries = new Map(); // clip filter handle -> its extension dictionary's handle
  }

  run() {
    const lib = this.lib;
    const n = lib.dwg_get_num_objects(this.data);
    for (let i = 0; i < n; i++) {
      const obj = lib.dwg_get_object(this.data, i);
      if (!obj) continue;
      try {
        if (lib.dwg_object_get_supertype(obj) === this.ENTITY) this.entity(obj);
        else if (lib.dwg_object_get_fixedtype(obj) === this.T.DWG_TYPE_LAYER) this.layer(obj);
        else if (lib.dwg_object_get_fixedtype(obj) === this.T.DWG_TYPE_BLOCK_HEADER) this.blockHeader(obj);
        else if (lib.dwg_object_get_fixedtype(obj) === this.T.DWG_TYPE_SPATIAL_FILTER) this.spatialFilter(obj);
      } catch {
        // One unreadable object costs that object only.
      }
    }
    return this;
  }

  layer(obj) {
    const tio = this.lib.dwg_object_to_object_tio(obj);
    if (tio) this.layers.set(this.handleOf(obj), colorOf(this.lib.dwg_dynapi_entity_data(tio, 'color')));
  }

  // A block record lists the references that show it (from 2004 on).
  blockHeader(obj) {
    const lib = this.lib;
    const tio = lib.dwg_object_to_object_tio(obj);
    const count = tio ? lib.dwg_dynapi_entity_data(tio, 'num_inserts') : 0;
    const refs = count > 0 ? lib.dwg_dynapi_entity_data(tio, 'inserts') : 0;
    if (!refs) return;
    const handle = this.handleOf(obj);
    for (const r of lib.dwg_ptr_to_object_ref_array(refs, count))
      this.insertedBlock.set(r.absolute_ref.toString(16).toUpperCase(), handle);
  }

  // An inverted clip keeps the boundary the user drew in a record of the clip filter's extension
  // dictionary, which the database does not give with the filter.
  spatialFilter(obj) {
    const lib = this.lib;
    const ref = lib.dwg_object_object_get_xdicobjhandle_object(lib.dwg_object_get_tio(obj));
    if (ref && ref.absolute_ref)
      this.extensionDictionaries.set(this.handleOf(obj), ref.absolute_ref.toString(16).toUpperCase());
  }

  // Where a table of 2010 or later stands: LibreDWG does not decode it, but the table's graphics, kept
  // for programs that do not know tables, open with the transform that places it.
  tablePlacement(obj) {
    const g = this.lib.dwg_entity_get_preview(obj);
    if (!g || g.length < 16 + 128) return null;
    const dv = new DataView(g.buffer, g.byteOffset, g.byteLength);
    const PUSH_MODEL_TRANSFORM = 29;
    if (dv.getUint32(8, true) < 8 + 128 || dv.getUint32(12, true) !== PUSH_MODEL_TRANSFORM) return null;
    const m = Array.from({ length: 12 }, (_, k) => dv.getFloat64(16 + 8 * k, true));
    if (!m.every(Number.isFinite)) return null;
    return { insertionPoint: { x: m[3], y: m[7], z: m[11] }, direction: { x: m[0], y: m[4], z: m[8] } };
  }

  handleOf(obj) {
    return this.lib.dwg_object_get_handle_object(obj).value.toString(16).toUpperCase();
  }

  entity(obj) {
    const lib = this.lib;
    const T = this.T;
    const ent = lib.dwg_object_to_entity(obj);
    const tio = lib.dwg_object_to_entity_tio(obj);
    if (!ent || !tio) return;
    const type = lib.dwg_object_get_fixedtype(obj);
    const handle = this.handleOf(obj);
    const ltype = lib.dwg_object_entity_get_ltype_object_ref(ent);
    const raw = {
      ltypeFlags: lib.dwg_object_entity_get_ltype_flags(ent),
      ltypeHandle: ltype ? ltype.handleref.value.toString(16).toUpperCase() : '',
      ...colorOf(lib.dwg_object_entity_get_color_object(ent)),
    };
    const field = (name) => lib.dwg_dynapi_entity_data(tio, name);
    if (type === T.DWG_TYPE_SPLINE) raw.splineFlags = field('flag');
    else if (type === T.DWG_TYPE_ATTDEF) raw.defaultValue = field('default_value');
    else if (type === T.DWG_TYPE_DIMENSION_ORDINATE) raw.ordinateX = !!field('flag2');
    else if (type === T.DWG_TYPE_TABLE) raw.placement = this.tablePlacement(obj);
    else if (type === T.DWG_TYPE_POLYLINE_2D || type === T.DWG_TYPE_POLYLINE_3D) {
      raw.vertices = this.vertices(obj);
    }
    else if (type === T.DWG_TYPE_DIMENSION_ANG2LN) {
      // The database drops the end of the first extension line.
      raw.angular = {
        xline1Start: field('xline1start_pt'),
        xline1End: field('xline1end_pt'),
        xline2Start: field('xline2start_pt'),
        arc: field('def_pt'),
      };
    }
    this.byHandle.set(handle, raw);

    let extra = null;
    if (type === T.DWG_TYPE_POLYLINE_PFACE || type === T.DWG_TYPE_POLYLINE_MESH) {
      extra = this.mesh(obj, tio, type);
    }
    else if (type === T.DWG_TYPE_TRACE) extra = this.trace(field);
    else if (type === T.DWG_TYPE_MINSERT) extra = this.minsert(obj, tio, field);
    else if (type === T.DWG_TYPE_ARC_DIMENSION) extra = this.arcDimension(field);
    if (extra) {
      const owner = lib.dwg_object_entity_get_ownerhandle_object(ent).absolute_ref;
      this.extraEntities.push({
        owner: owner.toString(16).toUpperCase(),
        space: lib.dwg_object_entity_get_entmode(ent), // 1 paper space, 2 model space: no owner handle then
        entity: {
          ...extra,
          handle,
          layer: this.layerName(ent),
          lineweight: lib.dwg_object_entity_get_line_weight(ent),
        },
      });
    }
  }

  layerName(ent) {
    const ref = this.lib.dwg_object_entity_get_layer_object_ref(ent);
    return { handle: ref.handleref.value.toString(16).toUpperCase() };
  }

  // A 2D or 3D polyline's vertices: the database loses the last one of some drawings before 2004.
  vertices(obj) {
    const lib = this.lib;
    const T = this.T;
    const out = [];
    let sub = lib.get_first_owned_subentity(obj);
    for (let guard = 0; sub && guard < 10000000; guard++) {
      const t = lib.dwg_object_to_entity_tio(sub);
      const type = lib.dwg_object_get_fixedtype(sub);
      const f = (name) => lib.dwg_dynapi_entity_data(t, name);
      if (type === T.DWG_TYPE_VERTEX_2D) {
        const p = f('point');
        out.push({
          x: p.x,
          y: p.y,
          z: p.z,
          startWidth: f('start_width'),
          endWidth: f('end_width'),
          bulge: f('bulge'),
          flag: f('flag'),
          tangentDirection: f('tangent_dir'),
        });
      } else if (type === T.DWG_TYPE_VERTEX_3D) {
        const p = f('point');
        out.push({ x: p.x, y: p.y, z: p.z, flag: f('flag') });
      }
      sub = lib.get_next_owned_subentity(obj, sub);
    }
    return out;
  }

  // POLYLINE with 64 (polyface) or 16 (mesh) set: its vertices, and the faces of a polyface.
  mesh(obj, tio, type) {
    const lib = this.lib;
    const T = this.T;
    const pface = type === T.DWG_TYPE_POLYLINE_PFACE;
    const vertices = [];
    let sub = lib.get_first_owned_subentity(obj);
    for (let guard = 0; sub && guard < 10000000; guard++) {
      const st = lib.dwg_object_to_entity_tio(sub);
      const sft = lib.dwg_object_get_fixedtype(sub);
      if (sft === T.DWG_TYPE_VERTEX_PFACE_FACE) {
        const at = st + lib.dwg_dynapi_entity_field_offset(st, 'vertind');
        vertices.push({ flag: 128, face: lib.dwg_ptr_to_int16_t_array(at, 4) });
      } else if (sft === T.DWG_TYPE_VERTEX_PFACE || sft === T.DWG_TYPE_VERTEX_MESH) {
        vertices.push({ flag: pface ? 192 : 64, point: lib.dwg_dynapi_entity_data(st, 'point') });
      }
      sub = lib.get_next_owned_subentity(obj, sub);
    }
    const field = (name) => lib.dwg_dynapi_entity_data(tio, name);
    return pface
      ? { type: 'POLYFACE', flag: 64, m: field('numverts'), n: field('numfaces'), vertices }
      : {
          type: 'POLYMESH',
          flag: 16 | (field('flag') & 0x21), // closed in M and N
          m: field('num_m_verts'),
          n: field('num_n_verts'),
          vertices,
        };
  }

  trace(field) {
    return {
      type: 'TRACE',
      corners: [field('corner1'), field('corner2'), field('corner3'), field('corner4')],
      elevation: field('elevation') || 0,
      thickness: field('thickness') || 0,
      extrusionDirection: field('extrusion'),
    };
  }

  minsert(obj, tio, field) {
    const lib = this.lib;
    const ref = field('block_header');
    const block = ref ? lib.dwg_ref_get_absref(ref) : 0;
    const scale = field('scale') || { x: 1, y: 1, z: 1 };
    return {
      type: 'MINSERT',
      blockHandle: block ? block.toString(16).toUpperCase() : '',
      insertionPoint: field('ins_pt'),
      xScale: scale.x,
      yScale: scale.y,
      zScale: scale.z,
      rotation: field('rotation') || 0,
      columnCount: field('num_cols'),
      rowCount: field('num_rows'),
      columnSpacing: field('col_spacing'),
      rowSpacing: field('row_spacing'),
      extrusionDirection: field('extrusion'),
    };
  }

  // An arc-length dimension: its picture is its block, as other dimensions' are. Drawings before 2000 keep
  // no user text or measurement (zero here); their own DXF export shows the block as an anonymous reference.
  arcDimension(field) {
    const handle = (name) => {
      const ref = field(name);
      const h = ref ? this.lib.dwg_ref_get_absref(ref) : 0;
      return h ? h.toString(16).toUpperCase() : '';
    };
    return {
      type: 'ARC_DIMENSION',
      blockHandle: handle('block'),
      styleHandle: handle('dimstyle'),
      definitionPoint: field('def_pt'),
      textPoint: field('text_midpt'),
      elevation: field('elevation') || 0,
      flags: field('flag'),
      attachmentPoint: field('attachment'),
      measurement: field('act_measurement'),
      text: field('user_text'),
      textRotation: field('text_rotation'),
      extrusionDirection: field('extrusion'),
      xline1Point: field('xline1_pt'),
      xline2Point: field('xline2_pt'),
      centerPoint: field('center_pt'),
      isPartial: field('is_partial'),
      startParameter: field('arc_start_param'),
      endParameter: field('arc_end_param'),
      hasLeader: field('has_leader'),
      leader1Point: field('leader1_pt'),
      leader2Point: field('leader2_pt'),
    };
  }
}

function criticalError(code) {
  const names = CRITICAL_ERRORS.filter(([bit]) => code & bit).map(([, name]) => name);
  return names.length ? names.join(', ') : null;
}

// Reads the drawing; throws with LibreDWG's reason when it cannot.
export async function readDwg(bytes, quiet) {
  const { lib, module: api } = await loadLibreDwgWeb(quiet);
  const m = lib.wasmInstance;
  m.FS.writeFile('drawing.dwg', new Uint8Array(bytes));
  const result = m.dwg_read_file('drawing.dwg');
  m.FS.unlink('drawing.dwg');
  const critical = criticalError(result.error);
  if (critical || !result.data) throw new Error(`cannot read the drawing (${critical || 'no data'})`);
  const data = result.data;
  const version = (api.dwgVersions[m.dwg_get_version_type(data)] || {}).hdr || '';
  const preR2007 = /^AC10(\d\d)$/.test(version) && Number(version.slice(4)) < 21;
  const codepage = lib.dwg_get_codepage(data);
  let decoder;
  try {
    decoder = new TextDecoder(api.dwgCodePageToEncoding(codepage) || 'windows-1252');
  } catch {
    decoder = new TextDecoder('windows-1252');
  }
  const db = lib.convert(data);
  const raw = new RawPass(lib, api, data).run();
  lib.dwg_free(data);
  return {
    db,
    raw,
    version,
    codepage: (api.DwgCodePage[codepage] || '').replace(/^CP_/, ''),
    // Texts of subclass data (a multileader's) as they were written.
    subclassText: preR2007 ? (s) => unpackBytes(s, decoder) : (s) => s,
  };
}
