// The exact-match pass, the sweep pass and the merge into drawing 2.
#include "CompareTestDrawing.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GEdoSweepList.h"
#include "geometry/GDifferRegion.h"
#include "model/ICadSelSet.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Internal linkage: other test programs may print the mapping their own way.
[[maybe_unused]] static void PrintTo(const TestMapping& m, std::ostream* os)
{
    *os << "scale " << m.scale << ", offset (" << m.offset.x << ", " << m.offset.y << ")";
}

namespace {

// Selects the comparer entry point that runPass calls: one of the two passes alone, or the whole
// comparison.
enum class Pass
{
    Exact,
    Sweep,
    Compare
};

// Builds a fresh comparer without items or a selection, so the states left on the entities are the
// only result a caller can look at.
void runPass(Pass pass, TestDrawing& d1, TestDrawing& d2, GDWGCompareOptions& options, int workers = 0)
{
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
    comparer.setWorkerCount(workers);
    switch (pass) {
    case Pass::Exact:
        comparer.exactMatchPass();
        break;
    case Pass::Sweep:
        comparer.sweepPass();
        break;
    case Pass::Compare: {
        // compare() needs the two lists as outputs; their contents play no part in these cases.
        QList<ICadEdo*> taken1, taken2;
        comparer.compare(taken1, taken2);
        break;
    }
    }
}

// A drawing pair and the state each named entity must end in.
struct Expectation
{
    std::vector<std::pair<ICadEdo*, int>> states;
    void operator()(ICadEdo* e, int state) { states.emplace_back(e, state); }
    // Records one expectation for each entity the drawing holds at the time of the call. Types
    // above EdoHatch, such as points, are expected to keep EdoNotCompared whatever state is
    // passed.
    void all(TestDrawing& d, int state)
    {
        for (ICadEdo* e : d.all())
            states.emplace_back(e, e->getType() <= EdoHatch ? state : EdoNotCompared);
    }
};

// One row of the table: build fills both drawings and notes the expected end states, and the test
// then runs the pass with options that match the mapping.
struct EdgeCase
{
    const char* name;
    Pass pass;
    // Drawing 2 is scale * drawing 1 + offset. Build functions give both drawings the same
    // coordinates, and TestDrawing maps those of drawing 2.
    TestMapping mapping;
    double tolerance;
    std::function<void(TestDrawing&, TestDrawing&, Expectation&)> build;
};

void identical(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    for (TestDrawing* d : {&d1, &d2}) {
        addEveryKind(*d);
        d->point(5, 5);
        d->point(700, 20);
    }
    expect.all(d1, EdoSame); // points keep their state 0
    expect.all(d2, EdoSame);
}

// The extra entities are added after identical() has recorded its expectations. Added earlier,
// they would also be recorded as EdoSame and contradict the states given here.
void unmatched(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    identical(d1, d2, expect);
    expect(d1.line(2000, 0, 2100, 30), EdoDeleted);
    expect(d2.circle(2500, 40, 7), EdoAdded);
    expect(d2.text(QStringLiteral("new"), 2200, 10, 20, 5), EdoAdded);
}

// The halves 0 to 180 and 180 to 360 together cover the full turn, so all three entities count as
// the same.
void circleAgainstTwoHalves(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    expect(d1.circle(50, 60, 10), EdoSame);
    expect(d2.arc(50, 60, 10, 0, 180), EdoSame);
    expect(d2.arc(50, 60, 10, 180, 360), EdoSame);
}

// One half covers only 180 of the 360 degrees, so neither side has an equal: the circle ends
// deleted and the arc added.
void circleAgainstOneHalf(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    expect(d1.circle(50, 60, 10), EdoDeleted);
    expect(d2.arc(50, 60, 10, 0, 180), EdoAdded);
}

// The first half starts just below 360 degrees; found from either drawing's circle.
void firstHalfNear360(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    expect(d1.circle(50, 60, 10), EdoSame);
    // This arc runs through 0 degrees: from 359.5 to 179.5 is 0.5 + 179.5 = 180 degrees, though
    // its end angle is the smaller number.
    expect(d2.arc(50, 60, 10, 359.5, 179.5), EdoSame);
    expect(d2.arc(50, 60, 10, 179.5, 359.5), EdoSame);
    // The same shapes with the drawings swapped: here the circle is in drawing 2 and its halves
    // are in drawing 1.
    expect(d2.circle(400, 60, 10), EdoSame);
    expect(d1.arc(400, 60, 10, 359.5, 179.5), EdoSame);
    expect(d1.arc(400, 60, 10, 179.5, 359.5), EdoSame);
}

// Height 5 and width 12: the sweep's window and tolerance become 5 for these texts.
void textsTwoApart(TestDrawing& d1, TestDrawing& d2, Expectation& expect, int state)
{
    // The gap of 2 lies between the distance tolerance 1.0 of these cases and the text's own 5, so
    // the outcome depends on the pass; that is why the caller supplies the state.
    expect(d1.text(QStringLiteral("Door"), 100, 100, 12, 5), state);
    expect(d2.text(QStringLiteral("Door"), 102, 100, 12, 5), state);
}

// Every kind but lines has an empty list on both sides. The third line has no partner and must
// still end deleted, which shows that the pass did run.
void onlyLines(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    expect(d1.line(0, 0, 10, 0), EdoSame);
    expect(d2.line(0, 0, 10, 0), EdoSame);
    expect(d1.line(0, 5, 10, 25), EdoDeleted);
}

void degenerate(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    // Texts without size fall back to the text tolerance; arcs of sweep 0 are just arcs.
    expect(d1.text(QStringLiteral("dot"), 10, 10, 0, 0), EdoSame);
    // With no text size to go by, the tolerance 1.0 decides: a gap of 0.5 matches, while the "far"
    // pair below, 52 - 50 = 2 apart, does not.
    expect(d2.text(QStringLiteral("dot"), 10.5, 10, 0, 0), EdoSame);
    expect(d1.text(QStringLiteral("far"), 50, 10, 0, 0), EdoDeleted);
    expect(d2.text(QStringLiteral("far"), 52, 10, 0, 0), EdoAdded);
    expect(d1.arc(80, 80, 5, 30, 30), EdoSame);
    expect(d2.arc(80, 80, 5, 30, 30), EdoSame);
    // An arc from 0 to 0 has sweep 0 and must not be taken for a full turn, so it does not match
    // the circle of the same centre and radius.
    expect(d1.circle(200, 80, 5), EdoDeleted);
    expect(d2.arc(200, 80, 5, 0, 0), EdoAdded);
}

// The match tree's known miss: drawing 2's box lies just below the root's band and the mapped
// box of drawing 1 just inside it, so the tree sends the lookup down the other child.
void bandEdge(TestDrawing& d1, TestDrawing& d2, Expectation& expect)
{
    const double t = HarlDiffer::kEpsilon;
    expect(d1.line(10, 0, 30, 0), EdoSame);
    expect(d2.line(10, 0, 30, 0), EdoSame); // the root of drawing 2's tree
    // The left edges of this pair lie 0.0002 on either side of 10 - t, only 0.0004 apart. That is
    // far within the tolerance 1.0, so the lines are equal even though the tree separates them.
    expect(d1.line(10 - t + 0.0002, 5, 20, 25), EdoSame);
    expect(d2.line(10 - t - 0.0002, 5, 20, 25), EdoSame);
}

// The x and y shifts differ, so a mix-up of the two axes cannot go unnoticed in the scaled cases.
const Point2d kShift(100.0, 50.0);

std::vector<EdgeCase> edgeCases()
{
    const TestMapping same;
    const TestMapping scaled{2.0, kShift};
    using namespace std::placeholders;
    std::vector<EdgeCase> cases;
    // These six cases must give the same states in both passes. The cases after the loop depend on
    // how one pass searches and are listed for that pass alone.
    for (Pass pass : {Pass::Exact, Pass::Sweep}) {
        const std::string p = pass == Pass::Exact ? "Exact" : "Sweep";
        cases.push_back({"IdenticalAllSame", pass, same, 1.0, identical});
        cases.push_back({"IdenticalScaledAllSame", pass, scaled, 1.0, identical});
        cases.push_back({"UnmatchedAreDeletedOrAdded", pass, same, 1.0, unmatched});
        cases.push_back({"UnmatchedScaled", pass, scaled, 1.0, unmatched});
        cases.push_back({"KindsWithoutEntities", pass, same, 1.0, onlyLines});
        // Nothing is expected here, so the test only shows that a pass gets through two drawings
        // without entities.
        cases.push_back({"EmptyDrawings", pass, same, 1.0, [](TestDrawing&, TestDrawing&, Expectation&) {}});
    }
    cases.push_back({"BandEdgeBoxesMatch", Pass::Exact, same, 1.0, bandEdge});
    cases.push_back({"BandEdgeBoxesMatchScaled", Pass::Exact, scaled, 1.0, bandEdge});
    cases.push_back({"CircleAgainstTwoHalfArcs", Pass::Sweep, same, 1.0, circleAgainstTwoHalves});
    cases.push_back({"CircleAgainstTwoHalfArcsScaled", Pass::Sweep, scaled, 1.0, circleAgainstTwoHalves});
    cases.push_back({"CircleAgainstOneHalfArc", Pass::Sweep, same, 1.0, circleAgainstOneHalf});
    cases.push_back({"FirstHalfNear360BothWays", Pass::Sweep, same, 1.0, firstHalfNear360});
    cases.push_back({"FirstHalfNear360Scaled", Pass::Sweep, scaled, 1.0, firstHalfNear360});
    // std::bind fixes the fourth argument, the expected state, which leaves the three-argument
    // form that EdgeCase::build calls.
    cases.push_back(
        {"SweepMatchesTextsTwoApart", Pass::Sweep, same, 1.0, std::bind(textsTwoApart, _1, _2, _3, EdoSame)});
    cases.push_back({"SweepMatchesTextsTwoApartScaled", Pass::Sweep, scaled, 1.0,
                     std::bind(textsTwoApart, _1, _2, _3, EdoSame)});
    // In a full comparison the texts must not become the same. EdoChanged stands here for any
    // state but EdoSame, as the test body reads it.
    cases.push_back(
        {"CompareKeepsTextsTwoApart", Pass::Compare, same, 1.0,
         [](TestDrawing& d1, TestDrawing& d2, Expectation& e) { textsTwoApart(d1, d2, e, EdoChanged); }});
    cases.push_back({"ZeroSizedTextsAndZeroSweepArcs", Pass::Sweep, same, 1.0, degenerate});
    return cases;
}

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PassEdgeCase : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(PassEdgeCase, EndsInTheExpectedStates)
{
    const EdgeCase& c = GetParam();
    TestDrawing d1;
    TestDrawing d2(c.mapping);
    Expectation expect;
    c.build(d1, d2, expect);
    GDWGCompareOptions options;
    // The options must carry the same scale and offset that d2 was built with; otherwise the
    // passes would look for partners in the wrong place.
    options.setScale(c.mapping.scale);
    options.setOffset(c.mapping.offset);
    options.setDistTolerance(c.tolerance);
    runPass(c.pass, d1, d2, options);
    for (const auto& [edo, state] : expect.states) {
        // For a full comparison EdoChanged is checked loosely: the entity may end in any state
        // except EdoSame. All other expectations are exact.
        if (c.pass == Pass::Compare && state == EdoChanged)
            EXPECT_NE(edo->getState(), EdoSame) << "entity " << edo->getId();
        else
            EXPECT_EQ(edo->getState(), state)
                << "entity " << edo->getId() << " of type " << edo->getType()
                << (edo->getModel() == &d1.model ? " in drawing 1" : " in drawing 2");
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, PassEdgeCase, ::testing::ValuesIn(edgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             const char* pass = info.param.pass == Pass::Exact   ? "Exact"
                                                : info.param.pass == Pass::Sweep ? "Sweep"
                                                                                 : "Compare";
                             // The pass goes in front because the shared cases appear twice in the
                             // table: IdenticalAllSame becomes ExactIdenticalAllSame and
                             // SweepIdenticalAllSame. GoogleTest needs unique names made of
                             // letters, digits and underscores.
                             return std::string(pass) + info.param.name;
                         });

// Options the comparer refuses: no pass changes a state.
TEST(ComparerPasses, RefusedOptionsChangeNothing)
{
    for (double scale :
         {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        TestDrawing d1;
        TestDrawing d2;
        addEveryKind(d1);
        addEveryKind(d2);
        // Drawing 1 starts in a state other than the initial one, so a pass that merely reset the
        // states before giving up would be caught.
        for (ICadEdo* e : d1.all())
            e->setState(EdoChanged);
        GDWGCompareOptions options;
        options.setScale(scale);
        GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
        ASSERT_TRUE(comparer.isRefused());
        comparer.exactMatchPass();
        comparer.sweepPass();
        // The transform passed here is usable, so the false result comes from the refused options
        // and not from the arguments.
        EXPECT_FALSE(comparer.mergeIntoDrawing2(1.0, Point2d()));
        for (ICadEdo* e : d1.all())
            EXPECT_EQ(e->getState(), EdoChanged);
        for (ICadEdo* e : d2.all())
            EXPECT_EQ(e->getState(), EdoNotCompared);
        // Both drawings were filled alike, so equal counts mean that the refused merge put no
        // copies into drawing 2.
        EXPECT_EQ(d2.model.getEdoCount(), d1.model.getEdoCount());
    }
}

// Thousands of keys within the tolerance of each other: the lists are in exact key order and
// both passes pair every line with its copy.
TEST(ComparerPasses, CrowdedKeysSortAndSearchCleanly)
{
    TestDrawing d1;
    TestDrawing d2;
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(0.0, 0.0009);
    for (int i = 0; i < 2000; ++i) {
        // The start points crowd into less than 0.0009 in x and, with y at most 49 * 0.00003 =
        // 0.00147, hardly more in y. The far ends move on by about 1.0 in x and 0.5 in y per line,
        // so the lines themselves still differ.
        const double x = 100.0 + jitter(rng);
        const double y = static_cast<double>(i % 50) * 0.00003;
        for (TestDrawing* d : {&d1, &d2})
            d->line(x, y, x + 10.0 + i, y + 3.0 + 0.5 * i);
    }
    GDWGCompareOptions options;
    for (Pass pass : {Pass::Sweep, Pass::Exact}) {
        GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
        if (pass == Pass::Sweep) {
            comparer.sweepPass();
            const GEdoSweepList* list = comparer.getSweepList(true);
            ASSERT_NE(list, nullptr);
            const std::vector<ICadEdo*>& lines = list->list(EdoLine);
            ASSERT_EQ(lines.size(), 2000u);
            for (size_t i = 1; i < lines.size(); ++i) {
                double x0, y0, x1, y1;
                GEdoSweepList::sortKey(lines[i - 1], x0, y0);
                GEdoSweepList::sortKey(lines[i], x1, y1);
                // Keys are compared exactly, x first and y on a tie. A comparison with a tolerance
                // would not be a valid sort order: neighbours could count as equal while the first
                // and last of a row do not.
                ASSERT_TRUE(x0 < x1 || (x0 == x1 && y0 <= y1)) << i;
            }
        } else {
            comparer.exactMatchPass();
        }
        for (TestDrawing* d : {&d1, &d2})
            for (ICadEdo* e : d->all())
                ASSERT_EQ(e->getState(), EdoSame);
    }
}

// The sweep list's start index never skips what a later, wider search needs.
TEST(ComparerPasses, SweepStartRewindsForWiderWindows)
{
    GEdoSweepList list(nullptr, true);
    TestDrawing d;
    // Vertical lines at x = 0 to 9, so a line's index is also its x and the expected start indices
    // can be read off directly.
    for (int i = 0; i < 10; ++i)
        d.line(i, 0, i, 5);
    list.build(&d.model);
    EXPECT_EQ(list.startFor(GEdoSweepList::LineSlot, 2.5), 0);
    // startFor returns a reference to the stored index, so the assignment below changes the list
    // itself, as a search would.
    int& start = list.startFor(GEdoSweepList::LineSlot, 2.5);
    start = 3; // as a search advancing past 0, 1 and 2 would leave it
    // A window starting further right, at 6.5, leaves the index at 3: startFor does not move it
    // forward.
    EXPECT_EQ(list.startFor(GEdoSweepList::LineSlot, 6.5), 3);
    EXPECT_EQ(list.startFor(GEdoSweepList::LineSlot, 0.5), 1);
    EXPECT_EQ(list.startFor(GEdoSweepList::LineSlot, -std::numeric_limits<double>::infinity()), 0);
    list.resetStartIndices();
    EXPECT_EQ(list.startIndex(GEdoSweepList::LineSlot), 0);
}

struct MergeFixture
{
    TestDrawing d1;
    TestDrawing d2;
    GDWGCompareOptions options;
    GDifferItems items;

    // The items and the options get the transform that d2 is built with, so all parts of the
    // fixture agree on where drawing 2 lies.
    explicit MergeFixture(const TestMapping& m) : d2(m), items(m.offset.x, m.offset.y, m.scale)
    {
        addEveryKind(d1);
        addEveryKind(d2);
        // These two entities have no partner, so the comparison has something to group and the
        // test has items to look at.
        d1.line(3000, 0, 3050, 20); // only in drawing 1
        d2.circle(3200, 40, 6);     // only in drawing 2
        options.setScale(m.scale);
        options.setOffset(m.offset);
    }
};

class MergeIntoDrawing2 : public ::testing::TestWithParam<TestMapping>
{
};

// Copies of the same and undecided entities land where drawing 2 has them; the items keep their
// entities and gain one shape per entity.
TEST_P(MergeIntoDrawing2, CopiesInPlaceAndItemsGainShapes)
{
    const TestMapping m = GetParam();
    MergeFixture f(m);
    GDWGComparer comparer(&f.d1.model, &f.d2.model, &f.items, &f.options, nullptr);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);
    ASSERT_GT(f.items.size(), 0);

    // Collected after the comparison, which sets the states, and before the merge. Deleted and
    // changed entities are left out because the merge does not copy them.
    std::vector<ICadEdo*> originals;
    for (ICadEdo* e : f.d1.all())
        if (e->getState() == EdoSame || e->getState() == EdoNotCompared)
            originals.push_back(e);
    struct Before
    {
        int edo1, edo2, shapes;
    };
    // A snapshot of each item's counts before the merge, kept in the order in which forEach visits
    // the items.
    std::vector<Before> before;
    f.items.forEach(nullptr, [&before](IDifferItem* item) {
        before.push_back({item->getEdo1Count(), item->getEdo2Count(), item->getRegion()->size()});
        return true;
    });
    const int count2 = f.d2.model.getEdoCount();

    ASSERT_TRUE(comparer.mergeIntoDrawing2(m.scale, m.offset));
    EXPECT_EQ(f.d2.model.getEdoCount(), count2 + static_cast<int>(originals.size()));
    EXPECT_EQ(comparer.getScale(), m.scale);

    const std::vector<ICadEdo*> all2 = f.d2.all();
    for (size_t i = 0; i < originals.size(); ++i) {
        // The copies follow the count2 entities drawing 2 already had, in the order of their
        // originals, so original i pairs with index count2 + i.
        ICadEdo* copy = all2[static_cast<size_t>(count2) + i];
        ASSERT_EQ(copy->getType(), originals[i]->getType());
        EXPECT_EQ(copy->getModel(), &f.d2.model);
        const Box2d want = comparer.matcher().boxToDrawing2(originals[i]->getBox());
        const Box2d got = copy->getBox();
        EXPECT_NEAR(got.minx, want.minx, 1e-6);
        EXPECT_NEAR(got.maxy, want.maxy, 1e-6);
        // The copy must also turn up in a search by its box, which puts its hits in the selection
        // set; being in the entity list alone would not be enough.
        f.d2.model.queryEdos(want);
        EXPECT_TRUE(f.d2.model.getSelSet()->getItems().values().contains(copy)) << "copy " << i;
    }
    size_t k = 0;
    f.items.forEach(nullptr, [&before, &k](IDifferItem* item) {
        const Before& b = before[k++];
        EXPECT_EQ(item->getEdo1Count(), b.edo1);
        EXPECT_EQ(item->getEdo2Count(), b.edo2);
        // The region grows by one shape per entity of either drawing: an item with 1 entity of
        // drawing 1 and 2 of drawing 2 gains 3 shapes.
        EXPECT_EQ(item->getRegion()->size(), b.shapes + b.edo1 + b.edo2);
        return true;
    });
}

INSTANTIATE_TEST_SUITE_P(Transforms, MergeIntoDrawing2,
                         ::testing::Values(TestMapping{}, TestMapping{2.0, Point2d(100.0, 50.0)}),
                         [](const ::testing::TestParamInfo<TestMapping>& info) {
                             return info.param.scale == 1.0 ? std::string("Identity") : std::string("Scaled");
                         });

// A transform that cannot be applied adds nothing.
TEST(ComparerPasses, MergeRefusesUnusableTransforms)
{
    TestDrawing d1;
    TestDrawing d2;
    addEveryKind(d1);
    GDWGCompareOptions options;
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The options are valid here, so it is the arguments that must be refused: a scale of zero or
    // NaN, or an offset that is not finite.
    for (const auto& [scale, offset] :
         {std::make_pair(0.0, Point2d()), std::make_pair(nan, Point2d()),
          std::make_pair(1.0, Point2d(nan, 0.0)),
          std::make_pair(1.0, Point2d(0.0, std::numeric_limits<double>::infinity()))})
        EXPECT_FALSE(comparer.mergeIntoDrawing2(scale, offset));
    EXPECT_EQ(d2.model.getEdoCount(), 0);
    // A refused transform is not taken over either: the comparer keeps the scale it got from the
    // options.
    EXPECT_EQ(comparer.getScale(), 1.0);
}

// A pattern hatch moves with its pattern lines.
TEST(ComparerPasses, MergeMovesHatchPatternLines)
{
    TestDrawing d1;
    TestDrawing d2;
    auto* hatch = dynamic_cast<ICadHatchEdo*>(d1.rectHatch(0, 0, 10, 10));
    hatch->setSolid(false);
    hatch->getAuxList().emplace_back(Point2d(0, 0), Point2d(10, 10));
    hatch->getAuxList().emplace_back(Point2d(0, 5), Point2d(5, 10));
    GDWGCompareOptions options;
    GDWGComparer comparer(&d1.model, &d2.model, nullptr, &options, nullptr);
    // No comparison runs first. The hatch is still in its start state, EdoNotCompared, and
    // undecided entities are copied as well.
    ASSERT_TRUE(comparer.mergeIntoDrawing2(1.0, Point2d(100, 50)));
    ASSERT_EQ(d2.model.getEdoCount(), 1);
    auto* copy = dynamic_cast<ICadHatchEdo*>(d2.all().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isSolid());
    ASSERT_EQ(copy->getAuxList().size(), 2u);
    // With the offset (100, 50), the start x 0 becomes 100, the end y 10 becomes 60 and the second
    // line's start y 5 becomes 55. The boundary must move along: its corner at x 10 ends at 110.
    EXPECT_DOUBLE_EQ(copy->getAuxList()[0].start.x, 100.0);
    EXPECT_DOUBLE_EQ(copy->getAuxList()[0].end.y, 60.0);
    EXPECT_DOUBLE_EQ(copy->getAuxList()[1].start.y, 55.0);
    EXPECT_DOUBLE_EQ((*copy->getLoops()->front())[2].x, 110.0);
    // The original stays where it was.
    EXPECT_DOUBLE_EQ(hatch->getAuxList()[0].start.x, 0.0);
}

} // namespace
