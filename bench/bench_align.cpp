// The automatic alignment run when a drawing pair opens, against the import of one of the two drawings from
// DXF. Drawing 1 is the comparison benches' generated drawing; drawing 2 is a copy with 1 % of its entities
// removed, 1 % moved and 1 % added, then shifted (and in the second case also scaled). Both are written as
// DXF and imported as the program imports them; the alignment is the one the program runs on the two
// imported drawings (CalcParamsThread::calcParams). Each run must find the planted transform.
//
// 300 000 entities per drawing; CONTRAVA_BENCH_ALIGN_N sets another count. Target: alignment <= 0.5x import.

#include "BestOf.h"
#include "ComparePair.h"
#include "RatioReporter.h"

#include "compare/GDWGCompareOptions.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "workspaces/drawing/CalcParamsThread.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kTarget = 0.5;
constexpr int kRuns = 3;

struct Case
{
    const char* name;
    double scale;
    Point2d shift;
};

// An entity of drawing 1 as drawing 2 holds it before the shift: every length multiplied by scale.
Desc scaled(Desc e, double scale)
{
    e.x *= scale;
    e.y *= scale;
    switch (e.kind) {
    case 0: // the end point
        e.a *= scale;
        e.b *= scale;
        break;
    case 1: // radius
    case 2:
    case 3: // text height
        e.a *= scale;
        break;
    default: // hatch width and height
        e.a *= scale;
        e.b *= scale;
        break;
    }
    return e;
}

// Drawing 2 of the pair: drawing 1 less 1 % removed and 1 % moved to free cells, 1 % added in free cells.
std::vector<Desc> drawing2Of(const Drawing1& d1, std::mt19937& rng, double scale)
{
    const long n = static_cast<long>(d1.descs.size());
    const long k = n / 100;
    std::vector<int> fate(static_cast<size_t>(n), 0); // 0 kept, 1 removed, 2 moved
    std::vector<long> pick(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        pick[static_cast<size_t>(i)] = i;
    std::shuffle(pick.begin(), pick.end(), rng);
    for (long j = 0; j < 2 * k; ++j)
        fate[static_cast<size_t>(pick[static_cast<size_t>(j)])] = 1 + static_cast<int>(j / k);
    std::vector<Desc> out;
    out.reserve(static_cast<size_t>(n + k));
    long freeCell = n;
    for (long i = 0; i < n; ++i) {
        Desc e = d1.descs[static_cast<size_t>(i)];
        const int f = fate[static_cast<size_t>(i)];
        if (f == 2) {
            const Point2d to = d1.cellOrigin(freeCell++);
            const Point2d from = d1.cellOrigin(i);
            e.x += to.x - from.x;
            e.y += to.y - from.y;
            if (e.kind == 0) {
                e.a += to.x - from.x;
                e.b += to.y - from.y;
            }
        }
        if (f != 1)
            out.push_back(scaled(e, scale));
        if (i % 100 == 50) {
            const Point2d o = d1.cellOrigin(freeCell++);
            out.push_back(scaled(makeDesc(kKinds[(i / 100) % 20], o.x, o.y, rng, -1), scale));
        }
    }
    return out;
}

bool import(const QString& path, GCadModel& model)
{
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QString(), &model))
        return false;
    model.notifyListeners(4); // the import job's last step: the normal form
    return true;
}

bool found(const GDWGCompareOptions& o, const Case& c)
{
    const double tolerance = 1e-6 * (1.0 + std::abs(c.shift.x) + std::abs(c.shift.y));
    return std::abs(o.getScale() - c.scale) <= 1e-9 * c.scale &&
           std::abs(o.getOffset().x - c.shift.x) <= tolerance &&
           std::abs(o.getOffset().y - c.shift.y) <= tolerance;
}

long entityCount()
{
    const char* text = std::getenv("CONTRAVA_BENCH_ALIGN_N");
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? n : 300000;
}

// One case: false when a drawing cannot be written or read or the alignment misses the planted transform.
bool runCase(const Case& c, long n, const QString& dir)
{
    const std::unique_ptr<Drawing1> d1 = makeDrawing1(n);
    const std::vector<Desc> d2 = drawing2Of(*d1, d1->rng, c.scale);
    std::vector<const Desc*> list1, list2;
    for (const Desc& e : d1->descs)
        list1.push_back(&e);
    for (const Desc& e : d2)
        list2.push_back(&e);
    const QString path1 = dir + QStringLiteral("/align1.dxf");
    const QString path2 = dir + QStringLiteral("/align2-%1.dxf").arg(QString::fromLatin1(c.name));
    if (!writeDrawing(path1, list1, Point2d()) || !writeDrawing(path2, list2, c.shift)) {
        std::printf("%s: cannot write the drawings\n", c.name);
        return false;
    }
    GCadModel model2;
    if (!import(path2, model2)) {
        std::printf("%s: cannot import drawing 2\n", c.name);
        return false;
    }
    // Every run's drawing 1 is kept to the end, so that no run's time holds the freeing of the last one.
    std::vector<std::unique_ptr<GCadModel>> models1;
    GDWGCompareOptions result;
    BestTimes importTime, alignTime;
    const bool ok = bestOfAlternating(
        kRuns,
        [&] {
            models1.push_back(std::make_unique<GCadModel>());
            return import(path1, *models1.back());
        },
        [&] {
            result = CalcParamsThread::calcParams(models1.back().get(), &model2);
            return found(result, c);
        },
        importTime, alignTime);
    std::printf(
        "%s (%ld entities per drawing, scale %g, shift %g, %g): found scale %.17g, offset %.17g, %.17g\n",
        c.name, n, c.scale, c.shift.x, c.shift.y, result.getScale(), result.getOffset().x,
        result.getOffset().y);
    if (!ok) {
        std::printf("%s: the import failed or the alignment did not find the planted transform\n", c.name);
        return false;
    }
    std::printf("%s: import of drawing 1 %.3f s, alignment %.3f s (best of %d each, taken in turn)\n", c.name,
                importTime.wall, alignTime.wall, kRuns);
    RatioReporter::printRatio(std::string(c.name) + ": alignment / import", alignTime.wall, importTime.wall,
                              kTarget);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir& dir = tempDir();
    if (!dir.isValid()) {
        std::printf("bench_align: no temporary folder\n");
        return 1;
    }
    const long n = entityCount();
    bool ok = true;
    for (const Case& c : {Case{"shifted", 1.0, Point2d(5000.0, -3000.0)},
                          Case{"shifted_and_scaled", 2.5, Point2d(-1234.5, 4321.25)}})
        ok = runCase(c, n, dir.path()) && ok;
    std::fflush(stdout);
    return ok ? 0 : 1;
}
