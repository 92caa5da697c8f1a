#include "geometry/GBoxTree2d.h"

#include "geometry/Epsilon.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

using HarlDiffer::Box2d;

namespace {

enum : int
{
    C1 = 0,
    C2 = 1,
    C3 = 2,
    C4 = 3
};

// A coordinate equal to the key goes to the not-greater side.
// Written without branches: the descent of insert is a coin toss at every level.
int quadrant(double px, double py, double kx, double ky)
{
    static constexpr int kByTests[4] = {C3, C2, C4, C1}; // index: 2 * (px > kx) + (py > ky)
    return kByTests[2 * static_cast<int>(px > kx) + static_cast<int>(py > ky)];
}

// Subtree bounds: an undefined coordinate anywhere below makes the bound
// undefined, so that it never prunes (std::min/max would drop it instead).
double lowerOf(double bound, double v)
{
    return v < bound || std::isnan(v) ? v : bound;
}
double upperOf(double bound, double v)
{
    return v > bound || std::isnan(v) ? v : bound;
}

// Places the nodes of one subtree in input order exactly where placeBelow would, leaving the
// subtree bounds to the caller. Rows of equal boxes (hatch pattern lines, title-block grids)
// make long chains that every later box of the row or column walks down again; once a walk
// proves long, the placer remembers the ways down as stretches: runs of steps that turn the same
// way at every other level. A box that passes a node of a stretch passes every earlier node of
// that parity (the later node's key lies on the passing side of the earlier one's, and the tests
// > and <= are transitive), so a stretch is passed by bisection. Stretches are kept per node and
// turn, and only grow at their ends. Undefined keys or boxes are walked step by step.
class GuidedPlacer
{
public:
    GuidedPlacer(GBoxTreeNode2d* root, int level) : m_root(root), m_level(level) {}

    void place(GBoxTreeNode2d* node)
    {
        const Box2d& b = node->m_box;
        if (!m_guided || std::isnan(b.minx) || std::isnan(b.miny) || std::isnan(b.maxx) ||
            std::isnan(b.maxy)) {
            // A walk this long is worth remembering the ways for the boxes that follow.
            m_guided = walk(m_root, m_level, node) > kLongWalk || m_guided;
            return;
        }
        GBoxTreeNode2d* cur = m_root;
        int level = m_level;
        for (;;) {
            if (undefinedKey(cur, level)) {
                walk(cur, level, node);
                return;
            }
            const int q = quadrantAt(b, cur, level);
            Stretch& s = m_stretches[slotKey(cur, q)];
            if (!s.steps.empty()) {
                const size_t f = turnOff(s, b);
                if (f < s.steps.size()) {
                    cur = s.steps[f].node;
                    level = s.steps[f].level;
                    continue;
                }
                const Step& last = s.steps.back();
                cur = last.node->m_children[last.q];
                level = last.level ^ 1;
            }
            // Grow the stretch from cur for as long as the box keeps its turns.
            for (;;) {
                if (undefinedKey(cur, level))
                    break;
                const int turn = quadrantAt(b, cur, level);
                if (!s.steps.empty() && s.steps.back().q != turn)
                    break;
                const Box2d& k = cur->m_box;
                s.steps.push_back(
                    {level == 0 ? k.minx : k.maxx, level == 0 ? k.miny : k.maxy, cur, level, turn});
                GBoxTreeNode2d*& slot = cur->m_children[turn];
                if (!slot) {
                    slot = node;
                    return;
                }
                cur = slot;
                level ^= 1;
            }
        }
    }

private:
    static constexpr size_t kLongWalk = 48;

    // The key is copied into the step: bisection then reads the stretch alone, not nodes spread
    // over memory.
    struct Step
    {
        double kx, ky;
        GBoxTreeNode2d* node;
        int level;
        int q;
    };
    struct Stretch
    {
        std::vector<Step> steps;
    };

    static std::uintptr_t slotKey(const GBoxTreeNode2d* n, int q)
    {
        // Nodes are aligned far beyond 4 bytes: the turn fits in the low bits.
        return reinterpret_cast<std::uintptr_t>(n) | static_cast<std::uintptr_t>(q);
    }

    static bool undefinedKey(const GBoxTreeNode2d* n, int level)
    {
        const Box2d& k = n->m_box;
        return level == 0 ? std::isnan(k.minx) || std::isnan(k.miny)
                          : std::isnan(k.maxx) || std::isnan(k.maxy);
    }

    static int quadrantAt(const Box2d& b, const GBoxTreeNode2d* n, int level)
    {
        return level == 0 ? quadrant(b.minx, b.miny, n->m_box.minx, n->m_box.miny)
                          : quadrant(b.maxx, b.maxy, n->m_box.maxx, n->m_box.maxy);
    }

    static bool passes(const Step& step, const Box2d& b)
    {
        return (step.level == 0 ? quadrant(b.minx, b.miny, step.kx, step.ky)
                                : quadrant(b.maxx, b.maxy, step.kx, step.ky)) == step.q;
    }

    // The first step of the stretch where the box turns another way; its size when none.
    static size_t turnOff(const Stretch& s, const Box2d& b)
    {
        const size_t n = s.steps.size();
        // Most boxes of a row pass the whole of it: passing its last step of each parity says so.
        if (passes(s.steps[n - 1], b) && (n < 2 || passes(s.steps[n - 2], b)))
            return n;
        return std::min(firstFailure(s, b, 0, n), firstFailure(s, b, 1, n));
    }

    // The first of the steps from, from + 2, ... below n where the box turns another way; n when
    // none. Those it passes are a prefix of them.
    static size_t firstFailure(const Stretch& s, const Box2d& b, size_t from, size_t n)
    {
        if (from >= n)
            return n;
        const size_t count = (n - from + 1) / 2;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (passes(s.steps[from + 2 * mid], b))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo == count ? n : from + 2 * lo;
    }

    // Plain descent from cur; returns the number of steps.
    static size_t walk(GBoxTreeNode2d* cur, int level, GBoxTreeNode2d* node)
    {
        const Box2d& box = node->m_box;
        for (size_t steps = 1;; ++steps) {
            GBoxTreeNode2d*& slot = cur->m_children[quadrantAt(box, cur, level)];
            if (!slot) {
                slot = node;
                return steps;
            }
            cur = slot;
            level ^= 1;
        }
    }

    GBoxTreeNode2d* m_root;
    int m_level;
    bool m_guided = false;
    std::unordered_map<std::uintptr_t, Stretch> m_stretches;
};

std::uintptr_t key(const void* item)
{
    return reinterpret_cast<std::uintptr_t>(item);
}

// A stable sort of nodes by item. The keys are read once, in list order, rather than at
// every comparison: in a large tree each read is a cache miss.
void sortByItem(std::vector<GBoxTreeNode2d*>& list)
{
    std::vector<std::pair<std::uintptr_t, size_t>> keys(list.size());
    bool sorted = true;
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i] = {key(list[i]->m_item), i};
        sorted = sorted && (i == 0 || keys[i - 1].first <= keys[i].first);
    }
    if (sorted)
        return;
    std::sort(keys.begin(), keys.end()); // ties by position: stable
    std::vector<GBoxTreeNode2d*> out(list.size());
    for (size_t i = 0; i < keys.size(); ++i)
        out[i] = list[keys[i].second];
    list.swap(out);
}

// Node storage: whole cache lines per node, blocks aligned to them.
constexpr size_t kLine = 64;
constexpr size_t kStride = (sizeof(GBoxTreeNode2d) + kLine - 1) / kLine * kLine;
constexpr size_t kFirstBlock = 16;
constexpr size_t kLargestBlock = 32768; // 4 MB: huge pages

// A large tree is walked all over: huge pages spare it most page faults and TLB misses.
constexpr size_t kHugePage = size_t(2) << 20;

size_t blockAlignment(size_t count)
{
    return count * kStride >= 2 * kHugePage ? kHugePage : kLine;
}

void* allocateNodes(size_t count)
{
    const size_t bytes = count * kStride;
    const size_t alignment = blockAlignment(count);
    void* memory = ::operator new(bytes, std::align_val_t(alignment));
#ifdef MADV_HUGEPAGE
    if (alignment == kHugePage)
        madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return memory;
}

void releaseNodes(void* memory, size_t count)
{
    ::operator delete(memory, std::align_val_t(blockAlignment(count)));
}

GBoxTreeNode2d* nodeAt(void* block, size_t index)
{
    return reinterpret_cast<GBoxTreeNode2d*>(static_cast<char*>(block) + index * kStride);
}

// Runs f(begin, end) over chunks of [0, count) on up to `threads` threads.
template <class F> void parallelFor(size_t count, int threads, size_t grain, const F& f)
{
    if (threads <= 1 || count <= grain) {
        f(size_t(0), count);
        return;
    }
    const size_t chunk = std::max(grain, count / (static_cast<size_t>(threads) * 8));
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (;;) {
            const size_t b = next.fetch_add(chunk, std::memory_order_relaxed);
            if (b >= count)
                return;
            f(b, std::min(count, b + chunk));
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(static_cast<size_t>(threads), (count + chunk - 1) / chunk);
    for (size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to be had: fewer do the work
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
}

// std::sort on up to `threads` threads: parts sorted side by side, then merged in pairs.
template <class T> void parallelSort(std::vector<T>& v, int threads)
{
    const size_t parts =
        std::min<size_t>(threads > 1 ? static_cast<size_t>(threads) : 1, v.size() / 32768 + 1);
    if (parts <= 1) {
        std::sort(v.begin(), v.end());
        return;
    }
    const auto at = [&v, parts](size_t part) {
        return v.begin() + static_cast<std::ptrdiff_t>(v.size() * std::min(part, parts) / parts);
    };
    parallelFor(parts, static_cast<int>(parts), 1, [&](size_t b, size_t e) {
        for (size_t part = b; part < e; ++part)
            std::sort(at(part), at(part + 1));
    });
    for (size_t width = 1; width < parts; width *= 2) {
        const size_t pairs = (parts - width + 2 * width - 1) / (2 * width);
        parallelFor(pairs, threads, 1, [&](size_t b, size_t e) {
            for (size_t pair = b; pair < e; ++pair) {
                const size_t left = pair * 2 * width;
                std::inplace_merge(at(left), at(left + width), at(left + 2 * width));
            }
        });
    }
}

// The four forms of the search walk; they differ in which tests are already known to hold.
enum class Walk : unsigned char
{
    General,
    MinSide,
    MaxSide,
    Whole
};

struct Frame
{
    const GBoxTreeNode2d* node;
    Walk walk;
    unsigned char level;
};

// The walk's stack: on the call stack while a walk stays shallow (nearly always), on the heap
// beyond; searches run by the million, and an allocation each would cost more than the walk.
class FrameStack
{
public:
    FrameStack() = default;
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    bool empty() const { return m_size == 0; }
    void push(const Frame& f)
    {
        if (m_size == m_capacity)
            grow();
        m_data[m_size++] = f;
    }
    Frame pop() { return m_data[--m_size]; }

private:
    void grow()
    {
        std::vector<Frame> bigger(2 * m_capacity);
        std::copy(m_data, m_data + m_size, bigger.begin());
        m_heap.swap(bigger);
        m_data = m_heap.data();
        m_capacity = m_heap.size();
    }

    Frame m_inline[128];
    std::vector<Frame> m_heap;
    Frame* m_data = m_inline;
    size_t m_size = 0;
    size_t m_capacity = 128;
};

// The nodes that may match a search (every node that matches, maybe a few more), as
// sorted index numbers: a subtree without one of them holds nothing to emit.
class Candidates
{
public:
    explicit Candidates(const std::vector<int>& numbers) : m_numbers(numbers) {}

    bool anyIn(const GBoxTreeNode2d* subtree) const
    {
        const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), subtree->m_preorder);
        return it != m_numbers.end() && *it < subtree->m_subtreeEnd;
    }

private:
    const std::vector<int>& m_numbers;
};

// Visits are pushed in reverse so that they pop in the listed order; together
// with emitting before pushing this reproduces the depth-first preorder walk.
// With kPruned, only subtrees that hold a candidate are visited.
template <bool kPruned> class SearchWalker
{
public:
    SearchWalker(const Box2d& q, std::vector<void*>& out, const Candidates* candidates = nullptr)
        : m_q(q), m_out(out), m_candidates(candidates)
    {
    }
    SearchWalker(const SearchWalker&) = delete;
    SearchWalker& operator=(const SearchWalker&) = delete;

    // Returns the number of nodes visited.
    size_t run(const GBoxTreeNode2d* root)
    {
        size_t visits = 0;
        m_stack.push({root, Walk::General, 0});
        while (!m_stack.empty()) {
            step(m_stack.pop());
            ++visits;
        }
        return visits;
    }

private:
    struct Visit
    {
        int child;
        Walk walk;
    };

    void emitItem(const GBoxTreeNode2d* n)
    {
        if (!n->m_removed)
            m_out.push_back(n->m_item);
    }

    template <size_t N> void visit(const Frame& f, const Visit (&v)[N])
    {
        const unsigned char childLevel = f.level ? 0 : 1;
        for (size_t i = N; i-- > 0;) {
            const GBoxTreeNode2d* c = f.node->m_children[v[i].child];
            if (c && (!kPruned || m_candidates->anyIn(c)))
                m_stack.push({c, v[i].walk, childLevel});
        }
    }

    void step(const Frame& f)
    {
        const GBoxTreeNode2d* n = f.node;
        const Box2d& b = n->m_box;
        // Nothing below can match: skipping the subtree leaves the emit order as it is.
        // Written as the failing tests so that an undefined bound never skips.
        if (f.walk != Walk::Whole && (n->m_subMinX >= m_q.maxx || n->m_subMinY >= m_q.maxy ||
                                      n->m_subMaxX < m_q.minx || n->m_subMaxY < m_q.miny))
            return;
        if (f.walk == Walk::Whole) {
            emitItem(n);
            visit(f, {Visit{C4, Walk::Whole}, Visit{C3, Walk::Whole}, Visit{C2, Walk::Whole},
                      Visit{C1, Walk::Whole}});
            return;
        }
        const bool maxTests = b.maxx >= m_q.minx && b.maxy >= m_q.miny;
        const bool minTests = b.minx < m_q.maxx && b.miny < m_q.maxy;
        if (f.level == 0) {
            const bool a = b.minx < m_q.maxx;
            const bool bb = b.miny < m_q.maxy;
            if (f.walk == Walk::MinSide) {
                if (maxTests)
                    emitItem(n);
                visit(f, {Visit{C1, Walk::MinSide}, Visit{C2, Walk::MinSide}, Visit{C3, Walk::MinSide},
                          Visit{C4, Walk::MinSide}});
                return;
            }
            // General or max-side walk: prune on the minimum corner.
            const bool maxSide = f.walk == Walk::MaxSide;
            const Walk g = maxSide ? Walk::MaxSide : Walk::General;
            if (a && bb) {
                if (maxSide || maxTests)
                    emitItem(n);
                visit(f, {Visit{C1, g}, Visit{C2, g}, Visit{C3, maxSide ? Walk::Whole : Walk::MinSide},
                          Visit{C4, g}});
            } else if (!a && bb) {
                visit(f, {Visit{C2, g}, Visit{C3, g}});
            } else if (!a && !bb) {
                visit(f, {Visit{C3, g}});
            } else {
                visit(f, {Visit{C3, g}, Visit{C4, g}});
            }
            return;
        }
        // Level 1: the key corner is the maximum corner.
        if (f.walk == Walk::MaxSide) {
            if (minTests)
                emitItem(n);
            visit(f, {Visit{C1, Walk::MaxSide}, Visit{C2, Walk::MaxSide}, Visit{C3, Walk::MaxSide},
                      Visit{C4, Walk::MaxSide}});
            return;
        }
        const bool minSide = f.walk == Walk::MinSide;
        const Walk g = minSide ? Walk::MinSide : Walk::General;
        const bool c = b.maxx < m_q.minx;
        const bool d = b.maxy < m_q.miny;
        if (c && d) {
            visit(f, {Visit{C1, g}});
        } else if (!c && d) {
            visit(f, {Visit{C1, g}, Visit{C2, g}});
        } else if (!c && !d) {
            if (minSide || minTests)
                emitItem(n);
            visit(f, {Visit{C1, minSide ? Walk::MinSide : Walk::MaxSide}, Visit{C2, g}, Visit{C3, g},
                      Visit{C4, g}});
        } else {
            visit(f, {Visit{C1, g}, Visit{C4, g}});
        }
    }

    const Box2d m_q;
    std::vector<void*>& m_out;
    const Candidates* m_candidates;
    FrameStack m_stack;
};

// Boxes rounded outwards to floats: the index only has to find every node that matches.
float roundedDown(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}
float roundedUp(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

struct FloatBox
{
    float minx, miny, maxx, maxy;

    // Whether a box that this one encloses component-wise may meet q (non-strict, to be safe).
    bool mayMeet(const Box2d& q) const
    {
        return minx <= q.maxx && miny <= q.maxy && maxx >= q.minx && maxy >= q.miny;
    }
    void take(const FloatBox& b)
    {
        minx = std::min(minx, b.minx);
        miny = std::min(miny, b.miny);
        maxx = std::max(maxx, b.maxx);
        maxy = std::max(maxy, b.maxy);
    }
    // Sort keys only; a box from minus to plus infinity has its centre at 0, never undefined.
    double centerX() const { return center(minx, maxx); }
    double centerY() const { return center(miny, maxy); }
    static double center(float a, float b)
    {
        const double c = static_cast<double>(a) + static_cast<double>(b);
        return std::isnan(c) ? 0.0 : c;
    }
};

} // namespace

// A packed R-tree (sort-tile-recursive) over the live nodes' boxes, and the preorder
// numbering of the tree that the pruned walk follows.
class GBoxTree2d::SearchIndex
{
public:
    // Numbers the nodes (so the tree needs exclusive access or no other builder: searches
    // that walk without the index never read the numbers).
    SearchIndex(GBoxTreeNode2d* root, int nodeCount)
    {
        m_byNumber.reserve(static_cast<size_t>(nodeCount));
        std::vector<GBoxTreeNode2d*> stack{root};
        std::vector<Entry> entries;
        entries.reserve(static_cast<size_t>(nodeCount));
        while (!stack.empty()) {
            GBoxTreeNode2d* n = stack.back();
            stack.pop_back();
            const int pre = static_cast<int>(m_byNumber.size());
            n->m_preorder = pre;
            m_byNumber.push_back(n);
            const Box2d& b = n->m_box;
            if (!n->m_removed) {
                // A box with an undefined coordinate fails the tests, yet a walk that skips
                // them may still emit it: it is a candidate of every search.
                if (std::isnan(b.minx) || std::isnan(b.miny) || std::isnan(b.maxx) || std::isnan(b.maxy))
                    m_always.push_back(pre);
                else
                    entries.push_back(
                        {{roundedDown(b.minx), roundedDown(b.miny), roundedUp(b.maxx), roundedUp(b.maxy)},
                         pre});
            }
            for (int q = 3; q >= 0; --q)
                if (GBoxTreeNode2d* c = n->m_children[q])
                    stack.push_back(c);
        }
        // Children are numbered after their parent: from the back, each subtree's end is known
        // before its parent's; the last child's subtree ends where the parent's does.
        for (size_t i = m_byNumber.size(); i-- > 0;) {
            GBoxTreeNode2d* n = m_byNumber[i];
            n->m_subtreeEnd = static_cast<int>(i) + 1;
            for (int q = 3; q >= 0; --q) {
                if (const GBoxTreeNode2d* c = n->m_children[q]) {
                    n->m_subtreeEnd = c->m_subtreeEnd;
                    break;
                }
            }
        }
        pack(entries);
    }

    const GBoxTreeNode2d* node(int number) const { return m_byNumber[static_cast<size_t>(number)]; }
    bool hasUndefinedBoxes() const { return !m_always.empty(); }

    // Sorted numbers of every node that may meet q.
    void candidates(const Box2d& q, std::vector<int>& out) const
    {
        out.assign(m_always.begin(), m_always.end());
        if (!m_levels.empty()) {
            std::vector<std::pair<int, int>> stack; // (level, node)
            const int top = static_cast<int>(m_levels.size()) - 1;
            for (int i = 0; i < static_cast<int>(m_levels.back().size()); ++i)
                stack.emplace_back(top, i);
            while (!stack.empty()) {
                const auto [level, i] = stack.back();
                stack.pop_back();
                const Group& g = m_levels[static_cast<size_t>(level)][static_cast<size_t>(i)];
                if (!g.box.mayMeet(q))
                    continue;
                if (level == 0) {
                    for (int k = g.first; k < g.first + g.count; ++k)
                        if (m_entries[static_cast<size_t>(k)].box.mayMeet(q))
                            out.push_back(m_entries[static_cast<size_t>(k)].pre);
                } else {
                    for (int k = g.first; k < g.first + g.count; ++k)
                        stack.emplace_back(level - 1, k);
                }
            }
        }
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr int kFanout = 16;

    struct Entry
    {
        FloatBox box;
        int pre;
    };
    struct Group
    {
        FloatBox box;
        int first; // into the level below (the entries for level 0)
        int count;
    };

    // Orders items so that runs of kFanout are compact: vertical slices by centre x, each
    // sliced by centre y.
    template <class T> static void tile(std::vector<T>& items)
    {
        const size_t n = items.size();
        const size_t groups = (n + kFanout - 1) / kFanout;
        const size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
        const size_t perSlice = slices * kFanout;
        std::sort(items.begin(), items.end(),
                  [](const T& a, const T& b) { return a.box.centerX() < b.box.centerX(); });
        for (size_t s = 0; s < n; s += perSlice)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(s),
                      items.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + perSlice)),
                      [](const T& a, const T& b) { return a.box.centerY() < b.box.centerY(); });
    }

    template <class T> static std::vector<Group> group(const std::vector<T>& items)
    {
        std::vector<Group> out;
        for (size_t i = 0; i < items.size(); i += kFanout) {
            Group g{items[i].box, static_cast<int>(i),
                    static_cast<int>(std::min<size_t>(kFanout, items.size() - i))};
            for (size_t k = i + 1; k < i + static_cast<size_t>(g.count); ++k)
                g.box.take(items[k].box);
            out.push_back(g);
        }
        return out;
    }

    void pack(std::vector<Entry>& entries)
    {
        tile(entries);
        m_entries = std::move(entries);
        if (m_entries.empty())
            return;
        m_levels.push_back(group(m_entries));
        while (m_levels.back().size() > static_cast<size_t>(kFanout)) {
            std::vector<Group>& below = m_levels.back();
            tile(below);
            std::vector<Group> above = group(below);
            m_levels.push_back(std::move(above));
        }
    }

    std::vector<GBoxTreeNode2d*> m_byNumber;
    std::vector<int> m_always;
    std::vector<Entry> m_entries;
    std::vector<std::vector<Group>> m_levels; // [0]: groups of entries; back(): the top
};

namespace {

// With no marked node and no undefined coordinate in the tree, the walk emits exactly the
// nodes that meet q. Every form of the walk but one visits children in the order C1 .. C4,
// which is preorder; the whole walk visits them in reverse, and it only runs below a node
// that meets q itself. So unless a node that meets q has others that meet q in two of its
// subtrees, the walk emits them in preorder and is not needed. Keeps in `numbers` the nodes
// that meet q; returns false (nothing emitted) when the walk is needed.
template <class Index>
bool emitInPreorder(const Index& index, const Box2d& q, std::vector<int>& numbers, std::vector<void*>& out)
{
    size_t kept = 0;
    for (const int number : numbers) {
        const Box2d& b = index.node(number)->m_box;
        if (b.minx < q.maxx && b.miny < q.maxy && b.maxx >= q.minx && b.maxy >= q.miny)
            numbers[kept++] = number;
    }
    numbers.resize(kept);
    for (size_t i = 0; i + 1 < kept; ++i) {
        const GBoxTreeNode2d* n = index.node(numbers[i]);
        const int below = numbers[i + 1];
        if (below >= n->m_subtreeEnd)
            continue;
        // The matching nodes below n: numbers[i + 1] up to the last one before its subtree's end.
        const int last = *(std::lower_bound(numbers.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            numbers.end(), n->m_subtreeEnd) -
                           1);
        bool oneSubtree = false;
        for (const GBoxTreeNode2d* c : n->m_children) {
            if (c && c->m_preorder <= below && below < c->m_subtreeEnd) {
                oneSubtree = last < c->m_subtreeEnd;
                break;
            }
        }
        if (!oneSubtree)
            return false;
    }
    for (const int number : numbers)
        out.push_back(index.node(number)->m_item);
    return true;
}

} // namespace

GBoxTree2d::GBoxTree2d() = default;

GBoxTree2d::~GBoxTree2d()
{
    clear();
    m_nodeList.clear();
    m_nodeList.shrink_to_fit();
}

GBoxTreeNode2d* GBoxTree2d::newNode(const Box2d& box, void* item)
{
    if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().capacity) {
        const size_t capacity =
            m_blocks.empty() ? kFirstBlock : std::min(kLargestBlock, 2 * m_blocks.back().capacity);
        m_blocks.push_back({allocateNodes(capacity), capacity, 0});
    }
    NodeBlock& block = m_blocks.back();
    auto* node = new (nodeAt(block.memory, block.used)) GBoxTreeNode2d(box, item);
    ++block.used;
    return node;
}

void GBoxTree2d::freeBlocks(std::vector<NodeBlock>& blocks)
{
    for (NodeBlock& block : blocks) {
        for (size_t i = 0; i < block.used; ++i)
            nodeAt(block.memory, i)->~GBoxTreeNode2d();
        releaseNodes(block.memory, block.capacity);
    }
    blocks.clear();
}

void GBoxTree2d::placeBelow(GBoxTreeNode2d* cur, int level, GBoxTreeNode2d* node)
{
    const Box2d& box = node->m_box;
    for (;;) {
        cur->m_subMinX = lowerOf(cur->m_subMinX, box.minx);
        cur->m_subMinY = lowerOf(cur->m_subMinY, box.miny);
        cur->m_subMaxX = upperOf(cur->m_subMaxX, box.maxx);
        cur->m_subMaxY = upperOf(cur->m_subMaxY, box.maxy);
        const int q = level == 0 ? quadrant(box.minx, box.miny, cur->m_box.minx, cur->m_box.miny)
                                 : quadrant(box.maxx, box.maxy, cur->m_box.maxx, cur->m_box.maxy);
        GBoxTreeNode2d*& slot = cur->m_children[q];
        if (!slot) {
            slot = node;
            return;
        }
        cur = slot;
        level ^= 1;
    }
}

GBoxTreeNode2d* GBoxTree2d::insert(const Box2d& box, void* item)
{
    if (m_searchIndex.load(std::memory_order_relaxed) || m_wastedVisits.load(std::memory_order_relaxed))
        dropSearchIndex();
    GBoxTreeNode2d* node = newNode(box, item);
    if (!m_root)
        m_root = node;
    else
        placeBelow(m_root, 0, node);
    ++m_nodeCount;
    // No rebuild here: it would free `node` before the caller enters it into the
    // list. The removals rebuild as soon as marked nodes pass a third, so the
    // dead weight stays bounded without it.
    return node;
}

std::vector<GBoxTreeNode2d*> GBoxTree2d::insertMany(const std::vector<Box2d>& boxes,
                                                    const std::vector<void*>& items, int threads)
{
    const size_t n = std::min(boxes.size(), items.size());
    std::vector<GBoxTreeNode2d*> out(n);
    dropSearchIndex();
    // The first boxes go in one by one and make the top of the tree; it is small
    // enough to stay in the cache.
    const size_t topSize = std::min<size_t>(16384, std::max<size_t>(1024, n / 256));
    size_t i = 0;
    const bool bulk = n >= 4096 && static_cast<size_t>(m_nodeCount) <= n;
    for (; i < n && (!bulk || static_cast<size_t>(m_nodeCount) < topSize); ++i)
        out[i] = insert(boxes[i], items[i]);
    if (i == n)
        return out;

    // A flat copy of the top, breadth first: each later box follows it down to the empty
    // child slot where insert would leave the top. A slot's boxes then make a subtree of
    // their own, in input order, that no other box enters.
    struct TopNode
    {
        double kx, ky;
        int child[4]; // >= 0: top node; < 0: ~slot
        int parent;
        int level;
    };
    std::vector<TopNode> top;
    std::vector<GBoxTreeNode2d*> topNodes;
    std::vector<std::pair<int, int>> childSlots; // (top node, child)
    top.reserve(static_cast<size_t>(m_nodeCount));
    topNodes.reserve(static_cast<size_t>(m_nodeCount));
    auto addTop = [&](GBoxTreeNode2d* node, int level, int parent) {
        const Box2d& b = node->m_box;
        top.push_back(
            {level == 0 ? b.minx : b.maxx, level == 0 ? b.miny : b.maxy, {0, 0, 0, 0}, parent, level});
        topNodes.push_back(node);
    };
    addTop(m_root, 0, -1);
    for (size_t t = 0; t < top.size(); ++t) {
        for (int q = 0; q < 4; ++q) {
            if (GBoxTreeNode2d* c = topNodes[t]->m_children[q]) {
                top[t].child[q] = static_cast<int>(top.size());
                addTop(c, top[t].level ^ 1, static_cast<int>(t));
            } else {
                top[t].child[q] = ~static_cast<int>(childSlots.size());
                childSlots.emplace_back(static_cast<int>(t), q);
            }
        }
    }

    // Route in contiguous parts of the input, one per thread, counting per slot; the
    // counts place each part's nodes of a slot after those of the parts before it, so a
    // slot's nodes keep input order and lie side by side.
    const size_t first = i, rest = n - i;
    const size_t parts = std::max<size_t>(1, std::min<size_t>(threads > 1 ? threads : 1, rest / 4096));
    std::vector<int> slotOf(rest);
    std::vector<std::vector<size_t>> counts(parts, std::vector<size_t>(childSlots.size(), 0));
    auto partBegin = [&](size_t part) { return rest * part / parts; };
    parallelFor(parts, static_cast<int>(parts), 1, [&](size_t pb, size_t pe) {
        for (size_t part = pb; part < pe; ++part) {
            std::vector<size_t>& count = counts[part];
            for (size_t k = partBegin(part); k < partBegin(part + 1); ++k) {
                const Box2d& box = boxes[first + k];
                int t = 0;
                for (;;) {
                    const TopNode& f = top[static_cast<size_t>(t)];
                    const int q = f.level == 0 ? quadrant(box.minx, box.miny, f.kx, f.ky)
                                               : quadrant(box.maxx, box.maxy, f.kx, f.ky);
                    const int c = f.child[q];
                    if (c < 0) {
                        slotOf[k] = ~c;
                        ++count[static_cast<size_t>(~c)];
                        break;
                    }
                    t = c;
                }
            }
        }
    });
    std::vector<size_t> start(childSlots.size() + 1, 0);
    for (size_t s = 0; s < childSlots.size(); ++s) {
        size_t at = start[s];
        for (std::vector<size_t>& count : counts) {
            const size_t c = count[s];
            count[s] = at; // from here on: where the part's next node of the slot goes
            at += c;
        }
        start[s + 1] = at;
    }
    m_blocks.push_back({allocateNodes(rest), rest, 0});
    void* memory = m_blocks.back().memory;
    // Reading the input in order and writing the nodes where they belong is cheaper than
    // the reverse: stores do not wait for memory.
    parallelFor(parts, static_cast<int>(parts), 1, [&](size_t pb, size_t pe) {
        for (size_t part = pb; part < pe; ++part) {
            std::vector<size_t>& next = counts[part];
            for (size_t k = partBegin(part); k < partBegin(part + 1); ++k) {
                const size_t p = next[static_cast<size_t>(slotOf[k])]++;
                out[first + k] = new (nodeAt(memory, p)) GBoxTreeNode2d(boxes[first + k], items[first + k]);
            }
        }
    });
    parallelFor(childSlots.size(), threads, 256, [&](size_t b, size_t e) {
        for (size_t s = b; s < e; ++s) {
            if (start[s] == start[s + 1])
                continue;
            const auto [t, q] = childSlots[s];
            const int level = top[static_cast<size_t>(t)].level ^ 1;
            GBoxTreeNode2d* root = nodeAt(memory, start[s]);
            GuidedPlacer placer(root, level);
            for (size_t p = start[s] + 1; p < start[s + 1]; ++p)
                placer.place(nodeAt(memory, p));
            // The subtree bounds, as placing the nodes one by one would have left them: a node's
            // children lie after it in the slot, so walking it backwards finishes them first.
            for (size_t p = start[s + 1]; p-- > start[s];) {
                GBoxTreeNode2d* n = nodeAt(memory, p);
                for (const GBoxTreeNode2d* c : n->m_children) {
                    if (!c)
                        continue;
                    n->m_subMinX = lowerOf(n->m_subMinX, c->m_subMinX);
                    n->m_subMinY = lowerOf(n->m_subMinY, c->m_subMinY);
                    n->m_subMaxX = upperOf(n->m_subMaxX, c->m_subMaxX);
                    n->m_subMaxY = upperOf(n->m_subMaxY, c->m_subMaxY);
                }
            }
            // Distinct slots are distinct words, even of one parent.
            topNodes[static_cast<size_t>(t)]->m_children[q] = root;
        }
    });
    m_blocks.back().used = rest;
    m_nodeCount += static_cast<int>(rest);

    // The top's subtree bounds take in each new subtree, as the boxes would have on their
    // way down.
    for (size_t s = 0; s < childSlots.size(); ++s) {
        if (start[s] == start[s + 1])
            continue;
        const GBoxTreeNode2d* root =
            topNodes[static_cast<size_t>(childSlots[s].first)]->m_children[childSlots[s].second];
        for (int t = childSlots[s].first; t >= 0; t = top[static_cast<size_t>(t)].parent) {
            GBoxTreeNode2d* up = topNodes[static_cast<size_t>(t)];
            up->m_subMinX = lowerOf(up->m_subMinX, root->m_subMinX);
            up->m_subMinY = lowerOf(up->m_subMinY, root->m_subMinY);
            up->m_subMaxX = upperOf(up->m_subMaxX, root->m_subMaxX);
            up->m_subMaxY = upperOf(up->m_subMaxY, root->m_subMaxY);
        }
    }
    return out;
}

int GBoxTree2d::lowerBound(void* item) const
{
    mergePending();
    const auto it =
        std::lower_bound(m_nodeList.begin(), m_nodeList.end(), key(item),
                         [](const GBoxTreeNode2d* n, std::uintptr_t k) { return key(n->m_item) < k; });
    return static_cast<int>(it - m_nodeList.begin());
}

void GBoxTree2d::addNode(GBoxTreeNode2d* node)
{
    if (!node)
        return;
    // A node whose item is above every listed one belongs at the end.
    if (!m_sortedList ||
        (m_pending.empty() && (m_nodeList.empty() || key(m_nodeList.back()->m_item) < key(node->m_item)))) {
        m_nodeList.push_back(node);
        return;
    }
    m_pending.push_back(node);
    m_hasPending.store(true, std::memory_order_release);
}

// Puts the waiting nodes where entering them one by one would have put them:
// by item, each ahead of the entries of its item that were there before it, so
// the entries of one item stand newest first.
void GBoxTree2d::mergePending() const
{
    if (!m_hasPending.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(m_mergeLock);
    if (!m_hasPending.load(std::memory_order_relaxed))
        return;
    const auto byItem = [](const GBoxTreeNode2d* a, const GBoxTreeNode2d* b) {
        return key(a->m_item) < key(b->m_item);
    };
    // Newest first among equal items, then a merge that takes the waiting node
    // first when the items are equal.
    std::reverse(m_pending.begin(), m_pending.end());
    std::stable_sort(m_pending.begin(), m_pending.end(), byItem);
    std::vector<GBoxTreeNode2d*> merged;
    merged.reserve(m_nodeList.size() + m_pending.size());
    std::merge(m_pending.begin(), m_pending.end(), m_nodeList.begin(), m_nodeList.end(),
               std::back_inserter(merged), byItem);
    m_nodeList.swap(merged);
    m_pending.clear();
    m_hasPending.store(false, std::memory_order_release);
}

const std::vector<GBoxTreeNode2d*>& GBoxTree2d::nodeList() const
{
    mergePending();
    return m_nodeList;
}

void GBoxTree2d::addMany(const std::vector<Box2d>& boxes, const std::vector<void*>& items, int threads)
{
    const size_t n = std::min(boxes.size(), items.size());
    const auto inverted = [](const Box2d& b) { return b.minx > b.maxx || b.miny > b.maxy; };
    std::vector<Box2d> keptBoxes;
    std::vector<void*> keptItems;
    const bool filter = boxes.size() != items.size() ||
                        std::any_of(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(n), inverted);
    if (filter) {
        for (size_t i = 0; i < n; ++i) {
            if (!inverted(boxes[i])) {
                keptBoxes.push_back(boxes[i]);
                keptItems.push_back(items[i]);
            }
        }
    }
    const std::vector<void*>& newItems = filter ? keptItems : items;
    const std::vector<GBoxTreeNode2d*> nodes = insertMany(filter ? keptBoxes : boxes, newItems, threads);
    if (!m_sortedList) {
        m_nodeList.insert(m_nodeList.end(), nodes.begin(), nodes.end());
        return;
    }
    // Entered one by one, each node goes ahead of its item's entries: the new ones by item,
    // the later first, all ahead of the entries that were there. The keys come from the items,
    // not from the nodes, which lie all over memory.
    mergePending();
    const size_t count = nodes.size();
    std::vector<std::pair<std::uintptr_t, size_t>> order(count);
    bool ascending = true;
    for (size_t k = 0; k < count; ++k) {
        order[k] = {key(newItems[k]), count - 1 - k};
        ascending = ascending && (k == 0 || order[k - 1].first < order[k].first);
    }
    if (!ascending)
        parallelSort(order, threads);
    std::vector<GBoxTreeNode2d*> merged;
    merged.reserve(m_nodeList.size() + count);
    size_t old = 0;
    for (const auto& [k, reversed] : order) {
        while (old < m_nodeList.size() && key(m_nodeList[old]->m_item) < k)
            merged.push_back(m_nodeList[old++]);
        merged.push_back(nodes[count - 1 - reversed]);
    }
    merged.insert(merged.end(), m_nodeList.begin() + static_cast<std::ptrdiff_t>(old), m_nodeList.end());
    m_nodeList.swap(merged);
}

void GBoxTree2d::add(const Box2d& box, void* item)
{
    if (box.minx > box.maxx || box.miny > box.maxy)
        return;
    addNode(insert(box, item));
}

std::vector<void*> GBoxTree2d::search(const Box2d& query) const
{
    return search(query, m_tolerance);
}

std::vector<void*> GBoxTree2d::search(const Box2d& query, double tolerance) const
{
    std::vector<void*> result;
    if (query.minx > query.maxx || query.miny > query.maxy)
        return result;
    const double t = tolerance > 0.0 ? tolerance : 0.0;
    const Box2d q(query);
    Box2d widened;
    widened.minx = q.minx - t;
    widened.miny = q.miny - t;
    widened.maxx = q.maxx + t;
    widened.maxy = q.maxy + t;
    if (!m_root)
        return result;
    if (const SearchIndex* index = searchIndex()) {
        std::vector<int> numbers;
        index->candidates(widened, numbers);
        if (numbers.empty())
            return result;
        if (m_removedCount == 0 && !index->hasUndefinedBoxes() &&
            emitInPreorder(*index, widened, numbers, result))
            return result;
        const Candidates candidates(numbers);
        SearchWalker<true>(widened, result, &candidates).run(m_root);
        return result;
    }
    noteWaste(SearchWalker<false>(widened, result).run(m_root), result.size());
    return result;
}

const GBoxTree2d::SearchIndex* GBoxTree2d::searchIndex() const
{
    return m_searchIndex.load(std::memory_order_acquire);
}

void GBoxTree2d::noteWaste(size_t visits, size_t found) const
{
    // A walk of a tree that prunes well visits about two nodes per level of a path and a
    // few per item found; shared counters are touched only by walks beyond that.
    if (m_nodeCount < 1024)
        return;
    size_t levels = 0;
    for (int n = m_nodeCount; n > 1; n >>= 1)
        ++levels;
    const size_t fair = 4 * levels + 4 * found + 32;
    if (visits <= fair)
        return;
    const long long wasted =
        m_wastedVisits.fetch_add(static_cast<long long>(visits - fair), std::memory_order_relaxed) +
        static_cast<long long>(visits - fair);
    if (wasted < m_nodeCount / 2)
        return;
    // One thread builds; the others go on walking the tree meanwhile.
    std::unique_lock<std::mutex> lock(m_indexLock, std::try_to_lock);
    if (!lock.owns_lock() || m_searchIndex.load(std::memory_order_relaxed))
        return;
    m_searchIndex.store(new SearchIndex(m_root, m_nodeCount), std::memory_order_release);
}

void GBoxTree2d::buildSearchIndex()
{
    if (m_root && !searchIndex())
        m_searchIndex.store(new SearchIndex(m_root, m_nodeCount), std::memory_order_release);
}

void GBoxTree2d::dropSearchIndex()
{
    delete m_searchIndex.exchange(nullptr, std::memory_order_acq_rel);
    m_wastedVisits.store(0, std::memory_order_relaxed);
}

void GBoxTree2d::removeAt(int index)
{
    mergePending();
    if (index < 0 || index >= static_cast<int>(m_nodeList.size()))
        return;
    m_nodeList[index]->m_removed = true;
    ++m_removedCount;
    m_nodeList.erase(m_nodeList.begin() + index);
    if (needsRebuild())
        rebuild();
}

void GBoxTree2d::removeItem(void* item)
{
    const int i = lowerBound(item);
    // A rebuild keeps the list order, so the index stays on the item's entries.
    while (i < static_cast<int>(m_nodeList.size()) && m_nodeList[i]->m_item == item)
        removeAt(i);
}

void GBoxTree2d::remove(void* item, const Box2d& box)
{
    const double e = HarlDiffer::kEpsilon;
    for (int i = lowerBound(item); i < static_cast<int>(m_nodeList.size()) && m_nodeList[i]->m_item == item;
         ++i) {
        const Box2d& b = m_nodeList[i]->m_box;
        if (std::fabs(b.minx - box.minx) <= e && std::fabs(b.miny - box.miny) <= e &&
            std::fabs(b.maxx - box.maxx) <= e && std::fabs(b.maxy - box.maxy) <= e) {
            removeAt(i);
            return;
        }
    }
}

bool GBoxTree2d::contains(void* item) const
{
    const int i = lowerBound(item);
    return i < static_cast<int>(m_nodeList.size()) && m_nodeList[i]->m_item == item;
}

std::vector<const Box2d*> GBoxTree2d::findBoxes(void* item) const
{
    std::vector<const Box2d*> boxes;
    for (int i = lowerBound(item); i < static_cast<int>(m_nodeList.size()) && m_nodeList[i]->m_item == item;
         ++i)
        boxes.push_back(&m_nodeList[i]->m_box);
    return boxes;
}

GBoxTreeNode2d* GBoxTree2d::detachTree()
{
    dropSearchIndex();
    GBoxTreeNode2d* old = m_root;
    m_root = nullptr;
    m_nodeCount = 0;
    m_removedCount = 0;
    return old;
}

void GBoxTree2d::clear()
{
    detachTree();
    freeBlocks(m_blocks);
    m_nodeList.clear();
    m_pending.clear();
    m_hasPending.store(false, std::memory_order_release);
}

void GBoxTree2d::rebuild()
{
    mergePending();
    detachTree();
    std::vector<NodeBlock> old;
    old.swap(m_blocks);
    std::vector<size_t> live;
    std::vector<Box2d> boxes;
    std::vector<void*> items;
    for (size_t i = 0; i < m_nodeList.size(); ++i) {
        if (!m_nodeList[i]->m_removed) {
            live.push_back(i);
            boxes.push_back(m_nodeList[i]->m_box);
            items.push_back(m_nodeList[i]->m_item);
        }
    }
    const std::vector<GBoxTreeNode2d*> nodes = insertMany(boxes, items);
    for (size_t k = 0; k < live.size(); ++k)
        m_nodeList[live[k]] = nodes[k];
    freeBlocks(old);
}

void GBoxTree2d::rebuildBalanced()
{
    mergePending();
    detachTree();
    std::vector<NodeBlock> old;
    old.swap(m_blocks);

    auto byMinX = [](const GBoxTreeNode2d* a, const GBoxTreeNode2d* b) {
        return a->m_box.minx > b->m_box.minx;
    };
    auto byMinY = [](const GBoxTreeNode2d* a, const GBoxTreeNode2d* b) {
        return a->m_box.miny > b->m_box.miny;
    };
    auto place = [this](int i) { m_nodeList[i] = insert(m_nodeList[i]->m_box, m_nodeList[i]->m_item); };

    struct Range
    {
        int lo, hi, k;
    };
    // Each pending range is the "continue with lo = mid + 1" of a median step;
    // the left part is handled first, as in the recursive form.
    std::vector<Range> pending;
    pending.push_back({0, static_cast<int>(m_nodeList.size()) - 1, 0});
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        for (;;) {
            if (r.hi - r.lo > 2) {
                auto first = m_nodeList.begin() + r.lo;
                auto last = m_nodeList.begin() + r.hi + 1;
                if (r.k == 0)
                    std::stable_sort(first, last, byMinX);
                else
                    std::stable_sort(first, last, byMinY);
            }
            r.k = (r.k + 1) % 3;
            if (r.lo + 1 < r.hi) {
                const int mid = (r.lo + r.hi) / 2;
                place(mid);
                pending.push_back({mid + 1, r.hi, r.k});
                r.hi = mid - 1;
                continue;
            }
            for (int i = r.lo; i <= r.hi; ++i)
                place(i);
            break;
        }
    }
    freeBlocks(old);
    sortByItem(m_nodeList);
}

bool GBoxTree2d::needsRebuild() const
{
    return m_removedCount > m_nodeCount / 3;
}

void GBoxTree2d::setSortedList(bool sorted)
{
    if (sorted == m_sortedList)
        return;
    mergePending();
    m_sortedList = sorted;
    if (sorted)
        sortByItem(m_nodeList);
}

int GBoxTree2d::depth() const
{
    int deepest = 0;
    std::vector<std::pair<const GBoxTreeNode2d*, int>> stack;
    if (m_root)
        stack.emplace_back(m_root, 1);
    while (!stack.empty()) {
        const auto [n, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        for (const GBoxTreeNode2d* c : n->m_children) {
            if (c)
                stack.emplace_back(c, d + 1);
        }
    }
    return deepest;
}
