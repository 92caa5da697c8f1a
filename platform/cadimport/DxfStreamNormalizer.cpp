/*
 * Buffers the pairs of one object at a time and appends them to the output string once the object
 * is complete, because a count pair can come before the pairs it counts. add() collects into
 * object_ and scratch_, and the next 0 pair triggers flushObject(), which corrects the counts,
 * splits long MTEXT and writes through writePair(). The stream's last object has no 0 pair after
 * it, so finish() or finishPiece() must be called to get it out. finish() also judges the drawing
 * as a whole, from the flags add() kept.
 */
#include "DxfStreamNormalizer.h"
#include "CadMath.h"

#include <charconv>
#include <cstring>

namespace wqcad {

namespace {

// Cut point at most max bytes in that does not split a UTF-8 sequence.
size_t utf8Cut(const char* s, size_t length, size_t max)
{
    // A continuation byte (10xxxxxx) at the cut means a character would be split, so the cut moves
    // back to that character's first byte. With max 250 and a two-byte character at 249 and 250,
    // the result is 249. It can be 0 when nothing but continuation bytes precede the cut, and
    // callers that loop must handle that.
    if (length <= max)
        return length;
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

void DxfStreamNormalizer::writePair(int code, const char* value, size_t length)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, code);
    out_.append(buf, static_cast<size_t>(r.ptr - buf));
    out_.push_back('\n');
    const size_t n = utf8Cut(value, length, kMaxValueLength);
    const size_t at = out_.size();
    out_.append(value, n);
    // Line structure must survive: no stray line breaks or NULs inside a value.
    for (size_t i = at; i < out_.size(); ++i) {
        char& c = out_[i];
        if (c == '\0' || c == '\n' || c == '\r')
            c = ' ';
    }
    out_.push_back('\n');
}

// Returns false from the EOF marker on, and the flush before it has then already written the last
// object. The value is copied, so the caller's buffer need not outlive the call.
bool DxfStreamNormalizer::add(int code, const char* value, size_t length)
{
    if (eof_)
        return false;
    ++pairs_;
    if (code == 0) {
        ++objects_;
        flushObject();
        size_t b = 0, e = length;
        while (b < e && isBlank(value[b]))
            ++b;
        while (e > b && isBlank(value[e - 1]))
            --e;
        type_.assign(value + b, e - b);
        started_ = true;
        if (type_ == "SECTION") {
            inSection_ = true;
            structure_ = true;
        } else if (type_ == "ENDSEC") {
            inSection_ = false;
        } else if (type_ == "EOF") {
            eof_ = true;
            writePair(0, "EOF", 3);
            type_.clear();
            return false;
        } else {
            structure_ = true;
        }
        return true;
    }
    // The pair keeps an offset, not a pointer, because scratch_ may reallocate as further values
    // are appended.
    object_.push_back({code, scratch_.size(), length});
    scratch_.append(value, length);
    return true;
}

void DxfStreamNormalizer::flushObject()
{
    if (!started_) {
        // Pairs before the first 0 pair (comments) pass through.
        for (const Pair& p : object_)
            writePair(p.code, scratch_.data() + p.offset, p.length);
        object_.clear();
        scratch_.clear();
        return;
    }
    writePair(0, type_.data(), type_.size());

    // Counts the reader trusts for its allocations.
    int countCode[3] = {-1, -1, -1};
    int countedCode[3] = {-1, -1, -1};
    if (type_ == "LWPOLYLINE") {
        countCode[0] = 90;
        countedCode[0] = 10;
    } else if (type_ == "SPLINE") {
        countCode[0] = 72;
        countedCode[0] = 40;
        countCode[1] = 73;
        countedCode[1] = 10;
        countCode[2] = 74;
        countedCode[2] = 11;
    } else if (type_ == "LEADER") {
        countCode[0] = 76;
        countedCode[0] = 10;
    }
    // Counting needs its own pass before anything is written. An LWPOLYLINE that claims 90 =
    // 1000000 but has three 10 pairs goes out with 90 = 3.
    long counts[3] = {0, 0, 0};
    if (countCode[0] >= 0) {
        for (const Pair& p : object_) {
            for (int k = 0; k < 3; ++k) {
                if (p.code == countedCode[k])
                    ++counts[k];
            }
        }
    }
    const bool mtext = type_ == "MTEXT";
    char num[24];
    for (const Pair& p : object_) {
        const char* v = scratch_.data() + p.offset;
        int k = 0;
        while (k < 3 && countCode[k] != p.code)
            ++k;
        if (k < 3) {
            const auto r = std::to_chars(num, num + sizeof num, counts[k]);
            writePair(p.code, num, static_cast<size_t>(r.ptr - num));
            continue;
        }
        if (mtext && (p.code == 1 || p.code == 3) && p.length > kMTextChunk) {
            // Over-long MTEXT text goes on in further chunks instead of being cut.
            size_t at = 0;
            // 600 ASCII bytes become chunks of 250, 250 and 100. The leading ones go out under
            // code 3 and the last keeps the pair's own code, so a final code 1 still ends the
            // text. When utf8Cut() finds no cut point (0), a full chunk is taken, as the loop
            // would otherwise never advance.
            while (p.length - at > kMTextChunk) {
                const size_t n = utf8Cut(v + at, p.length - at, kMTextChunk);
                writePair(3, v + at, n == 0 ? kMTextChunk : n);
                at += n == 0 ? kMTextChunk : n;
            }
            writePair(p.code, v + at, p.length - at);
            continue;
        }
        writePair(p.code, v, p.length);
    }
    object_.clear();
    scratch_.clear();
}

void DxfStreamNormalizer::beginPiece(bool inSection)
{
    // The SECTION pair may lie in an earlier piece, so the state is handed in; finish() needs it
    // on the last piece to detect truncation.
    inSection_ = inSection;
    // The drawing's structure was seen by whoever cut it; a piece starts at a 0 pair.
    structure_ = true;
}

void DxfStreamNormalizer::finishPiece()
{
    if (!eof_)
        flushObject();
}

bool DxfStreamNormalizer::finish(std::string& error)
{
    if (!eof_)
        flushObject();
    // The flush comes first so that the last object is in the output before the verdict. A stream
    // of nothing but ENDSEC or EOF markers fails here.
    if (!structure_) {
        error = "not a DXF drawing (no sections or entities)";
        return false;
    }
    if (!eof_ && inSection_) {
        error = "the drawing is truncated (it ends inside a section)";
        return false;
    }
    // If the stream had its own marker, add() has written it already.
    if (!eof_)
        out_.append("0\nEOF\n");
    return true;
}

} // namespace wqcad
