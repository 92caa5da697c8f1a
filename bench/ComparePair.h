#pragma once

// The generated drawing pair of the comparison benches (60 % lines, 15 % arcs, 10 % circles, 10 %
// texts, 5 % hatches): drawing 2 is drawing 1 shifted by kShift, with 1 % of the entities each
// moved, changed, added and removed, and the state every entity must end in. Also written as DXF.

#include "DxfR2000Writer.h"
#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using HarlDiffer::Point2d;

constexpr double kCell = 20.0; // every entity lies alone in a cell of this size
const Point2d kShift(5000.0, -3000.0);

// One entity in drawing-1 coordinates, relative to nothing: the cell origin is part of it.
struct Desc
{
    int kind = 0; // 0 line, 1 arc, 2 circle, 3 text, 4 hatch
    double x = 0, y = 0;
    double a = 0, b = 0, c = 0, d = 0;
    int id = 0;
};

Desc makeDesc(int kind, double cx, double cy, std::mt19937& rng, int id)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Desc e;
    e.kind = kind;
    e.id = id;
    switch (kind) {
    case 0: {
        e.x = cx + 2 + 4 * u(rng);
        e.y = cy + 2 + 4 * u(rng);
        const int dir = static_cast<int>(u(rng) * 4);
        const double len = 3 + 6 * u(rng);
        const double ang = dir == 0 ? 0.0 : dir == 1 ? HarlDiffer::kHalfPi : 0.3 + 1.0 * u(rng);
        e.a = e.x + len * std::cos(ang);
        e.b = e.y + len * std::sin(ang);
        break;
    }
    case 1:
        e.x = cx + 10;
        e.y = cy + 10;
        e.a = 2 + 6 * u(rng);
        e.b = std::floor(360 * u(rng));
        e.c = e.b + 30 + std::floor(270 * u(rng));
        break;
    case 2:
        e.x = cx + 10;
        e.y = cy + 10;
        e.a = 1 + 5 * u(rng);
        break;
    case 3:
        e.x = cx + 2;
        e.y = cy + 8;
        e.a = 2.5;
        e.b = 1 + std::floor(9999 * u(rng));
        break;
    default:
        e.x = cx + 3;
        e.y = cy + 3;
        e.a = 4 + 6 * u(rng);
        e.b = 4 + 6 * u(rng);
        break;
    }
    return e;
}

// A difference that any comparison must notice: a line end, a radius, an arc end, a text, a hatch corner.
// Every entity, changed or not, stays within 2 to 18 of its cell, so neighbours never meet.
void change(Desc& e)
{
    switch (e.kind) {
    case 0:
        e.a += 3;
        break;
    case 1:
        e.c += 40;
        break;
    case 2:
        e.a += 2.5;
        break;
    case 3:
        e.b += 1;
        break;
    default:
        e.a += 3;
        break;
    }
}

QString textOf(const Desc& e)
{
    return QStringLiteral("R%1").arg(static_cast<int>(e.b));
}

std::vector<Point2d> hatchLoop(const Desc& e)
{
    return {Point2d(e.x, e.y), Point2d(e.x + e.a, e.y), Point2d(e.x + e.a, e.y + e.b),
            Point2d(e.x, e.y + e.b)};
}

ICadEdo* addToModel(GCadModel& model, const Desc& e, const Point2d& shift)
{
    ICadEdo* edo = model.getCreator()->createEdo(e.kind);
    switch (e.kind) {
    case 0: {
        auto* l = dynamic_cast<ICadLineEdo*>(edo);
        l->setStartPoint(Point2d(e.x, e.y) + shift);
        l->setEndPoint(Point2d(e.a, e.b) + shift);
        break;
    }
    case 1: {
        auto* a = dynamic_cast<ICadArcEdo*>(edo);
        a->getCenter() = Point2d(e.x, e.y) + shift;
        a->setRadius(e.a);
        a->setStartAngle(e.b);
        a->setEndAngle(e.c);
        break;
    }
    case 2: {
        auto* c = dynamic_cast<ICadCircleEdo*>(edo);
        c->getCenter() = Point2d(e.x, e.y) + shift;
        c->setRadius(e.a);
        break;
    }
    case 3: {
        auto* t = dynamic_cast<ICadTextEdo*>(edo);
        t->getText() = textOf(e);
        t->getPosition() = Point2d(e.x, e.y) + shift;
        t->setHeight(e.a);
        t->setAngle(0.0);
        t->layoutTextBox(-1, -1);
        break;
    }
    default: {
        auto* loops = new HarlDiffer::LoopSet;
        auto* loop = new HarlDiffer::Loop;
        for (const Point2d& p : hatchLoop(e))
            loop->push_back(p + shift);
        loops->push_back(loop);
        dynamic_cast<ICadHatchEdo*>(edo)->setLoops(loops);
        break;
    }
    }
    edo->normalize();
    model.addEdo(edo);
    return edo;
}

void writeDxf(DxfR2000Writer& dxf, const Desc& e, const Point2d& s)
{
    switch (e.kind) {
    case 0:
        dxf.entity("LINE", "AcDbLine") << "10\n"
                                       << e.x + s.x << "\n20\n"
                                       << e.y + s.y << "\n30\n0\n11\n"
                                       << e.a + s.x << "\n21\n"
                                       << e.b + s.y << "\n31\n0\n";
        break;
    case 1:
        dxf.entity("ARC", "AcDbCircle") << "10\n"
                                        << e.x + s.x << "\n20\n"
                                        << e.y + s.y << "\n30\n0\n40\n"
                                        << e.a << "\n100\nAcDbArc\n50\n"
                                        << e.b << "\n51\n"
                                        << std::fmod(e.c, 360.0) << "\n";
        break;
    case 2:
        dxf.entity("CIRCLE", "AcDbCircle") << "10\n"
                                           << e.x + s.x << "\n20\n"
                                           << e.y + s.y << "\n30\n0\n40\n"
                                           << e.a << "\n";
        break;
    case 3:
        // A text closes with a second AcDbText marker, before its (here default) vertical alignment.
        dxf.entity("TEXT", "AcDbText") << "10\n"
                                       << e.x + s.x << "\n20\n"
                                       << e.y + s.y << "\n30\n0\n40\n"
                                       << e.a << "\n1\n"
                                       << textOf(e).toStdString() << "\n100\nAcDbText\n";
        break;
    default: {
        const std::vector<Point2d> loop = hatchLoop(e);
        std::ostream& out = dxf.entity("HATCH", "AcDbHatch");
        out << "10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n"
            << loop.size() << "\n";
        for (size_t i = 0; i < loop.size(); ++i) {
            const Point2d& p = loop[i];
            const Point2d& q = loop[(i + 1) % loop.size()];
            out << "72\n1\n10\n"
                << p.x + s.x << "\n20\n"
                << p.y + s.y << "\n11\n"
                << q.x + s.x << "\n21\n"
                << q.y + s.y << "\n";
        }
        out << "97\n0\n75\n0\n76\n1\n98\n0\n";
        break;
    }
    }
}

// Written beside the target and renamed over it at the end, so a reader never sees half a drawing.
bool writeDrawing(const QString& path, const std::vector<const Desc*>& descs, const Point2d& shift)
{
    const std::string target = path.toStdString();
    const std::string part = target + ".part";
    {
        std::ofstream out(part);
        out.precision(12);
        DxfR2000Writer dxf(out);
        dxf.begin(descs.size());
        for (const Desc* e : descs)
            writeDxf(dxf, *e, shift);
        dxf.end();
        out.close();
        if (!out) {
            std::remove(part.c_str());
            return false;
        }
    }
    return std::rename(part.c_str(), target.c_str()) == 0;
}

// 12 lines, 3 arcs, 2 circles, 2 texts and 1 hatch in every 20 entities.
constexpr int kKinds[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4};

// Drawing 1 of a pair of n entities: the cells in their random order and the entities in them. The
// random engine goes on to plant drawing 2's differences.
struct Drawing1
{
    long side = 0;
    std::vector<long> cellOrder;
    std::vector<Desc> descs;
    std::mt19937 rng;

    Point2d cellOrigin(long i) const
    {
        const long c = cellOrder[static_cast<size_t>(i)];
        return Point2d(static_cast<double>(c % side) * kCell, static_cast<double>(c / side) * kCell);
    }
};

std::unique_ptr<Drawing1> makeDrawing1(long n)
{
    auto d = std::make_unique<Drawing1>();
    d->rng.seed(20261214u + static_cast<unsigned>(n));
    // Cells in random order, so that neither drawing lists its entities in a spatial order.
    const long k = n / 100;
    const long cells = n + 2 * k;
    d->side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(cells))));
    d->cellOrder.resize(static_cast<size_t>(d->side * d->side));
    for (size_t i = 0; i < d->cellOrder.size(); ++i)
        d->cellOrder[i] = static_cast<long>(i);
    std::shuffle(d->cellOrder.begin(), d->cellOrder.end(), d->rng);
    d->descs.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const Point2d o = d->cellOrigin(i);
        d->descs[static_cast<size_t>(i)] = makeDesc(kKinds[i % 20], o.x, o.y, d->rng, static_cast<int>(i));
    }
    return d;
}

// Drawing 1 of the pair of n entities as a DXF file, without building either model.
inline bool writeDrawing1(const QString& path, long n)
{
    const std::unique_ptr<Drawing1> d = makeDrawing1(n);
    std::vector<const Desc*> list;
    list.reserve(d->descs.size());
    for (const Desc& e : d->descs)
        list.push_back(&e);
    return writeDrawing(path, list, Point2d());
}

// Two drawings with the differences planted in them and the states every entity must end in.
struct Pair
{
    long n = 0;
    GCadModel model1;
    GCadModel model2;
    std::vector<std::pair<ICadEdo*, int>> expected; // entity, state it must end in
    int expectedItems = 0;
    std::array<int, 5> histogram1{}; // expected count per state, drawing 1
    std::array<int, 5> histogram2{};
    QString dxf1;
    QString dxf2;
};

QTemporaryDir& tempDir()
{
    static QTemporaryDir s_dir;
    return s_dir;
}

inline Pair& pairOf(long n)
{
    static std::map<long, std::unique_ptr<Pair>> s_pairs;
    auto found = s_pairs.find(n);
    if (found != s_pairs.end())
        return *found->second;
    auto pair = std::make_unique<Pair>();
    pair->n = n;
    const long k = n / 100;
    const std::unique_ptr<Drawing1> drawing1 = makeDrawing1(n);
    std::mt19937& rng = drawing1->rng;
    const std::vector<Desc>& d1 = drawing1->descs;
    auto cellOrigin = [&](long i) { return drawing1->cellOrigin(i); };
    // Which entities are removed, moved and changed.
    std::vector<long> pick(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        pick[static_cast<size_t>(i)] = i;
    std::shuffle(pick.begin(), pick.end(), rng);
    std::vector<int> fate(static_cast<size_t>(n), 0); // 0 same, 1 removed, 2 moved, 3 changed
    for (long j = 0; j < 3 * k; ++j)
        fate[static_cast<size_t>(pick[static_cast<size_t>(j)])] = 1 + static_cast<int>(j / k);

    std::vector<Desc> extra; // moved and added entities of drawing 2
    std::vector<const Desc*> list1;
    std::vector<const Desc*> list2;
    std::vector<Desc> changed;
    changed.reserve(static_cast<size_t>(k));
    extra.reserve(static_cast<size_t>(2 * k));
    long freeCell = n;
    for (long i = 0; i < n; ++i) {
        const Desc& e = d1[static_cast<size_t>(i)];
        list1.push_back(&e);
        switch (fate[static_cast<size_t>(i)]) {
        case 0:
            list2.push_back(&e);
            break;
        case 2: {
            Desc m = e;
            const Point2d to = cellOrigin(freeCell++);
            const Point2d from = cellOrigin(i);
            m.x += to.x - from.x;
            m.y += to.y - from.y;
            if (m.kind == 0) {
                m.a += to.x - from.x;
                m.b += to.y - from.y;
            }
            extra.push_back(m);
            list2.push_back(&extra.back());
            break;
        }
        case 3:
            changed.push_back(e);
            change(changed.back());
            list2.push_back(&changed.back());
            break;
        default:
            break;
        }
        // The added entities go in among the others.
        if (i % 100 == 50 && static_cast<long>(extra.size()) < 2 * k) {
            const Point2d o = cellOrigin(freeCell++);
            extra.push_back(makeDesc(kKinds[(i / 100) % 20], o.x, o.y, rng, -1));
            list2.push_back(&extra.back());
        }
    }

    for (const Desc* e : list1) {
        ICadEdo* edo = addToModel(pair->model1, *e, Point2d());
        const int fateOf = fate[static_cast<size_t>(e->id)];
        const int state = fateOf == 0 ? 1 : fateOf == 3 ? 4 : 3;
        pair->expected.emplace_back(edo, state);
        ++pair->histogram1[static_cast<size_t>(state)];
    }
    for (const Desc* e : list2) {
        ICadEdo* edo = addToModel(pair->model2, *e, kShift);
        int state = 1;
        if (e->id < 0 || (e >= extra.data() && e < extra.data() + extra.size()))
            state = 2; // added or moved
        else if (e >= changed.data() && e < changed.data() + changed.size())
            state = 4;
        pair->expected.emplace_back(edo, state);
        ++pair->histogram2[static_cast<size_t>(state)];
    }
    // One item per removed, added and changed entity, two per moved one.
    pair->expectedItems = static_cast<int>(pair->histogram1[3] + pair->histogram2[2] + pair->histogram1[4]);

    pair->dxf1 = tempDir().filePath(QStringLiteral("drawing1-%1.dxf").arg(n));
    pair->dxf2 = tempDir().filePath(QStringLiteral("drawing2-%1.dxf").arg(n));
    if (!writeDrawing(pair->dxf1, list1, Point2d()) || !writeDrawing(pair->dxf2, list2, kShift)) {
        pair->dxf1.clear();
        pair->dxf2.clear();
    }
    return *(s_pairs[n] = std::move(pair));
}

// The pair sizes of a run: 10^5 entities per drawing, and 10^6 too with CONTRAVA_BENCH_LARGE=1.
inline std::vector<long> benchSizes()
{
    std::vector<long> sizes{100000};
    const char* large = std::getenv("CONTRAVA_BENCH_LARGE");
    if (large && std::atoi(large) != 0)
        sizes.push_back(1000000);
    return sizes;
}

} // namespace
