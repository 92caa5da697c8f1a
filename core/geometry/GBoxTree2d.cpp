#include "geometry/GBoxTree2d.h"

#include "geometry/Epsilon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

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
int quadrant(double px, double py, double kx, double ky)
{
    if (px > kx)
        return py > ky ? C1 : C4;
    return py > ky ? C2 : C3;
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

std::uintptr_t key(const void* item)
{
    return reinterpret_cast<std::uintptr_t>(item);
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

// Visits are pushed in reverse so that they pop in the listed order; together
// with emitting before pushing this reproduces the depth-first preorder walk.
class SearchWalker
{
public:
    SearchWalker(const Box2d& q, std::vector<void*>& out) : m_q(q), m_out(out) {}

    void run(const GBoxTreeNode2d* root)
    {
        m_stack.push_back({root, Walk::General, 0});
        while (!m_stack.empty()) {
            const Frame f = m_stack.back();
            m_stack.pop_back();
            step(f);
        }
    }

private:
    struct Visit
    {
        int child;
        Walk walk;
    };

    void emit(const GBoxTreeNode2d* n)
    {
        if (!n->m_removed)
            m_out.push_back(n->m_item);
    }

    template <size_t N> void visit(const Frame& f, const Visit (&v)[N])
    {
        const unsigned char childLevel = f.level ? 0 : 1;
        for (size_t i = N; i-- > 0;) {
            const GBoxTreeNode2d* c = f.node->m_children[v[i].child];
            if (c)
                m_stack.push_back({c, v[i].walk, childLevel});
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
            emit(n);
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
                    emit(n);
                visit(f, {Visit{C1, Walk::MinSide}, Visit{C2, Walk::MinSide}, Visit{C3, Walk::MinSide},
                          Visit{C4, Walk::MinSide}});
                return;
            }
            // General or max-side walk: prune on the minimum corner.
            const bool maxSide = f.walk == Walk::MaxSide;
            const Walk g = maxSide ? Walk::MaxSide : Walk::General;
            if (a && bb) {
                if (maxSide || maxTests)
                    emit(n);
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
                emit(n);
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
                emit(n);
            visit(f, {Visit{C1, minSide ? Walk::MinSide : Walk::MaxSide}, Visit{C2, g}, Visit{C3, g},
                      Visit{C4, g}});
        } else {
            visit(f, {Visit{C1, g}, Visit{C4, g}});
        }
    }

    const Box2d m_q;
    std::vector<void*>& m_out;
    std::vector<Frame> m_stack;
};

} // namespace

GBoxTree2d::GBoxTree2d() = default;

GBoxTree2d::~GBoxTree2d()
{
    clear();
    m_nodeList.clear();
    m_nodeList.shrink_to_fit();
}

GBoxTreeNode2d* GBoxTree2d::insert(const Box2d& box, void* item)
{
    auto* node = new GBoxTreeNode2d(box, item);
    if (!m_root) {
        m_root = node;
    } else {
        GBoxTreeNode2d* cur = m_root;
        int level = 0;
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
                break;
            }
            cur = slot;
            level ^= 1;
        }
    }
    ++m_nodeCount;
    // No rebuild here: it would free `node` before the caller enters it into the
    // list. The removals rebuild as soon as marked nodes pass a third, so the
    // dead weight stays bounded without it.
    return node;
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

void GBoxTree2d::add(const Box2d& box, void* item)
{
    if (box.minx > box.maxx || box.miny > box.maxy)
        return;
    addNode(insert(box, item));
}

std::vector<void*> GBoxTree2d::search(const Box2d& query) const
{
    std::vector<void*> result;
    if (query.minx > query.maxx || query.miny > query.maxy)
        return result;
    const double t = m_tolerance;
    const Box2d q(query);
    Box2d widened;
    widened.minx = q.minx - t;
    widened.miny = q.miny - t;
    widened.maxx = q.maxx + t;
    widened.maxy = q.maxy + t;
    if (m_root)
        SearchWalker(widened, result).run(m_root);
    return result;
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

void GBoxTree2d::freeTree(GBoxTreeNode2d* root)
{
    std::vector<GBoxTreeNode2d*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        GBoxTreeNode2d* n = stack.back();
        stack.pop_back();
        for (GBoxTreeNode2d* c : n->m_children) {
            if (c)
                stack.push_back(c);
        }
        delete n;
    }
}

GBoxTreeNode2d* GBoxTree2d::detachTree()
{
    GBoxTreeNode2d* old = m_root;
    m_root = nullptr;
    m_nodeCount = 0;
    m_removedCount = 0;
    return old;
}

void GBoxTree2d::clear()
{
    freeTree(detachTree());
    m_nodeList.clear();
    m_pending.clear();
    m_hasPending.store(false, std::memory_order_release);
}

void GBoxTree2d::rebuild()
{
    mergePending();
    GBoxTreeNode2d* old = detachTree();
    for (GBoxTreeNode2d*& entry : m_nodeList) {
        if (!entry->m_removed)
            entry = insert(entry->m_box, entry->m_item);
    }
    freeTree(old);
}

void GBoxTree2d::rebuildBalanced()
{
    mergePending();
    GBoxTreeNode2d* old = detachTree();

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
    freeTree(old);
    std::stable_sort(
        m_nodeList.begin(), m_nodeList.end(),
        [](const GBoxTreeNode2d* a, const GBoxTreeNode2d* b) { return key(a->m_item) < key(b->m_item); });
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
        std::stable_sort(
            m_nodeList.begin(), m_nodeList.end(),
            [](const GBoxTreeNode2d* a, const GBoxTreeNode2d* b) { return key(a->m_item) < key(b->m_item); });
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
