#pragma once

#include "DxfStreamNormalizer.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace wqcad {

// A text DXF (any line ending, optional UTF-8 byte order mark) handed to the DXF reader in normalized form
// piece by piece, as the reader asks for it, instead of as a whole second copy of the drawing. A stream
// that turns out not to be a usable drawing simply ends; failed() and error() then say why.
class DxfTextSource
{
public:
    DxfTextSource(const char* data, size_t size);
    // The bytes begin..end of the drawing data..size, cut before a 0 pair (inside a section or not); crOnly
    // as lineBreaksAreCr says for the whole drawing. Only the last piece (end == size) ends the drawing (EOF
    // marker, truncation check).
    DxfTextSource(const char* data, size_t size, size_t begin, size_t end, bool crOnly, bool inSection);

    // Classic Mac files break lines with CR alone.
    static bool lineBreaksAreCr(const char* data, size_t size);
    // Bytes of a UTF-8 byte order mark at the start (0 or 3).
    static size_t bomLength(const char* data, size_t size);
    // The line of data at pos, without its break (a CR before an LF is dropped unless CR alone breaks
    // lines); pos moves past the break.
    static void lineAt(const char* data, size_t size, char sep, bool crOnly, size_t& pos, const char*& b,
                       size_t& n)
    {
        const char* s = data + pos;
        const void* hit = std::memchr(s, sep, size - pos);
        const size_t len = hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : size - pos;
        pos += len + (hit ? 1 : 0);
        n = len;
        if (!crOnly && n > 0 && s[n - 1] == '\r')
            --n;
        b = s;
    }

    // A read-only FILE the reader can consume; the caller closes it (before the source goes away).
    FILE* open();
    // Copies up to n normalized bytes into buf; 0 once the stream is over (or failed).
    size_t read(char* buf, size_t n);
    // The next normalized pair as the DXF reader's line reader hands it on (the value without its line
    // break); false once the stream is over (or failed). Not to be mixed with read().
    bool readPair(int& code, std::string& value);

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Bytes of the input tokenized so far, for progress.
    size_t consumed() const { return pos_; }
    size_t size() const { return size_; }

private:
    // Tokenizes input until at least want normalized bytes wait or the input is over.
    void fill(size_t want);
    // One pair; false when the stream ends here (its EOF marker, its end, or an error).
    bool nextPair();
    void readLine(const char*& b, size_t& n);
    bool fail(std::string reason);

    const char* data_;
    size_t size_;     // where this source stops reading
    size_t fileSize_; // where the drawing ends
    bool piece_ = false;
    size_t pos_ = 0;
    size_t line_ = 0;
    char sep_ = '\n';
    bool crOnly_ = false;
    std::string out_;
    size_t readAt_ = 0;
    DxfStreamNormalizer norm_;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

} // namespace wqcad
