/*
 * Wraps the C heap calls, defining their zero-size cases.
 */
#include "VNLMemory.h"

#include <cstdlib>
#include <cstring>

void* gMalloc(std::size_t size)
{
    return std::malloc(size ? size : 1);
}

void gMemMove(void* target, const void* source, std::size_t count)
{
    // A zero count permits null pointers.
    if (count)
        std::memmove(target, source, count);
}

void gFree(void* block)
{
    std::free(block);
}
