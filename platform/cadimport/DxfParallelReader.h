#pragma once

#include "DxfDocument.h"
#include "WQCADImporter.h"

#include <cstddef>
#include <memory>
#include <string>

namespace wqcad {

// Reads a large text DXF on several threads: the ENTITIES and BLOCKS sections are cut into pieces
// (DxfPieceScanner) that worker threads tokenize and read into documents of their own, while this thread
// reads the rest through dxflib and takes the pieces over in file order. The document comes out the same
// as the serial reader's. dxflib itself stays on this thread: its pair reader keeps a line counter in a
// static variable, so it cannot run on several threads at once; the workers use the same normalized pairs
// without it.
class DxfParallelReader
{
public:
    struct Options
    {
        unsigned threads = 0;      // 0: every core
        size_t pieceBytes = 0;     // 0: chosen from the size and the threads
        size_t scanChunkBytes = 0; // 0: DxfPieceScanner's
    };
    enum class Result
    {
        Done,
        Cancelled,
        NotRead // not cut into pieces, or a piece the serial reader has to judge
    };

    // pairs: the expected number of pairs, for the document's room.
    static Result read(const char* data, size_t size, size_t pairs, const Options& options,
                       WQDXFProgressProc progress, std::shared_ptr<DxfDocument>& doc);
};

} // namespace wqcad
