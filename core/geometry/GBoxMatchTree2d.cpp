#include "geometry/GBoxMatchTree2d.h"

using HarlDiffer::Box2d;

namespace {

enum : int
{
    D1 = 0,
    D2 = 1,
    D3 = 2,
    D4 = 3
};

enum class Rel
{
    Less,
    Equal,
    Greater
};

Rel relate(double p, double k, double t)
{
    if (p < k - t)
        return Rel::Less;
    if (p > k + t)
        return Rel::Greater;
    return Rel::Equal;
}

int child(Rel rx, Rel ry)
{
    const bool xLess = rx == Rel::Less;
    const bool yLess = ry == Rel::Less;
    if (!xLess)
        return yLess ? D4 : D1;
    return yLess ? D3 : D2;
}

} // namespace

GBoxMatchTree2d::GBoxMatchTree2d(double tolerance) : m_tolerance(tolerance) {}

GBoxMatchTree2d::~GBoxMatchTree2d()
{
    clear();
}

void GBoxMatchTree2d::insert(const Box2d& box, void* item)
{
    GBoxMatchTreeNode2d** slot = &m_root;
    int level = 0;
    while (*slot) {
        const GBoxMatchTreeNode2d* n = *slot;
        const int c = level == 0 ? child(relate(box.minx, n->m_box.minx, m_tolerance),
                                         relate(box.miny, n->m_box.miny, m_tolerance))
                                 : child(relate(box.maxx, n->m_box.maxx, m_tolerance),
                                         relate(box.maxy, n->m_box.maxy, m_tolerance));
        slot = &(*slot)->m_children[c];
        level ^= 1;
    }
    auto* node = new GBoxMatchTreeNode2d;
    node->m_box = box;
    node->m_item = item;
    *slot = node;
}

void GBoxMatchTree2d::findEqual(const Box2d& query, std::vector<void*>& out) const
{
    const double t = m_tolerance;
    const GBoxMatchTreeNode2d* n = m_root;
    int level = 0;
    while (n) {
        const Box2d& b = n->m_box;
        Rel rx, ry;
        Rel ox, oy;
        if (level == 0) {
            rx = relate(query.minx, b.minx, t);
            ry = relate(query.miny, b.miny, t);
        } else {
            rx = relate(query.maxx, b.maxx, t);
            ry = relate(query.maxy, b.maxy, t);
        }
        if (rx == Rel::Equal && ry == Rel::Equal) {
            if (level == 0) {
                ox = relate(query.maxx, b.maxx, t);
                oy = relate(query.maxy, b.maxy, t);
            } else {
                ox = relate(query.minx, b.minx, t);
                oy = relate(query.miny, b.miny, t);
            }
            if (ox == Rel::Equal && oy == Rel::Equal)
                out.push_back(n->m_item);
        }
        n = n->m_children[child(rx, ry)];
        level ^= 1;
    }
}

void GBoxMatchTree2d::clear()
{
    if (!m_root)
        return;
    GBoxMatchTreeNode2d::deleteChildren(m_root);
    delete m_root;
    m_root = nullptr;
}
