/*
 * Walks a binary DXF stream pair by pair and passes each pair as text to the normalizer, which
 * writes the output. A pair is a group code and a value whose length and form follow from the code
 * alone. Nothing in the stream marks where a pair begins, so one value read with the wrong length
 * would shift all that follow. For that reason the remaining size is checked before a value is
 * read, and a code out of range ends the conversion.
 */
#include "BinaryDxfConverter.h"

#include "DxfStreamNormalizer.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace wqcad {

namespace {

// 21 characters plus the literal's own terminating zero make up the 22 bytes of kSentinelSize.
const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";

enum class ValueType
{
    String,
    Double,
    Int16,
    Int32,
    Int64,
    Bool,
    Binary
};

// Codes outside the listed ranges, such as 0, 5, 100 or 1000, are strings and are read up to a
// zero byte. A range added here changes how many bytes convert skips.
ValueType typeOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return ValueType::Double;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
        return ValueType::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
        code == 1071)
        return ValueType::Int32;
    if (code >= 160 && code <= 169)
        return ValueType::Int64;
    if (code >= 290 && code <= 299)
        return ValueType::Bool;
    if ((code >= 310 && code <= 319) || code == 1004)
        return ValueType::Binary;
    return ValueType::String;
}

// Copied bytewise because values follow strings of any length and need not be aligned. The caller
// must have checked that sizeof(T) bytes are left.
template <typename T> T readLe(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v); // the format is little-endian, as is every machine we build for
    return v;
}

} // namespace

bool BinaryDxfConverter::isBinary(const char* data, size_t size)
{
    // The size test comes first so that the comparison stays inside the data. The last sentinel
    // byte, the zero, is not compared.
    return size >= kSentinelSize && std::memcmp(data, kSentinel, sizeof kSentinel - 1) == 0;
}

bool BinaryDxfConverter::convert(const char* data, size_t size, std::string& out, std::string& error)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t pos = kSentinelSize;
    // R12 binary files use one-byte group codes: their first pair is then 0x00 followed by "SECTION".
    const bool wideCodes = size > pos + 1 && p[pos] == 0 && p[pos + 1] == 0;

    out.clear();
    out.reserve(size * 2);
    DxfStreamNormalizer norm(out);
    std::string value;
    char num[40];
    // Sets the reason and yields false, so that each check can return it in one step.
    auto truncated = [&]() {
        error = "the binary drawing is truncated";
        return false;
    };
    while (pos < size) {
        int code;
        if (wideCodes) {
            if (size - pos < 2)
                return truncated();
            code = readLe<int16_t>(p + pos);
            pos += 2;
        } else {
            code = p[pos++];
            // In the one-byte form 255 is an escape for codes that do not fit: the bytes FF E8 03
            // stand for 1000.
            if (code == 255) {
                if (size - pos < 2)
                    return truncated();
                code = readLe<int16_t>(p + pos);
                pos += 2;
            }
        }
        // A two-byte code is signed, so it can come out negative. Stop here, since without a valid
        // code the value's length is unknown.
        if (code < 0 || code > 1200) {
            error = "corrupt group code in the binary drawing";
            return false;
        }
        value.clear();
        switch (typeOf(code)) {
        case ValueType::String: {
            // The search is bounded by the data left, so a string without its zero byte counts as
            // truncated.
            const void* end = std::memchr(p + pos, 0, size - pos);
            if (!end)
                return truncated();
            const size_t n = static_cast<size_t>(static_cast<const unsigned char*>(end) - (p + pos));
            value.assign(reinterpret_cast<const char*>(p + pos), n);
            pos += n + 1;
            break;
        }
        case ValueType::Double: {
            if (size - pos < 8)
                return truncated();
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, whatever the locale.
            const auto r = std::to_chars(num, num + sizeof num, readLe<double>(p + pos));
            value.assign(num, static_cast<size_t>(r.ptr - num));
            pos += 8;
            break;
        }
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
        case ValueType::Bool: {
            const ValueType t = typeOf(code);
            const size_t n = t == ValueType::Int16   ? 2
                             : t == ValueType::Int32 ? 4
                             : t == ValueType::Int64 ? 8
                                                     : 1;
            if (size - pos < n)
                return truncated();
            // The signed types keep their sign, so FF FF gives -1; the one-byte value is read
            // unsigned.
            long long v = n == 2   ? readLe<int16_t>(p + pos)
                          : n == 4 ? readLe<int32_t>(p + pos)
                          : n == 8 ? readLe<int64_t>(p + pos)
                                   : p[pos];
            const auto r = std::to_chars(num, num + sizeof num, v);
            value.assign(num, static_cast<size_t>(r.ptr - num));
            pos += n;
            break;
        }
        case ValueType::Binary: {
            if (size - pos < 1)
                return truncated();
            // A length byte comes first, so a chunk has at most 255 bytes and gives twice as many
            // hex digits: the byte 3F becomes "3F".
            const size_t n = p[pos++];
            if (size - pos < n)
                return truncated();
            static const char hex[] = "0123456789ABCDEF";
            for (size_t i = 0; i < n; ++i) {
                value.push_back(hex[p[pos + i] >> 4]);
                value.push_back(hex[p[pos + i] & 15]);
            }
            pos += n;
            break;
        }
        }
        // When the normalizer wants no more pairs, reading ends early and finish still supplies
        // the result and the reason.
        if (!norm.add(code, value.data(), value.size()))
            break;
    }
    return norm.finish(error);
}

} // namespace wqcad
