#pragma once

#include "geometry/Box2d.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <QString>

#include <vector>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

// Where a drawing's entities go: drawing 2 = scale * drawing 1 + offset.
struct TestMapping
{
    double scale = 1.0;
    Point2d offset;
    Point2d operator()(const Point2d& p) const
    {
        return Point2d(p.x * scale + offset.x, p.y * scale + offset.y);
    }
};

// A drawing built in memory, entity by entity, through the model's own creator. The
// builders take drawing-1 coordinates and place the entity through the mapping.
class TestDrawing
{
public:
    GCadModel model;
    TestMapping map;

    TestDrawing() = default;
    explicit TestDrawing(const TestMapping& m) : map(m) {}

    ICadEdo* line(double x1, double y1, double x2, double y2)
    {
        ICadEdo* e = create(0);
        auto* l = dynamic_cast<ICadLineEdo*>(e);
        l->setStartPoint(map(Point2d(x1, y1)));
        l->setEndPoint(map(Point2d(x2, y2)));
        e->normalize();
        return e;
    }
    ICadEdo* arc(double cx, double cy, double r, double start, double end)
    {
        ICadEdo* e = create(1);
        auto* a = dynamic_cast<ICadArcEdo*>(e);
        a->getCenter() = map(Point2d(cx, cy));
        a->setRadius(r * map.scale);
        a->setStartAngle(start);
        a->setEndAngle(end);
        e->normalize();
        return e;
    }
    ICadEdo* circle(double cx, double cy, double r)
    {
        ICadEdo* e = create(2);
        auto* c = dynamic_cast<ICadCircleEdo*>(e);
        c->getCenter() = map(Point2d(cx, cy));
        c->setRadius(r * map.scale);
        return e;
    }
    // A text whose align point is (x, y) and whose box runs width to the right and height up.
    ICadEdo* text(const QString& s, double x, double y, double width, double height)
    {
        ICadEdo* e = create(3);
        auto* t = dynamic_cast<ICadTextEdo*>(e);
        const Point2d p = map(Point2d(x, y));
        t->getText() = s;
        t->getPosition() = p;
        t->getAlignPoint() = p;
        t->setTextWidth(width * map.scale);
        t->setHeight(height * map.scale);
        t->setTextBox(Box2d(p, map(Point2d(x + width, y + height))));
        return e;
    }
    ICadEdo* hatch(const std::vector<std::vector<Point2d>>& loops)
    {
        ICadEdo* e = create(4);
        auto* set = new HarlDiffer::LoopSet;
        for (const auto& loop : loops) {
            auto* l = new HarlDiffer::Loop;
            for (const Point2d& p : loop)
                l->push_back(map(p));
            set->push_back(l);
        }
        dynamic_cast<ICadHatchEdo*>(e)->setLoops(set);
        return e;
    }
    ICadEdo* rectHatch(double x, double y, double w, double h)
    {
        return hatch({{Point2d(x, y), Point2d(x + w, y), Point2d(x + w, y + h), Point2d(x, y + h)}});
    }
    ICadEdo* point(double x, double y)
    {
        ICadEdo* e = create(5);
        dynamic_cast<ICadPointEdo*>(e)->getPosition() = map(Point2d(x, y));
        return e;
    }

    std::vector<ICadEdo*> all()
    {
        std::vector<ICadEdo*> out;
        ICadEdoIterator* it = model.createIterator();
        while (it->moveNext())
            out.push_back(it->current());
        delete it;
        return out;
    }

private:
    ICadEdo* create(int type)
    {
        ICadEdo* e = model.getCreator()->createEdo(type);
        model.addEdo(e);
        return e;
    }
};

// The same content in any drawing: lines of every direction, circles, arcs, texts and hatches
// spread over about 1000 x 600 units, in drawing-1 coordinates.
inline void addEveryKind(TestDrawing& d)
{
    for (int i = 0; i < 12; ++i) {
        const double x = 20.0 + 70.0 * i;
        d.line(x, 10, x + 40, 10);               // horizontal
        d.line(x, 30, x, 90);                    // vertical
        d.line(x, 100, x + 30 + i, 140 + 2 * i); // oblique
    }
    for (int i = 0; i < 8; ++i)
        d.circle(50.0 + 110.0 * i, 300.0 + 7.0 * i, 5.0 + i);
    for (int i = 0; i < 7; ++i)
        d.arc(60.0 + 120.0 * i, 420.0, 8.0 + 2.0 * i, 10.0 * i, 90.0 + 20.0 * i);
    for (int i = 0; i < 4; ++i)
        d.text(QStringLiteral("Room %1").arg(i), 100.0 + 200.0 * i, 500.0, 36.0, 5.0);
    for (int i = 0; i < 3; ++i)
        d.rectHatch(100.0 + 300.0 * i, 550.0, 40.0, 20.0 + 5.0 * i);
}

// The shape of a difference-item tree with the entity ids of each item, in walk order.
inline std::vector<std::vector<int>> itemSignature(GDifferItems& items)
{
    std::vector<std::vector<int>> out;
    items.forEach(nullptr, [&out](IDifferItem* item) {
        std::vector<int> sig{item->getParent() ? 1 : 0, item->getChildCount(), -1};
        for (int i = 0; i < item->getEdo1Count(); ++i)
            sig.push_back(item->getEdo1(i)->getId());
        sig.push_back(-2);
        for (int i = 0; i < item->getEdo2Count(); ++i)
            sig.push_back(item->getEdo2(i)->getId());
        out.push_back(sig);
        return true;
    });
    return out;
}
