#include "compare/GDWGAlignment.h"

#include "compare/GDWGComparer.h"
#include "compare/GMatchCounter.h"
#include "geometry/Epsilon.h"
#include "model/GPoolMap.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadLineEdo.h"

#include <algorithm>
#include <atomic>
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

double lengthOf(ICadEdo* e)
{
    auto* l = dynamic_cast<ICadLineEdo*>(e);
    return l ? l->getLength() : 0.0;
}

// The indices of list's entries in the order std::stable_sort with `before` on their values gives, the first
// `keep` of them.
template <typename Value, typename Before>
std::vector<size_t> orderOf(const std::vector<Value>& values, Before before, size_t keep)
{
    std::vector<std::pair<Value, size_t>> keyed;
    keyed.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        keyed.emplace_back(values[i], i);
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
    std::vector<size_t> order(kept);
    for (size_t i = 0; i < kept; ++i)
        order[i] = keyed[i].second;
    return order;
}

template <typename T> std::vector<T> picked(const std::vector<T>& list, const std::vector<size_t>& order)
{
    std::vector<T> out;
    out.reserve(order.size());
    for (size_t i : order)
        out.push_back(list[i]);
    return out;
}

constexpr size_t kAll = static_cast<size_t>(-1);

// A lambda, not a function: the sort calls it inline.
const auto byCentre = [](const Point2d& pa, const Point2d& pb) {
    return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
};

// The indices of the first `keep` samples in the order of their centres. The order is total (equal centres by
// index) unless a coordinate is NaN; then only a whole sort is sure to give the same first ones.
template <typename Sample> std::vector<size_t> firstByCentre(const std::vector<Sample>& list, size_t keep)
{
    std::vector<Point2d> centres(list.size());
    bool total = true;
    for (size_t i = 0; i < list.size(); ++i) {
        centres[i] = list[i].centre;
        total = total && !std::isnan(centres[i].x) && !std::isnan(centres[i].y);
    }
    std::vector<size_t> order = orderOf(centres, byCentre, total ? keep : kAll);
    if (order.size() > keep)
        order.resize(keep);
    return order;
}

// The first kMaxPairs entities of list by descending value.
std::vector<ICadEdo*> keepLargest(const std::vector<ICadEdo*>& list, const std::vector<double>& values)
{
    return picked(list, orderOf(
                            values, [](double a, double b) { return a > b; },
                            static_cast<size_t>(GDWGAlignment::kMaxPairs)));
}

bool usable(const Point2d& offset, double scale)
{
    // Pairs through a radius or length of 0 give no transform; nothing can match under them.
    return scale != 0.0 && std::isfinite(scale) && std::isfinite(offset.x) && std::isfinite(offset.y);
}

// Entities per part on a worker: a part costs a few hundred microseconds at most.
constexpr size_t kReadPart = 2048;
constexpr size_t kLookupPart = 1024;

} // namespace

GDWGAlignment::GDWGAlignment(const GDWGComparer& comparer)
    : m_comparer(comparer), m_matcher(comparer.matcher()), m_circles1(comparer.getEdoList(EdoCircle, true)),
      m_circles2(comparer.getEdoList(EdoCircle, false)), m_lines1(comparer.getEdoList(EdoLine, true)),
      m_lines2(comparer.getEdoList(EdoLine, false)), m_arcs1(comparer.getEdoList(EdoArc, true)),
      m_arcs2(comparer.getEdoList(EdoArc, false)), m_workers(comparer.workerCount())
{
}

bool GDWGAlignment::run(Point2d& offset, double& scale)
{
    Point2d found;
    double foundScale = 1.0;
    if (!(byCircles(found, foundScale) || byLines(found, foundScale) || byArcs(found, foundScale) ||
          byVote(found, foundScale)))
        return false;
    if (!beatsTheTransformBefore(found, foundScale))
        return false;
    offset = found;
    scale = foundScale;
    return true;
}

bool GDWGAlignment::beatsTheTransformBefore(const Point2d& offset, double scale) const
{
    if (offset == m_matcher.offset && scale == m_matcher.scale)
        return true;
    // The steps decide on one kind of entity. A transform that brings a few of those together and
    // parts everything else (circles replaced by others beside them) is worse than none.
    const std::vector<int> counts = GMatchCounter(m_comparer).count({trial(offset, scale), m_matcher});
    return counts[0] > counts[1];
}

template <typename Read>
std::vector<double> GDWGAlignment::readEach(const std::vector<ICadEdo*>& list, Read read)
{
    std::vector<double> values(list.size());
    poolMapInParts(list.size(), kReadPart, m_workers, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            values[i] = read(list[i]);
    });
    return values;
}

std::vector<GDWGAlignment::Sample> GDWGAlignment::samplesOf(const std::vector<ICadEdo*>& list, int kind,
                                                            const std::vector<double>* sizes)
{
    std::vector<Sample> samples(list.size());
    poolMapInParts(list.size(), kReadPart, m_workers, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            Sample& s = samples[i];
            ICadEdo* e = list[i];
            s.edo = e;
            s.free = e->getState() == EdoNotCompared;
            s.testable = GEdoMatcher::shapeOf(e, kind, s.shape);
            // Every entity of a list is of the list's kind, whose search key is the shape's first point.
            s.key = s.testable ? s.shape.a.x : GEdoMatcher::searchKey(e);
            if (sizes) {
                s.size = (*sizes)[i];
            } else if (kind == EdoCircle && s.testable) {
                s.centre = s.shape.a;
                s.size = s.shape.radius;
            } else {
                s.centre = centreOf(e);
                s.size = radiusOf(e);
            }
        }
    });
    return samples;
}

GEdoMatcher GDWGAlignment::trial(const Point2d& offset, double scale) const
{
    GEdoMatcher m = m_matcher;
    m.offset = offset;
    m.scale = scale;
    return m;
}

bool GDWGAlignment::hasPartner(const GEdoMatcher& m, int kind, const Sample& e, const Keyed& list, double key)
{
    // The search finds a partner exactly when an entry of its window is free and equal to e: the first such
    // entry settles it.
    if (!e.testable)
        return false;
    const double window = m.lineTolerance;
    const std::vector<double>& keys = list.keys;
    for (auto at = std::lower_bound(keys.begin(), keys.end(), key - window); at != keys.end(); ++at) {
        const double k = *at;
        if (key - window > k)
            continue;
        if (key + window < k)
            break;
        const Sample& c = list.samples[static_cast<size_t>(at - keys.begin())];
        if (c.free && c.testable && m.shapesEqual(kind, e.shape, c.shape) && m.attributesMatch(e.edo, c.edo))
            return true;
    }
    return false;
}

bool GDWGAlignment::passes(int kind, const std::vector<Sample>& list1, const Keyed& list2,
                           const Point2d& offset, double scale)
{
    const size_t size1 = list1.size();
    if (size1 <= 5 || !usable(offset, scale))
        return false;
    const GEdoMatcher m = trial(offset, scale);
    const size_t needed = size1 / 2;
    // The outcome is settled as soon as more than needed found a partner, or so many missed that the rest
    // cannot make up for it. Each entity is looked up on its own, so the workers share the lookups; whichever
    // way they settle it, it is the outcome of all lookups.
    const size_t missesToFail = size1 - needed;
    std::atomic<size_t> found{0};
    std::atomic<size_t> missed{0};
    poolMapInParts(size1, kLookupPart, m_workers, [&](size_t begin, size_t end) {
        constexpr size_t kBatch = 64;
        for (size_t from = begin; from < end; from += kBatch) {
            if (found.load(std::memory_order_relaxed) > needed ||
                missed.load(std::memory_order_relaxed) >= missesToFail)
                return;
            size_t hits = 0;
            const size_t to = std::min(end, from + kBatch);
            for (size_t i = from; i < to; ++i) {
                const Sample& e = list1[i];
                if (hasPartner(m, kind, e, list2, e.key * scale + offset.x))
                    ++hits;
            }
            found += hits;
            missed += (to - from) - hits;
        }
    });
    return found.load() > needed;
}

bool GDWGAlignment::byCircles(Point2d& offset, double& scale)
{
    if (m_circles1.size() <= 5)
        return false;
    const std::vector<Sample> circles1 = samplesOf(m_circles1, EdoCircle);
    const std::vector<Sample> circles2 = samplesOf(m_circles2, EdoCircle);
    // Drawing 1's circles are looked up each on its own, in any order; only the pairs take them by centre.
    const std::vector<Sample> pairs1 = picked(circles1, firstByCentre(circles1, kMaxPairs));
    const Keyed list2 = keyed(picked(circles2, firstByCentre(circles2, kAll)));
    return byCentres(EdoCircle, circles1, pairs1, list2, offset, scale);
}

GDWGAlignment::Keyed GDWGAlignment::keyed(std::vector<Sample> samples)
{
    Keyed k;
    k.keys.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        k.keys[i] = samples[i].key;
    k.samples = std::move(samples);
    return k;
}

bool GDWGAlignment::byCentres(int kind, const std::vector<Sample>& list1, const std::vector<Sample>& pairs1,
                              const Keyed& list2, Point2d& offset, double& scale)
{
    if (list1.size() <= 5)
        return false;
    const size_t n2 = std::min(list2.samples.size(), static_cast<size_t>(kMaxPairs));
    for (const Sample& a : pairs1) {
        for (size_t j = 0; j < n2; ++j) {
            const Sample& b = list2.samples[j];
            const double s = b.size / a.size;
            const Point2d o = b.centre - a.centre * s;
            if (passes(kind, list1, list2, o, s)) {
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
    // With 5 lines or fewer in drawing 1 no pair has a ratio: neither a result nor a vote.
    if (m_lines1.size() <= 5)
        return false;
    const std::vector<double> lengths1 = readEach(m_lines1, lengthOf);
    const std::vector<double> lengths2 = readEach(m_lines2, lengthOf);
    const auto longest = [](const std::vector<double>& lengths) {
        return orderOf(
            lengths, [](double a, double b) { return a > b; }, static_cast<size_t>(kMaxPairs));
    };
    const std::vector<size_t> order1 = longest(lengths1);
    const std::vector<size_t> order2 = longest(lengths2);
    const std::vector<double> kept1 = picked(lengths1, order1);
    const std::vector<double> kept2 = picked(lengths2, order2);
    const std::vector<Sample> lines1 = samplesOf(picked(m_lines1, order1), EdoLine, &kept1);
    std::vector<Sample> byStart = samplesOf(picked(m_lines2, order2), EdoLine, &kept2);
    std::vector<double> starts(byStart.size());
    for (size_t i = 0; i < byStart.size(); ++i)
        starts[i] = byStart[i].key;
    const Keyed lines2 = keyed(picked(byStart, orderOf(
                                                   starts, [](double a, double b) { return a < b; }, kAll)));

    const int size1 = static_cast<int>(lines1.size());
    for (const Sample& a : lines1) {
        for (const Sample& b : lines2.samples) {
            if (!a.testable || !b.testable)
                continue;
            const double s = b.size / a.size;
            const Point2d o = b.shape.a - a.shape.a * s;
            const Point2d& end1 = a.shape.b;
            const Point2d& end2 = b.shape.b;
            if (!(std::abs(s * end1.x + o.x - end2.x) <= kEpsilon &&
                  std::abs(s * end1.y + o.y - end2.y) <= kEpsilon))
                continue;
            double ratio = 0.0;
            if (usable(o, s)) {
                const GEdoMatcher m = trial(o, s);
                int count = 0;
                for (const Sample& e : lines1)
                    if (hasPartner(m, EdoLine, e, lines2, e.key * s + o.x))
                        ++count;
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
    // byCentres takes no decision on 5 arcs or fewer.
    if (m_arcs1.size() <= 5)
        return false;
    const std::vector<Sample> arcs1 = samplesOf(keepLargest(m_arcs1, readEach(m_arcs1, radiusOf)), EdoArc);
    const std::vector<Sample> arcs2 = samplesOf(keepLargest(m_arcs2, readEach(m_arcs2, radiusOf)), EdoArc);
    const std::vector<Sample> pairs1 = picked(arcs1, firstByCentre(arcs1, kAll));
    return byCentres(EdoArc, pairs1, pairs1, keyed(picked(arcs2, firstByCentre(arcs2, kAll))), offset, scale);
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
