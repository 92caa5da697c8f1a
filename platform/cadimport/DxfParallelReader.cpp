#include "DxfParallelReader.h"

#include "DxfPieceScanner.h"
#include "DxfReader.h"
#include "DxfTextSource.h"
#include "RunOnThreads.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace wqcad {

namespace {

constexpr size_t kMinPieceBytes = size_t(256) << 10;
constexpr size_t kPiecesPerThread = 8; // small enough pieces to even out the threads' work

// One shared piece as its worker read it.
struct Part
{
    DxfDocument doc;
    std::unique_ptr<DxfReader> reader;
    bool ok = false;
    bool done = false;
};

class Workers
{
public:
    Workers(const char* data, size_t size, const std::vector<DxfPiece>& pieces, unsigned threads)
        : data_(data), size_(size), crOnly_(DxfTextSource::lineBreaksAreCr(data, size))
    {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].shared) {
                shared_.push_back(pieces[i]);
                parts_.push_back(std::make_unique<Part>());
            }
        }
        const unsigned n = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(shared_.size())));
        for (unsigned t = 0; t < n; ++t) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (const std::system_error&) {
                break; // fewer threads then
            }
        }
        if (threads_.empty()) {
            for (auto& p : parts_)
                p->done = true; // not read: the serial reader takes over
        }
    }
    ~Workers()
    {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }
    // The k-th shared piece once it is read; null when it could not be.
    Part* wait(size_t k)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return parts_[k]->done; });
        return parts_[k]->ok ? parts_[k].get() : nullptr;
    }
    bool ready(size_t k)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return parts_[k]->done;
    }
    std::unique_ptr<Part> take(size_t k) { return std::move(parts_[k]); }

private:
    void run()
    {
        for (size_t k = next_++; k < shared_.size() && !stop_; k = next_++) {
            Part& p = *parts_[k];
            try {
                p.ok = readPiece(shared_[k], p);
            } catch (const std::exception&) {
                p.ok = false; // the serial reader reads the drawing again and reports what went wrong
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                p.done = true;
            }
            ready_.notify_all();
        }
    }
    bool readPiece(const DxfPiece& piece, Part& p)
    {
        DxfTextSource source(data_, size_, piece.begin, piece.end, crOnly_, piece.inSection);
        p.reader = std::make_unique<DxfReader>(p.doc);
        p.reader->beginPiece(piece.blocks);
        int code = 0;
        std::string value;
        size_t count = 0;
        while (source.readPair(code, value)) {
            if ((++count & 0xFFFF) == 0 && stop_)
                return false;
            p.reader->processCodeValuePair(static_cast<unsigned>(code), value);
        }
        p.reader->endPiece();
        return !source.failed();
    }

    const char* data_;
    size_t size_;
    bool crOnly_;
    std::vector<DxfPiece> shared_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::thread> threads_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ready_;
};

// A piece whose room in the document is made, waiting to be copied there.
struct Placed
{
    std::unique_ptr<Part> part;
    DxfReader::PiecePlace place;
};

// Copies the placed pieces into the document on the threads, and frees them there too.
void copyAll(DxfDocument& doc, std::vector<Placed>& placed, unsigned threads)
{
    std::atomic<size_t> next{0};
    auto run = [&] {
        // Copying only moves what is there already into room made for it: nothing in it throws.
        for (size_t k = next++; k < placed.size(); k = next++) {
            DxfReader::copyPiece(doc, placed[k].part->doc, placed[k].place);
            placed[k].part.reset();
        }
    };
    runOnThreads(std::min<size_t>(threads, placed.size()), run);
}

bool cancelled(WQDXFProgressProc progress, size_t at, size_t size)
{
    return progress &&
           progress(10 + static_cast<int>(85.0 * static_cast<double>(at) / static_cast<double>(size))) != 0;
}

// A piece of the rest of the drawing through dxflib, as the serial reader reads the whole.
DxfParallelReader::Result readSerialPiece(const char* data, size_t size, const DxfPiece& piece, bool crOnly,
                                          DxfReader& reader, WQDXFProgressProc progress)
{
    DxfTextSource source(data, size, piece.begin, piece.end, crOnly, piece.inSection);
    DL_Dxf dxf;
    {
        // Resets dxflib's reading state without touching the process locale, as its file reader would.
        std::istringstream empty;
        dxf.in(empty, &reader);
    }
    FILE* fp = source.open();
    if (!fp)
        return DxfParallelReader::Result::NotRead;
    size_t count = 0;
    while (dxf.readDxfGroups(fp, &reader)) {
        if ((++count & 0xFFFF) == 0 && cancelled(progress, source.consumed(), size)) {
            std::fclose(fp);
            return DxfParallelReader::Result::Cancelled;
        }
    }
    std::fclose(fp);
    return source.failed() ? DxfParallelReader::Result::NotRead : DxfParallelReader::Result::Done;
}

} // namespace

DxfParallelReader::Result DxfParallelReader::read(const char* data, size_t size, size_t pairs,
                                                  const Options& options, WQDXFProgressProc progress,
                                                  std::shared_ptr<DxfDocument>& doc)
{
    const unsigned threads = options.threads ? options.threads : usableCores();
    const size_t pieceBytes = options.pieceBytes
                                  ? options.pieceBytes
                                  : std::max(kMinPieceBytes, size / (threads * kPiecesPerThread));
    std::vector<DxfPiece> pieces;
    const size_t scanChunk = options.scanChunkBytes ? options.scanChunkBytes : DxfPieceScanner::kMinScanChunk;
    if (!DxfPieceScanner::cut(data, size, pieceBytes, threads, pieces, scanChunk))
        return Result::NotRead;

    auto out = std::make_shared<DxfDocument>();
    DxfReader reader(*out);
    reader.reserve(pairs / 8, pairs);
    const bool crOnly = DxfTextSource::lineBreaksAreCr(data, size);
    Workers workers(data, size, pieces, threads);
    std::vector<Placed> placed;
    size_t shared = 0;
    for (const DxfPiece& piece : pieces) {
        if (!piece.shared) {
            reader.makeRoom(threads);
            const Result r = readSerialPiece(data, size, piece, crOnly, reader, progress);
            if (r != Result::Done)
                return r;
            continue;
        }
        // Room for the pieces placed so far is made while the next is still being read; what is left
        // when the pieces come faster is made at the end, on all threads.
        if (!workers.ready(shared))
            reader.makeRoom(1);
        if (!workers.wait(shared))
            return Result::NotRead;
        std::unique_ptr<Part> part = workers.take(shared++);
        DxfReader::PiecePlace place = reader.placePiece(part->doc, *part->reader);
        if (place.leftOpen) {
            // What follows may add to its last entity.
            reader.makeRoom(threads);
            DxfReader::copyPiece(*out, part->doc, place);
        } else
            placed.push_back({std::move(part), std::move(place)});
        if (cancelled(progress, piece.end, size))
            return Result::Cancelled;
    }
    reader.makeRoom(threads);
    copyAll(*out, placed, threads);
    reader.finish();
    doc = std::move(out);
    return Result::Done;
}

} // namespace wqcad
