/*
 * Decides whether an entity of drawing 1 and one of drawing 2 are the same within tolerances, and
 * finds the closest such partner in a list. The tests bring drawing 2's points into drawing 1 and
 * compare there; lines, arcs and circles are first read into plain shapes, so shapes read once can
 * be tested again without their entities. The searches all end in scan, which walks a window of x
 * keys, runs the geometric test and then the attribute test, and keeps the candidate with the
 * smallest deviation. Lists must be sorted by ascending search key, because scan stops at the
 * first key beyond the window.
 */
#include "compare/GEdoMatcher.h"

#include "compare/IDWGCompareOptions.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/LoopSet.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using HarlDiffer::Box2d;
using HarlDiffer::IsAngleEqual;
using HarlDiffer::IsEqual;
using HarlDiffer::kEpsilon;
using HarlDiffer::Point2d;

namespace {

// Each of the low three bytes may differ by at most 7: 0x102030 is near 0x172030 but not 0x182030.
// Bits above them are ignored.
bool coloursNear(int a, int b)
{
    if (a == b)
        return true;
    for (int shift : {16, 8, 0}) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        if (std::abs(ca - cb) >= 8)
            return false;
    }
    return true;
}

} // namespace

double GEdoMatcher::toleranceOf(int type) const
{
    switch (type) {
    case EdoArc:
    case EdoCircle:
        return circleTolerance;
    case EdoText:
        return textTolerance;
    case EdoHatch:
        return hatchTolerance;
    default:
        return lineTolerance;
    }
}

double GEdoMatcher::toleranceInDrawing2(int type) const
{
    // Tolerances are lengths in drawing 1, so 0.5 at scale 2 is 1.0 in drawing 2. The absolute
    // value keeps the result from turning negative with a negative scale.
    return toleranceOf(type) * std::abs(scale);
}

Box2d GEdoMatcher::boxToDrawing1(const Box2d& box) const
{
    // A null box has no corners to map and stays null.
    if (box.IsNull())
        return box;
    return Box2d(toDrawing1(Point2d(box.minx, box.miny)), toDrawing1(Point2d(box.maxx, box.maxy)));
}

Box2d GEdoMatcher::boxToDrawing2(const Box2d& box) const
{
    if (box.IsNull())
        return box;
    return Box2d(toDrawing2(Point2d(box.minx, box.miny)), toDrawing2(Point2d(box.maxx, box.maxy)));
}

bool GEdoMatcher::attributesMatch(const ICadEdo* e1, const ICadEdo* e2) const
{
    // Without options there is nothing to compare by, so geometry alone decides.
    if (!options)
        return true;
    if (options->getCompareColor() && !coloursNear(e1->getColor(), e2->getColor()))
        return false;
    if (options->getCompareLayer() && e1->getLayer() != e2->getLayer())
        return false;
    if (options->getCompareLineType() && e1->getLineType() != e2->getLineType())
        return false;
    return true;
}

bool GEdoMatcher::isEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    if (!e1 || !e2)
        return false;
    // Only e1's type is looked at here. A different kind of e2 fails the cast in the chosen test
    // and counts as unequal. The deviation is written only when the result is true.
    switch (e1->getType()) {
    case EdoLine:
        return linesEqual(e1, e2, deviation);
    case EdoArc:
        return arcsEqual(e1, e2, deviation);
    case EdoCircle:
        return circlesEqual(e1, e2, deviation);
    case EdoText:
        return textsEqual(e1, e2, deviation);
    case EdoHatch:
        return hatchesEqual(e1, e2, deviation);
    default:
        return false;
    }
}

// The entity tests read each entity's shape and test the shapes, as the alignment does with shapes it
// read once.
bool GEdoMatcher::linesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    Shape s1, s2;
    return shapeOf(e1, EdoLine, s1) && shapeOf(e2, EdoLine, s2) && lineShapesEqual(s1, s2, deviation);
}

bool GEdoMatcher::circlesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    Shape s1, s2;
    return shapeOf(e1, EdoCircle, s1) && shapeOf(e2, EdoCircle, s2) && circleShapesEqual(s1, s2, deviation);
}

bool GEdoMatcher::arcsEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    Shape s1, s2;
    return shapeOf(e1, EdoArc, s1) && shapeOf(e2, EdoArc, s2) && arcShapesEqual(s1, s2, deviation);
}

// Fills only the fields that belong to the kind and leaves the others as they were, so a shape may
// be tested only as the kind it was read as. An entity of another kind gives false.
bool GEdoMatcher::shapeOf(ICadEdo* e, int kind, Shape& shape)
{
    switch (kind) {
    case EdoLine:
        if (auto* l = dynamic_cast<ICadLineEdo*>(e)) {
            shape.a = l->getStartPoint();
            shape.b = l->getEndPoint();
            return true;
        }
        return false;
    case EdoArc:
        if (auto* a = dynamic_cast<ICadArcEdo*>(e)) {
            shape.a = a->getCenter();
            shape.radius = a->getRadius();
            shape.startAngle = a->getStartAngle();
            shape.endAngle = a->getEndAngle();
            return true;
        }
        return false;
    case EdoCircle:
        if (auto* c = dynamic_cast<ICadCircleEdo*>(e)) {
            shape.a = c->getCenter();
            shape.radius = c->getRadius();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool GEdoMatcher::shapesEqual(int kind, const Shape& s1, const Shape& s2) const
{
    switch (kind) {
    case EdoLine:
        return lineShapesEqual(s1, s2);
    case EdoArc:
        return arcShapesEqual(s1, s2);
    case EdoCircle:
        return circleShapesEqual(s1, s2);
    default:
        return false;
    }
}

bool GEdoMatcher::lineShapesEqual(const Shape& l1, const Shape& l2, double* deviation) const
{
    const double t = lineTolerance;
    const Point2d& s = l1.a;
    const Point2d& e = l1.b;
    const Point2d a = toDrawing1(l2.a);
    const Point2d b = toDrawing1(l2.b);
    // Ends are compared per coordinate, so the tolerance is a square around each end, not a
    // circle. The deviation sums the four differences and can reach four times the tolerance.
    if (std::abs(s.x - a.x) <= t && std::abs(s.y - a.y) <= t && std::abs(e.y - b.y) <= t &&
        std::abs(e.x - b.x) <= t) {
        if (deviation)
            *deviation =
                std::abs(s.x - a.x) + std::abs(s.y - a.y) + std::abs(e.y - b.y) + std::abs(e.x - b.x);
        return true;
    }
    // Only nearly axis-parallel lines can have normal forms that disagree between the drawings.
    if (!(std::abs(s.x - e.x) <= t) && !(std::abs(s.y - e.y) <= t))
        return false;
    // The same test with drawing 2's ends swapped. With tolerance 0.1, (0,0)-(0.05,10) and
    // (0,10)-(0.05,0) fail above because the starts are 10 apart in y; here each pair of ends
    // differs by 0.05 in x, so they match with deviation 0.1.
    if (std::abs(s.x - b.x) <= t && std::abs(s.y - b.y) <= t && IsEqual(e.y, a.y, t) &&
        IsEqual(e.x, a.x, t)) {
        if (deviation)
            *deviation =
                std::abs(s.x - b.x) + std::abs(s.y - b.y) + std::abs(e.y - a.y) + std::abs(e.x - a.x);
        return true;
    }
    return false;
}

bool GEdoMatcher::circleShapesEqual(const Shape& c1, const Shape& c2, double* deviation) const
{
    const double t = circleTolerance;
    const Point2d& p = c1.a;
    const Point2d m = toDrawing1(c2.a);
    if (!(std::abs(p.x - m.x) <= t && std::abs(p.y - m.y) <= t &&
          std::abs(c1.radius - c2.radius / scale) <= t))
        return false;
    // The radius difference is not part of the deviation, so concentric circles whose radii agree
    // within the tolerance report 0.
    if (deviation)
        *deviation = std::abs(p.x - m.x) + std::abs(p.y - m.y);
    return true;
}

bool GEdoMatcher::arcShapesEqual(const Shape& a1, const Shape& a2, double* deviation) const
{
    const double t = circleTolerance;
    const Point2d& p = a1.a;
    const Point2d m = toDrawing1(a2.a);
    if (!(std::abs(p.x - m.x) <= t && std::abs(p.y - m.y) <= t))
        return false;
    if (!IsEqual(a1.radius, a2.radius / scale, t))
        return false;
    // Shifting and scaling by a positive factor leave angles unchanged, so they are compared as
    // read, with their own tolerance.
    if (!IsAngleEqual(a1.startAngle, a2.startAngle, angleTolerance) ||
        !IsAngleEqual(a1.endAngle, a2.endAngle, angleTolerance))
        return false;
    if (deviation)
        *deviation = std::abs(p.x - m.x) + std::abs(p.y - m.y);
    return true;
}

bool GEdoMatcher::textsEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    auto* t1 = dynamic_cast<ICadTextEdo*>(e1);
    auto* t2 = dynamic_cast<ICadTextEdo*>(e2);
    if (!t1 || !t2)
        return false;
    const double t = textTolerance;
    const Point2d a = t1->getAlignPoint();
    const Point2d p = toDrawing1(t2->getAlignPoint());
    if (!(std::abs(a.y - p.y) <= t))
        return false;
    if (!IsEqual(a.x, p.x, t))
        return false;
    if (!IsEqual(t1->getTextWidth(), t2->getTextWidth() / scale, t))
        return false;
    // The strings must be identical; they are compared last, after the cheaper position and width
    // checks have ruled out most pairs.
    if (t1->getText() != t2->getText())
        return false;
    if (deviation)
        *deviation = std::abs(a.x - p.x) + std::abs(a.y - p.y);
    return true;
}

bool GEdoMatcher::hatchesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const
{
    auto* h1 = dynamic_cast<ICadHatchEdo*>(e1);
    auto* h2 = dynamic_cast<ICadHatchEdo*>(e2);
    if (!h1 || !h2 || !h1->getLoops() || !h2->getLoops())
        return false;
    const HarlDiffer::LoopSet& loops1 = *h1->getLoops();
    const HarlDiffer::LoopSet& loops2 = *h2->getLoops();
    const double t = hatchTolerance;
    // LoopsEqual maps its second set by scale * q + offset; hand it the inverse transform so
    // that drawing 2's points land in drawing 1, like every other kind.
    const Point2d inverseOffset(-offset.x / scale, -offset.y / scale);
    if (HarlDiffer::LoopsEqual(inverseOffset, 1.0 / scale, t, loops1, loops2)) {
        // A fixed deviation ranks all matching hatches alike, so scan keeps the first one it
        // meets.
        if (deviation)
            *deviation = 1.0;
        return true;
    }
    // The loops did not match as outlines; from here on the hatches may still count as equal by
    // similar point counts, area and centre.
    if (loops1.size() != loops2.size())
        return false;
    // With fewer than 6 points on either side the coarse comparison is not tried.
    const int count1 = HarlDiffer::GetLoopsPointCount(loops1);
    const int count2 = HarlDiffer::GetLoopsPointCount(loops2);
    if (count1 < 6 || count2 < 6)
        return false;
    // The integer division makes this strict for small hatches: with count2 = 10 the limit is 2,
    // so only 9 to 11 points pass, and with 6 or 7 the counts must be equal.
    if (!(std::abs(count1 - count2) < count2 / 4))
        return false;
    // Area grows with the square of the scale, hence two divisions: 400 in drawing 2 at scale 2 is
    // 100 in drawing 1.
    if (!IsEqual(HarlDiffer::GetLoopsArea(loops1), HarlDiffer::GetLoopsArea(loops2) / scale / scale, t))
        return false;
    Point2d g1;
    Point2d g2;
    HarlDiffer::GetLoopsCenter(loops1, g1);
    HarlDiffer::GetLoopsCenter(loops2, g2);
    g2 = toDrawing1(g2);
    // The centres must agree within half the tolerance, tighter than the area check.
    if (!IsEqual(g1.x, g2.x, t / 2.0) || !IsEqual(g1.y, g2.y, t / 2.0))
        return false;
    if (deviation)
        *deviation = 1.0;
    return true;
}

// The key is an x coordinate in the entity's own drawing: that of the start, centre or alignment
// point, which the equality tests compare too. Hatches, other kinds and failed casts use the left
// edge of the box.
double GEdoMatcher::searchKey(ICadEdo* e)
{
    switch (e->getType()) {
    case EdoLine:
        if (auto* l = dynamic_cast<ICadLineEdo*>(e))
            return l->getStartPoint().x;
        break;
    case EdoArc:
        if (auto* a = dynamic_cast<ICadArcEdo*>(e))
            return a->getCenter().x;
        break;
    case EdoCircle:
        if (auto* c = dynamic_cast<ICadCircleEdo*>(e))
            return c->getCenter().x;
        break;
    case EdoText:
        if (auto* t = dynamic_cast<ICadTextEdo*>(e))
            return t->getAlignPoint().x;
        break;
    default:
        break;
    }
    return e->getBox().minx;
}

// Returns the closest uncompared match of e, or null. The key and window must be in the
// coordinates of the list's drawing, as the entries' keys are. Both ends of the window count: key
// 100 with window 2 examines keys 98 to 102. When keys are given, entry i must belong to list[i].
ICadEdo* GEdoMatcher::scan(ICadEdo* e, const std::vector<ICadEdo*>& list, const std::vector<double>* keys,
                           size_t from, double key, double window, bool eInDrawing1,
                           bool stopBelowEpsilon) const
{
    ICadEdo* best = nullptr;
    double bestDeviation = 2147483647.0;
    for (size_t i = from; i < list.size(); ++i) {
        ICadEdo* c = list[i];
        const double k = keys ? (*keys)[i] : searchKey(c);
        if (key - window > k)
            continue;
        // Keys ascend, so no later entry can fall inside the window.
        if (key + window < k)
            break;
        // An entity that already has a result is not offered as a partner again.
        if (c->getState() != EdoNotCompared)
            continue;
        // The tests transform their second argument into drawing 1, so the drawing 1 entity must
        // come first whichever side is searching.
        ICadEdo* first = eInDrawing1 ? e : c;
        ICadEdo* second = eInDrawing1 ? c : e;
        double d = 0.0;
        if (isEqual(first, second, &d) && attributesMatch(first, second)) {
            // The strict comparison keeps the earlier entry when two deviations are equal.
            if (!best || d < bestDeviation) {
                best = c;
                bestDeviation = d;
            }
            // No later candidate can beat a deviation of 0; with stopBelowEpsilon a match below
            // the core epsilon is already good enough to end the search.
            if (stopBelowEpsilon ? d < kEpsilon : d == 0.0)
                break;
        }
    }
    return best;
}

ICadEdo* GEdoMatcher::findNearest(ICadEdo* e, const std::vector<ICadEdo*>& list, double key,
                                  double window) const
{
    return scan(e, list, nullptr, 0, key, window, true, false);
}

ICadEdo* GEdoMatcher::findNearest(ICadEdo* e, const std::vector<ICadEdo*>& list,
                                  const std::vector<double>& keys, double key, double window) const
{
    // Keys that do not line up with the list are not used; they are computed from the entities
    // instead.
    if (keys.size() != list.size())
        return findNearest(e, list, key, window);
    // The scan from the front passes over exactly the entries whose key is below key - window.
    const auto first = std::lower_bound(keys.begin(), keys.end(), key - window);
    return scan(e, list, &keys, static_cast<size_t>(first - keys.begin()), key, window, true, false);
}

// For a run of searches over one list: start is carried from call to call and only moves forward,
// so each entry is passed over at most once. Entries with keys below advanceBelow are lost to
// later calls too, so that bound must not exceed the lower end of any window still to be searched.
ICadEdo* GEdoMatcher::findNearestSweep(ICadEdo* e, const std::vector<ICadEdo*>& list, double key,
                                       double window, int& start, bool eInDrawing1, double advanceBelow) const
{
    if (start < 0)
        start = 0;
    while (static_cast<size_t>(start) < list.size() &&
           searchKey(list[static_cast<size_t>(start)]) < advanceBelow)
        ++start;
    // Searching from drawing 2 ends at a deviation below the core epsilon, searching from drawing
    // 1 only at exactly 0.
    return scan(e, list, nullptr, static_cast<size_t>(start), key, window, eInDrawing1, !eInDrawing1);
}

ICadEdo* GEdoMatcher::findNearestSweep(ICadEdo* e, const std::vector<ICadEdo*>& list,
                                       const std::vector<double>& keys, double key, double window, int& start,
                                       bool eInDrawing1, double advanceBelow) const
{
    if (keys.size() != list.size())
        return findNearestSweep(e, list, key, window, start, eInDrawing1, advanceBelow);
    if (start < 0)
        start = 0;
    // The same advance as in the overload without keys, but reading the stored keys spares a cast
    // for each entry.
    while (static_cast<size_t>(start) < keys.size() && keys[static_cast<size_t>(start)] < advanceBelow)
        ++start;
    return scan(e, list, &keys, static_cast<size_t>(start), key, window, eInDrawing1, !eInDrawing1);
}
