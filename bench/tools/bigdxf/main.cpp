// bigdxf OUT.dxf [N=1000000]: writes drawing 1 of the comparison benches' generated pair with N
// entities as a DXF file, for end-to-end runs and benches that open a large drawing. The file is an
// AC1015 DXF as that version carries it; read-libdxfrw.cjs and check-r2000.py beside this file check that
// readers going by handles and subclass markers take it.

#include "../../ComparePair.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kDefaultEntities = 1000000;
constexpr long kMaxEntities = 100000000;

void usage()
{
    std::fprintf(stderr,
                 "usage: bigdxf OUT.dxf [N=%ld]\n"
                 "  writes a generated drawing of N entities (1 to %ld) to OUT.dxf\n",
                 kDefaultEntities, kMaxEntities);
}

// N as a whole number in range, or 0 when the text is not one.
long parseCount(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 1 || n > kMaxEntities)
        return 0;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        usage();
        return 2;
    }
    const long n = argc == 3 ? parseCount(argv[2]) : kDefaultEntities;
    if (n == 0) {
        std::fprintf(stderr, "bigdxf: \"%s\" is not an entity count from 1 to %ld\n", argv[2], kMaxEntities);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!writeDrawing1(out, n)) {
        std::fprintf(stderr, "bigdxf: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %ld entities\n", argv[1], n);
    return 0;
}
