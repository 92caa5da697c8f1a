#pragma once

#include "DxfDocument.h"

#include <dxflib/dl_creationadapter.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace wqcad {

// Builds a DxfDocument from the group-code pairs dxflib reports while it reads a (normalized) DXF stream.
// Every pair arrives through processCodeValuePair; an object (entity, table entry, ...) is interpreted once
// its pairs are complete, that is when the next 0 pair starts. finish() then resolves what refers to what:
// layers, line types, blocks, layouts and the hatch patterns.
class DxfReader : public DL_CreationAdapter
{
public:
    explicit DxfReader(DxfDocument& doc);

    using DL_CreationAdapter::processCodeValuePair;
    void processCodeValuePair(unsigned int groupCode, const std::string& groupValue) override;

    void finish();

    // Reading a piece of the ENTITIES or BLOCKS section apart from the rest (see DxfPieceScanner): the
    // reader starts inside that section, and endPiece interprets the piece's last object.
    void beginPiece(bool blocks);
    void endPiece();
    // Takes over a piece that another reader read into its own document, as if its pairs had come here:
    // names, strings, entities, blocks and everything that refers to them are renumbered into this document.
    // The object this reader was reading is interpreted first.
    void appendPiece(DxfDocument& part, const DxfReader& partReader);
    // appendPiece in three steps: placePiece takes the piece's names and blocks and places the rest after
    // what is placed already, in file order; makeRoom makes the room for all placed pieces at once; copyPiece
    // then fills it, for several pieces at once on several threads (while nothing else changes the
    // document). Until makeRoom, the document must not take anything else.
    struct PiecePlace
    {
        size_t entities = 0, reals = 0, ints = 0, strings = 0, hatches = 0, dimensions = 0, topLevel = 0;
        std::vector<int32_t> names; // the piece's names in the document
        bool leftOpen = false;      // a POLYLINE or INSERT still takes what follows: copy it at once
    };
    PiecePlace placePiece(DxfDocument& part, const DxfReader& partReader);
    // threads: how many may take the new room's page faults.
    void makeRoom(unsigned threads);
    static void copyPiece(DxfDocument& doc, DxfDocument& part, const PiecePlace& place);
    // Room for a stream of that many objects and pairs: its entities and numbers then never move. Only
    // address space is taken for what stays unused (table entries, vertices, pairs of text).
    void reserve(size_t objects, size_t pairs);

    // Parsers shared with the tests: locale-independent, tolerant of decimal commas.
    static double toReal(const std::string& s);
    static int toInt(const std::string& s);
    static uint64_t toHandle(const std::string& s);

private:
    struct Pair
    {
        int code = 0;
        std::string value;
    };
    enum class Section
    {
        None,
        Header,
        Tables,
        Blocks,
        Entities,
        Objects,
        Other
    };

    void finishObject();
    void readHeader();
    void readLayer();
    void readLineType();
    void readStyle();
    void readBlockRecord();
    void readDimStyle();
    void readBlock();
    void readLayout();
    void readDictionary();
    void readSpatialFilter();
    void readXRecord();
    void readSortTable();
    void readWipeoutVariables();
    void readMLineStyle();
    // Orders the entities of the layouts and blocks that have a SORTENTSTABLE as it says.
    void resolveDrawOrder();
    // Marks the spatial filters that an inverted clip record still matches as inverted.
    void resolveInvertedClips();
    // Returns the new entity's index, or -1 when the object is no entity.
    int readEntity(const std::string& type);
    // The pairs every entity has (handle, layer, properties, extrusion); returns where the entity's own
    // pairs end (extended data follows).
    size_t readCommon(Entity& e);
    double* pushReals(const Entity& e, std::initializer_list<double> init);

    // One reader per kind: appends the entity's numbers to the document's reals and ints (the layout per
    // kind is what DxfEnumerator reads back).
    using KindReader = void (DxfReader::*)(Entity& e, size_t end);
    static KindReader kindReader(EntityType type);
    void readNothing(Entity& e, size_t end);
    void readLine(Entity& e, size_t end);
    void readCircle(Entity& e, size_t end);
    void readEllipse(Entity& e, size_t end);
    void readCorners(Entity& e, size_t end);
    void readLwPolyline(Entity& e, size_t end);
    void readPolyline(Entity& e, size_t end);
    void readSpline(Entity& e, size_t end);
    void readText(Entity& e, size_t end);
    void readMText(Entity& e, size_t end);
    // The columns that 2000 to 2013 keep in an MTEXT's ACAD extended data (from pair `from` on), into the
    // MTEXT's column values r and heights, and the MTEXTs it links as its further columns.
    void readMTextColumnXData(Entity& e, double* r, std::vector<double>& heights, size_t from);
    // Gives each MTEXT that a column MTEXT links as one of its further columns that column's width.
    void resolveMTextColumns();
    void readInsert(Entity& e, size_t end);
    void readDimension(Entity& e, size_t end);
    void readDimStyleOverrides(DimensionDef& d, size_t begin);
    void readLeader(Entity& e, size_t end);
    void readHatch(Entity& e, size_t end);
    void readMLeader(Entity& e, size_t end);
    void readMLine(Entity& e, size_t end);
    void readImage(Entity& e, size_t end);
    void readShape(Entity& e, size_t end);
    void readViewport(Entity& e, size_t end);
    void readMesh(Entity& e, size_t end);
    void placeEntity(int index);
    void addBlock(BlockDef&& b);
    void resolveLayouts();
    void buildHatchPatterns();

    const std::string& value(size_t i) const { return pairs_[i].value; }
    int code(size_t i) const { return pairs_[i].code; }

    DxfDocument& doc_;
    std::vector<Pair> pairs_;
    size_t count_ = 0;
    std::string type_;
    bool haveObject_ = false;
    Section section_ = Section::None;
    int block_ = -1;        // BLOCK being read
    int openPolyline_ = -1; // POLYLINE waiting for its VERTEX entities
    int openInsert_ = -1;   // INSERT waiting for its ATTRIB entities
    bool placedOpenInsert_ = false;
    // The sizes the document has once the placed pieces' room is made.
    PiecePlace room_;
    bool roomPending_ = false;
    std::vector<std::pair<uint64_t, LayoutDef>> layoutObjects_; // LAYOUT handle, definition
    std::unordered_map<uint64_t, uint64_t> recordLayout_;       // BLOCK_RECORD -> LAYOUT (340)
    // The records that mark a spatial filter's clip as inverted: the boundary the user drew, and the
    // filter's own boundary as it was when the clip was inverted.
    struct InvertedClip
    {
        std::vector<Vec2> boundary;
        std::vector<Vec2> compare;
    };
    std::unordered_map<uint64_t, InvertedClip> invertedClips_; // XRECORD handle
    // MTEXTs that hold further columns of another's text (2000 to 2013), in the order it lists them.
    struct LinkedColumn
    {
        uint64_t first = 0;     // the MTEXT of the first column, which lists the others
        uint64_t column = 0;    // the further column
        bool newColumn = false; // static columns: each MTEXT holds one column
    };
    std::vector<LinkedColumn> linkedColumns_;
    // SORTENTSTABLE per block record handle: (entity handle, sort handle) pairs.
    std::unordered_map<uint64_t, std::vector<std::pair<uint64_t, uint64_t>>> sortTables_;
};

} // namespace wqcad
