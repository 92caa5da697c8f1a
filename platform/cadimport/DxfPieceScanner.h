#pragma once

#include <cstddef>
#include <vector>

namespace wqcad {

// A stretch of a text DXF that starts with a 0 pair. A shared piece holds whole entities of the ENTITIES
// section, or whole block definitions of the BLOCKS section, and can be read on its own: nothing the reader
// remembers from the objects before it changes how it reads them.
struct DxfPiece
{
    size_t begin = 0;
    size_t end = 0;
    bool shared = false;    // read on its own, apart from the drawing's reader
    bool blocks = false;    // in the BLOCKS section (else ENTITIES)
    bool inSection = false; // starts inside a section
};

// Cuts a text DXF into pieces in file order, with one walk over its lines (shared out among threads, each
// taking a stretch of the file; a stretch starts with a group code or a value as the count of line breaks
// before it says): the objects of the ENTITIES and
// BLOCKS sections go into shared pieces of about pieceBytes each, the rest (header, tables, objects) into
// the pieces between them. Returns false when there is nothing to share out, or when the drawing's lines
// are out of order (the serial reader then reads it and says what is wrong).
class DxfPieceScanner
{
public:
    static constexpr size_t kMinScanChunk = size_t(1) << 20; // bytes a scanning thread takes at least

    static bool cut(const char* data, size_t size, size_t pieceBytes, unsigned threads,
                    std::vector<DxfPiece>& pieces, size_t minScanChunk = kMinScanChunk);
};

} // namespace wqcad
