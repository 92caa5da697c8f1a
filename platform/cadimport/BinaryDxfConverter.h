#pragma once

#include <cstddef>
#include <string>

namespace wqcad {

// Binary DXF: turns its typed group codes into the text group-code stream, in memory.
class BinaryDxfConverter
{
public:
    static constexpr size_t kSentinelSize = 22; // "AutoCAD Binary DXF\r\n\x1a\0"

    static bool isBinary(const char* data, size_t size);
    // Writes the normalized text form into out; false with a reason for a truncated or corrupt stream.
    static bool convert(const char* data, size_t size, std::string& out, std::string& error);
};

} // namespace wqcad
