#include "compare/GDWGAlignment.h"

#include "compare/GDWGComparer.h"
#include "geometry/Epsilon.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadLineEdo.h"

#include <algorithm>
#include <cmath>

using HarlDiffer::kEpsilon;
using HarlDiffer::Point2d;

namespace {

Point2d centreOf(ICadEdo* e)
{
    if (auto* c = dynamic_cast<ICadCircleEdo*>(e))
        return c->getCenter();
    if (auto* a = dynamic_cast<ICadArcEdo*>(e))
        return a->getCenter();
    return Point2d();
}

double radiusOf(ICadEdo* e)
{
    if (auto* c = dynamic_cast<ICadCircleEdo*>(e))
        return c->getRadius();
    if (auto* a = dynamic_cast<ICadArcEdo*>(e))
        return a->getRadius();
    return 0.0;
}

// The entities of list in the order std::stable_sort with `before` on their values gives, the first `keep`
// of them. Each value is computed once, not at every comparison (a cast and a call each).
template <typename ValueOf, typename Before>
void orderBy(std::vector<ICadEdo*>& list, ValueOf valueOf, Before before, size_t keep)
{
    using Value = decltype(valueOf(list.front()));
    std::vector<std::pair<Value, size_t>> keyed;
    keyed.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keyed.emplace_back(valueOf(list[i]), i);
    // Equal values keep their places, as in a stable sort.
    const auto less = [&before](const std::pair<Value, size_t>& a, const std::pair<Value, size_t>& b) {
        if (before(a.first, b.first))
            return true;
        if (before(b.first, a.first))
            return false;
        return a.second < b.second;
    };
    const size_t kept = std::min(keep, keyed.size());
    if (kept == keyed.size())
        std::sort(keyed.begin(), keyed.end(), less);
    else
        std::partial_sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(kept), keyed.end(),
                          less);
    std::vector<ICadEdo*> ordered(kept);
    for (size_t i = 0; i < kept; ++i)
        ordered[i] = list[keyed[i].second];
    list.swap(ordered);
}

constexpr size_t kAll = static_cast<size_t>(-1);

void sortByCentre(std::vector<ICadEdo*>& list)
{
    orderBy(
        list, centreOf,
        [](const Point2d& pa, const Point2d& pb) { return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y); },
        kAll);
}

// The first kMaxPairs entities of list by descending value.
template <typename ValueOf> void keepLargest(std::vector<ICadEdo*>& list, ValueOf valueOf)
{
    orderBy(
        list, valueOf, [](double a, double b) { return a > b; },
        static_cast<size_t>(GDWGAlignment::kMaxPairs));
}

std::vector<double> searchKeys(const std::vector<ICadEdo*>& list)
{
    std::vector<double> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys[i] = GEdoMatcher::searchKey(list[i]);
    return keys;
}

bool usable(const Point2d& offset, double scale)
{
    // Pairs through a radius or length of 0 give no transform; nothing can match under them.
    return scale != 0.0 && std::isfinite(scale) && std::isfinite(offset.x) && std::isfinite(offset.y);
}

} // namespace

GDWGAlignment::GDWGAlignment(const GDWGComparer& comparer)
    : m_matcher(comparer.matcher()), m_circles1(comparer.getEdoList(EdoCircle, true)),
      m_circles2(comparer.getEdoList(EdoCircle, false)), m_lines1(comparer.getEdoList(EdoLine, true)),
      m_lines2(comparer.getEdoList(EdoLine, false)), m_arcs1(comparer.getEdoList(EdoArc, true)),
      m_arcs2(comparer.getEdoList(EdoArc, false))
{
}

bool GDWGAlignment::run(Point2d& offset, double& scale)
{
    return byCircles(offset, scale) || byLines(offset, scale) || byArcs(offset, scale) ||
           byVote(offset, scale);
}

GEdoMatcher GDWGAlignment::trial(const Point2d& offset, double scale) const
{
    GEdoMatcher m = m_matcher;
    m.offset = offset;
    m.scale = scale;
    return m;
}

bool GDWGAlignment::passes(const Keyed& list1, const Keyed& list2, const Point2d& offset, double scale) const
{
    const int size1 = static_cast<int>(list1.edos.size());
    if (size1 <= 5 || !usable(offset, scale))
        return false;
    const GEdoMatcher m = trial(offset, scale);
    const int needed = size1 / 2;
    int count = 0;
    for (int i = 0; i < size1; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (m.findNearest(list1.edos[at], list2.edos, list2.keys, list1.keys[at] * scale + offset.x,
                          m.lineTolerance))
            ++count;
        // Stop as soon as the outcome is settled either way.
        if (count > needed)
            return true;
        if (count + (size1 - 1 - i) <= needed)
            return false;
    }
    return count > needed;
}

bool GDWGAlignment::byCircles(Point2d& offset, double& scale)
{
    if (m_circles1.size() <= 5)
        return false;
    sortByCentre(m_circles1);
    sortByCentre(m_circles2);
    return byCentres(keyed(std::move(m_circles1)), keyed(std::move(m_circles2)), offset, scale);
}

GDWGAlignment::Keyed GDWGAlignment::keyed(std::vector<ICadEdo*> list)
{
    Keyed k;
    k.keys = searchKeys(list);
    k.edos = std::move(list);
    return k;
}

bool GDWGAlignment::byCentres(const Keyed& list1, const Keyed& list2, Point2d& offset, double& scale) const
{
    if (list1.edos.size() <= 5)
        return false;
    const size_t n1 = std::min(list1.edos.size(), static_cast<size_t>(kMaxPairs));
    const size_t n2 = std::min(list2.edos.size(), static_cast<size_t>(kMaxPairs));
    for (size_t i = 0; i < n1; ++i) {
        for (size_t j = 0; j < n2; ++j) {
            const double s = radiusOf(list2.edos[j]) / radiusOf(list1.edos[i]);
            const Point2d o = centreOf(list2.edos[j]) - centreOf(list1.edos[i]) * s;
            if (passes(list1, list2, o, s)) {
                offset = o;
                scale = s;
                return true;
            }
        }
    }
    return false;
}

bool GDWGAlignment::byLines(Point2d& offset, double& scale)
{
    const auto length = [](ICadEdo* e) {
        auto* l = dynamic_cast<ICadLineEdo*>(e);
        return l ? l->getLength() : 0.0;
    };
    keepLargest(m_lines1, length);
    keepLargest(m_lines2, length);
    orderBy(
        m_lines2, GEdoMatcher::searchKey, [](double a, double b) { return a < b; }, kAll);
    const std::vector<double> keys1 = searchKeys(m_lines1);
    const std::vector<double> keys2 = searchKeys(m_lines2);

    const int size1 = static_cast<int>(m_lines1.size());
    for (ICadEdo* e1 : m_lines1) {
        auto* l1 = dynamic_cast<ICadLineEdo*>(e1);
        for (ICadEdo* e2 : m_lines2) {
            auto* l2 = dynamic_cast<ICadLineEdo*>(e2);
            if (!l1 || !l2)
                continue;
            const double s = l2->getLength() / l1->getLength();
            const Point2d o = l2->getStartPoint() - l1->getStartPoint() * s;
            const Point2d end1 = l1->getEndPoint();
            const Point2d end2 = l2->getEndPoint();
            if (!(std::abs(s * end1.x + o.x - end2.x) <= kEpsilon &&
                  std::abs(s * end1.y + o.y - end2.y) <= kEpsilon))
                continue;
            double ratio = 0.0;
            if (size1 > 5 && usable(o, s)) {
                const GEdoMatcher m = trial(o, s);
                int count = 0;
                for (size_t i = 0; i < m_lines1.size(); ++i) {
                    const double key = keys1[i] * s + o.x;
                    if (m.findNearest(m_lines1[i], m_lines2, keys2, key, m.lineTolerance))
                        ++count;
                }
                ratio = static_cast<double>(count) / size1;
            }
            if (ratio > 0.5) {
                offset = o;
                scale = s;
                return true;
            }
            if (ratio > 0.01)
                m_votes.push_back({ratio, s, o.x, o.y});
        }
    }
    return false;
}

bool GDWGAlignment::byArcs(Point2d& offset, double& scale)
{
    keepLargest(m_arcs1, radiusOf);
    keepLargest(m_arcs2, radiusOf);
    sortByCentre(m_arcs1);
    sortByCentre(m_arcs2);
    return byCentres(keyed(std::move(m_arcs1)), keyed(std::move(m_arcs2)), offset, scale);
}

bool GDWGAlignment::byVote(Point2d& offset, double& scale) const
{
    if (m_votes.empty())
        return false;
    const Vote* best = &m_votes.front();
    for (const Vote& v : m_votes)
        if (v.score > best->score)
            best = &v;
    if (!(best->score > 0.1))
        return false;
    offset = Point2d(best->offsetX, best->offsetY);
    scale = best->scale;
    return true;
}
