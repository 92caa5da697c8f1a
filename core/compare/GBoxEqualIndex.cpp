/*
 * Keeps boxes sorted by minimum x, so a lookup jumps by binary search to the first possible entry
 * and scans only a narrow x window, testing all four coordinates.
 */
#include "compare/GBoxEqualIndex.h"

#include <algorithm>
#include <cmath>

using HarlDiffer::Box2d;

void GBoxEqualIndex::build(const std::vector<ICadEdo*>& edos, const std::vector<Box2d>& boxes)
{
    m_entries.clear();
    const size_t n = std::min(edos.size(), boxes.size());
    m_entries.reserve(n);
    // A NaN key would break the strict ordering that std::sort and the binary search need.
    for (size_t i = 0; i < n; ++i)
        if (!std::isnan(boxes[i].minx))
            m_entries.push_back(Entry{boxes[i], i, edos[i]});
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.box.minx < b.box.minx || (a.box.minx == b.box.minx && a.order < b.order);
    });
}

void GBoxEqualIndex::findEqual(const Box2d& query, std::vector<ICadEdo*>& out) const
{
    const double t = m_tolerance;
    // The equality test lets equal infinities match, as their difference is NaN.
    const auto near = [t](double a, double b) { return std::abs(a - b) <= t || a == b; };
    const double low = query.minx - t;
    auto it = std::partition_point(m_entries.begin(), m_entries.end(),
                                   [low](const Entry& e) { return e.box.minx < low; });
    std::vector<const Entry*> found;
    // With tolerance 1 and a query minimum x of 10, entries from 9 to 11 are scanned.
    for (; it != m_entries.end() && !(it->box.minx > query.minx + t); ++it) {
        const Box2d& b = it->box;
        if (near(b.minx, query.minx) && near(b.miny, query.miny) && near(b.maxx, query.maxx) &&
            near(b.maxy, query.maxy))
            found.push_back(&*it);
    }
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    for (const Entry* e : found)
        out.push_back(e->edo);
}
