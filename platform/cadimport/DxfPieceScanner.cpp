#include "DxfPieceScanner.h"
#include "CadMath.h"
#include "DxfTextSource.h"

#include <charconv>
#include <cstring>
#include <string_view>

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

// The line reader of DxfTextSource, over the same bytes.
class Lines
{
public:
    Lines(const char* data, size_t size, size_t pos, bool crOnly)
        : data_(data), size_(size), pos_(pos), sep_(crOnly ? '\r' : '\n'), crOnly_(crOnly)
    {
    }
    bool atEnd() const { return pos_ >= size_; }
    size_t pos() const { return pos_; }
    void next(const char*& b, size_t& n)
    {
        const char* s = data_ + pos_;
        const void* hit = std::memchr(s, sep_, size_ - pos_);
        const size_t len = hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : size_ - pos_;
        pos_ += len + (hit ? 1 : 0);
        n = len;
        if (!crOnly_ && n > 0 && s[n - 1] == '\r')
            --n;
        b = s;
    }

private:
    const char* data_;
    size_t size_;
    size_t pos_;
    char sep_;
    bool crOnly_;
};

} // namespace

bool DxfPieceScanner::cut(const char* data, size_t size, size_t pieceBytes, std::vector<DxfPiece>& pieces)
{
    pieces.clear();
    Lines lines(data, size, DxfTextSource::bomLength(data, size), DxfTextSource::lineBreaksAreCr(data, size));
    Section section = Section::None;
    std::string_view previous;
    size_t serialFrom = lines.pos();
    size_t regionStart = 0, pieceStart = 0, regionFirst = 0;
    bool inRegion = false, shared = false;
    bool serialInSection = false; // whether the serial piece from serialFrom starts inside a section
    auto closeRegion = [&](size_t at) {
        pieces.push_back({pieceStart, at, true, section == Section::Blocks, true});
        serialFrom = at;
        serialInSection = true;
        inRegion = false;
        shared = true;
    };
    while (!lines.atEnd()) {
        const size_t at = lines.pos();
        const char* cb;
        size_t cn;
        lines.next(cb, cn);
        const std::string_view codeText = trimmed(cb, cn);
        int code = 0;
        const auto r = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (codeText.empty() || r.ec != std::errc() || r.ptr != codeText.data() + codeText.size() ||
            lines.atEnd())
            return false;
        const char* vb;
        size_t vn;
        lines.next(vb, vn);
        if (code != 0) {
            if (section == Section::Unnamed && code == 2) {
                // The reader takes the name as it stands, blanks and all.
                const std::string_view name(vb, vn);
                section = name == "ENTITIES" ? Section::Entities
                          : name == "BLOCKS" ? Section::Blocks
                                             : Section::Other;
            }
            continue;
        }
        if (section == Section::Unnamed)
            section = Section::Other;
        const std::string_view type = trimmed(vb, vn);
        if (type == "EOF")
            break;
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
    if (inRegion) {
        // A section the drawing never closes stays with the serial reader, which judges it.
        pieces.resize(regionFirst);
        serialFrom = regionStart;
        serialInSection = true;
        // Pieces shared before this region still count.
        shared = false;
        for (const DxfPiece& p : pieces)
            shared = shared || p.shared;
    }
    pieces.push_back({serialFrom, size, false, false, serialInSection});
    return shared;
}

} // namespace wqcad
