#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wqcad {

// Brings a group-code stream into the plain form the DXF reader is fed: one "code\nvalue\n" pair after the
// other, values short enough for its line buffer, and the counts it allocates by (LWPOLYLINE 90, SPLINE
// 72/73/74, LEADER 76) set to what the entity really holds, so a lying count cannot make it allocate or
// write out of bounds. It also decides whether the stream is a usable drawing at all.
class DxfStreamNormalizer
{
public:
    static constexpr size_t kMaxValueLength = 1000; // the reader's line buffer holds 1024 bytes
    static constexpr size_t kMTextChunk = 250;

    explicit DxfStreamNormalizer(std::string& out) : out_(out) {}

    // Adds one pair; returns false once the stream's EOF marker has been seen (the rest is ignored).
    bool add(int code, const char* value, size_t length);
    // Ends the stream; false with a reason when it is not a usable drawing (nothing in it, or truncated).
    bool finish(std::string& error);
    // A piece of a drawing cut at an object: its objects are flushed, but the drawing's checks and EOF
    // marker are left to its last piece.
    void beginPiece(bool inSection);
    void finishPiece();

    size_t pairCount() const { return pairs_; }
    size_t objectCount() const { return objects_; }

private:
    struct Pair
    {
        int code;
        size_t offset;
        size_t length;
    };

    void flushObject();
    void writePair(int code, const char* value, size_t length);

    std::string& out_;
    std::string type_; // value of the object's 0 pair
    std::vector<Pair> object_;
    std::string scratch_;
    size_t pairs_ = 0;
    size_t objects_ = 0;
    bool started_ = false;
    bool inSection_ = false;
    bool eof_ = false;
    bool structure_ = false; // saw SECTION or an entity
};

} // namespace wqcad
