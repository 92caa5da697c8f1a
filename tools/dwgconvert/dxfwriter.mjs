// Writes the drawing LibreDWG read (libredwgweb.mjs) as an ASCII DXF of version 2018 (AC1032, texts in
// UTF-8), laid out as AutoCAD lays out its own: header, tables, blocks, entities, objects.
//
// Written: lines, circles, arcs, ellipses, splines, light, 2D and 3D polylines, polyface and mesh polylines,
// texts, multi-line texts, attributes and their definitions, inserts (MINSERT arrays too), tables as their
// blocks, dimensions (arc-length ones too), leaders, multileaders, hatches, solids, traces, 3D faces,
// points, wipeouts, images, xlines, rays, multilines and viewports; layouts, dictionaries, clip filters and
// the records of inverted clips among the objects.
// Left out: kinds the drawing's reader has no use for (3D solids, regions, bodies, surfaces, lights,
// tolerances, jogged dimensions, OLE frames, proxies, sections) and shapes, which a DXF names by their
// name in the shape file, a name the DWG does not hold.
import { interpolate } from './fitspline.mjs';
import { dxfLineweight } from './libredwgweb.mjs';

const DEG = 180 / Math.PI;

function num(v) {
  return typeof v === 'number' && Number.isFinite(v) ? String(v) : '0';
}

// A group value is one line: line breaks become spaces, other control characters go.
function line(s) {
  return String(s ?? '').replace(/\r\n|[\r\n]/g, ' ').replace(/[\x00-\x08\x0b-\x1f]/g, '');
}

// MTEXT keeps its line breaks as \P.
function mtextValue(s) {
  return String(s ?? '').replace(/\r\n|[\r\n]/g, '\\P');
}

// Pieces of at most 250 characters, never splitting a surrogate pair.
function chunks(s, size = 250) {
  const out = [];
  let i = 0;
  while (s.length - i > size) {
    let end = i + size;
    const c = s.charCodeAt(end - 1);
    if (c >= 0xd800 && c <= 0xdbff) end--;
    out.push(s.slice(i, end));
    i = end;
  }
  out.push(s.slice(i));
  return out;
}

const Z = { x: 0, y: 0, z: 0 };
const UP = { x: 0, y: 0, z: 1 };

function isUp(n) {
  if (!n || (!n.x && !n.y && !n.z)) return true; // none given
  return Math.abs(n.x || 0) < 1e-12 && Math.abs(n.y || 0) < 1e-12 && (n.z || 0) > 0;
}

const X_AXIS = { x: 1, y: 0, z: 0 };

// Group codes of real values, and those of them that begin a point (x; y and z follow 10 and 20 later).
function isRealCode(c) {
  return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
    (c >= 1010 && c <= 1059);
}

function isPointCode(c) {
  return (c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c === 210 || (c >= 1010 && c <= 1013);
}

// A direction in the drawing plane: finite, with no z, and of unit length when stored as such (within
// rounding); null otherwise. A transform's axis carries the transform's scale: it is only normalised.
function planeDirection(v, stored) {
  if (!v || ![v.x, v.y, v.z ?? 0].every(Number.isFinite)) return null;
  const length = Math.hypot(v.x, v.y);
  if (!(length > 1e-12) || Math.abs(v.z ?? 0) > 1e-9 * length) return null;
  if (stored && Math.abs(length - 1) > 1e-6) return null;
  return { x: v.x / length, y: v.y / length, z: 0 };
}

// A table's horizontal direction: the one the table stores, unless what LibreDWG read there is no unit
// vector in the plane (it reads tables of 2004 and 2007 so), then the axis of the table's own graphics,
// else the x axis.
function tableDirection(stored, graphicsAxis) {
  return planeDirection(stored, true) || planeDirection(graphicsAxis, false) || X_AXIS;
}

const DIM_SUBCLASS = {
  0: 'AcDbRotatedDimension',
  1: null,
  2: 'AcDb2LineAngularDimension',
  3: 'AcDbDiametricDimension',
  4: 'AcDbRadialDimension',
  5: 'AcDb3PointAngularDimension',
  6: 'AcDbOrdinateDimension',
};

// DIMSTYLE group codes of the dimension variables.
const DIMSTYLE_CODES = [
  ['DIMPOST', 3], ['DIMAPOST', 4], ['DIMSCALE', 40], ['DIMASZ', 41], ['DIMEXO', 42], ['DIMDLI', 43],
  ['DIMEXE', 44], ['DIMRND', 45], ['DIMDLE', 46], ['DIMTP', 47], ['DIMTM', 48], ['DIMTXT', 140],
  ['DIMCEN', 141], ['DIMTSZ', 142], ['DIMALTF', 143], ['DIMLFAC', 144], ['DIMTVP', 145], ['DIMTFAC', 146],
  ['DIMGAP', 147], ['DIMALTRND', 148], ['DIMTOL', 71], ['DIMLIM', 72], ['DIMTIH', 73], ['DIMTOH', 74],
  ['DIMSE1', 75], ['DIMSE2', 76], ['DIMTAD', 77], ['DIMZIN', 78], ['DIMAZIN', 79], ['DIMALT', 170],
  ['DIMALTD', 171], ['DIMTOFL', 172], ['DIMSAH', 173], ['DIMTIX', 174], ['DIMSOXD', 175], ['DIMCLRD', 176],
  ['DIMCLRE', 177], ['DIMCLRT', 178], ['DIMADEC', 179], ['DIMDEC', 271], ['DIMTDEC', 272], ['DIMALTU', 273],
  ['DIMALTTD', 274], ['DIMAUNIT', 275], ['DIMFRAC', 276], ['DIMLUNIT', 277], ['DIMDSEP', 278],
  ['DIMTMOVE', 279], ['DIMJUST', 280], ['DIMSD1', 281], ['DIMSD2', 282], ['DIMTOLJ', 283], ['DIMTZIN', 284],
  ['DIMALTZ', 285], ['DIMALTTZ', 286], ['DIMUPT', 288], ['DIMATFIT', 289],
];

// Header variables: name, group code, kind (r real, i integer, s string, p point, q 2D point).
const HEADER_VARS = [
  ['INSBASE', 10, 'p'], ['EXTMIN', 10, 'p'], ['EXTMAX', 10, 'p'], ['LIMMIN', 10, 'q'], ['LIMMAX', 10, 'q'],
  ['ORTHOMODE', 70, 'i'], ['FILLMODE', 70, 'i'], ['MIRRTEXT', 70, 'i'], ['LTSCALE', 40, 'r'],
  ['ATTMODE', 70, 'i'], ['TEXTSIZE', 40, 'r'], ['TRACEWID', 40, 'r'], ['TEXTSTYLE', 7, 's'],
  ['CLAYER', 8, 's'], ['CELTYPE', 6, 's'], ['CELTSCALE', 40, 'r'], ['DIMSCALE', 40, 'r'], ['DIMASZ', 40, 'r'],
  ['DIMEXO', 40, 'r'],
  ['DIMDLI', 40, 'r'], ['DIMEXE', 40, 'r'], ['DIMTP', 40, 'r'], ['DIMTM', 40, 'r'], ['DIMTXT', 40, 'r'],
  ['DIMCEN', 40, 'r'], ['DIMTSZ', 40, 'r'], ['DIMTOL', 70, 'i'], ['DIMLIM', 70, 'i'], ['DIMTIH', 70, 'i'],
  ['DIMTOH', 70, 'i'], ['DIMSE1', 70, 'i'], ['DIMSE2', 70, 'i'], ['DIMTAD', 70, 'i'], ['DIMZIN', 70, 'i'],
  ['DIMPOST', 1, 's'], ['DIMAPOST', 1, 's'], ['DIMLFAC', 40, 'r'], ['DIMGAP', 40, 'r'], ['DIMDEC', 70, 'i'],
  ['DIMADEC', 70, 'i'], ['DIMDSEP', 70, 'i'], ['DIMSTYLE', 2, 's'], ['LUNITS', 70, 'i'], ['LUPREC', 70, 'i'],
  ['AUNITS', 70, 'i'], ['AUPREC', 70, 'i'], ['ANGBASE', 50, 'r'], ['ANGDIR', 70, 'i'], ['PDMODE', 70, 'i'],
  ['PDSIZE', 40, 'r'], ['PLINEWID', 40, 'r'], ['PSLTSCALE', 70, 'i'], ['INSUNITS', 70, 'i'],
  ['MEASUREMENT', 70, 'i'],
];

export class DxfWriter {
  constructor({ db, raw, version, codepage, subclassText }) {
    this.db = db;
    this.raw = raw;
    this.codepage = codepage;
    this.subclassText = subclassText;
    const m = /^AC10(\d\d)$/.exec(version || '');
    this.hasLineweights = !m || Number(m[1]) >= 15; // lineweights came with 2000
    this.out = []; // code and value strings not yet joined
    this.parts = []; // the text so far, joined and encoded in pieces: no string grows past V8's limit
    this.layerNames = new Map(db.tables.LAYER.entries.map((l) => [l.handle, l.name]));
    this.ltypeNames = new Map(db.tables.LTYPE.entries.map((l) => [l.handle, l.name]));
    this.records = db.tables.BLOCK_RECORD.entries;
    this.recordNames = new Map(this.records.map((r) => [r.handle, r.name]));
    this.dimstyleNames = new Map((db.tables.DIMSTYLE?.entries || []).map((d) => [d.handle, d.name]));
    // New objects (blocks' begin and end, vertices, sequence ends) take handles above every handle in
    // the drawing. The header's HANDSEED is no help: the database gives it unconverted.
    let max = 0n;
    const seen = (h) => {
      if (typeof h !== 'string' || !/^[0-9A-F]{1,16}$/i.test(h)) return;
      const v = BigInt(`0x${h}`);
      if (v > max) max = v;
    };
    for (const table of Object.values(db.tables)) for (const t of table.entries) seen(t.handle);
    for (const list of Object.values(db.objects)) {
      for (const o of list) {
        seen(o.handle);
        for (const h of Object.values(o.entries || {})) seen(h);
      }
    }
    for (const r of this.records) for (const e of r.entities) seen(e.handle);
    for (const h of raw.byHandle.keys()) seen(h);
    this.nextHandle = max + 1n;
    this.extraByOwner = new Map();
    const spaces = {
      1: this.records.find((r) => this.isActivePaper(r)),
      2: this.records.find((r) => this.isModel(r)),
    };
    for (const x of raw.extraEntities) {
      x.entity.layer = this.layerNames.get(x.entity.layer.handle) || '0';
      const owner = x.owner !== '0' ? x.owner : spaces[x.space]?.handle;
      if (!owner) continue;
      if (!this.extraByOwner.has(owner)) this.extraByOwner.set(owner, []);
      this.extraByOwner.get(owner).push(x.entity);
    }
  }

  newHandle() {
    return (this.nextHandle++).toString(16).toUpperCase();
  }

  pair(code, value) {
    this.out.push(String(code), value);
  }

  str(code, s) {
    this.pair(code, line(s));
  }

  int(code, v) {
    this.pair(code, String(Math.trunc(Number(v) || 0)));
  }

  real(code, v) {
    this.pair(code, num(v));
  }

  point(code, p, z = true) {
    const q = p || Z;
    this.real(code, q.x);
    this.real(code + 10, q.y);
    if (z) this.real(code + 20, q.z ?? 0);
  }

  extrusion(n) {
    if (!isUp(n)) this.point(210, n);
  }

  flush(min = 0) {
    if (this.out.length <= min) return;
    this.parts.push(Buffer.from(`${this.out.join('\n')}\n`, 'utf8'));
    this.out = [];
  }

  write() {
    this.tables();
    this.blocks();
    this.entities();
    this.objects();
    this.pair(0, 'EOF');
    this.flush();
    // The header comes first but is written last: it holds the next free handle.
    const body = this.parts;
    this.parts = [];
    this.header();
    this.flush();
    return Buffer.concat([...this.parts, ...body]);
  }

  // ---- sections

  header() {
    const h = this.db.header;
    this.pair(0, 'SECTION');
    this.pair(2, 'HEADER');
    this.pair(9, '$ACADVER');
    this.pair(1, 'AC1032');
    this.pair(9, '$DWGCODEPAGE');
    this.pair(3, /^ANSI_\d+$/.test(this.codepage) ? this.codepage : 'ANSI_1252');
    for (const [name, code, kind] of HEADER_VARS) {
      const v = h[name];
      if (v === undefined || v === null) continue;
      this.pair(9, `$${name}`);
      if (kind === 'p' || kind === 'q') this.point(code, v, kind === 'p');
      else if (kind === 's') this.str(code, v);
      else if (kind === 'i') this.int(code, typeof v === 'object' ? v.index : v);
      else this.real(code, v);
    }
    this.pair(9, '$HANDSEED');
    this.pair(5, this.nextHandle.toString(16).toUpperCase());
    this.pair(0, 'ENDSEC');
  }

  // A table's handle is its control object's, which owns its entries.
  tableHead(name, entries) {
    const owned = entries.find((e) => e.ownerHandle && e.ownerHandle !== '0');
    const handle = owned ? owned.ownerHandle : this.newHandle();
    this.pair(0, 'TABLE');
    this.pair(2, name);
    this.pair(5, handle);
    this.pair(330, '0');
    this.pair(100, 'AcDbSymbolTable');
    this.int(70, entries.length);
    return handle;
  }

  entryHead(type, e, ownerHandle, subclass) {
    this.pair(0, type);
    this.pair(5, e.handle || this.newHandle());
    this.pair(330, ownerHandle);
    this.pair(100, 'AcDbSymbolTableRecord');
    this.pair(100, subclass);
    this.str(2, e.name);
  }

  tables() {
    const t = this.db.tables;
    this.pair(0, 'SECTION');
    this.pair(2, 'TABLES');

    const vports = t.VPORT.entries.filter((v) => v.name);
    const vportTable = this.tableHead('VPORT', vports);
    for (const v of vports) {
      this.entryHead('VPORT', v, vportTable, 'AcDbViewportTableRecord');
      this.int(70, 0);
      this.point(10, v.lowerLeftCorner || Z, false);
      this.point(11, v.upperRightCorner || { x: 1, y: 1 }, false);
      this.point(12, v.center || Z, false);
      this.point(16, v.viewDirectionFromTarget || UP);
      this.point(17, v.viewTarget || Z);
      this.real(40, v.viewHeight);
      this.real(41, v.aspectRatio);
      this.real(51, (v.viewTwistAngle || 0) * DEG);
    }
    this.pair(0, 'ENDTAB');

    const ltypes = t.LTYPE.entries;
    const ltypeTable = this.tableHead('LTYPE', ltypes);
    for (const l of ltypes) {
      this.entryHead('LTYPE', l, ltypeTable, 'AcDbLinetypeTableRecord');
      this.int(70, 0);
      this.str(3, l.description);
      this.int(72, 65);
      const pattern = l.pattern || [];
      this.int(73, pattern.length);
      this.real(40, l.totalPatternLength);
      for (const d of pattern) {
        this.real(49, d.elementLength);
        this.int(74, 0); // complex elements (texts, shapes) are drawn as their gaps
      }
    }
    this.pair(0, 'ENDTAB');

    this.layers(t.LAYER.entries);

    const styles = t.STYLE.entries;
    const styleTable = this.tableHead('STYLE', styles);
    for (const s of styles) {
      this.entryHead('STYLE', s, styleTable, 'AcDbTextStyleTableRecord');
      this.int(70, (s.standardFlag || 0) & 0x05); // 1 shape file, 4 vertical
      this.real(40, s.fixedTextHeight);
      this.real(41, s.widthFactor || 1);
      this.real(50, (s.obliqueAngle || 0) * DEG);
      this.int(71, s.textGenerationFlag);
      this.real(42, s.lastHeight);
      this.str(3, s.font);
      this.str(4, s.bigFont);
    }
    this.pair(0, 'ENDTAB');

    this.tableHead('VIEW', []);
    this.pair(0, 'ENDTAB');
    this.tableHead('UCS', []);
    this.pair(0, 'ENDTAB');

    const apps = t.APPID.entries.filter((a) => a.name);
    const appTable = this.tableHead('APPID', apps);
    for (const a of apps) {
      this.entryHead('APPID', { name: a.name }, appTable, 'AcDbRegAppTableRecord');
      this.int(70, 0);
    }
    this.pair(0, 'ENDTAB');

    const dimstyles = t.DIMSTYLE.entries;
    const dimTable = this.tableHead('DIMSTYLE', dimstyles);
    this.pair(100, 'AcDbDimStyleTable');
    for (const d of dimstyles) {
      this.pair(0, 'DIMSTYLE');
      this.pair(105, d.handle || this.newHandle());
      this.pair(330, dimTable);
      this.pair(100, 'AcDbSymbolTableRecord');
      this.pair(100, 'AcDbDimStyleTableRecord');
      this.str(2, d.name);
      this.int(70, 0);
      for (const [name, code] of DIMSTYLE_CODES) {
        const v = d[name];
        if (v === undefined || v === null) continue;
        if (code === 3 || code === 4) this.str(code, v);
        else if (typeof v === 'object') this.int(code, v.index);
        else if (code >= 40 && code < 60) this.real(code, v);
        else if (code >= 140 && code < 150) this.real(code, v);
        else this.int(code, v);
      }
    }
    this.pair(0, 'ENDTAB');

    const blockTable = this.tableHead('BLOCK_RECORD', this.records);
    for (const r of this.records) {
      this.entryHead('BLOCK_RECORD', r, blockTable, 'AcDbBlockTableRecord');
      if (r.layout && r.layout !== '0') this.pair(340, r.layout);
      this.int(70, r.insertionUnits);
      this.int(280, r.explodability ?? 1);
      this.int(281, r.scalability);
    }
    this.pair(0, 'ENDTAB');
    this.pair(0, 'ENDSEC');
  }

  layers(layers) {
    const table = this.tableHead('LAYER', layers);
    for (const l of layers) {
      this.entryHead('LAYER', l, table, 'AcDbLayerTableRecord');
      const raw = this.raw.layers?.get(l.handle);
      this.int(70, (l.frozen ? 1 : 0) | (l.frozenInNew ? 2 : 0));
      let aci = raw ? raw.aci : l.colorIndex;
      if (!(aci >= 1 && aci <= 255)) aci = 7;
      this.int(62, l.off ? -aci : aci);
      const rgb = raw ? raw.rgb : l.colorIndex === 256 ? l.color : null;
      if (rgb !== null && rgb !== undefined) this.int(420, rgb);
      this.str(6, l.lineType || 'Continuous');
      if (l.plotFlag === 0) this.int(290, 0);
      if (this.hasLineweights) this.int(370, dxfLineweight(l.lineweight));
    }
    this.pair(0, 'ENDTAB');
  }

  isModel(r) {
    return /^\*model_space$/i.test(r.name || '');
  }

  isActivePaper(r) {
    return /^\*paper_space$/i.test(r.name || '');
  }

  // The entities of a block record: those the database holds, then those only LibreDWG's objects gave.
  entitiesOf(r) {
    const extra = this.extraByOwner.get(r.handle) || [];
    return extra.length ? r.entities.concat(extra) : r.entities;
  }

  blocks() {
    this.pair(0, 'SECTION');
    this.pair(2, 'BLOCKS');
    for (const r of this.records) {
      const inSection = this.isModel(r) || this.isActivePaper(r);
      this.pair(0, 'BLOCK');
      this.pair(5, this.newHandle());
      this.pair(330, r.handle);
      this.pair(100, 'AcDbEntity');
      if (this.isActivePaper(r)) this.int(67, 1);
      this.pair(8, '0');
      this.pair(100, 'AcDbBlockBegin');
      this.str(2, r.name);
      this.int(70, (r.flags || 0) & 0x1f);
      this.point(10, r.basePoint);
      this.str(3, r.name);
      this.pair(1, '');
      if (!inSection) {
        for (const e of this.entitiesOf(r)) this.entity(e, r.handle, false);
      }
      this.pair(0, 'ENDBLK');
      this.pair(5, this.newHandle());
      this.pair(330, r.handle);
      this.pair(100, 'AcDbEntity');
      if (this.isActivePaper(r)) this.int(67, 1);
      this.pair(8, '0');
      this.pair(100, 'AcDbBlockEnd');
    }
    this.pair(0, 'ENDSEC');
  }

  entities() {
    this.pair(0, 'SECTION');
    this.pair(2, 'ENTITIES');
    for (const r of this.records) {
      if (this.isModel(r)) for (const e of this.entitiesOf(r)) this.entity(e, r.handle, false);
    }
    for (const r of this.records) {
      if (this.isActivePaper(r)) for (const e of this.entitiesOf(r)) this.entity(e, r.handle, true);
    }
    this.pair(0, 'ENDSEC');
  }

  objects() {
    const o = this.db.objects;
    this.pair(0, 'SECTION');
    this.pair(2, 'OBJECTS');
    // The root dictionary first, as readers expect.
    const root = (d) => (d.ownerHandle === '0' ? 0 : 1);
    const dictionaries = o.DICTIONARY.slice().sort((a, b) => root(a) - root(b));
    for (const d of dictionaries) {
      this.pair(0, 'DICTIONARY');
      this.pair(5, d.handle);
      this.pair(330, d.ownerHandle || '0');
      this.pair(100, 'AcDbDictionary');
      if (d.isHardOwner) this.int(280, 1);
      this.int(281, d.cloningFlag ?? 1);
      for (const [key, handle] of Object.entries(d.entries || {})) {
        if (!key || !handle || handle === '0') continue;
        this.str(3, this.dictionaryKey(key));
        this.pair(350, handle);
      }
    }
    for (const l of o.LAYOUT) {
      this.pair(0, 'LAYOUT');
      this.pair(5, l.handle);
      this.pair(330, l.ownerHandle || '0');
      this.pair(100, 'AcDbPlotSettings');
      this.pair(1, '');
      this.pair(100, 'AcDbLayout');
      this.str(1, l.layoutName);
      this.int(70, l.controlFlag);
      this.int(71, l.tabOrder);
      this.point(10, l.minLimit || Z, false);
      this.point(11, l.maxLimit || Z, false);
      this.point(12, l.insertionPoint);
      this.point(14, l.minExtent);
      this.point(15, l.maxExtent);
      this.real(146, l.elevation);
      this.point(13, l.ucsOrigin);
      this.point(16, l.ucsXAxis || { x: 1, y: 0, z: 0 });
      this.point(17, l.ucsYAxis || { x: 0, y: 1, z: 0 });
      this.int(76, l.orthographicType);
      if (l.paperSpaceTableId) this.pair(330, l.paperSpaceTableId);
      if (l.viewportId) this.pair(331, l.viewportId);
    }
    for (const f of o.SPATIAL_FILTER) this.spatialFilter(f);
    for (const x of this.clipRecords()) this.xrecord(x);
    for (const d of o.IMAGEDEF) {
      this.pair(0, 'IMAGEDEF');
      this.pair(5, d.handle);
      this.pair(330, d.ownerHandle || '0');
      this.pair(100, 'AcDbRasterImageDef');
      this.int(90, 0);
      this.str(1, d.fileName);
      this.point(10, d.size || Z, false);
      this.point(11, d.sizeOfOnePixel || { x: 1, y: 1 }, false);
      this.int(280, d.isLoaded ? 1 : 0);
      this.int(281, d.resolutionUnits);
    }
    this.pair(0, 'ENDSEC');
  }

  spatialFilter(f) {
    const pts = f.vertices || [];
    this.pair(0, 'SPATIAL_FILTER');
    this.pair(5, f.handle);
    const xdict = this.raw.extensionDictionaries?.get(f.handle);
    if (xdict) {
      this.pair(102, '{ACAD_XDICTIONARY');
      this.pair(360, xdict);
      this.pair(102, '}');
    }
    this.pair(330, f.ownerHandle || '0');
    this.pair(100, 'AcDbFilter');
    this.pair(100, 'AcDbSpatialFilter');
    this.int(70, pts.length);
    for (const p of pts) this.point(10, p, false);
    this.point(210, f.extrusionDirection || UP);
    this.point(11, f.origin);
    this.int(71, f.clipBoundaryVisible ? 1 : 0);
    this.int(72, f.frontClippingPlaneFlag ? 1 : 0);
    if (f.frontClippingPlaneFlag) this.real(40, f.frontClippingPlaneDistance);
    this.int(73, f.backClippingPlaneFlag ? 1 : 0);
    if (f.backClippingPlaneFlag) this.real(41, f.backClippingPlaneDistance);
    // The inverse of the reference's transform, then the boundary's transform: 3x4, row by row.
    for (const m of [f.invertBlockMatrix, f.matrix]) {
      for (let i = 0; i < 12; i++) this.real(40, m && m.length >= 12 ? m[i] : i % 5 === 0 ? 1 : 0);
    }
  }

  // Keys of drawings before 2007 come packed as subclass texts do (two bytes to a UTF-16 unit, so a key of
  // two or more characters has units above 0xFF): unpacked, a reference's "ACAD_FILTER" is found again.
  dictionaryKey(key) {
    return /[^\x00-\xff]/.test(key) ? this.subclassText(key) : key;
  }

  // The records in the clip filters' extension dictionaries: an inverted clip's boundary is kept there.
  // The drawing's reader has no use for other records, so they are left out.
  clipRecords() {
    const o = this.db.objects;
    const records = new Map((o.XRECORD || []).map((x) => [x.handle, x]));
    const dictionaries = new Map(o.DICTIONARY.map((d) => [d.handle, d]));
    const out = new Map();
    for (const f of o.SPATIAL_FILTER) {
      const d = dictionaries.get(this.raw.extensionDictionaries?.get(f.handle));
      for (const h of Object.values(d?.entries || {})) if (records.has(h)) out.set(h, records.get(h));
    }
    return out.values();
  }

  xrecord(x) {
    this.pair(0, 'XRECORD');
    this.pair(5, x.handle);
    this.pair(330, x.ownerHandle || '0');
    this.pair(100, 'AcDbXrecord');
    this.int(280, x.cloning ?? 1);
    for (const g of x.data || []) this.group(g.code, g.value);
  }

  // One group of a record's data, written as its code's kind wants it: points as three groups, binary
  // data as hex; a value that is none of its code's kind is left out.
  group(code, v) {
    if (!Number.isInteger(code) || code < 0 || v == null) return;
    const real = isRealCode(code);
    if (typeof v === 'string') this.str(code, v);
    else if (v instanceof Uint8Array) this.pair(code, Buffer.from(v).toString('hex').toUpperCase());
    else if (typeof v === 'object' && real && isPointCode(code)) this.point(code, v);
    else if (typeof v === 'number' && real) this.real(code, v);
    else if (typeof v === 'number' || typeof v === 'boolean') this.int(code, Number(v));
    else if (typeof v === 'bigint') this.pair(code, String(v));
  }

  // ---- entities

  common(e, type, owner, paper, subclass) {
    this.pair(0, type);
    this.pair(5, e.handle || this.newHandle());
    const xdict = e.ownerDictionaryHardId;
    if (xdict && xdict !== '0') {
      this.pair(102, '{ACAD_XDICTIONARY');
      this.pair(360, xdict);
      this.pair(102, '}');
    }
    this.pair(330, owner);
    this.pair(100, 'AcDbEntity');
    if (paper) this.int(67, 1);
    this.str(8, e.layer || '0');
    const raw = this.raw.byHandle.get(e.handle);
    const ltype =
      e.lineType ||
      (raw && raw.ltypeFlags === 1 ? 'ByBlock' : raw && raw.ltypeFlags === 2 ? 'Continuous' : '') ||
      (raw && this.ltypeNames.get(raw.ltypeHandle)) ||
      '';
    if (ltype && !/^bylayer$/i.test(ltype)) this.str(6, ltype);
    const aci = raw ? raw.aci : e.colorIndex;
    if (aci >= 0 && aci <= 255) this.int(62, aci);
    const rgb = raw ? raw.rgb : e.color;
    if (rgb !== null && rgb !== undefined) this.int(420, rgb);
    if (this.hasLineweights && e.lineweight !== undefined) {
      const lw = dxfLineweight(e.lineweight);
      if (lw !== -1) this.int(370, lw);
    }
    if (e.lineTypeScale !== undefined && e.lineTypeScale !== 1) this.real(48, e.lineTypeScale);
    if (e.isVisible === false) this.int(60, 1);
    if (subclass) this.pair(100, subclass);
  }

  // An entity the writer cannot make sense of is left out whole; the rest of the drawing still converts.
  entity(e, owner, paper) {
    const writer = ENTITY_WRITERS[e.type];
    if (!writer) return;
    const mark = this.out.length;
    try {
      writer.call(this, e, owner, paper);
    } catch {
      this.out.length = mark;
    }
    this.flush(200000);
  }

  line(e, owner, paper) {
    this.common(e, 'LINE', owner, paper, 'AcDbLine');
    if (e.thickness) this.real(39, e.thickness);
    this.point(10, e.startPoint);
    this.point(11, e.endPoint);
    this.extrusion(e.extrusionDirection);
  }

  circle(e, owner, paper) {
    const arc = e.type === 'ARC';
    this.common(e, arc ? 'ARC' : 'CIRCLE', owner, paper, 'AcDbCircle');
    if (e.thickness) this.real(39, e.thickness);
    this.point(10, e.center);
    this.real(40, e.radius);
    this.extrusion(e.extrusionDirection);
    if (arc) {
      this.pair(100, 'AcDbArc');
      this.real(50, e.startAngle * DEG);
      this.real(51, e.endAngle * DEG);
    }
  }

  ellipse(e, owner, paper) {
    this.common(e, 'ELLIPSE', owner, paper, 'AcDbEllipse');
    this.point(10, e.center);
    this.point(11, e.majorAxisEndPoint);
    this.extrusion(e.extrusionDirection);
    this.real(40, e.axisRatio);
    this.real(41, e.startAngle);
    this.real(42, e.endAngle);
  }

  point3(e, owner, paper) {
    this.common(e, 'POINT', owner, paper, 'AcDbPoint');
    this.point(10, e.position);
    if (e.thickness) this.real(39, e.thickness);
    this.extrusion(e.extrusionDirection);
    if (e.angle) this.real(50, e.angle * DEG);
  }

  xline(e, owner, paper) {
    const ray = e.type === 'RAY';
    this.common(e, ray ? 'RAY' : 'XLINE', owner, paper, ray ? 'AcDbRay' : 'AcDbXline');
    this.point(10, e.firstPoint);
    this.point(11, e.unitDirection);
  }

  lwpolyline(e, owner, paper) {
    this.common(e, 'LWPOLYLINE', owner, paper, 'AcDbPolyline');
    const vs = e.vertices || [];
    this.int(90, vs.length);
    this.int(70, (e.flag & 512 ? 1 : 0) | (e.flag & 256 ? 128 : 0));
    this.real(43, e.constantWidth);
    if (e.elevation) this.real(38, e.elevation);
    if (e.thickness) this.real(39, e.thickness);
    for (const v of vs) {
      this.point(10, v, false);
      if (v.startWidth || v.endWidth) {
        this.real(40, v.startWidth);
        this.real(41, v.endWidth);
      }
      if (v.bulge) this.real(42, v.bulge);
    }
    this.extrusion(e.extrusionDirection);
  }

  polylineHead(e, owner, paper, subclass, flag, extra) {
    this.common(e, 'POLYLINE', owner, paper, subclass);
    this.int(66, 1);
    this.point(10, { x: 0, y: 0, z: e.elevation || 0 });
    if (e.thickness) this.real(39, e.thickness);
    this.int(70, flag);
    if (extra) extra();
    this.extrusion(e.extrusionDirection);
  }

  vertex(e, owner, paper, subclasses, v, write) {
    this.pair(0, 'VERTEX');
    this.pair(5, this.newHandle());
    this.pair(330, owner);
    this.pair(100, 'AcDbEntity');
    if (paper) this.int(67, 1);
    this.str(8, e.layer || '0');
    this.pair(100, 'AcDbVertex');
    for (const s of subclasses) this.pair(100, s);
    write(v);
  }

  seqend(e, owner, paper) {
    this.pair(0, 'SEQEND');
    this.pair(5, this.newHandle());
    this.pair(330, owner);
    this.pair(100, 'AcDbEntity');
    if (paper) this.int(67, 1);
    this.str(8, e.layer || '0');
  }

  // LibreDWG's own vertex list when it has more than the database's.
  verticesOf(e) {
    const own = this.raw.byHandle.get(e.handle)?.vertices;
    const db = e.vertices || [];
    return own && own.length > db.length ? own : db;
  }

  polyline2d(e, owner, paper) {
    const handle = e.handle;
    this.polylineHead(e, owner, paper, 'AcDb2dPolyline', (e.flag || 0) & ~(8 | 16 | 64), () => {
      if (e.startWidth) this.real(40, e.startWidth);
      if (e.endWidth) this.real(41, e.endWidth);
      if (e.smoothType) this.int(75, e.smoothType);
    });
    for (const v of this.verticesOf(e)) {
      this.vertex(e, handle, paper, ['AcDb2dVertex'], v, () => {
        this.point(10, { x: v.x, y: v.y, z: 0 });
        if (v.startWidth) this.real(40, v.startWidth);
        if (v.endWidth) this.real(41, v.endWidth);
        if (v.bulge) this.real(42, v.bulge);
        this.int(70, v.flag);
        if (v.flag & 2) this.real(50, (v.tangentDirection || 0) * DEG);
      });
    }
    this.seqend(e, handle, paper);
  }

  polyline3d(e, owner, paper) {
    const handle = e.handle;
    this.polylineHead(e, owner, paper, 'AcDb3dPolyline', 8 | ((e.flag || 0) & 1) | (e.smoothType ? 4 : 0));
    for (const v of this.verticesOf(e)) {
      this.vertex(e, handle, paper, ['AcDb3dPolylineVertex'], v, () => {
        this.point(10, v);
        this.int(70, v.flag || 32);
      });
    }
    this.seqend(e, handle, paper);
  }

  polymesh(e, owner, paper) {
    const handle = e.handle;
    const pface = e.type === 'POLYFACE';
    this.polylineHead(e, owner, paper, pface ? 'AcDbPolyFaceMesh' : 'AcDbPolygonMesh', e.flag, () => {
      this.int(71, e.m);
      this.int(72, e.n);
    });
    for (const v of e.vertices) {
      const sub = pface ? ['AcDbPolyFaceMeshVertex'] : ['AcDbPolygonMeshVertex'];
      if (v.face) {
        this.vertex(e, handle, paper, ['AcDbFaceRecord'], v, () => {
          this.point(10, Z);
          this.int(70, 128);
          v.face.forEach((index, k) => {
            if (index) this.int(71 + k, index);
          });
        });
      } else {
        this.vertex(e, handle, paper, sub, v, () => {
          this.point(10, v.point);
          this.int(70, v.flag);
        });
      }
    }
    this.seqend(e, handle, paper);
  }

  spline(e, owner, paper) {
    this.common(e, 'SPLINE', owner, paper, 'AcDbSpline');
    const raw = this.raw.byHandle.get(e.handle);
    let knots = e.knots || [];
    let ctrl = e.controlPoints || [];
    const fit = e.fitPoints || [];
    const weights = e.weights || [];
    if (!ctrl.length && fit.length >= 2) {
      const curve = interpolate(fit, e.startTangent, e.endTangent);
      if (curve) ({ knots, controlPoints: ctrl } = curve);
    }
    this.int(70, raw && raw.splineFlags !== undefined ? raw.splineFlags : e.flag);
    this.int(71, e.degree || 3);
    this.int(72, knots.length);
    this.int(73, ctrl.length);
    this.int(74, fit.length);
    this.real(42, e.knotTolerance);
    this.real(43, e.controlTolerance);
    this.real(44, e.fitTolerance);
    const given = (v) => v && (v.x || v.y || v.z);
    if (fit.length && given(e.startTangent)) this.point(12, e.startTangent);
    if (fit.length && given(e.endTangent)) this.point(13, e.endTangent);
    for (const k of knots) this.real(40, k);
    if (weights.length === ctrl.length && weights.some((w) => w !== 1)) {
      for (const w of weights) this.real(41, w);
    }
    for (const p of ctrl) this.point(10, p);
    for (const p of fit) this.point(11, p);
  }

  textBody(t, code72, code73) {
    if (t.thickness) this.real(39, t.thickness);
    this.point(10, { x: t.startPoint?.x, y: t.startPoint?.y, z: 0 });
    this.real(40, t.textHeight);
    this.str(1, t.text);
    if (t.rotation) this.real(50, t.rotation * DEG);
    if (t.xScale !== undefined && t.xScale !== 1) this.real(41, t.xScale);
    if (t.obliqueAngle) this.real(51, t.obliqueAngle * DEG);
    this.str(7, t.styleName || 'Standard');
    if (t.generationFlag) this.int(71, t.generationFlag);
    if (t.halign) this.int(72, t.halign);
    if (t.halign || t.valign) this.point(11, { x: t.endPoint?.x, y: t.endPoint?.y, z: 0 });
    this.extrusion(t.extrusionDirection);
    if (code72 !== undefined) this.pair(100, code72);
    if (code73 && t.valign) this.int(73, t.valign);
  }

  text1(e, owner, paper) {
    this.common(e, 'TEXT', owner, paper, 'AcDbText');
    this.textBody(e, 'AcDbText', true);
  }

  attrib(e, owner, paper) {
    this.common(e, 'ATTRIB', owner, paper, 'AcDbText');
    this.textBody(e.text || {}, undefined, false);
    this.pair(100, 'AcDbAttribute');
    this.str(2, e.tag);
    this.int(70, e.flags);
    if (e.fieldLength) this.int(73, e.fieldLength);
    if (e.text?.valign) this.int(74, e.text.valign);
  }

  attdef(e, owner, paper) {
    this.common(e, 'ATTDEF', owner, paper, 'AcDbText');
    const raw = this.raw.byHandle.get(e.handle);
    // The database loses the default value.
    const value = raw && raw.defaultValue !== undefined ? raw.defaultValue : e.text?.text;
    const text = { ...(e.text || {}), text: value };
    this.textBody(text, undefined, false);
    this.pair(100, 'AcDbAttributeDefinition');
    this.str(3, e.prompt);
    this.str(2, e.tag);
    this.int(70, e.flags);
    if (e.fieldLength) this.int(73, e.fieldLength);
    if (text.valign) this.int(74, text.valign);
  }

  mtext(e, owner, paper) {
    this.common(e, 'MTEXT', owner, paper, 'AcDbMText');
    this.point(10, e.insertionPoint);
    this.real(40, e.textHeight);
    this.real(41, e.rectWidth);
    if (e.rectHeight) this.real(46, e.rectHeight);
    this.int(71, e.attachmentPoint || 1);
    this.int(72, e.drawingDirection || 1);
    const parts = chunks(mtextValue(e.text));
    for (let i = 0; i < parts.length - 1; i++) this.pair(3, parts[i]);
    this.pair(1, parts[parts.length - 1]);
    this.str(7, e.styleName || 'Standard');
    this.extrusion(e.extrusionDirection);
    if (e.direction) this.point(11, e.direction);
    this.int(73, e.lineSpacingStyle || 1);
    this.real(44, e.lineSpacing || 1);
  }

  insert(e, owner, paper) {
    const attribs = e.attribs || [];
    const array = e.columnCount > 1 || e.rowCount > 1;
    this.common(e, 'INSERT', owner, paper, array ? 'AcDbMInsertBlock' : 'AcDbBlockReference');
    if (attribs.length) this.int(66, 1);
    this.str(2, e.name || this.recordNames.get(e.blockHandle) || '');
    this.point(10, e.insertionPoint);
    if (e.xScale !== 1) this.real(41, e.xScale);
    if (e.yScale !== 1) this.real(42, e.yScale);
    if (e.zScale !== 1) this.real(43, e.zScale);
    if (e.rotation) this.real(50, e.rotation * DEG);
    if (e.columnCount > 1) this.int(70, e.columnCount);
    if (e.rowCount > 1) this.int(71, e.rowCount);
    if (e.columnCount > 1) this.real(44, e.columnSpacing);
    if (e.rowCount > 1) this.real(45, e.rowSpacing);
    this.extrusion(e.extrusionDirection);
    if (!attribs.length) return;
    for (const a of attribs) this.attrib(a, e.handle, paper);
    this.seqend(e, e.handle, paper);
  }

  table(e, owner, paper) {
    this.common(e, 'ACAD_TABLE', owner, paper, 'AcDbBlockReference');
    const raw = this.raw.byHandle.get(e.handle);
    const given = (v) => v && (v.x || v.y || v.z);
    // Tables of 2010 and later come without their block and placement: the block lists the table among
    // its references, the table's graphics hold its placement.
    const block = this.recordNames.has(e.blockRecordHandle)
      ? e.blockRecordHandle
      : this.raw.insertedBlock.get(e.handle) || '';
    const placement = raw?.placement;
    const at = given(e.startPoint) || !placement ? e.startPoint : placement.insertionPoint;
    const direction = tableDirection(e.directionVector, placement?.direction);
    this.str(2, this.recordNames.get(block) || '');
    this.point(10, at);
    this.pair(100, 'AcDbTable');
    if (e.tableStyleId) this.pair(342, e.tableStyleId);
    if (block) this.pair(343, block);
    this.point(11, direction);
    this.int(90, e.tableValue);
    this.int(91, e.rowCount);
    this.int(92, e.columnCount);
    for (const h of e.rowHeightArr || []) this.real(141, h);
    for (const w of e.columnWidthArr || []) this.real(142, w);
  }

  dimension(e, owner, paper) {
    this.common(e, 'DIMENSION', owner, paper, 'AcDbDimension');
    const type = (e.dimensionType || 0) & 7;
    const raw = this.raw.byHandle.get(e.handle);
    let flags = e.dimensionType || 0;
    // The database gives an ordinate dimension's X-type bit as 128; LibreDWG's objects have it.
    if (type === 6 && raw && raw.ordinateX !== undefined) {
      flags = (flags & ~(64 | 128)) | (raw.ordinateX ? 64 : 0);
    }
    this.str(2, e.name);
    this.point(10, e.definitionPoint);
    this.point(11, { x: e.textPoint?.x, y: e.textPoint?.y, z: e.textPoint?.z || 0 });
    if (e.insertionPoint && (e.insertionPoint.x || e.insertionPoint.y)) this.point(12, e.insertionPoint);
    this.int(70, flags);
    if (e.attachmentPoint) this.int(71, e.attachmentPoint);
    this.int(72, e.textLineSpacingStyle || 1);
    this.real(41, e.textLineSpacingFactor || 1);
    this.real(42, e.measurement);
    if (e.text) this.str(1, e.text);
    if (e.textRotation) this.real(53, e.textRotation * DEG);
    this.extrusion(e.extrusionDirection);
    this.str(3, e.styleName || 'Standard');
    if (type === 0 || type === 1) {
      this.pair(100, 'AcDbAlignedDimension');
      this.point(13, e.subDefinitionPoint1);
      this.point(14, e.subDefinitionPoint2);
      if (type === 0) {
        this.real(50, (e.rotationAngle || 0) * DEG);
        if (e.obliqueAngle) this.real(52, e.obliqueAngle * DEG);
        this.pair(100, 'AcDbRotatedDimension');
      }
    } else if (type === 2) {
      const p = raw?.angular || {};
      this.pair(100, DIM_SUBCLASS[2]);
      this.point(13, p.xline1Start || e.subDefinitionPoint1);
      this.point(14, p.xline1End || e.subDefinitionPoint2);
      this.point(15, p.xline2Start || e.subDefinitionPoint2);
      this.point(16, p.arc || e.centerPoint);
    } else if (type === 5) {
      this.pair(100, DIM_SUBCLASS[5]);
      this.point(13, e.subDefinitionPoint1);
      this.point(14, e.subDefinitionPoint2);
      this.point(15, e.centerPoint);
    } else if (type === 3 || type === 4) {
      this.pair(100, DIM_SUBCLASS[type]);
      this.point(15, e.centerPoint);
      this.real(40, e.leaderLength);
    } else if (type === 6) {
      this.pair(100, DIM_SUBCLASS[6]);
      this.point(13, e.subDefinitionPoint1);
      this.point(14, e.subDefinitionPoint2);
    }
  }

  // An arc-length dimension, given by LibreDWG's objects: like any dimension it shows its block.
  arcDimension(e, owner, paper) {
    this.common(e, 'ARC_DIMENSION', owner, paper, 'AcDbDimension');
    this.str(2, this.recordNames.get(e.blockHandle) || '');
    this.point(10, e.definitionPoint);
    this.point(11, { x: e.textPoint?.x, y: e.textPoint?.y, z: e.elevation || 0 });
    this.int(70, ((e.flags || 0) & ~15) | 5); // 5: the type an arc-length dimension has in DXF
    if (e.attachmentPoint) this.int(71, e.attachmentPoint);
    this.real(42, e.measurement);
    if (e.text) this.str(1, e.text);
    if (e.textRotation) this.real(53, e.textRotation * DEG);
    this.extrusion(e.extrusionDirection);
    this.str(3, this.dimstyleNames.get(e.styleHandle) || 'Standard');
    this.pair(100, 'AcDbArcDimension');
    this.point(13, e.xline1Point);
    this.point(14, e.xline2Point);
    this.point(15, e.centerPoint);
    this.int(70, e.isPartial ? 1 : 0);
    this.real(40, e.startParameter);
    this.real(41, e.endParameter);
    this.int(71, e.hasLeader ? 1 : 0);
    this.point(16, e.leader1Point);
    this.point(17, e.leader2Point);
  }

  leader(e, owner, paper) {
    this.common(e, 'LEADER', owner, paper, 'AcDbLeader');
    const vs = e.vertices || [];
    this.str(3, e.styleName || 'Standard');
    this.int(71, e.isArrowheadEnabled ? 1 : 0);
    this.int(72, e.isSpline ? 1 : 0);
    this.int(73, e.leaderCreationFlag);
    this.int(74, e.isHooklineSameDirection ? 1 : 0);
    this.int(75, e.isHooklineExists ? 1 : 0);
    this.real(40, e.textHeight);
    this.real(41, e.textWidth);
    this.int(76, vs.length);
    for (const v of vs) this.point(10, v);
    this.point(210, e.normal && (e.normal.x || e.normal.y || e.normal.z) ? e.normal : UP);
    this.point(211, e.horizontalDirection || { x: 1, y: 0, z: 0 });
    this.point(212, e.offsetFromBlock);
    this.point(213, e.offsetFromAnnotation);
  }

  multileader(e, owner, paper) {
    this.common(e, 'MULTILEADER', owner, paper, 'AcDbMLeader');
    this.int(270, 2);
    this.pair(300, 'CONTEXT_DATA{');
    this.real(40, e.contentScale || 1);
    this.point(10, e.contentBasePosition);
    this.real(41, e.textHeight);
    this.real(140, e.arrowheadSize);
    this.real(145, e.landingGap);
    this.int(174, e.textLeftAttachmentType);
    this.int(175, e.textRightAttachmentType);
    this.int(176, e.textAlignmentType);
    this.int(177, 0);
    this.int(290, e.hasMText ? 1 : 0);
    if (e.hasMText) {
      this.str(304, mtextValue(this.subclassText(e.textContent || '')));
      this.point(11, e.normal || UP);
      if (e.textStyleId) this.pair(340, e.textStyleId);
      this.point(12, e.textAnchor);
      this.point(13, e.textDirection || { x: 1, y: 0, z: 0 });
      this.real(42, e.textRotation);
      this.real(43, e.textWidth);
      this.real(44, 0);
      this.real(45, e.textLineSpacingFactor || 1);
      this.int(170, e.textLineSpacingStyle || 1);
      this.int(90, e.textColor);
      this.int(171, e.textAttachmentPoint || 1);
      this.int(172, e.textFlowDirection || 1);
    }
    this.int(296, e.hasBlock ? 1 : 0);
    if (e.hasBlock && e.blockContent) {
      const b = e.blockContent;
      if (b.blockContentId) this.pair(341, b.blockContentId);
      this.point(14, b.normal || UP);
      this.point(15, b.position);
      this.point(16, b.scale || { x: 1, y: 1, z: 1 });
      this.real(46, b.rotation);
    }
    this.point(110, e.planeOrigin);
    this.point(111, e.planeXAxisDirection || { x: 1, y: 0, z: 0 });
    this.point(112, e.planeYAxisDirection || { x: 0, y: 1, z: 0 });
    this.int(297, e.planeNormalReversed ? 1 : 0);
    for (const s of e.leaderSections || []) {
      this.pair(302, 'LEADER{');
      this.int(290, s.lastLeaderLinePointSet ? 1 : 0);
      this.int(291, s.doglegVectorSet ? 1 : 0);
      if (s.lastLeaderLinePointSet) this.point(10, s.lastLeaderLinePoint);
      if (s.doglegVectorSet) this.point(11, s.doglegVector);
      this.int(90, s.leaderBranchIndex);
      this.real(40, s.doglegLength);
      for (const l of s.leaderLines || []) {
        this.pair(304, 'LEADER_LINE{');
        for (const v of l.vertices || []) this.point(10, v);
        this.int(91, l.leaderLineIndex);
        this.pair(305, '}');
      }
      this.pair(303, '}');
    }
    this.int(272, 9);
    this.int(273, 9);
    this.pair(301, '}');
    if (e.leaderStyleId) this.pair(340, e.leaderStyleId);
    this.int(90, e.propertyOverrideFlag);
    this.int(170, e.leaderLineType ?? 1);
    this.int(91, e.leaderLineColor);
    if (e.leaderLineTypeId) this.pair(341, e.leaderLineTypeId);
    this.int(171, e.leaderLineWeight);
    this.int(290, e.landingEnabled ? 1 : 0);
    this.int(291, e.doglegEnabled ? 1 : 0);
    this.real(41, e.doglegLength);
    this.real(42, e.arrowheadSize);
    this.int(172, e.contentType);
    if (e.textStyleId) this.pair(343, e.textStyleId);
    this.int(173, e.textLeftAttachmentType);
    this.int(95, e.textRightAttachmentType);
    this.int(174, e.textAngleType);
    this.int(175, e.textAlignmentType);
    this.int(92, e.textColor);
    this.int(292, e.textFrameEnabled ? 1 : 0);
    this.int(93, e.blockContentColor);
    this.point(10, e.blockContentScale || { x: 1, y: 1, z: 1 });
    this.real(43, e.blockContentRotation);
    this.int(176, e.blockContentConnectionType);
    this.int(293, e.annotativeScaleEnabled ? 1 : 0);
    this.int(294, e.textDirectionNegative ? 1 : 0);
    this.int(178, e.textAlignInIPE);
    this.int(179, e.textAttachmentPoint || 1);
    this.real(45, e.contentScale || 1);
  }

  hatch(e, owner, paper) {
    this.common(e, 'HATCH', owner, paper, 'AcDbHatch');
    const solid = e.solidFill === 1 || /^solid$/i.test(e.patternName || '');
    this.point(10, Z);
    this.point(210, e.extrusionDirection && !isUp(e.extrusionDirection) ? e.extrusionDirection : UP);
    this.str(2, e.patternName || (solid ? 'SOLID' : 'USER'));
    this.int(70, solid ? 1 : 0);
    this.int(71, e.associativity ? 1 : 0);
    const paths = e.boundaryPaths || [];
    this.int(91, paths.length);
    for (const p of paths) this.hatchPath(p);
    this.int(75, e.hatchStyle);
    this.int(76, e.patternType ?? 1);
    if (!solid) {
      this.real(52, (e.patternAngle || 0) * DEG);
      this.real(41, e.patternScale || 1);
      this.int(77, e.isDouble ? 1 : 0);
      const lines = e.definitionLines || [];
      this.int(78, lines.length);
      for (const l of lines) {
        this.real(53, (l.angle || 0) * DEG);
        this.real(43, l.base?.x);
        this.real(44, l.base?.y);
        this.real(45, l.offset?.x);
        this.real(46, l.offset?.y);
        const dashes = l.dashLengths || [];
        this.int(79, dashes.length);
        for (const d of dashes) this.real(49, d);
      }
    }
    if (e.pixelSize) this.real(47, e.pixelSize);
    const seeds = e.seedPoints || [];
    this.int(98, seeds.length);
    for (const s of seeds) this.point(10, s, false);
    if (e.gradientFlag) {
      this.int(450, 1);
      this.int(451, 0);
      this.int(452, e.gradientColorFlag ? 1 : 0);
      const colors = e.gradientColors || [];
      this.int(453, colors.length);
      for (const c of colors) {
        this.real(463, c.shift ?? 0);
        this.int(63, c.color?.index ?? 7);
        if (c.color?.rgb !== undefined) this.int(421, c.color.rgb & 0xffffff);
      }
      this.real(460, e.gradientRotation);
      this.real(461, e.gradientDefinition);
      this.real(462, e.colorTint);
      this.str(470, e.gradientName);
    }
  }

  hatchPath(p) {
    this.int(92, p.boundaryPathTypeFlag);
    if (p.boundaryPathTypeFlag & 2) {
      const vs = p.vertices || [];
      const bulges = vs.some((v) => v.bulge);
      this.int(72, bulges ? 1 : 0);
      this.int(73, p.isClosed ? 1 : 0);
      this.int(93, vs.length);
      for (const v of vs) {
        this.point(10, v, false);
        if (bulges) this.real(42, v.bulge);
      }
    } else {
      const edges = (p.edges || []).filter(Boolean);
      this.int(93, edges.length);
      for (const g of edges) this.hatchEdge(g);
    }
    this.int(97, 0);
  }

  hatchEdge(g) {
    this.int(72, g.type);
    if (g.type === 1) {
      this.point(10, g.start, false);
      this.point(11, g.end, false);
    } else if (g.type === 2) {
      this.point(10, g.center, false);
      this.real(40, g.radius);
      this.real(50, (g.startAngle || 0) * DEG);
      this.real(51, (g.endAngle || 0) * DEG);
      this.int(73, g.isCCW ? 1 : 0);
    } else if (g.type === 3) {
      this.point(10, g.center, false);
      this.point(11, g.end, false);
      this.real(40, g.lengthOfMinorAxis);
      this.real(50, (g.startAngle || 0) * DEG);
      this.real(51, (g.endAngle || 0) * DEG);
      this.int(73, g.isCCW ? 1 : 0);
    } else if (g.type === 4) {
      const knots = g.knots || [];
      const ctrl = g.controlPoints || [];
      const fit = g.fitDatum || [];
      const weight = (c) => c.w ?? c.weight ?? c.z ?? 1;
      const rational = !!g.isRational;
      this.int(94, g.degree);
      this.int(73, rational ? 1 : 0);
      this.int(74, g.isPeriodic ? 1 : 0);
      this.int(95, knots.length);
      this.int(96, ctrl.length);
      for (const k of knots) this.real(40, k);
      for (const c of ctrl) {
        this.point(10, c.point || c, false);
        if (rational) this.real(42, weight(c));
      }
      this.int(97, fit.length);
      for (const f of fit) this.point(11, f.point || f, false);
      if (fit.length) {
        this.point(12, g.startTangent, false);
        this.point(13, g.endTangent, false);
      }
    }
  }

  corners(e, owner, paper, type, subclass) {
    this.common(e, type, owner, paper, subclass);
    const c = e.corners || [e.corner1, e.corner2, e.corner3, e.corner4];
    const z = e.elevation || 0;
    c.forEach((p, k) => this.point(10 + k, { x: p?.x, y: p?.y, z: p?.z ?? z }));
    if (type === '3DFACE') {
      if (e.flag) this.int(70, e.flag);
      return;
    }
    if (e.thickness) this.real(39, e.thickness);
    this.extrusion(e.extrusionDirection);
  }

  image(e, owner, paper) {
    const wipeout = e.type === 'WIPEOUT';
    this.common(e, wipeout ? 'WIPEOUT' : 'IMAGE', owner, paper, wipeout ? 'AcDbWipeout' : 'AcDbRasterImage');
    const pts = (e.clippingBoundaryPath || []).slice();
    // A polygon boundary is closed by repeating its first point.
    const first = pts[0], last = pts[pts.length - 1];
    const open = pts.length > 2 && (first.x !== last.x || first.y !== last.y);
    if (e.clippingBoundaryType === 2 && open) pts.push(first);
    this.int(90, e.version);
    this.point(10, e.position);
    this.point(11, e.uPixel);
    this.point(12, e.vPixel);
    this.point(13, e.imageSize, false);
    if (!wipeout && e.imageDefHandle) this.pair(340, e.imageDefHandle);
    this.int(70, e.flags);
    this.int(280, e.clipping);
    this.int(281, e.brightness);
    this.int(282, e.contrast);
    this.int(283, e.fade);
    this.int(71, e.clippingBoundaryType || 1);
    this.int(91, pts.length);
    for (const p of pts) this.point(14, p, false);
    if (e.clipMode) this.int(290, e.clipMode);
  }

  mline(e, owner, paper) {
    this.common(e, 'MLINE', owner, paper, 'AcDbMline');
    const vs = e.vertices || [];
    this.str(2, e.mlineStyle || 'STANDARD');
    this.real(40, e.scale);
    this.int(70, e.justification);
    this.int(71, e.flags);
    this.int(72, vs.length);
    this.int(73, e.numberOfLines);
    this.point(10, e.startPoint);
    this.point(210, e.extrusionDirection || UP);
    for (const v of vs) {
      this.point(11, v.vertex);
      this.point(12, v.vertexDirection);
      this.point(13, v.miterDirection);
      for (const l of v.lines || []) {
        const seg = l.segmentParams || [];
        this.int(74, seg.length);
        for (const s of seg) this.real(41, s);
        const fill = l.areaFillParams || [];
        this.int(75, fill.length);
        for (const f of fill) this.real(42, f);
      }
    }
  }

  viewport(e, owner, paper) {
    this.common(e, 'VIEWPORT', owner, paper, 'AcDbViewport');
    this.point(10, e.viewportCenter);
    this.real(40, e.width);
    this.real(41, e.height);
    this.int(68, e.status ?? 1);
    this.int(69, e.viewportId);
    this.point(12, e.displayCenter || Z, false);
    this.point(16, e.viewDirection || UP);
    this.point(17, e.targetPoint);
    this.real(42, e.perspectiveLensLength || 50);
    this.real(45, e.viewHeight);
    this.real(51, (e.viewTwistAngle || 0) * DEG);
    this.int(90, e.statusBitFlags);
  }
}

const ENTITY_WRITERS = {
  LINE: DxfWriter.prototype.line,
  CIRCLE: DxfWriter.prototype.circle,
  ARC: DxfWriter.prototype.circle,
  ELLIPSE: DxfWriter.prototype.ellipse,
  POINT: DxfWriter.prototype.point3,
  XLINE: DxfWriter.prototype.xline,
  RAY: DxfWriter.prototype.xline,
  LWPOLYLINE: DxfWriter.prototype.lwpolyline,
  POLYLINE2D: DxfWriter.prototype.polyline2d,
  POLYLINE3D: DxfWriter.prototype.polyline3d,
  POLYFACE: DxfWriter.prototype.polymesh,
  POLYMESH: DxfWriter.prototype.polymesh,
  SPLINE: DxfWriter.prototype.spline,
  TEXT: DxfWriter.prototype.text1,
  ATTDEF: DxfWriter.prototype.attdef,
  MTEXT: DxfWriter.prototype.mtext,
  INSERT: DxfWriter.prototype.insert,
  MINSERT: DxfWriter.prototype.insert,
  ACAD_TABLE: DxfWriter.prototype.table,
  DIMENSION: DxfWriter.prototype.dimension,
  ARC_DIMENSION: DxfWriter.prototype.arcDimension,
  LEADER: DxfWriter.prototype.leader,
  MULTILEADER: DxfWriter.prototype.multileader,
  HATCH: DxfWriter.prototype.hatch,
  SOLID(e, owner, paper) {
    this.corners(e, owner, paper, 'SOLID', 'AcDbTrace');
  },
  TRACE(e, owner, paper) {
    this.corners(e, owner, paper, 'TRACE', 'AcDbTrace');
  },
  '3DFACE'(e, owner, paper) {
    this.corners(e, owner, paper, '3DFACE', 'AcDbFace');
  },
  WIPEOUT: DxfWriter.prototype.image,
  IMAGE: DxfWriter.prototype.image,
  MLINE: DxfWriter.prototype.mline,
  VIEWPORT: DxfWriter.prototype.viewport,
};

export function writeDxf(drawing) {
  const writer = new DxfWriter(drawing);
  // A drawing read without its model space was not read: another engine may do better.
  if (!writer.records.some((r) => writer.isModel(r))) throw new Error('no model space read');
  return writer.write();
}
