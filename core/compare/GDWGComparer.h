#pragma once

#include "HarlLibExport.h"
#include "compare/GEdoMatcher.h"
#include "compare/GEdoSweepList.h"
#include "geometry/Box2d.h"
#include "geometry/GBoxEqualIndex.h"
#include "geometry/GBoxMatchTree2d.h"
#include "geometry/GRegionShape.h"
#include "geometry/Point2d.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class GBoxTree2d;
struct GCompareVerdict;
class ICadEdo;
class ICadModel;
class IDWGCompareOptions;
class IDifferItems;

// Compares two drawings of the core's own model entity by entity. Every line, arc, circle,
// text and hatch taken into the comparison ends in state 1 (same), 2 (only in drawing 2),
// 3 (only in drawing 1) or 4 (changed); the entities that are not the same are grouped into
// difference items. Lives for one comparison: construct, then compare or calcParams once.
//
// The transform between the drawings is drawing 2 = scale * drawing 1 + offset; every
// search and every test maps through it, whichever drawing asks.
class HARLLIB_EXPORT GDWGComparer : public QObject
{
    Q_OBJECT

public:
    // Entity kinds that the workers compare, in the order of the work queue.
    static constexpr int kKindCount = 5;
    // Entities handed to a worker at a time.
    static constexpr int kBatchSize = 200;
    // The state an entity starts a comparison in: a check mark keeps it marked changed.
    static int startState(const ICadEdo& e);

    // items and options may be null (the alignment-only comparer has neither); selection is
    // a rectangle of drawing 1, and anything but a proper rectangle compares whole drawings.
    // Options with a zero or non-finite scale, a non-finite offset or a negative or
    // non-finite tolerance are refused: the comparer then leaves every state as it was and
    // compares nothing (see isRefused).
    GDWGComparer(ICadModel* model1, ICadModel* model2, IDifferItems* items, IDWGCompareOptions* options,
                 const HarlDiffer::Box2d* selection, QObject* parent = nullptr);
    ~GDWGComparer() override;
    GDWGComparer(const GDWGComparer&) = delete;
    GDWGComparer& operator=(const GDWGComparer&) = delete;

    // Runs the whole comparison; the two lists receive the entities taken into it. Always
    // returns false (callers ignore the result).
    bool compare(QList<ICadEdo*>& taken1, QList<ICadEdo*>& taken2);
    // Automatic alignment: on success the comparer's offset and scale become the transform
    // found; otherwise they stay as they were. It succeeds only with a transform that matches
    // more of drawing 1's entities than the comparer's own (no move, without options).
    void calcParams();
    // Gives every item its kind (2 added, 3 deleted, 4 changed), colour and the same state
    // for its entities. A comparison does not call it.
    void classifyItems();

    // Further passes beside compare, over the whole of both drawings (lines, arcs, circles,
    // texts and hatches; other kinds keep their states). A refused comparer changes nothing.
    // Every entity of each drawing with its box into that drawing's exact-match lookup: the
    // equal-box index, and the tree, which is filled on first need (a lookup the index leaves to
    // it, or getMatchTree).
    void buildMatchTrees();
    // Pairs the entities whose boxes agree to within the core epsilon and that pass the
    // equality and attribute tests: 1 for both, 3 or 2 for an entity without a partner. Builds
    // the trees first when needed.
    void exactMatchPass();
    // Fills the two sweep lists from the models.
    void buildSweepLists();
    // The single-threaded nearest-match pass over the sweep lists, with the half-arc rule (a
    // circle equals two half arcs). Builds the lists first when needed.
    void sweepPass();
    // Copies the entities of drawing 1 in state 0 or 1 into drawing 2 under the transform
    // (which becomes the comparer's) and adds the shapes of their entities to the regions of
    // the difference items. False, with nothing changed, for a zero or non-finite transform.
    bool mergeIntoDrawing2(double scale, const HarlDiffer::Point2d& offset);
    // The sweep list of a drawing; null until built.
    GEdoSweepList* getSweepList(bool ofDrawing1) const { return m_sweepLists[ofDrawing1 ? 0 : 1].get(); }

    // The attribute test and the equality test of an entity of drawing 1 and one of drawing 2.
    bool isAttributeEqual(ICadEdo* edo1, ICadEdo* edo2) const;
    bool isEdoEqual(ICadEdo* edo1, ICadEdo* edo2, double* deviation = nullptr) const;
    // The tests' settings: transform, tolerances, options.
    const GEdoMatcher& matcher() const { return m_matcher; }

    // Shape of the grouping around an entity, in drawing 1's coordinates (an entity of
    // drawing 2 is mapped there).
    GRegionShape regionShapeOf(ICadEdo* edo, bool ofDrawing1) const;

    // Workers of the next compare; 0 (the default) means processors + 1.
    void setWorkerCount(int count) { m_workerCount = count < 0 ? 0 : count; }
    int workerCount() const;

    // Asks a running compare to stop, from any thread: the workers take no further batch, the states are
    // left as the comparison found them on its way in (not compared) and no difference item is made.
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

    // True when the options were refused; errorString says why.
    bool isRefused() const { return m_refused; }
    QString errorString() const { return m_error; }

    ICadModel* getModel1() const { return m_model1; }
    ICadModel* getModel2() const { return m_model2; }
    IDifferItems* getItems() const { return m_items; }
    IDWGCompareOptions* getOptions() const { return m_options; }
    HarlDiffer::Point2d getOffset() const { return m_matcher.offset; }
    double getScale() const { return m_matcher.scale; }
    double getLineTolerance() const { return m_matcher.lineTolerance; }
    double getCircleTolerance() const { return m_matcher.circleTolerance; }
    double getHatchTolerance() const { return m_matcher.hatchTolerance; }
    double getTextTolerance() const { return m_matcher.textTolerance; }
    double getAngleTolerance() const { return m_matcher.angleTolerance; }
    double getGap() const { return m_gap; }
    // Lines shorter than this are taken but too small to compare: half the line tolerance, as
    // the drawing measures it.
    double shortLineLimit(bool ofDrawing1) const;
    // Entities taken into the comparison, in iteration order.
    const QList<ICadEdo*>& getTaken1() const { return m_taken1; }
    const QList<ICadEdo*>& getTaken2() const { return m_taken2; }
    // The compared entities of one kind (0 line .. 4 hatch) and drawing; empty for other kinds.
    const std::vector<ICadEdo*>& getEdoList(int type, bool ofDrawing1) const;
    // The box tree of one kind and drawing (tolerance 1.0); null for other kinds.
    GBoxTree2d* getBoxTree(int type, bool ofDrawing1) const;
    // The entities of tree (of the other drawing) that may be e's counterpart: those whose boxes
    // meet e's box where it lies in that drawing, within the tolerance as that drawing measures it.
    std::vector<void*> candidatesOf(ICadEdo* e, bool ofDrawing1, const GBoxTree2d* tree) const
    {
        return candidatesOf(e, ofDrawing1, tree, m_matcher);
    }
    // The same under the transform and tolerances of tests.
    std::vector<void*> candidatesOf(ICadEdo* e, bool ofDrawing1, const GBoxTree2d* tree,
                                    const GEdoMatcher& tests) const;
    // How the workers match: the first of e's candidates in tree that passes the attribute and the
    // equality test of tests with e, or null; hasCandidates (when given) tells whether e had any.
    ICadEdo* equalCandidate(ICadEdo* e, bool ofDrawing1, const GBoxTree2d* tree, const GEdoMatcher& tests,
                            bool* hasCandidates = nullptr) const;
    // The exact-match tree of a drawing, of the entities buildMatchTrees took (empty before).
    GBoxMatchTree2d& getMatchTree(bool ofDrawing1) { return filledMatchTree(ofDrawing1); }

signals:
    // Once with (0, total) when the workers start, at each whole per cent of the entities
    // handled, and with (total, total) when they are done.
    void progress(int compared, int total);
    // The grouping into difference items after the last progress: done of total steps.
    void groupingProgress(int done, int total);

private:
    friend class BoxTreeCompareThread;
    friend class GDifferGrouping;

    bool validateOptions();
    void takeDrawing(ICadModel* model, bool ofDrawing1);
    void retakeDrawing2();
    // The pass members' own steps (in GDWGComparerPasses.cpp).
    // Working storage of the exact-match lookups, one per thread.
    struct ExactScratch
    {
        std::vector<std::uint32_t> indices;
        std::vector<void*> items;
    };
    ICadEdo* exactPartner(ICadEdo* e, const HarlDiffer::Box2d& box, bool ofDrawing1,
                          const std::vector<ICadEdo*>& treeCandidates, bool complete) const;
    bool exactCandidates(ICadEdo* e, const HarlDiffer::Box2d& box, bool ofDrawing1, ExactScratch& scratch,
                         std::vector<ICadEdo*>& out) const;
    GBoxMatchTree2d& filledMatchTree(bool ofDrawing1) const;
    bool scanInsteadOfTree(size_t side) const;
    // The one undecided entity of drawing side (0 or 1) whose box equals mapped and that passes
    // the tests with e, or null with ambiguous false when there is none; ambiguous true when the
    // index cannot tell or two would pass (the branching tree lookup then decides).
    ICadEdo* onlyUndecidedNear(ICadEdo* e, const HarlDiffer::Box2d& mapped, const GEdoMatcher& tests,
                               size_t side, bool& ambiguous) const;
    ICadEdo* sweepSearch(ICadEdo* e, int kind, bool ofDrawing1);
    bool matchHalfArcs(ICadEdo* circle, bool ofDrawing1);
    void fillTrees() const;
    void runWorkers(int total);
    void settleUnpaired(const std::array<std::array<std::vector<GCompareVerdict>, 2>, kKindCount>& verdicts);
    // Every checked entity taken ends changed, whatever the comparison found for it.
    void keepCheckedChanged();
    int listedCount() const;
    HarlDiffer::Box2d selectionOf(bool ofDrawing1) const;

    ICadModel* m_model1 = nullptr;
    ICadModel* m_model2 = nullptr;
    IDifferItems* m_items = nullptr;
    IDWGCompareOptions* m_options = nullptr;
    // Offset, scale, the four distance tolerances, the angle tolerance and the options.
    GEdoMatcher m_matcher;
    double m_gap = 0.0;
    // The selection, in drawing 1; whole when it is not a proper rectangle.
    HarlDiffer::Box2d m_selection;
    bool m_whole = true;
    // False while drawing 2 waits for the alignment to tell how it lies.
    bool m_transformKnown = false;
    // Filled from m_matchEdos and the indexes' boxes on first need, under m_matchTreeMutex.
    mutable GBoxMatchTree2d m_matchTree1;
    mutable GBoxMatchTree2d m_matchTree2;
    mutable std::array<std::atomic<bool>, 2> m_matchTreeFilled{};
    // Lookups per drawing answered by a scan of the boxes instead of the tree.
    mutable std::array<std::atomic<int>, 2> m_pathScans{};
    mutable std::mutex m_matchTreeMutex;
    // The equal-box index of each drawing: the boxes of m_matchEdos, tagged with their types.
    std::array<GBoxEqualIndex, 2> m_equalIndexes;
    // The entities of each drawing's exact-match lookup, in iteration order.
    std::array<std::vector<ICadEdo*>, 2> m_matchEdos;
    bool m_matchTreesBuilt = false;
    std::array<std::unique_ptr<GEdoSweepList>, 2> m_sweepLists;
    // Per kind, drawing 1 at [kind][0] and drawing 2 at [kind][1].
    std::array<std::array<std::vector<ICadEdo*>, 2>, kKindCount> m_lists;
    std::array<std::array<GBoxTree2d*, 2>, kKindCount> m_trees{};
    mutable bool m_treesFilled = false;
    QList<ICadEdo*> m_taken1;
    QList<ICadEdo*> m_taken2;
    int m_workerCount = 0;
    std::atomic<bool> m_cancelled{false};
    bool m_refused = false;
    QString m_error;
};
