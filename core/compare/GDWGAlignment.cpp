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

void sortByCentre(std::vector<ICadEdo*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](ICadEdo* a, ICadEdo* b) {
        const Point2d pa = centreOf(a);
        const Point2d pb = centreOf(b);
        return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
    });
}

void cut(std::vector<ICadEdo*>& list)
{
    if (list.size() > static_cast<size_t>(GDWGAlignment::kMaxPairs))
        list.resize(static_cast<size_t>(GDWGAlignment::kMaxPairs));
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

bool GDWGAlignment::passes(const std::vector<ICadEdo*>& list1, const std::vector<ICadEdo*>& list2,
                           const Point2d& offset, double scale) const
{
    const int size1 = static_cast<int>(list1.size());
    if (size1 <= 5 || !usable(offset, scale))
        return false;
    const GEdoMatcher m = trial(offset, scale);
    const int needed = size1 / 2;
    int count = 0;
    for (int i = 0; i < size1; ++i) {
        ICadEdo* e = list1[static_cast<size_t>(i)];
        if (m.findNearest(e, list2, centreOf(e).x * scale + offset.x, m.lineTolerance))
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
    sortByCentre(m_circles1);
    sortByCentre(m_circles2);
    return byCentres(m_circles1, m_circles2, offset, scale);
}

bool GDWGAlignment::byCentres(const std::vector<ICadEdo*>& list1, const std::vector<ICadEdo*>& list2,
                              Point2d& offset, double& scale) const
{
    if (list1.size() <= 5)
        return false;
    const size_t n1 = std::min(list1.size(), static_cast<size_t>(kMaxPairs));
    const size_t n2 = std::min(list2.size(), static_cast<size_t>(kMaxPairs));
    for (size_t i = 0; i < n1; ++i) {
        for (size_t j = 0; j < n2; ++j) {
            const double s = radiusOf(list2[j]) / radiusOf(list1[i]);
            const Point2d o = centreOf(list2[j]) - centreOf(list1[i]) * s;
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
    auto length = [](ICadEdo* e) {
        auto* l = dynamic_cast<ICadLineEdo*>(e);
        return l ? l->getLength() : 0.0;
    };
    auto byLength = [&](ICadEdo* a, ICadEdo* b) { return length(a) > length(b); };
    std::stable_sort(m_lines1.begin(), m_lines1.end(), byLength);
    std::stable_sort(m_lines2.begin(), m_lines2.end(), byLength);
    cut(m_lines1);
    cut(m_lines2);
    std::stable_sort(m_lines2.begin(), m_lines2.end(), [](ICadEdo* a, ICadEdo* b) {
        return GEdoMatcher::searchKey(a) < GEdoMatcher::searchKey(b);
    });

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
                for (ICadEdo* e : m_lines1) {
                    const double key = GEdoMatcher::searchKey(e) * s + o.x;
                    if (m.findNearest(e, m_lines2, key, m.lineTolerance))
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
    auto byRadius = [](ICadEdo* a, ICadEdo* b) { return radiusOf(a) > radiusOf(b); };
    std::stable_sort(m_arcs1.begin(), m_arcs1.end(), byRadius);
    std::stable_sort(m_arcs2.begin(), m_arcs2.end(), byRadius);
    cut(m_arcs1);
    cut(m_arcs2);
    sortByCentre(m_arcs1);
    sortByCentre(m_arcs2);
    return byCentres(m_arcs1, m_arcs2, offset, scale);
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
