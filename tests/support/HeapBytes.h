#pragma once

// The bytes the program holds allocated on the heap, over every thread's arena: what a structure keeps is
// the difference before and after it is made. Under AddressSanitizer, its allocator's count.

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own count (its header is not always installed beside the compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testheap {

inline double heldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes());
#else
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return 0.0;
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray xml(text, int(size));
    std::free(text);
    // The totals over all arenas follow the last arena.
    const QByteArray totals = xml.mid(xml.lastIndexOf("</heap>"));
    const auto sizeOf = [&totals](const char* element) {
        const int at = totals.indexOf(element);
        const int from = totals.indexOf("size=\"", at) + 6;
        return at < 0 ? 0.0 : totals.mid(from, totals.indexOf('"', from) - from).toDouble();
    };
    return sizeOf("<system type=\"current\"") - sizeOf("<total type=\"fast\"") -
           sizeOf("<total type=\"rest\"") + sizeOf("<total type=\"mmap\"");
#endif
}

} // namespace testheap
