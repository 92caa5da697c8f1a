#include "geometry/GBoxEqualIndex.h"

#include "geometry/GBoxMatchTree2d.h"
#include "model/GPoolMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using HarlDiffer::Box2d;

namespace {

// Cells beyond this index merge into the last one: the lookups stay right there, only slower.
constexpr double kCellLimit = 1152921504606846976.0; // 2^60
// Cells a query's band may reach per coordinate. More happens only for coordinates so large that
// their rounding margin passes the cell width; those are left to the tree.
constexpr std::int64_t kMaxBoxCellSpan = 3;
constexpr std::int64_t kMaxEdgeCellSpan = 64;

double coordinate(const Box2d& b, int c)
{
    switch (c) {
    case 0:
        return b.minx;
    case 1:
        return b.miny;
    case 2:
        return b.maxx;
    default:
        return b.maxy;
    }
}

bool hasNaN(const Box2d& b)
{
    return std::isnan(b.minx) || std::isnan(b.miny) || std::isnan(b.maxx) || std::isnan(b.maxy);
}

// Monotone in x, which is all the lookups need: a larger x never gets a smaller cell.
std::int64_t cellOf(double x, double perUnit)
{
    const double c = std::floor(x * perUnit);
    if (!(c > -kCellLimit))
        return -static_cast<std::int64_t>(kCellLimit);
    if (!(c < kCellLimit))
        return static_cast<std::int64_t>(kCellLimit);
    return static_cast<std::int64_t>(c);
}

std::uint64_t finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t boxSlot(int tag, const std::int64_t cells[4])
{
    std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(tag));
    for (int c = 0; c < 4; ++c)
        h = finish(h ^ (static_cast<std::uint64_t>(cells[c]) + 0x9e3779b97f4a7c15ull + (h << 6)));
    return h;
}

// Hash slots for n boxes: at least n, a power of two.
size_t tableSize(size_t n)
{
    size_t size = 16;
    while (size < n)
        size <<= 1;
    return size;
}

// The cells that hold every stored coordinate the tree's rule takes as equal to q: the rule's
// bounds k - t and k + t are rounded by far less than the relative 2^-40 added to the band.
void bandCells(double q, double t, double perUnit, std::int64_t& first, std::int64_t& last)
{
    if (std::isinf(q)) {
        first = last = cellOf(q, perUnit);
        return;
    }
    const double margin = 2.0 * t + std::abs(q) * 0x1p-40;
    first = cellOf(q - margin, perUnit);
    last = cellOf(q + margin, perUnit);
}

} // namespace

GBoxEqualIndex::GBoxEqualIndex(double tolerance) : m_tolerance(tolerance)
{
    // Box cells 128 tolerances wide: a query's band, about four wide, seldom crosses a cell edge.
    // Edge cells a sixteenth of a tolerance: an equal box mostly differs from the query in the
    // last bits, if at all, and the two then lie in one cell.
    const bool usable = tolerance > 1e-200 && std::isfinite(128.0 * tolerance);
    m_boxCells = usable ? 1.0 / (128.0 * tolerance) : 1.0;
    m_edgeCells = usable ? 16.0 / tolerance : 1.0;
}

void GBoxEqualIndex::clear()
{
    fill({}, {});
}

void GBoxEqualIndex::fill(const std::vector<Box2d>& boxes, const std::vector<int>& tags)
{
    fill(
        std::min(boxes.size(), tags.size()),
        [&boxes, &tags](size_t i, Box2d& box, int& tag) {
            box = boxes[i];
            tag = tags[i];
        },
        1);
}

void GBoxEqualIndex::fill(size_t n, const std::function<void(size_t, Box2d&, int&)>& at, int threads)
{
    m_entries.resize(n);
    m_odd.clear();
    m_heads.clear();
    m_linked = false;
    for (Edges& edges : m_edges)
        edges = Edges();
    m_edgesFilled = false;
    // More boxes than the chains can count are only stored: every lookup then goes to the tree.
    m_chainable = n < static_cast<size_t>(std::numeric_limits<std::int32_t>::max());
    const std::uint64_t mask = m_chainable ? tableSize(n) - 1 : 0;
    // The boxes and their slots in parts side by side (a slot waits in next until it is linked).
    constexpr size_t kPart = 16384;
    const auto fillPart = [this, n, &at, mask](size_t begin) {
        for (size_t i = begin; i < std::min(n, begin + kPart); ++i) {
            Entry& e = m_entries[i];
            at(i, e.box, e.tag);
            e.next = hasNaN(e.box) ? -1 : static_cast<std::int32_t>(slotOf(e.box, e.tag) & mask);
        }
    };
    std::vector<size_t> parts;
    for (size_t begin = 0; begin < n; begin += kPart)
        parts.push_back(begin);
    if (threads > 1 && parts.size() > 1)
        poolMap(parts, fillPart);
    else
        std::for_each(parts.begin(), parts.end(), fillPart);
}

void GBoxEqualIndex::link() const
{
    if (m_linked.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(m_linkMutex);
    if (m_linked.load(std::memory_order_relaxed) || !m_chainable)
        return;
    // The chains, in order: a chain runs from the last box put in. Linked on the first lookup,
    // as an index only read for its boxes never needs them.
    const size_t n = m_entries.size();
    m_heads.assign(tableSize(n), -1);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        if (e.next < 0) {
            m_odd.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        std::int32_t& head = m_heads[static_cast<size_t>(e.next)];
        e.next = head;
        head = static_cast<std::int32_t>(i);
    }
    m_linked.store(true, std::memory_order_release);
}

std::uint64_t GBoxEqualIndex::slotOf(const Box2d& box, int tag) const
{
    std::int64_t cells[4];
    for (int c = 0; c < 4; ++c)
        cells[c] = cellOf(coordinate(box, c), m_boxCells);
    return boxSlot(tag, cells);
}

void GBoxEqualIndex::prefetchSlot(const Box2d& query, int tag) const
{
    link();
    if (!m_heads.empty())
        __builtin_prefetch(&m_heads[slotOf(query, tag) & (m_heads.size() - 1)]);
}

void GBoxEqualIndex::prefetchChain(const Box2d& query, int tag) const
{
    link();
    if (m_heads.empty())
        return;
    const std::int32_t first = m_heads[slotOf(query, tag) & (m_heads.size() - 1)];
    if (first >= 0)
        __builtin_prefetch(&m_entries[static_cast<size_t>(first)]);
}

const std::array<GBoxEqualIndex::Edges, 4>& GBoxEqualIndex::edges() const
{
    if (!m_edgesFilled.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(m_edgesMutex);
        if (!m_edgesFilled.load(std::memory_order_relaxed)) {
            fillEdges();
            m_edgesFilled.store(true, std::memory_order_release);
        }
    }
    return m_edges;
}

void GBoxEqualIndex::fillEdges() const
{
    if (m_entries.size() <= 4096) {
        for (int c = 0; c < 4; ++c)
            fillEdgesOf(c);
        return;
    }
    // The four coordinates side by side: the lookups wait for them.
    std::vector<int> coordinates{0, 1, 2, 3};
    poolMap(coordinates, [this](int c) { fillEdgesOf(c); });
}

void GBoxEqualIndex::fillEdgesOf(int c) const
{
    Edges& edges = m_edges[static_cast<size_t>(c)];
    const size_t buckets = tableSize(m_entries.size()) / 8;
    const std::uint64_t mask = buckets - 1;
    // The very values the tree's walk compares with (GBoxMatchTree2d's relate); nothing is less
    // than NaN, so a NaN edge separates nothing. Counted, then placed, then sorted per bucket.
    const auto bucketOf = [this, mask](double edge) {
        return finish(static_cast<std::uint64_t>(cellOf(edge, m_edgeCells))) & mask;
    };
    edges.start.assign(buckets + 1, 0);
    for (const Entry& e : m_entries) {
        const double edge = coordinate(e.box, c) - m_tolerance;
        if (!std::isnan(edge))
            ++edges.start[bucketOf(edge) + 1];
    }
    for (size_t b = 0; b < buckets; ++b)
        edges.start[b + 1] += edges.start[b];
    edges.values.resize(edges.start[buckets]);
    std::vector<std::uint32_t> next(edges.start.begin(), edges.start.end() - 1);
    for (const Entry& e : m_entries) {
        const double edge = coordinate(e.box, c) - m_tolerance;
        if (!std::isnan(edge))
            edges.values[next[bucketOf(edge)]++] = edge;
    }
    for (size_t b = 0; b < buckets; ++b)
        if (edges.start[b + 1] - edges.start[b] > 1)
            std::sort(edges.values.begin() + edges.start[b], edges.values.begin() + edges.start[b + 1]);
}

bool GBoxEqualIndex::near(const Box2d& query, const Box2d& stored) const
{
    // GBoxMatchTree2d's rule, written the same way so that it rounds the same way.
    const double t = m_tolerance;
    for (int c = 0; c < 4; ++c) {
        const double q = coordinate(query, c);
        const double k = coordinate(stored, c);
        if (q < k - t || q > k + t)
            return false;
    }
    return true;
}

bool GBoxEqualIndex::separated(int c, double a, double b) const
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const std::int64_t first = cellOf(low, m_edgeCells);
    const std::int64_t last = cellOf(high, m_edgeCells);
    if (last - first >= kMaxEdgeCellSpan)
        return true;
    const Edges& edges = this->edges()[static_cast<size_t>(c)];
    const std::uint64_t mask = edges.start.size() - 2;
    for (std::int64_t cell = first; cell <= last; ++cell) {
        const std::uint64_t bucket = finish(static_cast<std::uint64_t>(cell)) & mask;
        const auto end = edges.values.begin() + edges.start[bucket + 1];
        // The least edge above low in the bucket: one side less than it and the other not.
        const auto above = std::upper_bound(edges.values.begin() + edges.start[bucket], end, low);
        if (above != end && *above <= high)
            return true;
    }
    return false;
}

bool GBoxEqualIndex::probe(const Box2d& query, int tag, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (m_entries.empty())
        return true;
    std::int64_t first[4], last[4];
    for (int c = 0; c < 4; ++c) {
        bandCells(coordinate(query, c), m_tolerance, m_boxCells, first[c], last[c]);
        if (last[c] - first[c] >= kMaxBoxCellSpan)
            return false;
    }
    const std::uint64_t mask = m_heads.size() - 1;
    std::int64_t cells[4];
    for (cells[0] = first[0]; cells[0] <= last[0]; ++cells[0])
        for (cells[1] = first[1]; cells[1] <= last[1]; ++cells[1])
            for (cells[2] = first[2]; cells[2] <= last[2]; ++cells[2])
                for (cells[3] = first[3]; cells[3] <= last[3]; ++cells[3])
                    for (std::int32_t i = m_heads[boxSlot(tag, cells) & mask]; i >= 0; i = m_entries[i].next)
                        if (m_entries[i].tag == tag && near(query, m_entries[i].box))
                            out.push_back(static_cast<std::uint32_t>(i));
    // A chain runs from the last box put in; two probed cells may share a slot.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

bool GBoxEqualIndex::usable(const Box2d& query) const
{
    link();
    // A negative or NaN tolerance, a NaN query or chains never filled: the tree's rule is not one
    // the cells can follow.
    return m_tolerance >= 0.0 && std::isfinite(m_tolerance) && !hasNaN(query) &&
           m_heads.size() >= m_entries.size();
}

bool GBoxEqualIndex::oddNear(const Box2d& query, int tag) const
{
    for (std::uint32_t i : m_odd)
        if (m_entries[i].tag == tag && near(query, m_entries[i].box))
            return true;
    return false;
}

bool GBoxEqualIndex::findEqual(const Box2d& query, int tag, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (!usable(query) || !probe(query, tag, out) || oddNear(query, tag)) {
        out.clear();
        return false;
    }
    for (std::uint32_t i : out) {
        const Box2d& stored = m_entries[i].box;
        for (int c = 0; c < 4; ++c) {
            const double q = coordinate(query, c);
            const double k = coordinate(stored, c);
            if (q != k && separated(c, q, k)) {
                out.clear();
                return false;
            }
        }
    }
    return true;
}

bool GBoxEqualIndex::findAllNear(const Box2d& query, int tag, std::vector<std::uint32_t>& out) const
{
    if (usable(query) && m_odd.empty() && probe(query, tag, out))
        return true;
    out.clear();
    return false;
}

void GBoxEqualIndex::findOnPath(const Box2d& query, int tag, std::vector<std::uint32_t>& out) const
{
    out.clear();
    // The boxes on the query's path and the way the query turns at each. A box joins the path
    // when it turns as the query does at every node already on it: its insert then went down the
    // path to the empty slot below the last one. Any other box went off the path, into a subtree
    // the query never enters.
    std::vector<const Box2d*> path;
    std::vector<int> turns;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Box2d& box = m_entries[i].box;
        size_t level = 0;
        while (level < path.size() &&
               GBoxMatchTree2d::childFor(box, *path[level], static_cast<int>(level & 1), m_tolerance) ==
                   turns[level])
            ++level;
        if (level < path.size())
            continue;
        turns.push_back(GBoxMatchTree2d::childFor(query, box, static_cast<int>(level & 1), m_tolerance));
        path.push_back(&box);
        if (m_entries[i].tag == tag && near(query, box))
            out.push_back(static_cast<std::uint32_t>(i));
    }
}
