#include "DxfLoader.h"

#include "BinaryDxfConverter.h"
#include "DwgConverter.h"
#include "DxfReader.h"
#include "DxfTextSource.h"
#include "HugePages.h"
#include "RunOnThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dxflib/dl_dxf.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace wqcad {

namespace {

bool cancelled(WQDXFProgressProc progress, int percent)
{
    return progress && progress(percent) != 0;
}

constexpr qint64 kReadChunk = qint64(1) << 20;
constexpr size_t kUnknownLines = SIZE_MAX;

size_t countLines(const char* data, size_t size)
{
    return static_cast<size_t>(std::count(data, data + size, '\n'));
}

std::atomic<int64_t> g_parallelBytes{DxfLoader::kDefaultParallelBytes};

} // namespace

void DxfLoader::setParallelThreshold(int64_t bytes)
{
    g_parallelBytes = bytes;
}

int64_t DxfLoader::parallelThreshold()
{
    return g_parallelBytes;
}

std::shared_ptr<DxfDocument> DxfLoader::loadBytes(const char* data, size_t size, bool parallel,
                                                  const DxfParallelReader::Options& options,
                                                  std::string& error)
{
    return loadText(data, size, kUnknownLines, parallel, options, nullptr, error);
}

std::shared_ptr<DxfDocument> DxfLoader::loadBytes(const char* data, size_t size, WQDXFProgressProc progress,
                                                  std::string& error)
{
    return loadText(data, size, kUnknownLines, progress, error);
}

bool DxfLoader::readsInParallel(size_t size)
{
    const int64_t threshold = parallelThreshold();
    return threshold >= 0 && static_cast<uint64_t>(size) >= static_cast<uint64_t>(threshold);
}

std::shared_ptr<DxfDocument> DxfLoader::loadText(const char* data, size_t size, size_t lines,
                                                 WQDXFProgressProc progress, std::string& error)
{
    return loadText(data, size, lines, readsInParallel(size), DxfParallelReader::Options(), progress, error);
}

std::shared_ptr<DxfDocument> DxfLoader::loadText(const char* data, size_t size, size_t lines, bool parallel,
                                                 const DxfParallelReader::Options& options,
                                                 WQDXFProgressProc progress, std::string& error)
{
    // A binary DXF is converted to text serially and read serially.
    if (BinaryDxfConverter::isBinary(data, size)) {
        std::string text;
        if (!BinaryDxfConverter::convert(data, size, text, error))
            return nullptr;
        return read(DxfTextSource(text.data(), text.size()), 0, progress, error);
    }
    // Each pair takes two lines: room for that many numbers, and for an entity per eight pairs.
    if (lines == kUnknownLines)
        lines = countLines(data, size);
    if (parallel) {
        if (cancelled(progress, 10)) {
            error = "cancelled";
            return nullptr;
        }
        std::shared_ptr<DxfDocument> doc;
        switch (DxfParallelReader::read(data, size, lines / 2, options, progress, doc)) {
        case DxfParallelReader::Result::Done:
            if (progress)
                progress(100);
            return doc;
        case DxfParallelReader::Result::Cancelled:
            error = "cancelled";
            return nullptr;
        case DxfParallelReader::Result::NotRead:
            break; // the serial reader reads it, or says what is wrong with it
        }
    }
    return read(DxfTextSource(data, size), lines / 2, progress, error);
}

std::shared_ptr<DxfDocument> DxfLoader::read(DxfTextSource&& source, size_t pairs, WQDXFProgressProc progress,
                                             std::string& error)
{
    if (cancelled(progress, 10)) {
        error = "cancelled";
        return nullptr;
    }
    auto doc = std::make_shared<DxfDocument>();
    DxfReader reader(*doc);
    reader.reserve(pairs / 8, pairs);
    DL_Dxf dxf;
    {
        // Resets dxflib's reading state without touching the process locale, as its file reader would.
        std::istringstream empty;
        dxf.in(empty, &reader);
    }
    // dxflib reports each pair to the reader only from its FILE reader: the normalized text reaches it
    // through one, piece by piece.
    FILE* fp = source.open();
    if (!fp) {
        error = "cannot read the drawing from memory";
        return nullptr;
    }
    size_t count = 0;
    while (dxf.readDxfGroups(fp, &reader)) {
        if ((++count & 0xFFFF) == 0 && progress) {
            const double at = static_cast<double>(source.consumed()) / static_cast<double>(source.size());
            if (cancelled(progress, 10 + static_cast<int>(85.0 * at))) {
                std::fclose(fp);
                error = "cancelled";
                return nullptr;
            }
        }
    }
    std::fclose(fp);
    if (source.failed()) {
        error = source.error();
        return nullptr;
    }
    reader.finish();
    if (progress)
        progress(100);
    return doc;
}

bool DxfLoader::readWhole(QIODevice& file, qint64 size, WQDXFProgressProc progress, QByteArray& bytes,
                          std::string& error, size_t* lines)
{
    bytes.resize(static_cast<int>(size));
    adviseHugePages(bytes.data(), static_cast<size_t>(size));
    if (lines)
        *lines = 0;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(bytes.data() + done, std::min(kReadChunk, size - done));
        if (n < 0) {
            error = "the file cannot be read: " + file.errorString().toStdString();
            return false;
        }
        if (n == 0)
            break;
        // Counted while the piece is still in the cache, not in a second pass over the whole text.
        if (lines)
            *lines += countLines(bytes.constData() + done, static_cast<size_t>(n));
        done += n;
        // Reading is the first tenth of the open.
        if (done < size && cancelled(progress, static_cast<int>(10 * done / size))) {
            error = "cancelled";
            return false;
        }
    }
    if (done != size || !file.atEnd()) {
        error = "the drawing is truncated or corrupt (the file changed while it was read)";
        return false;
    }
    return true;
}

bool DxfLoader::readWholeOnThreads(QFile& file, qint64 size, WQDXFProgressProc progress, QByteArray& bytes,
                                   std::string& error, size_t& lines)
{
    const int fd = file.handle();
    if (fd < 0)
        return readWhole(file, size, progress, bytes, error, &lines);
    bytes.resize(static_cast<int>(size));
    adviseHugePages(bytes.data(), static_cast<size_t>(size));
    char* const data = bytes.data();
    const auto total = static_cast<size_t>(size);
    const size_t step = static_cast<size_t>(kReadChunk);
    const size_t chunks = (total + step - 1) / step;
    std::atomic<size_t> next{0}, done{0}, lineCount{0};
    // The first thing that went wrong: an errno, or one of these.
    constexpr int kShort = -1, kCancelled = -2;
    std::atomic<int> failure{0};
    auto fail = [&](int why) {
        int none = 0;
        failure.compare_exchange_strong(none, why);
    };
    const std::thread::id caller = std::this_thread::get_id();
    auto run = [&] {
        for (size_t k = next++; k < chunks && failure == 0; k = next++) {
            const size_t begin = k * step, end = std::min(total, begin + step);
            for (size_t at = begin; at < end;) {
                const ssize_t n = pread(fd, data + at, end - at, static_cast<off_t>(at));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return fail(n < 0 ? errno : kShort);
                at += static_cast<size_t>(n);
            }
            // Counted while the part is still in the cache.
            lineCount += countLines(data + begin, end - begin);
            const size_t read = done += end - begin;
            // The progress callback is the caller's: only its thread calls it.
            if (std::this_thread::get_id() == caller &&
                cancelled(progress, static_cast<int>(10 * read / total)))
                return fail(kCancelled);
        }
    };
    runOnThreads(std::min<size_t>(usableCores(), chunks), run);
    // A file cut or grown while it was read: its parts may come from before and after.
    struct stat st
    {
    };
    if (failure == 0 && (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(size)))
        failure = kShort;
    switch (failure) {
    case 0:
        lines = lineCount;
        return true;
    case kCancelled:
        error = "cancelled";
        return false;
    case kShort:
        error = "the drawing is truncated or corrupt (the file changed while it was read)";
        return false;
    default:
        error = "the file cannot be read: " + QString::fromLocal8Bit(std::strerror(failure)).toStdString();
        return false;
    }
}

std::shared_ptr<DxfDocument> DxfLoader::load(const QString& path, WQDXFProgressProc progress,
                                             std::string& error)
{
    return loadFile(path, progress, error, true);
}

std::shared_ptr<DxfDocument> DxfLoader::loadFile(const QString& path, WQDXFProgressProc progress,
                                                 std::string& error, bool allowDwg)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = "the file does not exist";
        return nullptr;
    }
    if (info.isDir()) {
        error = "the path is a folder, not a drawing";
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "the file cannot be read: " + file.errorString().toStdString();
        return nullptr;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        error = "the file is empty";
        return nullptr;
    }
    if (size > kMaxFileSize) {
        error = "the file is larger than 1 GiB";
        return nullptr;
    }
    // Read into memory rather than mapped: a mapped file that another program shortens while we parse it
    // (a drawing being saved on a shared folder) would kill the process.
    QByteArray bytes;
    size_t lines = 0;
    if (!(readsInParallel(static_cast<size_t>(size))
              ? readWholeOnThreads(file, size, progress, bytes, error, lines)
              : readWhole(file, size, progress, bytes, error, &lines)))
        return nullptr;
    const char* data = bytes.constData();
    // A file named .dwg is the converter's whatever it holds: when it is no DWG, the converter says why,
    // which tells the user more than the DXF reader's view of it.
    const bool namedDwg = info.suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0;
    if ((allowDwg && namedDwg) || DwgConverter::isDwg(data, static_cast<size_t>(size))) {
        if (!allowDwg) {
            error = "the DWG converter wrote a DWG file instead of a DXF file";
            return nullptr;
        }
        file.close();
        QTemporaryDir work(QDir::tempPath() + QStringLiteral("/contrava-dwg-XXXXXX"));
        QString dxfPath;
        if (!work.isValid() || !DwgConverter::convert(path, work.path(), dxfPath, error))
            return nullptr;
        return loadFile(dxfPath, progress, error, false);
    }
    return loadText(data, static_cast<size_t>(size), lines, progress, error);
}

} // namespace wqcad
