#pragma once

#include "compare/GEdoMatcher.h"
#include "geometry/Point2d.h"

#include <vector>

class GDWGComparer;
class ICadEdo;

// The automatic alignment of two drawings: pairs an entity of drawing 1 with one of the same
// kind in drawing 2, derives the transform mapping the one onto the other, and keeps the first
// transform under which more than half of drawing 1's entities of that kind find an equal
// partner. Circles first, then lines, then arcs, then the best partial result among the lines.
//
// Works on copies of the comparer's lists (it sorts and cuts them) and tries transforms on a
// copy of its matcher, so the comparer itself is left as it was.
class GDWGAlignment
{
public:
    explicit GDWGAlignment(const GDWGComparer& comparer);

    // True with the transform (drawing 2 = scale * drawing 1 + offset) at the first success.
    bool run(HarlDiffer::Point2d& offset, double& scale);

    // Pairs of each kind tried at most: the first this many entities of each drawing.
    static constexpr int kMaxPairs = 100;

private:
    struct Vote
    {
        double score;
        double scale;
        double offsetX;
        double offsetY;
    };

    // A list sorted by search key, with the keys beside it for the bisecting search.
    struct Keyed
    {
        std::vector<ICadEdo*> edos;
        std::vector<double> keys;
    };
    static Keyed keyed(std::vector<ICadEdo*> list);

    bool byCircles(HarlDiffer::Point2d& offset, double& scale);
    bool byLines(HarlDiffer::Point2d& offset, double& scale);
    bool byArcs(HarlDiffer::Point2d& offset, double& scale);
    bool byVote(HarlDiffer::Point2d& offset, double& scale) const;
    // Circles and arcs alike: each pair of the first kMaxPairs entities of the two lists (sorted by centre)
    // proposes the transform that maps centre onto centre and radius onto radius.
    bool byCentres(const Keyed& list1, const Keyed& list2, HarlDiffer::Point2d& offset, double& scale) const;
    // Whether more than half of list1 finds a partner in list2 under (offset, scale).
    bool passes(const Keyed& list1, const Keyed& list2, const HarlDiffer::Point2d& offset,
                double scale) const;
    GEdoMatcher trial(const HarlDiffer::Point2d& offset, double scale) const;

    GEdoMatcher m_matcher;
    std::vector<ICadEdo*> m_circles1, m_circles2;
    std::vector<ICadEdo*> m_lines1, m_lines2;
    std::vector<ICadEdo*> m_arcs1, m_arcs2;
    std::vector<Vote> m_votes;
};
