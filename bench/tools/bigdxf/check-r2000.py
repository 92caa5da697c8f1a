#!/usr/bin/env python3
"""check-r2000.py FILE.dxf: a hand check of the records of an AC1015 (AutoCAD 2000) DXF as bigdxf writes
them. Every table entry, block and object has one handle; every entity starts with its handle, the model
space as owner, AcDbEntity and layer, then the subclass markers its type carries in that version, in order;
a hatch has as many edges as it announces; handles are unique and below $HANDSEED. Exit code 0 when all
hold."""
import sys

MARKERS = {'LINE': ['AcDbLine'], 'ARC': ['AcDbCircle', 'AcDbArc'], 'CIRCLE': ['AcDbCircle'],
           'TEXT': ['AcDbText', 'AcDbText'], 'HATCH': ['AcDbHatch']}
FRAME = ('SECTION', 'ENDSEC', 'ENDTAB', 'EOF')


def pairs_of(path):
    with open(path, encoding='latin-1') as f:
        lines = f.read().split('\n')
    return [(int(lines[i].strip()), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def records(pairs):
    """(section, type, group pairs) of every record that starts with group 0."""
    section = None
    i = 0
    while i < len(pairs):
        code, value = pairs[i]
        j = i + 1
        while j < len(pairs) and pairs[j][0] != 0:
            j += 1
        if code == 0:
            if value == 'SECTION':
                section = pairs[i + 1][1]
            yield section, value, pairs[i + 1:j]
        i = j


def check(path):
    pairs = pairs_of(path)
    errors, handles, counts = [], set(), {}
    seed = model_space = None
    for section, kind, rec in records(pairs):
        if section == 'HEADER':
            for k, (code, value) in enumerate(rec):
                if code == 9 and value == '$HANDSEED':
                    seed = int(rec[k + 1][1], 16)
        if kind in FRAME or section in ('HEADER', 'CLASSES'):
            continue
        own = [v for c, v in rec if c in (5, 105)]
        if len(own) != 1:
            errors.append(f'{kind}: {len(own)} handles')
            continue
        handle = int(own[0], 16)
        if handle in handles:
            errors.append(f'{kind} {own[0]}: handle used before')
        handles.add(handle)
        if kind == 'BLOCK_RECORD' and (2, '*Model_Space') in rec:
            model_space = own[0]
        if section != 'ENTITIES':
            continue
        counts[kind] = counts.get(kind, 0) + 1
        codes = [c for c, _ in rec]
        markers = [v for c, v in rec if c == 100]
        if kind not in MARKERS:
            errors.append(f'{kind} {own[0]}: a type this check does not know')
        elif markers != ['AcDbEntity'] + MARKERS[kind]:
            errors.append(f'{kind} {own[0]}: subclass markers {markers}')
        if codes[:5] != [5, 330, 100, 8, 100] or rec[1][1] != model_space:
            errors.append(f'{kind} {own[0]}: starts {rec[:5]}, model space is {model_space}')
        if kind == 'HATCH' and int(dict(rec)[93]) != codes.count(72):
            errors.append(f'HATCH {own[0]}: announces {dict(rec)[93]} edges, has {codes.count(72)}')
    if seed is None or not handles or max(handles) >= seed:
        errors.append(f'$HANDSEED {seed} is not above every handle')
    print(f'{path}: entities {counts}, {len(handles)} handles, {len(errors)} faults')
    for e in errors[:10]:
        print('  ' + e)
    return not errors


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: check-r2000.py FILE.dxf')
    sys.exit(0 if check(sys.argv[1]) else 1)
