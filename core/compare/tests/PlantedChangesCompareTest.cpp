// End to end over real drawings with a known answer: drawing 2 is drawing 1 with a few planted
// changes (deleted, moved, resized, lengthened, retyped and added entities), placed as it is,
// far away, or at twice the size and far away. After the alignment, the comparison must report
// every planted change and nothing else.
#include "ModelEntities.h"
#include "TestDrawingFiles.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/GDifferRegion.h"
#include "geometry/LoopSet.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadPolygonEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace HarlDiffer;

namespace {

struct Mapping
{
    const char* name;
    double scale;
    Point2d offset;
    Point2d operator()(const Point2d& p) const
    {
        return Point2d(p.x * scale + offset.x, p.y * scale + offset.y);
    }
    Box2d box(const Box2d& b) const
    {
        return b.IsNull() ? b : Box2d((*this)(Point2d(b.minx, b.miny)), (*this)(Point2d(b.maxx, b.maxy)));
    }
};

// Places a copy of an entity of drawing 1 where the mapping puts it in drawing 2.
void mapEdo(ICadEdo* e, const Mapping& m)
{
    switch (e->getType()) {
    case EdoLine: {
        auto* l = dynamic_cast<ICadLineEdo*>(e);
        l->setStartPoint(m(l->getStartPoint()));
        l->setEndPoint(m(l->getEndPoint()));
        break;
    }
    case EdoArc: {
        auto* a = dynamic_cast<ICadArcEdo*>(e);
        a->getCenter() = m(a->getCenter());
        a->setRadius(a->getRadius() * m.scale);
        break;
    }
    case EdoCircle: {
        auto* c = dynamic_cast<ICadCircleEdo*>(e);
        c->getCenter() = m(c->getCenter());
        c->setRadius(c->getRadius() * m.scale);
        break;
    }
    case EdoText: {
        auto* t = dynamic_cast<ICadTextEdo*>(e);
        const Box2d box = t->getBox();
        t->getPosition() = m(t->getPosition());
        t->getAlignPoint() = m(t->getAlignPoint());
        t->setTextWidth(t->getTextWidth() * m.scale);
        t->setHeight(t->getHeight() * m.scale);
        t->setTextBox(m.box(box));
        break;
    }
    case EdoHatch: {
        LoopSet* loops = dynamic_cast<ICadHatchEdo*>(e)->getLoops();
        ScaleLoops(*loops, m.scale);
        TranslateLoops(*loops, m.offset);
        break;
    }
    case EdoPoint: {
        auto* p = dynamic_cast<ICadPointEdo*>(e);
        p->getPosition() = m(p->getPosition());
        break;
    }
    default: {
        auto* p = dynamic_cast<ICadPolygonEdo*>(e);
        for (Point2d& q : *p->getPoints())
            q = m(q);
        break;
    }
    }
    // A hatch copy is in normal form already and keeps it under the mapping, as the hatch of a drawing
    // imported there would have it. A second pass is not idempotent: it drops the closing point of the
    // loop that a hole was bridged into.
    if (e->getType() != EdoHatch)
        e->normalize();
}

ICadEdo* cloneEdo(ICadEdo* e)
{
    return dynamic_cast<ICadEdo*>(dynamic_cast<IObjectIntf*>(e)->clone());
}

double lengthOf(ICadEdo* e)
{
    auto* l = dynamic_cast<ICadLineEdo*>(e);
    return l ? l->getLength() : 0.0;
}

// One planted change: the entities it concerns on each side (either may be missing) and the
// zone of drawing 1 it covers.
struct Plant
{
    std::string what;
    ICadEdo* edo1 = nullptr;
    ICadEdo* edo2 = nullptr;
    Box2d zone;
};

// Drawing 1 imported, drawing 2 made from it: a copy of every entity, with the changes planted,
// then placed by the mapping. Plants change only entities that have no equal twin, by several
// tolerances, so that each must show.
class PlantedPair
{
public:
    std::unique_ptr<GCadModel> model1;
    GCadModel model2;
    // Gives drawing 1 back for the next pair.
    std::unique_ptr<GCadModel> release() { return std::move(model1); }
    std::vector<Plant> plants;
    double tolerance = 0.0;

    // model1 is drawing 1 (the pair keeps it; its states are those of the last comparison).
    bool make(std::unique_ptr<GCadModel>& drawing1, const Mapping& m)
    {
        model1 = std::move(drawing1);
        if (!model1)
            return false;
        {
            GDWGComparer probe(model1.get(), model1.get(), nullptr, nullptr, nullptr);
            tolerance = probe.getLineTolerance();
        }
        const double t = tolerance;
        const std::vector<ICadEdo*> all = modelEntities(model1.get());
        m_usable = usableTargets(all);

        ICadEdo* deleted = pick(EdoLine, 0);
        ICadEdo* moved = pick(EdoCircle, 0) ? pick(EdoCircle, 0) : pick(EdoArc, 0);
        ICadEdo* resized = pick(EdoArc, 1) ? pick(EdoArc, 1) : pick(EdoCircle, 1);
        ICadEdo* lengthened = pick(EdoLine, 1);
        ICadEdo* retyped = pick(EdoText, 0);
        ICadEdo* shifted = pick(EdoHatch, 0);

        std::vector<ICadEdo*> all2;
        for (ICadEdo* e : all) {
            if (e == deleted) {
                plants.push_back({"deleted line", e, nullptr, e->getBox()});
                continue;
            }
            ICadEdo* c = cloneEdo(e);
            all2.push_back(c);
            std::string what;
            if (e == moved) {
                what = "moved curve";
                if (auto* circle = dynamic_cast<ICadCircleEdo*>(c))
                    circle->getCenter() = circle->getCenter() + Point2d(13 * t, 9 * t);
                else
                    dynamic_cast<ICadArcEdo*>(c)->getCenter() += Point2d(13 * t, 9 * t);
            } else if (e == resized) {
                what = "resized curve";
                if (auto* circle = dynamic_cast<ICadCircleEdo*>(c))
                    circle->setRadius(circle->getRadius() + 4 * t);
                else
                    dynamic_cast<ICadArcEdo*>(c)->setRadius(dynamic_cast<ICadArcEdo*>(c)->getRadius() +
                                                            4 * t);
            } else if (e == lengthened) {
                what = "lengthened line";
                auto* l = dynamic_cast<ICadLineEdo*>(c);
                const Point2d dir = (l->getEndPoint() - l->getStartPoint()).Normalize();
                l->setEndPoint(l->getEndPoint() + dir * (6 * t));
            } else if (e == retyped) {
                what = "retyped text";
                dynamic_cast<ICadTextEdo*>(c)->getText() += QStringLiteral("X");
            } else if (e == shifted) {
                what = "moved hatch";
                TranslateLoops(*dynamic_cast<ICadHatchEdo*>(c)->getLoops(), Point2d(0, 7 * t));
            }
            if (!what.empty()) {
                Box2d zone = e->getBox();
                zone.MergeBox(c->getBox());
                plants.push_back({what, e, c, zone});
            }
        }

        // An added line across the middle of the drawing.
        const Box2d ext = model1->getExtents();
        const Point2d a((ext.minx + ext.maxx) / 2, (ext.miny + ext.maxy) / 2);
        const Point2d b = a + Point2d(37 * t, 23 * t);
        ICadEdo* added = model2.getCreator()->createEdo(EdoLine);
        dynamic_cast<ICadLineEdo*>(added)->setStartPoint(a);
        dynamic_cast<ICadLineEdo*>(added)->setEndPoint(b);
        added->normalize();
        all2.push_back(added);
        plants.push_back({"added line", nullptr, added, Box2d(a, b)});

        dropHiddenSides(all, all2);
        for (ICadEdo* c : all2) {
            mapEdo(c, m);
            model2.addEdo(c);
        }
        return true;
    }

private:
    // Per kind, the entities worth planting on; lines long enough to compare after a change.
    std::vector<std::vector<ICadEdo*>> usableTargets(const std::vector<ICadEdo*>& all) const
    {
        std::vector<std::vector<ICadEdo*>> byKind(EdoHatch + 1);
        for (ICadEdo* e : all) {
            const int type = e->getType();
            if (type > EdoHatch || e->getBox().IsNull())
                continue;
            if (type == EdoLine && lengthOf(e) < 20 * tolerance)
                continue;
            byKind[static_cast<size_t>(type)].push_back(e);
        }
        return byKind;
    }

    // A side of a change shows only when nothing of the other drawing equals it: deleting one
    // of two equal lines, or moving a circle onto its neighbour's place, changes nothing there.
    void dropHiddenSides(const std::vector<ICadEdo*>& all1, const std::vector<ICadEdo*>& all2)
    {
        GDWGCompareOptions options;
        options.setDistTolerance(tolerance);
        GCadModel empty;
        GDWGComparer matcher(&empty, &empty, nullptr, &options, nullptr);
        const auto hasEqual = [&](ICadEdo* e, const std::vector<ICadEdo*>& others, bool eIsOfDrawing1) {
            return std::any_of(others.begin(), others.end(), [&](ICadEdo* o) {
                return o->getType() == e->getType() &&
                       (eIsOfDrawing1 ? matcher.isEdoEqual(e, o) : matcher.isEdoEqual(o, e));
            });
        };
        std::vector<Plant> kept;
        for (Plant p : plants) {
            if (p.edo1 && hasEqual(p.edo1, all2, true))
                p.edo1 = nullptr;
            if (p.edo2 && hasEqual(p.edo2, all1, false))
                p.edo2 = nullptr;
            if (p.edo1 || p.edo2)
                kept.push_back(p);
        }
        plants.swap(kept);
    }

    // The nth usable entity of a kind, taken from the middle of the drawing's order outwards.
    ICadEdo* pick(int type, size_t nth) const
    {
        const std::vector<ICadEdo*>& list = m_usable[static_cast<size_t>(type)];
        if (list.size() <= nth)
            return nullptr;
        return list[(list.size() / 2 + nth * 7) % list.size()];
    }

    std::vector<std::vector<ICadEdo*>> m_usable;
};

struct AlignedOutcome
{
    std::unique_ptr<GDifferItems> items;
    Point2d offset;
    double scale = 1.0;
    double gap = 0.0;
};

// Alignment first, as the workspace does, then the comparison with the options it proposes.
AlignedOutcome alignAndCompare(ICadModel* m1, ICadModel* m2)
{
    AlignedOutcome out;
    GDWGCompareOptions options;
    {
        GDWGComparer aligner(m1, m2, nullptr, nullptr, nullptr);
        aligner.calcParams();
        options.setOffset(aligner.getOffset());
        options.setScale(aligner.getScale());
        options.setDistTolerance(aligner.getLineTolerance());
    }
    out.offset = options.getOffset();
    out.scale = options.getScale();
    out.items = std::make_unique<GDifferItems>(out.offset.x, out.offset.y, out.scale);
    const Box2d whole;
    GDWGComparer comparer(m1, m2, out.items.get(), &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);
    out.gap = comparer.getGap();
    return out;
}

Box2d grown(const Box2d& b, double d)
{
    return Box2d(b.minx - d, b.miny - d, b.maxx + d, b.maxy + d);
}

struct Case
{
    const char* file;
    const char* what;
};

const Mapping kMappings[] = {{"plain", 1.0, Point2d(0, 0)},
                             {"shifted", 1.0, Point2d(250000.0, -120000.0)},
                             {"scaled by 2 and shifted", 2.0, Point2d(31000.0, 47000.0)}};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.file;
}

void checkPlantedPair(const QString& path)
{
    // Imported once: each comparison sets every state afresh.
    std::unique_ptr<GCadModel> drawing1 = importDrawing(path);
    ASSERT_TRUE(drawing1) << path.toStdString();
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.name);
        PlantedPair pair;
        ASSERT_TRUE(pair.make(drawing1, m)) << path.toStdString();
        ASSERT_GE(pair.plants.size(), 3u) << "too few entities to plant on";
        const AlignedOutcome out = alignAndCompare(pair.model1.get(), &pair.model2);
        EXPECT_NEAR(out.scale, m.scale, 1e-9);
        EXPECT_NEAR(out.offset.x, m.offset.x, 1e-6 * (1 + std::abs(m.offset.x)));
        EXPECT_NEAR(out.offset.y, m.offset.y, 1e-6 * (1 + std::abs(m.offset.y)));

        // Every planted change is reported: its entities are not the same and lie in an item.
        for (const Plant& p : pair.plants) {
            for (ICadEdo* e : {p.edo1, p.edo2}) {
                if (!e)
                    continue;
                EXPECT_NE(e->getState(), EdoSame) << p.what;
                EXPECT_NE(out.items->findItemOfEdo(e), nullptr) << p.what << " is in no difference item";
            }
        }
        // No item lies away from a planted change (regions are in drawing 1's coordinates).
        const double reach = 2 * out.gap + 2 * pair.tolerance;
        int count = 0;
        out.items->forEach(nullptr, [&](IDifferItem* item) {
            ++count;
            const Box2d box = item->getRegion()->getBox();
            const bool nearPlant = std::any_of(pair.plants.begin(), pair.plants.end(), [&](const Plant& p) {
                return grown(p.zone, reach).IsIntersectant(box, 0.0);
            });
            EXPECT_TRUE(nearPlant) << "an item at (" << box.minx << ", " << box.miny << ")-(" << box.maxx
                                   << ", " << box.maxy << ") with " << item->getEdo1Count() << " + "
                                   << item->getEdo2Count() << " entities lies away from every planted change";
            return true;
        });
        EXPECT_GT(count, 0);
        drawing1 = pair.release();
    }
}

} // namespace

class PlantedChangesCompare : public ::testing::TestWithParam<Case>
{
};

TEST_P(PlantedChangesCompare, ReportsEveryPlantedChangeAndNothingElse)
{
    const QString path = carriedDrawing(QString::fromUtf8(GetParam().file));
    ASSERT_FALSE(path.isEmpty()) << GetParam().file << " is missing from tests/data";
    checkPlantedPair(path);
}

INSTANTIATE_TEST_SUITE_P(
    Carried, PlantedChangesCompare,
    ::testing::Values(Case{"ceco_architecture_tm53.dxf", "many short lines (pattern hatches)"},
                      Case{"ezdxf_hatches_1.dxf", "hatches"}, Case{"ezdxf_text_oblique_rotate.dxf", "texts"},
                      Case{"ezdxf_edgeminer_1_polylines.dxf", "lines and arcs"},
                      Case{"skymakerolof_arrayed-holes.dxf", "arrayed holes"}));

// The same drawing, only placed elsewhere at another scale: nothing at all differs, also where
// lines are too short to compare (they are short in drawing 1's units on both sides).
TEST_P(PlantedChangesCompare, ScaledAndShiftedCopyGivesNoItems)
{
    const QString path = carriedDrawing(QString::fromUtf8(GetParam().file));
    ASSERT_FALSE(path.isEmpty()) << GetParam().file << " is missing from tests/data";
    std::unique_ptr<GCadModel> drawing1 = importDrawing(path);
    ASSERT_TRUE(drawing1);
    for (const Mapping& m : {Mapping{"scaled by 2", 2.0, Point2d(-52000.0, 8000.0)},
                             Mapping{"scaled by 0.5", 0.5, Point2d(3000.0, -61000.0)}}) {
        SCOPED_TRACE(m.name);
        GCadModel drawing2;
        for (ICadEdo* e : modelEntities(drawing1.get())) {
            ICadEdo* c = cloneEdo(e);
            mapEdo(c, m);
            drawing2.addEdo(c);
        }
        const AlignedOutcome out = alignAndCompare(drawing1.get(), &drawing2);
        EXPECT_NEAR(out.scale, m.scale, 1e-9);
        EXPECT_EQ(out.items->size(), 0);
    }
}

class PlantedChangesCorpus : public ::testing::TestWithParam<const char*>
{
};

// The same on larger drawings of the wider corpus, when it is there.
TEST_P(PlantedChangesCorpus, ReportsEveryPlantedChangeAndNothingElse)
{
    const QString path = corpusDrawing(QString::fromUtf8(GetParam()));
    if (path.isEmpty())
        GTEST_SKIP() << "the drawing corpus (" << corpusDir().toStdString() << ") has no " << GetParam();
    checkPlantedPair(path);
}

INSTANTIATE_TEST_SUITE_P(Corpus, PlantedChangesCorpus,
                         ::testing::Values("dxf/dxfvuer_electric_r12.dxf",
                                           "dxf/ezdxf_transform_hatch_pattern.dxf", "dxf/qcad_example00.dxf",
                                           "dxf/qcad_example01.dxf"));
