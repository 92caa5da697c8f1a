#pragma once

#include "HarlLibExport.h"
#include "compare/GEdoMatcher.h"

#include <cstddef>
#include <vector>

class GDWGComparer;
class ICadEdo;

// How many of drawing 1's compared entities (lines, arcs, circles, texts and hatches) find an equal
// entity in drawing 2 under a transform, matched as the comparer's workers match: the same candidates
// and the same attribute and equality tests. The alignment weighs the transform it found against the
// one it had with it.
//
// Cheap on large drawings: a random sample of drawing 1 stands for the whole (all of it up to
// kSampleSize entities), and only the entities of drawing 2 that can be candidates of the sample are
// indexed, found in one pass over drawing 2's boxes.
class HARLLIB_EXPORT GMatchCounter
{
public:
    static constexpr size_t kSampleSize = 4096;

    explicit GMatchCounter(const GDWGComparer& comparer);

    // For each of transforms (a matcher with the transform, the tolerances and the options to test
    // with), how many entities of the sample find an equal entity in drawing 2.
    std::vector<int> count(const std::vector<GEdoMatcher>& transforms) const;
    // Entities of drawing 1 in the sample.
    size_t sampleSize() const { return m_sample.size(); }

private:
    struct Entry
    {
        ICadEdo* edo = nullptr;
        int kind = 0;
    };
    // Drawing 2's entities of each kind that may be candidates of the sample under a transform.
    struct Candidates;
    // Per kind, where the sample lies in drawing 2 under the transforms, and how far around it to look.
    struct Areas;
    // A part of one kind's list of drawing 2, with the entities of it found near the sample.
    struct Part;

    Areas areasOf(const std::vector<GEdoMatcher>& transforms) const;
    std::vector<Part> drawing2Near(const Areas& areas) const;
    Candidates candidatesOfSample(const std::vector<GEdoMatcher>& transforms) const;
    int matchedUnder(const GEdoMatcher& tests, const Candidates& candidates) const;

    const GDWGComparer& m_comparer;
    std::vector<Entry> m_sample;
    int m_workers;
};
