#include "DxfPieceScanner.h"
#include "CadMath.h"
#include "DxfTextSource.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

namespace wqcad {

namespace {

enum class Section
{
    None,
    Unnamed, // SECTION seen, its name (2) not yet
    Entities,
    Blocks,
    Other
};

std::string_view trimmed(const char* b, size_t n)
{
    size_t s = 0, e = n;
    while (s < e && isBlank(b[s]))
        ++s;
    while (e > s && isBlank(b[e - 1]))
        --e;
    return {b + s, e - s};
}

// An object the ENTITIES section may be cut before: one that the reader starts afresh with. Structural
// objects, and those that belong to the entity before them (VERTEX, ATTRIB, SEQEND), do not qualify.
bool startsAfresh(std::string_view t)
{
    static constexpr std::string_view kNot[] = {"SECTION", "ENDSEC", "BLOCK", "ENDBLK", "SEQEND", "VERTEX",
                                                "TABLE",   "ENDTAB", "EOF",   "ATTRIB", ""};
    for (std::string_view n : kNot) {
        if (t == n)
            return false;
    }
    return true;
}

// A pair that matters for the cut: every 0 pair (its type, trimmed), and the 2 pairs that may name a
// section (the value as the reader takes it).
struct Event
{
    size_t at;
    int code;
    std::string_view value;
};

// The pairs of the lines that start in one stretch of the file, found on a thread of their own. Whether the
// stretch starts with a group code or a value follows from the number of line breaks before it.
struct Chunk
{
    size_t begin = 0, end = 0;
    size_t breaks = 0; // line breaks in begin..end
    bool startsWithValue = false;
    std::vector<Event> events;
    size_t failedAt = SIZE_MAX; // a line that is no group code, or a code without its value
};

class Lines
{
public:
    Lines(const char* data, size_t size, char sep, bool crOnly)
        : data_(data), size_(size), sep_(sep), crOnly_(crOnly)
    {
    }
    // The line at pos (without its break); pos moves past it.
    void next(size_t& pos, const char*& b, size_t& n) const
    {
        DxfTextSource::lineAt(data_, size_, sep_, crOnly_, pos, b, n);
    }

private:
    const char* data_;
    size_t size_;
    char sep_;
    bool crOnly_;
};

void scanChunk(size_t size, const Lines& lines, Chunk& c)
{
    size_t pos = c.begin;
    const char* b;
    size_t n;
    if (c.startsWithValue && pos < c.end)
        lines.next(pos, b, n);
    // Whether the object whose pairs are being read could still be named by a 2 pair.
    bool naming = true;
    while (pos < c.end) {
        const size_t at = pos;
        lines.next(pos, b, n);
        const std::string_view codeText = trimmed(b, n);
        int code = 0;
        const auto r = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (codeText.empty() || r.ec != std::errc() || r.ptr != codeText.data() + codeText.size() ||
            pos >= size) {
            c.failedAt = at;
            return;
        }
        lines.next(pos, b, n);
        if (code == 0) {
            const std::string_view type = trimmed(b, n);
            c.events.push_back({at, 0, type});
            naming = type == "SECTION";
        } else if (code == 2 && naming) {
            c.events.push_back({at, 2, std::string_view(b, n)});
            naming = false;
        }
    }
}

// The chunks of the file, each starting at a line, scanned on the threads.
std::vector<Chunk> scanChunks(const char* data, size_t size, size_t start, size_t chunks)
{
    const bool crOnly = DxfTextSource::lineBreaksAreCr(data, size);
    const char sep = crOnly ? '\r' : '\n';
    const Lines lines(data, size, sep, crOnly);
    std::vector<Chunk> out;
    size_t at = start;
    for (size_t k = 1; k <= chunks && at < size; ++k) {
        size_t end = k == chunks ? size : std::max(at, start + (size - start) * k / chunks);
        if (end < size) {
            const void* hit = std::memchr(data + end, sep, size - end);
            end = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) + 1 : size;
        }
        Chunk c;
        c.begin = at;
        c.end = end;
        out.push_back(c);
        at = end;
    }
    auto count = [&](Chunk& c) {
        c.breaks = static_cast<size_t>(std::count(data + c.begin, data + c.end, sep));
    };
    auto runAll = [&](auto work) {
        std::vector<std::thread> threads;
        size_t k = 1;
        try {
            for (; k < out.size(); ++k)
                threads.emplace_back([&, k] { work(out[k]); });
        } catch (const std::system_error&) {
            for (; k < out.size(); ++k)
                work(out[k]); // no more threads: this one scans the rest
        }
        if (!out.empty())
            work(out[0]);
        for (std::thread& t : threads)
            t.join();
    };
    runAll(count);
    size_t lineIndex = 0;
    for (Chunk& c : out) {
        c.startsWithValue = lineIndex % 2 == 1;
        lineIndex += c.breaks;
    }
    runAll([&](Chunk& c) {
        try {
            scanChunk(size, lines, c);
        } catch (const std::bad_alloc&) {
            c.failedAt = c.begin; // not cut then: the serial reader reads it
        }
    });
    return out;
}

// Walks the pairs that matter in file order and cuts the file.
bool cutFromEvents(const std::vector<Chunk>& chunks, size_t start, size_t size, size_t pieceBytes,
                   std::vector<DxfPiece>& pieces)
{
    Section section = Section::None;
    std::string_view previous;
    size_t serialFrom = start;
    bool serialInSection = false; // whether the serial piece from serialFrom starts inside a section
    size_t regionStart = 0, pieceStart = 0, regionFirst = 0;
    bool inRegion = false, shared = false, eof = false;
    auto closeRegion = [&](size_t at) {
        pieces.push_back({pieceStart, at, true, section == Section::Blocks, true});
        serialFrom = at;
        serialInSection = true;
        inRegion = false;
        shared = true;
    };
    for (const Chunk& c : chunks) {
        for (const Event& e : c.events) {
            if (e.code == 2) {
                // The reader takes the name as it stands, blanks and all.
                if (section == Section::Unnamed)
                    section = e.value == "ENTITIES" ? Section::Entities
                              : e.value == "BLOCKS" ? Section::Blocks
                                                    : Section::Other;
                continue;
            }
            const size_t at = e.at;
            const std::string_view type = e.value;
            if (section == Section::Unnamed)
                section = Section::Other;
            if (type == "EOF") {
                eof = true;
                break;
            }
            if (type == "ENDSEC" || type == "SECTION") {
                if (inRegion)
                    closeRegion(at);
                section = type == "SECTION" ? Section::Unnamed : Section::None;
            } else if ((section == Section::Entities && startsAfresh(type)) ||
                       (section == Section::Blocks && type == "BLOCK" && previous == "ENDBLK")) {
                if (!inRegion) {
                    if (at > serialFrom)
                        pieces.push_back({serialFrom, at, false, false, serialInSection});
                    regionFirst = pieces.size();
                    regionStart = pieceStart = at;
                    inRegion = true;
                } else if (at - pieceStart >= pieceBytes) {
                    pieces.push_back({pieceStart, at, true, section == Section::Blocks, true});
                    pieceStart = at;
                }
            }
            previous = type;
        }
        if (eof)
            break;
        if (c.failedAt != SIZE_MAX)
            return false; // lines out of order before the end of the drawing
    }
    if (inRegion) {
        // A section the drawing never closes stays with the serial reader, which judges it.
        pieces.resize(regionFirst);
        serialFrom = regionStart;
        serialInSection = true;
        shared = std::any_of(pieces.begin(), pieces.end(), [](const DxfPiece& p) { return p.shared; });
    }
    pieces.push_back({serialFrom, size, false, false, serialInSection});
    return shared;
}

} // namespace

bool DxfPieceScanner::cut(const char* data, size_t size, size_t pieceBytes, unsigned threads,
                          std::vector<DxfPiece>& pieces, size_t minScanChunk)
{
    pieces.clear();
    const size_t start = DxfTextSource::bomLength(data, size);
    const size_t chunks = std::max<size_t>(
        1, std::min<size_t>(std::max(1u, threads), size / std::max<size_t>(1, minScanChunk)));
    return cutFromEvents(scanChunks(data, size, start, chunks), start, size, pieceBytes, pieces);
}

} // namespace wqcad
