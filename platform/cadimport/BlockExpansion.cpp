/*
 * Estimates how many entities a layout gives once its block references are expanded, without
 * building any of them. The layout's entities are summed at depth 0; entity and block then call
 * each other, one level deeper for each reference. Finished counts are kept by block and depth, so
 * a block used many times is not walked again at the same depth. Counts are doubles because nested
 * arrays multiply quickly beyond integer range.
 */
#include "BlockExpansion.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

BlockExpansion::Estimate& operator+=(BlockExpansion::Estimate& a, const BlockExpansion::Estimate& b)
{
    a.entities += b.entities;
    a.cutReferences += b.cutReferences;
    return a;
}

} // namespace

long BlockExpansion::instances(int32_t columns, int32_t rows)
{
    const long cols = std::max(1, columns), rowCount = std::max(1, rows);
    const long useRows = std::min(rowCount, kMaxInstances);
    // Rows are cut first and columns get what is left: 1000 columns by 300 rows become 333 by 300,
    // or 99900. Counts below 1 stand for 1.
    const long useCols = std::min(cols, std::max(1L, kMaxInstances / useRows));
    return useRows * useCols;
}

// Each block gets a slot for every depth from 0 to maxDepth_; the entity count -1 marks a slot as
// not yet known.
BlockExpansion::BlockExpansion(const DxfDocument& doc, int maxDepth)
    : doc_(doc), maxDepth_(std::max(0, maxDepth)),
      known_(doc.blocks.size() * static_cast<size_t>(maxDepth_ + 1), Estimate{-1.0, 0.0}),
      open_(doc.blocks.size(), 0)
{
}

BlockExpansion::Estimate BlockExpansion::layout(const LayoutDef& layout)
{
    Estimate total;
    for (uint32_t index : layout.entities)
        total += entity(index, 0);
    return total;
}

int BlockExpansion::blockOf(const Entity& e) const
{
    if (e.str < 0 || static_cast<size_t>(e.str) >= doc_.strings.size())
        return -1;
    return doc_.findBlock(doc_.strings[static_cast<size_t>(e.str)]);
}

BlockExpansion::Estimate BlockExpansion::entity(uint32_t index, int depth)
{
    const Entity& e = doc_.entities[index];
    if (e.flags & kInvisible)
        return {};
    switch (e.type) {
    case EntityType::Insert: {
        const double* r = doc_.reals.data() + e.real0;
        const int32_t* in = doc_.ints.data() + e.int0;
        Estimate out;
        const int b = blockOf(e);
        const bool usable =
            b >= 0 && std::isfinite(r[3]) && std::isfinite(r[4]) && r[3] != 0.0 && r[4] != 0.0;
        if (usable) {
            const Estimate one = block(b, depth + 1);
            const double n = static_cast<double>(instances(in[0], in[1]));
            out.entities = one.entities * n;
            out.cutReferences = one.cutReferences * n;
        }
        // Added outside the test above: attributes count even if the block itself cannot be drawn,
        // and the array size does not multiply them.
        out.entities += std::max(0, in[3]); // its attributes
        return out;
    }
    case EntityType::Table: {
        const int b = blockOf(e);
        return b >= 0 ? block(b, depth + 1) : Estimate{};
    }
    case EntityType::Dimension: {
        const int b = blockOf(e);
        if (b < 0 || doc_.blocks[static_cast<size_t>(b)].entities.empty())
            return {1.0, 0.0}; // drawn from its own points
        return block(b, depth + 1);
    }
    default:
        return {1.0, 0.0};
    }
}

BlockExpansion::Estimate BlockExpansion::block(int b, int depth)
{
    const BlockDef& def = doc_.blocks[static_cast<size_t>(b)];
    if (def.flags & 4)
        return {};
    // Must come before the lookup: a greater depth would index into the next block's slots.
    if (depth > maxDepth_)
        return {0.0, 1.0};
    // The block is already being counted further up, so it contains itself; adding nothing ends
    // the recursion.
    if (open_[static_cast<size_t>(b)])
        return {};
    Estimate& known =
        known_[static_cast<size_t>(b) * static_cast<size_t>(maxDepth_ + 1) + static_cast<size_t>(depth)];
    if (known.entities >= 0.0)
        return known;
    open_[static_cast<size_t>(b)] = 1;
    Estimate sum;
    for (uint32_t index : def.entities)
        sum += entity(index, depth);
    // Reopened for later references; left set, they would count as self-containing and add
    // nothing.
    open_[static_cast<size_t>(b)] = 0;
    // The vector does not grow while counting: the reference stays valid.
    known = sum;
    return sum;
}

} // namespace wqcad
