#pragma once

#include "DxfDocument.h"

#include <cstdint>
#include <vector>

namespace wqcad {

// What expanding a layout's block references would give, counted before anything is expanded: a few
// kilobytes of references nested in each other can stand for billions of entities. Follows the
// enumeration's rules: arrays cut to the same size, references deeper than the nesting limit left out,
// external references and blocks that contain themselves not expanded.
class BlockExpansion
{
public:
    struct Estimate
    {
        double entities = 0.0;      // entities the enumeration would visit
        double cutReferences = 0.0; // block references it would leave out as nested too deep
    };

    // Array references (MINSERT) are cut to this many instances.
    static constexpr long kMaxInstances = 100000;
    // The instances an array reference of that many columns and rows stands for, after the cut.
    static long instances(int32_t columns, int32_t rows);

    BlockExpansion(const DxfDocument& doc, int maxDepth);

    Estimate layout(const LayoutDef& layout);

private:
    Estimate entity(uint32_t index, int depth);
    // The contents of a block drawn at that depth (1 for a reference of the layout itself).
    Estimate block(int block, int depth);
    int blockOf(const Entity& e) const;

    const DxfDocument& doc_;
    const int maxDepth_;
    // By block and depth; a negative count is not known yet. Results are reused whatever blocks enclose
    // them, so a drawing with self-containing blocks is estimated, not counted exactly.
    std::vector<Estimate> known_;
    std::vector<char> open_; // blocks being counted
};

} // namespace wqcad
