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
// That transform is the result only when it matches more of drawing 1's entities of all kinds
// than the comparer's own transform (no move, for a comparer without options).
//
// Reads the comparer's lists into orders of its own (it sorts and cuts them) and tries transforms on
// a copy of its matcher, so the comparer itself is left as it was.
class GDWGAlignment
{
public:
    explicit GDWGAlignment(const GDWGComparer& comparer);

    // True with the transform (drawing 2 = scale * drawing 1 + offset) of the first success, when it
    // matches more of drawing 1 than the comparer's own.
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

    // An entity with what the alignment reads of it, read once: every transform tried tests these
    // values instead of asking the entity again (a cast and a virtual call each time).
    struct Sample
    {
        ICadEdo* edo = nullptr;
        // The matcher's search key.
        double key = 0.0;
        // What the pairs take: the centre and radius of circles and arcs, the length of lines.
        HarlDiffer::Point2d centre;
        double size = 0.0;
        // What the equality test reads; without its kind's interface an entity equals nothing.
        GEdoMatcher::Shape shape;
        bool testable = false;
        // State 0: may be taken as a partner (the alignment changes no state).
        bool free = false;
    };

    // Samples sorted as the search wants them, with their keys beside them for the bisecting search.
    struct Keyed
    {
        std::vector<Sample> samples;
        std::vector<double> keys;
    };
    static Keyed keyed(std::vector<Sample> samples);

    bool byCircles(HarlDiffer::Point2d& offset, double& scale);
    bool byLines(HarlDiffer::Point2d& offset, double& scale);
    bool byArcs(HarlDiffer::Point2d& offset, double& scale);
    bool byVote(HarlDiffer::Point2d& offset, double& scale) const;
    // Whether (offset, scale) matches more of drawing 1 than the comparer's own transform.
    bool beatsTheTransformBefore(const HarlDiffer::Point2d& offset, double scale) const;
    // Circles and arcs alike: each pair of pairs1, the first kMaxPairs entities of list1 by centre, and the
    // first kMaxPairs of list2 proposes the transform that maps centre onto centre and radius onto radius.
    bool byCentres(int kind, const std::vector<Sample>& list1, const std::vector<Sample>& pairs1,
                   const Keyed& list2, HarlDiffer::Point2d& offset, double& scale);
    // Whether more than half of list1 finds a partner in list2 under (offset, scale).
    bool passes(int kind, const std::vector<Sample>& list1, const Keyed& list2,
                const HarlDiffer::Point2d& offset, double scale);
    // Whether the nearest-match search of m for e (drawing 1) over list (drawing 2) at key finds a partner.
    static bool hasPartner(const GEdoMatcher& m, int kind, const Sample& e, const Keyed& list, double key);
    GEdoMatcher trial(const HarlDiffer::Point2d& offset, double scale) const;

    // The samples of the entities of list, an entity list of kind; sizes as given, or those the pairs take.
    std::vector<Sample> samplesOf(const std::vector<ICadEdo*>& list, int kind,
                                  const std::vector<double>* sizes = nullptr);
    // read(e) for each entity e of list, in parts on the workers when the list is long.
    template <typename Read> std::vector<double> readEach(const std::vector<ICadEdo*>& list, Read read);

    const GDWGComparer& m_comparer;
    GEdoMatcher m_matcher;
    const std::vector<ICadEdo*>& m_circles1;
    const std::vector<ICadEdo*>& m_circles2;
    const std::vector<ICadEdo*>& m_lines1;
    const std::vector<ICadEdo*>& m_lines2;
    const std::vector<ICadEdo*>& m_arcs1;
    const std::vector<ICadEdo*>& m_arcs2;
    std::vector<Vote> m_votes;
    int m_workers;
};
