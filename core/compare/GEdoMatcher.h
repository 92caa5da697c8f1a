#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"

#include <vector>

class ICadEdo;
class IDWGCompareOptions;

// The decisions whether an entity of drawing 1 and one of drawing 2 are the same entity:
// the attribute test, the equality test per kind and the nearest-match search. A matcher is a
// small value holding the transform (drawing 2 = scale * drawing 1 + offset), the tolerances
// and the options; the comparer owns one, and the alignment tries transforms on copies, so
// the tests never change shared state and run on any number of threads at once.
//
// The second entity of every equality test is the one of drawing 2: it is mapped into
// drawing 1 before it is compared, and all tolerances are drawing-1 distances.
class HARLLIB_EXPORT GEdoMatcher
{
public:
    HarlDiffer::Point2d offset;
    double scale = 1.0;
    double lineTolerance = 1.0;
    double circleTolerance = 1.0;
    double hatchTolerance = 1.0;
    double textTolerance = 1.0;
    // Degrees.
    double angleTolerance = 5.0;
    // Not owned; null compares no attributes.
    const IDWGCompareOptions* options = nullptr;

    // A point of drawing 2 in drawing 1: (q - offset) / scale.
    HarlDiffer::Point2d toDrawing1(const HarlDiffer::Point2d& q) const
    {
        return HarlDiffer::Point2d((q.x - offset.x) / scale, (q.y - offset.y) / scale);
    }
    // A point of drawing 1 in drawing 2: scale * p + offset.
    HarlDiffer::Point2d toDrawing2(const HarlDiffer::Point2d& p) const
    {
        return HarlDiffer::Point2d(p.x * scale + offset.x, p.y * scale + offset.y);
    }
    // The distance tolerance of an entity kind (drawing-1 units), and the same distance as
    // drawing 2 measures it.
    double toleranceOf(int type) const;
    double toleranceInDrawing2(int type) const;
    // Boxes mapped with their corners sorted again; the null box stays null.
    HarlDiffer::Box2d boxToDrawing1(const HarlDiffer::Box2d& box) const;
    HarlDiffer::Box2d boxToDrawing2(const HarlDiffer::Box2d& box) const;

    // Colour (near: every channel within 7), layer and line type, as far as the options ask.
    bool attributesMatch(const ICadEdo* e1, const ICadEdo* e2) const;
    // Geometry of e1 (drawing 1) against e2 (drawing 2, mapped into drawing 1). When true and
    // deviation is given, it receives how close the match is (0 for an exact one).
    bool isEqual(ICadEdo* e1, ICadEdo* e2, double* deviation = nullptr) const;

    // What the equality tests of lines, arcs and circles read of an entity: a line's start (a) and end (b),
    // an arc's or circle's centre (a), radius and (arcs) start and end angle.
    struct Shape
    {
        HarlDiffer::Point2d a;
        HarlDiffer::Point2d b;
        double radius = 0.0;
        double startAngle = 0.0;
        double endAngle = 0.0;
    };
    // The shape of e as the test of kind (EdoLine, EdoArc or EdoCircle) reads it; false when e lacks that
    // kind's interface, so that the test finds it equal to nothing.
    static bool shapeOf(ICadEdo* e, int kind, Shape& shape);
    // isEqual on shapes read once, for callers that test the same entities under many transforms (the
    // alignment): true exactly when isEqual is true for the entities read, s1 of drawing 1 and of kind.
    bool shapesEqual(int kind, const Shape& s1, const Shape& s2) const;

    // The key that the nearest-match searches sort and scan by: line start x, arc and circle
    // centre x, text align point x, hatch box minimum x.
    static double searchKey(ICadEdo* e);

    // Alignment search: the best partner of e (drawing 1) in list (drawing 2, sorted by
    // searchKey), scanning the entries whose key lies within window of key and whose state
    // is 0; stops at a deviation of 0. Null when none.
    ICadEdo* findNearest(ICadEdo* e, const std::vector<ICadEdo*>& list, double key, double window) const;
    // The same search over a list whose keys are given beside it (keys[i] is searchKey(list[i])): the scan
    // starts at the window's first entry, found by bisection, and gives what the scan from the front gives.
    ICadEdo* findNearest(ICadEdo* e, const std::vector<ICadEdo*>& list, const std::vector<double>& keys,
                         double key, double window) const;
    // Sweep search: as findNearest, but the scan starts at start, which first advances over
    // the entries whose key is below advanceBelow and keeps its value between calls. With
    // eInDrawing1 false, e belongs to drawing 2 and the tests are made as (candidate, e); the
    // scan then stops at a deviation below the core epsilon.
    ICadEdo* findNearestSweep(ICadEdo* e, const std::vector<ICadEdo*>& list, double key, double window,
                              int& start, bool eInDrawing1, double advanceBelow) const;
    ICadEdo* findNearestSweep(ICadEdo* e, const std::vector<ICadEdo*>& list, double key, double window,
                              int& start, bool eInDrawing1) const
    {
        return findNearestSweep(e, list, key, window, start, eInDrawing1, key - window);
    }
    // The same search over a list whose keys are given beside it (keys[i] is searchKey(list[i])):
    // a sweep over a crowded drawing reads many keys per search.
    ICadEdo* findNearestSweep(ICadEdo* e, const std::vector<ICadEdo*>& list, const std::vector<double>& keys,
                              double key, double window, int& start, bool eInDrawing1,
                              double advanceBelow) const;

private:
    bool linesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const;
    bool arcsEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const;
    bool circlesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const;
    bool textsEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const;
    // The tests above on shapes; each must stay the same test as its entity twin.
    bool lineShapesEqual(const Shape& l1, const Shape& l2, double* deviation = nullptr) const;
    bool arcShapesEqual(const Shape& a1, const Shape& a2, double* deviation = nullptr) const;
    bool circleShapesEqual(const Shape& c1, const Shape& c2, double* deviation = nullptr) const;
    bool hatchesEqual(ICadEdo* e1, ICadEdo* e2, double* deviation) const;
    ICadEdo* scan(ICadEdo* e, const std::vector<ICadEdo*>& list, const std::vector<double>* keys, size_t from,
                  double key, double window, bool eInDrawing1, bool stopBelowEpsilon) const;
};
