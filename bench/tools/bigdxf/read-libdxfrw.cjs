// node bench/tools/bigdxf/read-libdxfrw.cjs FILE.dxf
// Reads a DXF with libdxfrw (the WebAssembly build tools/dwgconvert brings along) and prints what it keeps of
// the model space: entities by type, and the hatches' loops and edges. libdxfrw keeps an entity of an AC1015
// file only when the entity carries its handle, owner and subclass markers, so this tells whether peers that
// go by them can read a drawing bigdxf wrote. Exit code 0 when the read succeeded with entities.
'use strict';
const fs = require('fs');
const path = require('path');

const moduleFile = path.join(__dirname, '../../../tools/dwgconvert/node_modules/@mlightcad/libdxfrw-web/dist/libdxfrw.js');

async function main() {
  if (process.argv.length !== 3) {
    process.stderr.write('usage: read-libdxfrw.cjs FILE.dxf\n');
    process.exit(2);
  }
  const m = await require(moduleFile)({ print: () => {}, printErr: () => {} });
  const db = new m.DRW_Database();
  const handler = new m.DRW_FileHandler();
  handler.database = db;
  const reader = new m.DRW_DxfRW(fs.readFileSync(process.argv[2]).toString('latin1'));
  const read = reader.read(handler, false);
  reader.delete();
  const entities = db.mBlock ? db.mBlock.entities : null;
  const count = entities ? entities.size() : 0;
  const types = {};
  let loops = 0;
  let edges = 0;
  for (let i = 0; i < count; ++i) {
    const e = entities.get(i);
    const type = Object.keys(m.DRW_ETYPE).find((k) => m.DRW_ETYPE[k] === e.eType) || String(e.eType.value);
    types[type] = (types[type] || 0) + 1;
    if (type !== 'HATCH') continue;
    const list = e.getLoopList();
    loops += list.size();
    for (let j = 0; j < list.size(); ++j) edges += list.get(j).getObjList().size();
  }
  console.log(JSON.stringify({ read, entities: count, types, hatchLoops: loops, hatchEdges: edges }));
  handler.delete();
  db.delete();
  process.exit(read && count > 0 ? 0 : 1);
}

main();
