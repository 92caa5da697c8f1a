#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>
#include <utility>

// Small DXF drawings written out pair by pair for the exact cases.
inline QByteArray G(int code, const QByteArray& value)
{
    return QByteArray::number(code) + '\n' + value + '\n';
}
inline QByteArray G(int code, const char* value)
{
    return G(code, QByteArray(value));
}
inline QByteArray G(int code, double value)
{
    return G(code, QByteArray::number(value, 'g', 17));
}
inline QByteArray G(int code, int value)
{
    return G(code, QByteArray::number(value));
}

struct DxfParts
{
    QByteArray header; // pairs after "9 $VAR"
    QByteArray tables; // whole TABLE ... ENDTAB groups
    QByteArray blocks; // BLOCK ... ENDBLK groups
    QByteArray entities;
    QByteArray objects;
    QByteArray version = "AC1015";
};

inline QByteArray dxf(const DxfParts& p)
{
    QByteArray out;
    out += G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, p.version) + p.header + G(0, "ENDSEC");
    if (!p.tables.isEmpty())
        out += G(0, "SECTION") + G(2, "TABLES") + p.tables + G(0, "ENDSEC");
    if (!p.blocks.isEmpty())
        out += G(0, "SECTION") + G(2, "BLOCKS") + p.blocks + G(0, "ENDSEC");
    out += G(0, "SECTION") + G(2, "ENTITIES") + p.entities + G(0, "ENDSEC");
    if (!p.objects.isEmpty())
        out += G(0, "SECTION") + G(2, "OBJECTS") + p.objects + G(0, "ENDSEC");
    out += G(0, "EOF");
    return out;
}

inline QByteArray dxfEntities(const QByteArray& entities)
{
    DxfParts p;
    p.entities = entities;
    return dxf(p);
}

inline QByteArray line(double x1, double y1, double x2, double y2, const QByteArray& extra = {})
{
    return G(0, "LINE") + G(8, "0") + extra + G(10, x1) + G(20, y1) + G(30, 0.0) + G(11, x2) + G(21, y2) +
           G(31, 0.0);
}

inline QByteArray block(const QByteArray& name, const QByteArray& entities, double bx = 0.0, double by = 0.0)
{
    return G(0, "BLOCK") + G(8, "0") + G(2, name) + G(70, 0) + G(10, bx) + G(20, by) + G(30, 0.0) +
           G(3, name) + entities + G(0, "ENDBLK") + G(8, "0");
}

inline QByteArray insert(const QByteArray& name, double x, double y, double scale = 1.0,
                         double rotation = 0.0, const QByteArray& extra = {})
{
    return G(0, "INSERT") + G(8, "0") + extra + G(2, name) + G(10, x) + G(20, y) + G(30, 0.0) + G(41, scale) +
           G(42, scale) + G(43, scale) + G(50, rotation);
}

inline QByteArray layerTable(std::initializer_list<QByteArray> layers)
{
    QByteArray out = G(0, "TABLE") + G(2, "LAYER");
    for (const QByteArray& l : layers)
        out += l;
    return out + G(0, "ENDTAB");
}

inline QByteArray layer(const QByteArray& name, int color, const QByteArray& lineType = "CONTINUOUS",
                        int flags = 0)
{
    return G(0, "LAYER") + G(2, name) + G(70, flags) + G(62, color) + G(6, lineType);
}

// Writes the drawing to the file; false when it cannot be written.
inline bool writeDxfFile(const QString& path, const DxfParts& p)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(dxf(p)) >= 0;
}

// A line (0, 0)-(100, 0) and, far out at (5000, 5000), a reference on the layer "OFF" (off) with an attribute
// on layer 0, which hides with its reference.
inline DxfParts referenceOffWithAttributeOnLayerZero()
{
    DxfParts p;
    p.tables = layerTable({layer("OFF", -1)});
    p.blocks = block("B", line(0, 0, 1, 0));
    p.entities = line(0, 0, 100, 0) + G(0, "INSERT") + G(8, "OFF") + G(66, 1) + G(2, "B") + G(10, 5000.0) +
                 G(20, 5000.0) + G(0, "ATTRIB") + G(8, "0") + G(10, 5000.0) + G(20, 5000.0) + G(40, 10.0) +
                 G(1, "42") + G(2, "TAG") + G(70, 0) + G(0, "SEQEND") + G(8, "0");
    return p;
}

// Block references on the frozen layer "FROZEN", whose blocks' entities lie on the layer "LINES", which is
// shown. The drawing shows the line (0, 0)-(100, 0) and, from a reference on layer 0 at (50, 0), the line
// (50, 0)-(60, 0) on LINES. Far out lie what the frozen layer hides: at (5000, 5000) a reference on FROZEN
// whose block holds a line, a reference and an attribute on LINES; and in the reference at (50, 0), 5000 up,
// a reference on FROZEN whose block holds a line on LINES.
inline DxfParts referencesOnAFrozenLayer()
{
    auto on = [](const QByteArray& layer, const QByteArray& entity) {
        return QByteArray(entity).replace("\n8\n0\n", "\n8\n" + layer + "\n");
    };
    DxfParts p;
    p.tables = layerTable({layer("FROZEN", 1, "CONTINUOUS", 1), layer("LINES", 3)});
    p.blocks = block("INNER", on("LINES", line(0, 0, 0, 10))) +
               block("OUTER", on("LINES", line(0, 0, 10, 0)) + on("LINES", insert("INNER", 20, 0))) +
               block("HOLDER", on("LINES", line(0, 0, 10, 0)) + on("FROZEN", insert("INNER", 0, 5000)));
    p.entities = line(0, 0, 100, 0) + G(0, "INSERT") + G(8, "FROZEN") + G(66, 1) + G(2, "OUTER") +
                 G(10, 5000.0) + G(20, 5000.0) + G(0, "ATTRIB") + G(8, "LINES") + G(10, 5000.0) +
                 G(20, 5000.0) + G(40, 10.0) + G(1, "42") + G(2, "TAG") + G(70, 0) + G(0, "SEQEND") +
                 G(8, "0") + insert("HOLDER", 50, 0);
    return p;
}

// A MESH of four square faces, 10 wide, on the vertices (0..20, 0..20) moved by (x, y), with its edge list,
// a crease and its proxy graphics' byte count (92 before the mesh's own 92) as CAD programs write them.
inline QByteArray mesh(double x = 0.0, double y = 0.0)
{
    QByteArray out = G(0, "MESH") + G(8, "0") + G(100, "AcDbEntity") + G(92, 0) + G(100, "AcDbSubDMesh") +
                     G(71, 2) + G(72, 0) + G(91, 0) + G(92, 9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out += G(10, x + 10.0 * j) + G(20, y + 10.0 * i) + G(30, 5.0);
    out += G(93, 20);
    for (int f : {0, 1, 3, 4})
        out += G(90, 4) + G(90, f) + G(90, f + 1) + G(90, f + 4) + G(90, f + 3);
    const int edges[12][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8},
                              {0, 3}, {3, 6}, {1, 4}, {4, 7}, {2, 5}, {5, 8}};
    out += G(94, 12);
    for (const auto& e : edges)
        out += G(90, e[0]) + G(90, e[1]);
    return out + G(95, 1) + G(90, 4) + G(140, 1.0) + G(90, 0);
}

// An arc-length dimension (ARC_DIMENSION, handle A1) of the upper half of the circle of radius 10 about the
// origin, drawn by its block as an arc of radius 11 and the text "31.42", and a jogged radius
// (LARGE_RADIAL_DIMENSION, handle A2) drawn by its block as three lines from (20, 0) to (40, 10); both on the
// layer DIMS, their blocks' entities on layer 0.
inline DxfParts newerDimensions()
{
    auto pt = [](int code, double x, double y) { return G(code, x) + G(code + 10, y) + G(code + 20, 0.0); };
    DxfParts p;
    p.entities = G(0, "ARC_DIMENSION") + G(5, "A1") + G(8, "DIMS") + G(100, "AcDbDimension") + G(2, "*D1") +
                 pt(10, 0.0, 12.0) + pt(11, 0.0, 12.5) + G(70, 37) + G(1, "") + G(3, "Standard") +
                 G(100, "AcDbArcDimension") + pt(13, 10.0, 0.0) + pt(14, -10.0, 0.0) + pt(15, 0.0, 0.0) +
                 G(40, 0.0) + G(41, 3.141592653589793) + G(70, 0) + G(71, 0);
    p.entities += G(0, "LARGE_RADIAL_DIMENSION") + G(5, "A2") + G(8, "DIMS") + G(100, "AcDbDimension") +
                  G(2, "*D2") + pt(10, 0.0, 0.0) + pt(11, 30.0, 5.0) + G(70, 41) + G(3, "Standard") +
                  G(100, "AcDbRadialDimensionLarge") + pt(13, 20.0, 0.0) + pt(14, 40.0, 10.0) +
                  pt(15, 30.0, 2.0) + G(40, 0.8);
    p.blocks = block("*D1", G(0, "ARC") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 11.0) + G(50, 0.0) +
                                G(51, 180.0) + G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 12.5) +
                                G(40, 2.5) + G(1, "31.42")) +
               block("*D2", line(20, 0, 30, 2) + line(30, 2, 32, 4) + line(32, 4, 40, 10));
    return p;
}
