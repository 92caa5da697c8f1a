/*
 * Tokenizes a text DXF held in memory, on demand. nextPair() reads two lines, a group code and its
 * value, and passes them to norm_, which appends finished objects to out_; fill() repeats this
 * until enough output waits. read() and readPair() take from out_ and advance readAt_, the border
 * between what was handed out and what still waits. The input bytes are not copied, so they must
 * outlive the source.
 */
#include "DxfTextSource.h"
#include "CadMath.h"

#include <sys/types.h>

#include <charconv>
#include <cstring>

namespace wqcad {

namespace {

constexpr size_t kPiece = size_t(1) << 16;

ssize_t readCookie(void* cookie, char* buf, size_t n)
{
    return static_cast<ssize_t>(static_cast<DxfTextSource*>(cookie)->read(buf, n));
}

} // namespace

DxfTextSource::DxfTextSource(const char* data, size_t size)
    : data_(data), size_(size), fileSize_(size), norm_(out_)
{
    pos_ = bomLength(data, size);
    // Without skipping the byte order mark first, the first line would not parse as a group code.
    crOnly_ = lineBreaksAreCr(data, size);
    sep_ = crOnly_ ? '\r' : '\n';
    out_.reserve(2 * kPiece);
}

// A source whose end lies before the drawing's end is a piece and closes with finishPiece(); the
// last one runs finish() with its checks.
DxfTextSource::DxfTextSource(const char* data, size_t size, size_t begin, size_t end, bool crOnly,
                             bool inSection)
    : data_(data), size_(end), fileSize_(size), piece_(end < size), pos_(begin), crOnly_(crOnly), norm_(out_)
{
    sep_ = crOnly_ ? '\r' : '\n';
    norm_.beginPiece(inSection);
    out_.reserve(2 * kPiece);
}

bool DxfTextSource::lineBreaksAreCr(const char* data, size_t size)
{
    // A single LF anywhere rules CR out as the separator, and data without any break counts as LF
    // data.
    return std::memchr(data, '\n', size) == nullptr && std::memchr(data, '\r', size) != nullptr;
}

size_t DxfTextSource::bomLength(const char* data, size_t size)
{
    return size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

bool DxfTextSource::readPair(int& code, std::string& value)
{
    // The normalizer writes whole pairs, so a pair that starts here also ends here.
    fill(1);
    if (readAt_ >= out_.size())
        return false;
    const char* s = out_.data() + readAt_;
    const char* end = out_.data() + out_.size();
    // Both searches succeed, since writePair() ends the code and the value with a line break and
    // removes breaks from inside the value.
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
    std::from_chars(s, nl, code);
    const char* v = nl + 1;
    const char* vl = static_cast<const char*>(std::memchr(v, '\n', static_cast<size_t>(end - v)));
    value.assign(v, vl);
    readAt_ = static_cast<size_t>(vl + 1 - out_.data());
    return true;
}

FILE* DxfTextSource::open()
{
    cookie_io_functions_t io{};
    io.read = readCookie;
    // The FILE keeps a pointer to this object, so the source must stay where it is while the FILE
    // is open.
    return fopencookie(this, "r", io);
}

size_t DxfTextSource::read(char* buf, size_t n)
{
    fill(n);
    // Falls short of n at the end of the stream, or when it has failed, as fill() otherwise
    // provides n bytes.
    const size_t k = std::min(n, out_.size() - readAt_);
    std::memcpy(buf, out_.data() + readAt_, k);
    readAt_ += k;
    return k;
}

void DxfTextSource::fill(size_t want)
{
    if (out_.size() - readAt_ >= want || done_)
        return;
    // What was handed out already goes; the rest moves to the front.
    out_.erase(0, readAt_);
    readAt_ = 0;
    // Refilling 64 KiB or more at a time keeps the erase above, which moves the remaining bytes,
    // from running on each small request.
    const size_t target = std::max(want, kPiece);
    while (!done_ && out_.size() < target) {
        if (!nextPair()) {
            done_ = true;
            if (piece_ && !failed_)
                norm_.finishPiece();
            else if (!failed_ && !norm_.finish(error_))
                failed_ = true;
        }
    }
    // Output that was not yet handed out is dropped, so the reader sees a plain end of stream.
    // readAt_ is 0 by now, which keeps out_.size() - readAt_ from wrapping around.
    if (failed_)
        out_.clear();
}

void DxfTextSource::readLine(const char*& b, size_t& n)
{
    lineAt(data_, size_, sep_, crOnly_, pos_, b, n);
}

bool DxfTextSource::fail(std::string reason)
{
    error_ = std::move(reason);
    failed_ = true;
    return false;
}

bool DxfTextSource::nextPair()
{
    if (pos_ >= size_)
        return false;
    const char* cb;
    size_t cn;
    readLine(cb, cn);
    ++line_;
    size_t b = 0, e = cn;
    while (b < e && isBlank(cb[b]))
        ++b;
    while (e > b && isBlank(cb[e - 1]))
        --e;
    if (b == e) {
        // Blank lines after the last pair are tolerated; anywhere else the pairs are out of step.
        for (size_t i = pos_; i < fileSize_; ++i) {
            // The scan goes to the end of the drawing, not of this piece, so a blank line at the
            // end of a piece is still an error when content follows later. 0x1A is the old DOS
            // end-of-file character.
            const char c = data_[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0x1A)
                return fail("corrupt group code (empty line " + std::to_string(line_) + ")");
        }
        return false;
    }
    int code = 0;
    const auto r = std::from_chars(cb + b, cb + e, code);
    // The number must fill the whole trimmed line: "  10" is accepted, "10x" is not.
    if (r.ec != std::errc() || r.ptr != cb + e || code < -5 || code > 1200)
        return fail(norm_.pairCount() == 0 ? "not a DXF drawing"
                                           : "corrupt group code at line " + std::to_string(line_));
    // A drawing has to open with a 0 pair or a 999 comment, which turns away other text that
    // happens to start with a number.
    if (norm_.pairCount() == 0 && code != 0 && code != 999)
        return fail("not a DXF drawing");
    if (pos_ >= size_)
        return fail("the drawing is truncated (a group code without its value)");
    const char* vb;
    size_t vn;
    readLine(vb, vn);
    ++line_;
    // False here means the EOF marker was reached, which ends the stream without an error.
    return norm_.add(code, vb, vn);
}

} // namespace wqcad
