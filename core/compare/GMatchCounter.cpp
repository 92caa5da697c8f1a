#include "compare/GMatchCounter.h"

#include "compare/GDWGComparer.h"
#include "geometry/Epsilon.h"
#include "geometry/GBoxTree2d.h"
#include "model/GPoolMap.h"
#include "model/ICadEdo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <random>

using HarlDiffer::Box2d;
using HarlDiffer::kEpsilon;

namespace {

constexpr size_t kKinds = static_cast<size_t>(GDWGComparer::kKindCount);
// Entities per part on a worker: boxes of drawing 2 are cheap to look at, lookups dearer.
constexpr size_t kBoxPart = 4096;
constexpr size_t kLookupPart = 256;
constexpr unsigned kSeed = 20240611;

} // namespace

struct GMatchCounter::Candidates
{
    std::array<std::unique_ptr<GBoxTree2d>, kKinds> trees;
};

struct GMatchCounter::Areas
{
    std::array<std::unique_ptr<GBoxTree2d>, kKinds> trees;
    std::array<double, kKinds> reach{};
};

struct GMatchCounter::Part
{
    size_t kind;
    size_t begin;
    size_t end;
    std::vector<Box2d> boxes;
    std::vector<void*> kept;
};

GMatchCounter::GMatchCounter(const GDWGComparer& comparer)
    : m_comparer(comparer), m_workers(comparer.workerCount())
{
    size_t total = 0;
    for (int kind = EdoLine; kind <= EdoHatch; ++kind)
        total += comparer.getEdoList(kind, true).size();
    // Selection sampling: every set of kSampleSize entities is as likely as any other, so no pattern of the
    // drawing's order (a block's entities repeated in an array, say) decides which are taken. The seed is
    // fixed: the same drawings always give the same counts.
    std::mt19937 random(kSeed);
    size_t wanted = std::min(total, kSampleSize);
    size_t left = total;
    m_sample.reserve(wanted);
    for (int kind = EdoLine; kind <= EdoHatch; ++kind) {
        for (ICadEdo* e : comparer.getEdoList(kind, true)) {
            if (wanted > 0 && std::uniform_int_distribution<size_t>(0, left - 1)(random) < wanted) {
                m_sample.push_back({e, kind});
                --wanted;
            }
            --left;
        }
    }
}

std::vector<int> GMatchCounter::count(const std::vector<GEdoMatcher>& transforms) const
{
    const Candidates candidates = candidatesOfSample(transforms);
    std::vector<int> counts;
    counts.reserve(transforms.size());
    for (const GEdoMatcher& tests : transforms)
        counts.push_back(matchedUnder(tests, candidates));
    return counts;
}

GMatchCounter::Areas GMatchCounter::areasOf(const std::vector<GEdoMatcher>& transforms) const
{
    // The reach goes beyond every candidate margin, so that the entities of drawing 2 within it hold every
    // candidate the comparer's own search would find, whatever the rounding.
    Areas areas;
    std::array<std::vector<Box2d>, kKinds> boxes;
    for (const Entry& s : m_sample) {
        const Box2d box = s.edo->getBox();
        const auto kind = static_cast<size_t>(s.kind);
        for (const GEdoMatcher& tests : transforms) {
            const Box2d mapped = tests.boxToDrawing2(box);
            if (mapped.IsNull())
                continue;
            boxes[kind].push_back(mapped);
            areas.reach[kind] =
                std::max(areas.reach[kind], 2.0 * tests.toleranceInDrawing2(s.kind) + kEpsilon);
        }
    }
    for (size_t kind = 0; kind < kKinds; ++kind) {
        areas.trees[kind] = std::make_unique<GBoxTree2d>();
        areas.trees[kind]->addMany(boxes[kind], std::vector<void*>(boxes[kind].size(), nullptr));
    }
    return areas;
}

std::vector<GMatchCounter::Part> GMatchCounter::drawing2Near(const Areas& areas) const
{
    // Every kind's list in parts, looked at side by side; each part keeps its own finds.
    std::vector<Part> parts;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        const size_t size = areas.trees[kind]->nodeCount() == 0
                                ? 0
                                : m_comparer.getEdoList(static_cast<int>(kind), false).size();
        for (size_t begin = 0; begin < size; begin += kBoxPart)
            parts.push_back({kind, begin, std::min(size, begin + kBoxPart), {}, {}});
    }
    const auto look = [this, &areas](Part& part) {
        const std::vector<ICadEdo*>& list = m_comparer.getEdoList(static_cast<int>(part.kind), false);
        for (size_t i = part.begin; i < part.end; ++i) {
            const Box2d box = list[i]->getBox();
            // A null box is never a candidate, as in the comparer's trees.
            if (!box.IsNull() && !areas.trees[part.kind]->search(box, areas.reach[part.kind]).empty()) {
                part.boxes.push_back(box);
                part.kept.push_back(list[i]);
            }
        }
    };
    if (m_workers <= 1 || parts.size() <= 1) {
        for (Part& part : parts)
            look(part);
    } else {
        poolMap(parts, look);
    }
    return parts;
}

GMatchCounter::Candidates GMatchCounter::candidatesOfSample(const std::vector<GEdoMatcher>& transforms) const
{
    const std::vector<Part> parts = drawing2Near(areasOf(transforms));
    // Each kind's finds in the order of its list, as the comparer's trees take them.
    std::array<std::vector<Box2d>, kKinds> boxes;
    std::array<std::vector<void*>, kKinds> kept;
    for (const Part& part : parts) {
        boxes[part.kind].insert(boxes[part.kind].end(), part.boxes.begin(), part.boxes.end());
        kept[part.kind].insert(kept[part.kind].end(), part.kept.begin(), part.kept.end());
    }
    Candidates candidates;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        candidates.trees[kind] = std::make_unique<GBoxTree2d>();
        candidates.trees[kind]->addMany(boxes[kind], kept[kind]);
    }
    return candidates;
}

int GMatchCounter::matchedUnder(const GEdoMatcher& tests, const Candidates& candidates) const
{
    std::atomic<int> matched{0};
    poolMapInParts(m_sample.size(), kLookupPart, m_workers, [&](size_t begin, size_t end) {
        int found = 0;
        for (size_t i = begin; i < end; ++i) {
            const Entry& s = m_sample[i];
            const GBoxTree2d* tree = candidates.trees[static_cast<size_t>(s.kind)].get();
            if (m_comparer.equalCandidate(s.edo, true, tree, tests))
                ++found;
        }
        matched += found;
    });
    return matched.load();
}
