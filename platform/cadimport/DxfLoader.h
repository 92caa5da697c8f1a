#pragma once

#include "DxfDocument.h"
#include "DxfParallelReader.h"
#include "DxfTextSource.h"
#include "WQCADImporter.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>
#include <string>

namespace wqcad {

// Reads a drawing file whole: text or binary DXF, or DWG through the outside converter. Bad input (a
// missing file, a folder, an empty, truncated, corrupt or oversized file) gives null and a reason.
class DxfLoader
{
public:
    static constexpr qint64 kMaxFileSize = qint64(1) << 30;
    // Text DXF files from this size on are read on every core; smaller ones serially, where starting the
    // threads would cost more than it saves.
    static constexpr int64_t kDefaultParallelBytes = int64_t(4) << 20;

    // The size from which text DXF files are read in parallel; negative: never. Process-wide.
    static void setParallelThreshold(int64_t bytes);
    static int64_t parallelThreshold();

    static std::shared_ptr<DxfDocument> load(const QString& path, WQDXFProgressProc progress,
                                             std::string& error);
    // The same from bytes already in memory (text or binary DXF).
    static std::shared_ptr<DxfDocument> loadBytes(const char* data, size_t size, WQDXFProgressProc progress,
                                                  std::string& error);
    // The same, read serially or in parallel as asked whatever the size (a binary DXF always serially).
    static std::shared_ptr<DxfDocument> loadBytes(const char* data, size_t size, bool parallel,
                                                  const DxfParallelReader::Options& options,
                                                  std::string& error);

    // Reads exactly size bytes; a file that ends sooner (or grows) while it is read is truncated or corrupt.
    // With lines, also counts the line feeds read.
    static bool readWhole(QIODevice& file, qint64 size, WQDXFProgressProc progress, QByteArray& bytes,
                          std::string& error, size_t* lines = nullptr);

private:
    // readWhole with the file read on every core, each thread a part (and its line feeds).
    static bool readWholeOnThreads(QFile& file, qint64 size, WQDXFProgressProc progress, QByteArray& bytes,
                                   std::string& error, size_t& lines);
    static bool readsInParallel(size_t size);
    // loadBytes with the number of line feeds in the text when known (SIZE_MAX when not).
    static std::shared_ptr<DxfDocument> loadText(const char* data, size_t size, size_t lines,
                                                 WQDXFProgressProc progress, std::string& error);
    static std::shared_ptr<DxfDocument> loadText(const char* data, size_t size, size_t lines, bool parallel,
                                                 const DxfParallelReader::Options& options,
                                                 WQDXFProgressProc progress, std::string& error);
    static std::shared_ptr<DxfDocument> read(DxfTextSource&& source, size_t pairs, WQDXFProgressProc progress,
                                             std::string& error);
    static std::shared_ptr<DxfDocument> loadFile(const QString& path, WQDXFProgressProc progress,
                                                 std::string& error, bool allowDwg);
};

} // namespace wqcad
