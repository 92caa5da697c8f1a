#include "CompareTestDrawing.h"
#include "ConnectedLines.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GDifferGrouping.h"
#include "geometry/Epsilon.h"
#include "geometry/GDifferRegion.h"
#include "geometry/PolygonFunc.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Compares with tolerance (and so gap) 1.0 and the given transform.
void compareDrawings(TestDrawing& d1, TestDrawing& d2, GDifferItems& items, double scale = 1.0,
                     Point2d offset = Point2d(), GDWGComparer** keep = nullptr)
{
    GDWGCompareOptions options;
    options.setScale(scale);
    options.setOffset(offset);
    Box2d none;
    auto* comparer = new GDWGComparer(&d1.model, &d2.model, &items, &options, &none);
    QList<ICadEdo*> t1, t2;
    comparer->compare(t1, t2);
    if (keep)
        *keep = comparer;
    else
        delete comparer;
}

} // namespace

TEST(GDifferGrouping, OneAddedLineGivesOneItem)
{
    TestDrawing d1, d2;
    addEveryKind(d1);
    addEveryKind(d2);
    ICadEdo* added = d2.line(2000, 2000, 2010, 2030);
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items);
    ASSERT_EQ(items.size(), 1);
    IDifferItem* item = items.get(0);
    EXPECT_EQ(item->getEdo1Count(), 0);
    ASSERT_EQ(item->getEdo2Count(), 1);
    EXPECT_EQ(item->getEdo2(0), added);
    EXPECT_EQ(item->getChildCount(), 0);
    // A comparison leaves kind and colour as the collection made them.
    EXPECT_EQ(item->getType(), 0);
    EXPECT_EQ(item->getColor(), 0xFFFFFF);
    EXPECT_FALSE(item->getCreator().isNull());
    EXPECT_FALSE(item->getCreateTime().isEmpty());
}

TEST(GDifferGrouping, CircleInsideAddedRectangleOfLinesMergesIntoOneItem)
{
    TestDrawing d1, d2;
    ICadEdo* circle = d1.circle(50, 50, 2);
    std::vector<ICadEdo*> lines{d2.line(0, 0, 100, 0), d2.line(100, 0, 100, 100), d2.line(0, 100, 100, 100),
                                d2.line(0, 0, 0, 100)};
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items);
    ASSERT_EQ(items.size(), 1);
    IDifferItem* item = items.get(0);
    ASSERT_EQ(item->getEdo1Count(), 1);
    EXPECT_EQ(item->getEdo1(0), circle);
    ASSERT_EQ(item->getEdo2Count(), 4);
    for (ICadEdo* l : lines)
        EXPECT_EQ(items.findItemOfEdo(l), item);
    EXPECT_EQ(item->getChildCount(), 0);
}

TEST(GDifferGrouping, DistantDifferencesStaySeparate)
{
    TestDrawing d1, d2;
    d1.circle(0, 0, 1);
    d1.circle(10, 0, 1); // shapes (with the gap) 10 - 2 - 2 - 2 = 4 apart
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items);
    EXPECT_EQ(items.size(), 2);
}

// Item 1 (the deleted circle, made first) lies apart from items 2 and 3; these two do not
// touch shape by shape, but their region boxes meet: the merge joins them, and the first item's
// outline then lies inside the hull of the merged one, so it becomes its child.
TEST(GDifferGrouping, ThreeItemsMergeAndNest)
{
    TestDrawing d1, d2;
    ICadEdo* circle = d1.circle(17.5, 4.5, 0.5);   // shape (16, 3)-(19, 6)
    ICadEdo* flat = d2.line(0, 0, 20, 0);          // shape (-1, -1)-(21, 1)
    ICadEdo* oblique = d2.line(22.7, 2.7, 40, 20); // a band whose box starts at (21.99, 1.99)
    GDifferItems items(0, 0, 1);
    GDWGComparer* comparer = nullptr;
    compareDrawings(d1, d2, items, 1.0, Point2d(), &comparer);
    // The line and the band do not touch, but their boxes meet within the gap.
    const GRegionShape flatShape = comparer->regionShapeOf(flat, false);
    const GRegionShape bandShape = comparer->regionShapeOf(oblique, false);
    EXPECT_EQ(flatShape.touches(bandShape, 1.0, 1.0), 3);
    EXPECT_TRUE(flatShape.box.IsIntersectant(bandShape.box, 1.0));
    delete comparer;
    ASSERT_EQ(items.size(), 1);
    IDifferItem* top = items.get(0);
    ASSERT_EQ(top->getEdo2Count(), 2);
    EXPECT_EQ(top->getEdo2(0), flat);
    EXPECT_EQ(top->getEdo2(1), oblique);
    EXPECT_EQ(top->getEdo1Count(), 0);
    ASSERT_EQ(top->getChildCount(), 1);
    IDifferItem* child = top->getChild(0);
    ASSERT_EQ(child->getEdo1Count(), 1);
    EXPECT_EQ(child->getEdo1(0), circle);
    EXPECT_EQ(child->getParent(), top);
}

// Item 0 nests in item 2 (after the merge made item 2 large); then item 1, which crosses the
// grown item 2, takes item 2 over. Item 0 must come along as a child, not be destroyed with item 2.
TEST(GDifferGrouping, MergingAnItemKeepsItsChildren)
{
    TestDrawing d1, d2;
    ICadEdo* circle = d1.circle(29, 3.5, 0.2); // item 0: shape (27.8, 2.3)-(30.2, 4.7)
    ICadEdo* crossing = d2.line(5, 4, 25, 4);  // item 1: shape (4, 3)-(26, 5)
    ICadEdo* flat = d2.line(10, 0, 30, 0);     // item 2: shape (9, -1)-(31, 1)
    ICadEdo* band = d2.line(32.7, 2.7, 36, 6); // item 3: merged into item 2
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items);
    ASSERT_EQ(items.size(), 1);
    IDifferItem* top = items.get(0);
    ASSERT_EQ(top->getEdo2Count(), 3);
    EXPECT_EQ(top->getEdo2(0), crossing);
    EXPECT_EQ(top->getEdo2(1), flat);
    EXPECT_EQ(top->getEdo2(2), band);
    ASSERT_EQ(top->getChildCount(), 1);
    ASSERT_EQ(top->getChild(0)->getEdo1Count(), 1);
    EXPECT_EQ(top->getChild(0)->getEdo1(0), circle);
    EXPECT_EQ(items.findItemOfEdo(circle), top->getChild(0));
}

TEST(GDifferGrouping, ObliqueLineGetsABandTwiceTheGapWide)
{
    TestDrawing d1, d2;
    d1.line(0, 0, 60, 80); // length 100
    GDifferItems items(0, 0, 1);
    GDWGComparer* comparer = nullptr;
    compareDrawings(d1, d2, items, 1.0, Point2d(), &comparer);
    ASSERT_EQ(items.size(), 1);
    GDifferRegion* region = items.get(0)->getRegion();
    ASSERT_EQ(region->size(), 1);
    const GRegionShape* shape = region->getShape(0);
    EXPECT_EQ(shape->kind, GRegionShape::Parallelogram);
    EXPECT_NEAR(shape->u.Length(), 100.0, 1e-9);
    EXPECT_NEAR(shape->v.Length(), 2.0, 1e-9);
    EXPECT_NEAR(shape->u.InnerProduct(shape->v), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(comparer->getGap(), 1.0);
    delete comparer;
}

TEST(GDifferGrouping, ShortLinesAreLeftOutAndPointsJoin)
{
    TestDrawing d1, d2;
    ICadEdo* shortLine = d1.line(500, 500, 500.3, 500.1);
    ICadEdo* point = d1.point(0, 0);
    ICadEdo* circle = d2.circle(0.5, 0.5, 1);
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items);
    EXPECT_EQ(items.findItemOfEdo(shortLine), nullptr);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.findItemOfEdo(point), items.get(0));
    EXPECT_EQ(items.findItemOfEdo(circle), items.get(0));
}

TEST(GDifferGrouping, DrawingTwoShapesAreMappedIntoDrawingOne)
{
    // Drawing 2 lies 1000 to the right at twice the size; the changed circle of each drawing
    // is at the same place once mapped, so both share one item.
    TestDrawing d1;
    TestDrawing d2(TestMapping{2.0, Point2d(1000, 0)});
    ICadEdo* c1 = d1.circle(10, 10, 1);
    ICadEdo* c2 = d2.circle(11.5, 10, 1);
    GDifferItems items(0, 0, 1);
    compareDrawings(d1, d2, items, 2.0, Point2d(1000, 0));
    EXPECT_EQ(c1->getState(), EdoChanged);
    EXPECT_EQ(c2->getState(), EdoChanged);
    ASSERT_EQ(items.size(), 1);
    const Box2d& box = items.get(0)->getRegion()->getBox();
    // Both circles' boxes grown by the gap 1.0, in drawing 1.
    EXPECT_NEAR(box.minx, 8.0, 1e-9);
    EXPECT_NEAR(box.maxx, 13.5, 1e-9);
    EXPECT_NEAR(box.miny, 8.0, 1e-9);
    EXPECT_NEAR(box.maxy, 12.0, 1e-9);
}

TEST(GDifferGrouping, ClassifyItemsSetsKindColourAndStates)
{
    TestDrawing d1, d2;
    ICadEdo* changed1 = d1.line(0, 0, 10, 0);
    ICadEdo* changed2 = d2.line(0, 0, 10, 3);
    ICadEdo* deleted = d1.circle(100, 100, 2);
    ICadEdo* added = d2.circle(200, 200, 2);
    GDifferItems items(0, 0, 1);
    GDWGComparer* comparer = nullptr;
    compareDrawings(d1, d2, items, 1.0, Point2d(), &comparer);
    ASSERT_EQ(items.size(), 3);
    comparer->classifyItems();
    struct Case
    {
        ICadEdo* edo;
        int type;
        int colour;
    };
    for (const Case& k : {Case{changed1, 4, 0xFF0000}, Case{changed2, 4, 0xFF0000},
                          Case{deleted, 3, 0xFFFF00}, Case{added, 2, 0x00FF00}}) {
        IDifferItem* item = items.findItemOfEdo(k.edo);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getType(), k.type);
        EXPECT_EQ(item->getColor(), k.colour);
        EXPECT_EQ(k.edo->getState(), k.type);
    }
    delete comparer;
}

TEST(GDifferGrouping, ANewComparisonReplacesTheItems)
{
    TestDrawing d1, d2;
    d1.circle(0, 0, 1);
    GDifferItems items(0, 0, 1);
    items.addItem(items.createItem());
    items.addItem(items.createItem());
    compareDrawings(d1, d2, items);
    EXPECT_EQ(items.size(), 1);
}

namespace {

// The grouping written as a plain scan over all items, straight from its rules, to check the
// indexed grouping against.
class PlainGrouping
{
public:
    PlainGrouping(GDWGComparer& comparer, GDifferItems& out) : m_comparer(comparer), m_out(out) {}
    ~PlainGrouping()
    {
        for (IDifferItem* item : m_items)
            if (item && !item->getParent())
                delete item;
    }

    void run()
    {
        const double t = m_comparer.getLineTolerance();
        const double gap = m_comparer.getGap();
        for (bool first : {true, false}) {
            std::vector<std::pair<ICadEdo*, GRegionShape>> records;
            for (ICadEdo* e : first ? m_comparer.getTaken1() : m_comparer.getTaken2()) {
                if (e->getState() == EdoSame)
                    continue;
                auto* l = dynamic_cast<ICadLineEdo*>(e);
                if (l && l->getLength() < t / 2)
                    continue;
                records.emplace_back(e, m_comparer.regionShapeOf(e, first));
            }
            std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
                return a.second.box.minx < b.second.box.minx;
            });
            for (const auto& r : records) {
                IDifferItem* target = nullptr;
                for (IDifferItem* item : m_items) {
                    if (item->getRegion()->testShape(r.second, t, gap) == 1) {
                        target = item;
                        break;
                    }
                }
                if (!target) {
                    target = m_out.createItem();
                    m_items.push_back(target);
                }
                target->getRegion()->addShape(r.second);
                first ? target->addEdo1(r.first) : target->addEdo2(r.first);
            }
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i])
                continue;
            for (size_t j = i + 1; j < m_items.size(); ++j) {
                if (m_items[j] &&
                    m_items[i]->getRegion()->testRegion(*m_items[j]->getRegion(), t, gap) != 3) {
                    moveInto(i, j);
                    j = i;
                }
            }
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i])
                continue;
            for (size_t j = i + 1; j < m_items.size(); ++j) {
                if (!m_items[j])
                    continue;
                const int r =
                    HarlDiffer::PolygonRelation(*m_items[i]->getRegion()->getOutline(),
                                                *m_items[j]->getRegion()->getOutline(), HarlDiffer::kEpsilon);
                if (r == 1 || r == 7) {
                    moveInto(i, j);
                } else if (r == 3 || r == 5) {
                    m_items[j]->addChild(m_items[i]);
                    m_items[i] = nullptr;
                    break;
                } else if (r == 4 || r == 6) {
                    m_items[i]->addChild(m_items[j]);
                    m_items[j] = nullptr;
                    j = i;
                }
            }
        }
        m_out.clear();
        for (IDifferItem*& item : m_items) {
            if (item && !item->getParent())
                m_out.addItem(item);
            item = nullptr;
        }
    }

private:
    void moveInto(size_t a, size_t b)
    {
        IDifferItem* A = m_items[a];
        IDifferItem* B = m_items[b];
        A->getRegion()->addShapes(B->getRegion()->getShapes());
        for (int i = 0; i < B->getEdo1Count(); ++i)
            A->addEdo1(B->getEdo1(i));
        for (int i = 0; i < B->getEdo2Count(); ++i)
            A->addEdo2(B->getEdo2(i));
        while (B->getChildCount() > 0)
            A->addChild(B->getChild(0));
        delete B;
        m_items[b] = nullptr;
    }

    GDWGComparer& m_comparer;
    GDifferItems& m_out;
    std::vector<IDifferItem*> m_items;
};

// One connected difference of n short lines in d.
void addConnectedLines(TestDrawing& d, int n, unsigned seed, Point2d at)
{
    makeConnectedLines(n, seed, at,
                       [&d](const Point2d& from, const Point2d& to) { d.line(from.x, from.y, to.x, to.y); });
}

// Runs the comparison, then the plain scan over the same entities; both must give the same items.
void expectSameAsPlainScan(TestDrawing& d1, TestDrawing& d2, double scale, Point2d offset, double tolerance,
                           const char* name, size_t minItems, int minNested)
{
    GDifferItems indexed(0, 0, 1);
    GDWGCompareOptions options;
    options.setScale(scale);
    options.setOffset(offset);
    options.setDistTolerance(tolerance);
    Box2d none;
    GDWGComparer comparer(&d1.model, &d2.model, &indexed, &options, &none);
    QList<ICadEdo*> t1, t2;
    comparer.compare(t1, t2);

    GDifferItems plain(0, 0, 1);
    PlainGrouping(comparer, plain).run();
    const auto expected = itemSignature(plain);
    EXPECT_GE(expected.size(), minItems) << name;
    int nested = 0;
    for (const auto& sig : expected)
        nested += sig[0];
    EXPECT_GE(nested, minNested) << name;
    EXPECT_EQ(itemSignature(indexed), expected) << name;
}

} // namespace

TEST(GDifferGrouping, MatchesAPlainScanOverAllItems)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        TestDrawing d1;
        TestDrawing d2(TestMapping{1.5, Point2d(-40, 25)});
        auto rnd = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < 400; ++i) {
            TestDrawing& d = (i % 3 == 0) ? d2 : d1;
            const double x = 1500.0 * rnd();
            const double y = 1500.0 * rnd();
            switch (i % 5) {
            case 0:
                d.circle(x, y, 0.2 + 3.0 * rnd());
                break;
            case 1:
                d.line(x, y, x + 30.0 * rnd() - 15.0, y + 30.0 * rnd() - 15.0);
                break;
            case 2:
                d.line(x, y, x + 40.0 * rnd(), y);
                break;
            case 3:
                d.text(QStringLiteral("t"), x, y, 5.0 * rnd(), 2.0);
                break;
            default: {
                // Open frames of four lines: nesting and crossing regions.
                const double w = 10.0 + 40.0 * rnd();
                d.line(x, y, x + w, y);
                d.line(x + w, y, x + w, y + w);
                d.line(x, y + w, x + w, y + w);
                d.line(x, y, x, y + w);
                break;
            }
            }
        }
        // The two hand-made layouts of the tests above, scattered and slightly varied: items that
        // nest only after a later merge, and merges of items that already hold children.
        for (int i = 0; i < 30; ++i) {
            const double ox = 1600.0 + 60.0 * (i % 6);
            const double oy = 60.0 * (i / 6);
            const double j = 0.3 * rnd();
            if (i % 2 == 0) {
                d1.circle(ox + 17.5 + j, oy + 4.5, 0.5);
                d2.line(ox, oy, ox + 20, oy + j);
                d2.line(ox + 22.7 + j, oy + 2.7, ox + 40, oy + 20);
            } else {
                d1.circle(ox + 29 - j, oy + 3.5, 0.2);
                d2.line(ox + 5, oy + 4 + j, ox + 25, oy + 4);
                d2.line(ox + 10, oy, ox + 30, oy);
                d2.line(ox + 32.7, oy + 2.7 - j, ox + 36, oy + 6);
            }
        }
        const std::string name = "seed " + std::to_string(seed);
        expectSameAsPlainScan(d1, d2, 1.5, Point2d(-40, 25), 1.0, name.c_str(), 6, 6);
        // A tolerance below the core epsilon: shapes may touch beyond the gap.
        if (seed == 1u)
            expectSameAsPlainScan(d1, d2, 1.5, Point2d(-40, 25), 0.0005, (name + ", fine").c_str(), 6, 0);
    }
}

// Connected differences of a few thousand short lines: regions that pass the size up to which they are
// scanned shape by shape, items that merge by their boxes alone, deleted entities lying among the new lines.
TEST(GDifferGrouping, LargeConnectedDifferencesMatchAPlainScan)
{
    for (unsigned seed : {3u, 11u}) {
        TestDrawing d1;
        TestDrawing d2(TestMapping{2.0, Point2d(300, -100)});
        addConnectedLines(d2, 2500, seed, Point2d(0, 0));
        addConnectedLines(d2, 300, seed + 1, Point2d(-400, 0));
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(-150.0, 150.0);
        for (int i = 0; i < 60; ++i)
            d1.circle(u(rng), u(rng), 0.3);
        expectSameAsPlainScan(d1, d2, 2.0, Point2d(300, -100), 1.0, ("seed " + std::to_string(seed)).c_str(),
                              1, 0);
    }
}

namespace {

// The drawing-2 lines of a connected difference as a comparison leaves them, grouped again on their own.
size_t pairTestsOfConnectedLines(int n)
{
    TestDrawing d1, d2;
    d1.line(-1000, -1000, -990, -1000);
    addConnectedLines(d2, n, 5u, Point2d(0, 0));
    GDifferItems items(0, 0, 1);
    GDWGCompareOptions options;
    Box2d none;
    GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &none);
    QList<ICadEdo*> t1, t2;
    comparer.compare(t1, t2);
    GDifferGrouping grouping(&comparer);
    grouping.run();
    EXPECT_GE(items.size(), 1);
    return grouping.pairTests();
}

} // namespace

// A connected difference four times as large takes about four times the work, not sixteen.
TEST(GDifferGrouping, ConnectedDifferenceCostsAboutItsSize)
{
    const size_t small = pairTestsOfConnectedLines(1500);
    const size_t large = pairTestsOfConnectedLines(6000);
    EXPECT_GT(small, 0u);
    EXPECT_LT(large, 6 * small) << small << " pair tests for 1500 lines, " << large << " for 6000";
}

// A cancel while items merge stops the grouping within a few thousand merges, and the collection keeps what
// it held. Parallel oblique lines 10 apart: their bands never touch but their boxes overlap, so every line
// gets an item of its own and the first item takes all the others over, one by one.
TEST(GDifferGrouping, CancelStopsTheMerge)
{
    constexpr int kLines = 12000;
    TestDrawing d1, d2;
    for (int i = 0; i < kLines; ++i)
        d2.line(10.0 * i, 0, 10.0 * i + 10, 10);
    GDifferItems items(0, 0, 1);
    IDifferItem* kept = items.createItem();
    items.addItem(kept);
    GDWGCompareOptions options;
    Box2d none;
    GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &none);
    QList<ICadEdo*> t1, t2;
    comparer.compare(t1, t2);
    ASSERT_EQ(items.size(), 1);
    ASSERT_EQ(items.get(0)->getEdo2Count(), kLines);

    items.clear();
    items.addItem(kept = items.createItem());
    GDifferGrouping grouping(&comparer);
    size_t testsAtCancel = 0;
    // Placing is the first third of the reports; the merge comes next.
    QObject::connect(
        &comparer, &GDWGComparer::groupingProgress, &comparer,
        [&](int done, int total) {
            if (!comparer.isCancelled() && done * 10 >= total * 4) {
                testsAtCancel = grouping.pairTests();
                comparer.cancel();
            }
        },
        Qt::DirectConnection);
    grouping.run();
    ASSERT_TRUE(comparer.isCancelled());
    EXPECT_LE(grouping.pairTests() - testsAtCancel, 16384u);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.get(0), kept);
}

// A cancel that comes before the grouping, or while it shapes the differences, stops it there: the
// collection keeps what it held.
TEST(GDifferGrouping, CancelStopsTheShaping)
{
    TestDrawing d1, d2;
    d2.line(0, 0, 10, 10);
    d2.line(100, 0, 110, 10);
    GDifferItems items(0, 0, 1);
    GDWGCompareOptions options;
    Box2d none;
    GDWGComparer comparer(&d1.model, &d2.model, &items, &options, &none);
    QList<ICadEdo*> t1, t2;
    comparer.compare(t1, t2);
    ASSERT_EQ(items.size(), 2);

    items.clear();
    IDifferItem* kept = items.createItem();
    items.addItem(kept);
    comparer.cancel();
    GDifferGrouping grouping(&comparer);
    grouping.run();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.get(0), kept);
}
