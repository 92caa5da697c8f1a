// A frame of many single-line TEXTs in the CAD viewer against a frame of as many LINEs, measured in the same
// run: two generated DXF drawings of 10^5 entities on one grid (each line lies where a text lies), each shown
// in a TCADViewer of 1024 x 768 and drawn after a pan step of a few pixels or a wheel step, at four scales
// of the texts' capitals: Fit (a few tenths of a pixel), boxes (2 pixels: too small to read), smallest
// readable (4 pixels: the most texts drawn as characters) and readable (12 pixels). Target: a frame of texts
// costs at most 1.5x the frame of lines at the same scale and step. CONTRAVA_BENCH_SMALL=1 takes 2 * 10^4.

#include "RatioReporter.h"

#include "viewers/TCADViewer.h"

#include "OdGsView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kFrameWidth = 1024, kFrameHeight = 768;
constexpr double kLimit = 1.5;
// The grid: a text of this height in each cell of this size.
constexpr double kTextHeight = 2.5, kCellWidth = 40.0, kCellHeight = 10.0;

enum Kind
{
    Texts,
    Lines
};

struct Scale
{
    const char* name;
    double pixels; // of the text height on the screen; 0 for Fit
};
const Scale kScales[] = {{"fit", 0.0}, {"boxes", 2.0}, {"smallest-readable", 4.0}, {"readable", 12.0}};

enum Step
{
    Pan,
    Wheel
};

QTemporaryDir& tempDir()
{
    static QTemporaryDir s_dir;
    return s_dir;
}

long entityCount()
{
    const char* small = std::getenv("CONTRAVA_BENCH_SMALL");
    return small && std::atoi(small) != 0 ? 20000 : 100000;
}

// n entities on a square grid, in seven colours on five layers: a text "TAG-nnnnn", or a line across the
// place the text takes.
std::string drawingOf(Kind kind, long n)
{
    const std::string path =
        tempDir()
            .filePath(QStringLiteral("%1-%2.dxf").arg(kind == Texts ? "texts" : "lines").arg(n))
            .toStdString();
    std::ofstream out(path);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(n))));
    char tag[16];
    for (long i = 0; i < n; ++i) {
        const double x = kCellWidth * static_cast<double>(i % side);
        const double y = kCellHeight * static_cast<double>(i / side);
        out << "0\n" << (kind == Texts ? "TEXT" : "LINE") << "\n8\nL" << i % 5 << "\n62\n" << 1 + i % 7;
        out << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n";
        if (kind == Texts) {
            std::snprintf(tag, sizeof tag, "TAG-%05ld", i % 100000);
            out << "40\n" << kTextHeight << "\n1\n" << tag << "\n";
        } else {
            out << "11\n" << x + 8 * kTextHeight << "\n21\n" << y + kTextHeight << "\n31\n0\n";
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

// One viewer per drawing, opened once; all gone before the application object.
std::map<Kind, std::unique_ptr<TCADViewer>> g_viewers;

TCADViewer& viewerOf(Kind kind)
{
    std::unique_ptr<TCADViewer>& v = g_viewers[kind];
    if (!v) {
        v = std::make_unique<TCADViewer>();
        v->resize(kFrameWidth, kFrameHeight);
        v->open(QString::fromStdString(drawingOf(kind, entityCount())));
    }
    return *v;
}

// Fit, then the scale at which a text is the given number of pixels high, about the centre.
void setScale(TCADViewer& viewer, const Scale& scale)
{
    viewer.zoomAll();
    if (scale.pixels <= 0.0)
        return;
    caddb::OdGsView* view = viewer.getActiveTopGsView();
    const caddb::OdGeMatrix3d m = view->worldToDeviceMatrix();
    const double pixelsPerUnit = std::hypot(m(0, 0), m(1, 0));
    view->zoom(scale.pixels / (kTextHeight * pixelsPerUnit));
}

void frame(benchmark::State& state, Kind kind, const Scale& scale, Step move)
{
    TCADViewer& viewer = viewerOf(kind);
    if (!viewer.getActiveTopGsView()) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    setScale(viewer, scale);
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    viewer.render(&image); // the first frame builds the picture and shapes the texts in view
    caddb::OdGsView* view = viewer.getActiveTopGsView();
    const caddb::OdGeMatrix3d m = view->worldToDeviceMatrix();
    const double pixel = 1.0 / std::hypot(m(0, 0), m(1, 0));
    int step = 0;
    for (auto _ : state) {
        // A pan step of a few pixels as a drag makes it, or a wheel step about the centre, to and fro.
        const bool back = step++ % 2;
        if (move == Pan)
            view->dolly(caddb::OdGeVector3d((back ? -5.0 : 5.0) * pixel, 0.0, 0.0));
        else
            view->zoom(back ? 0.75 : 4.0 / 3.0);
        viewer.render(&image);
    }
}

std::string nameOf(Kind kind, const Scale& scale, Step move)
{
    return std::string(kind == Texts ? "frame_texts/" : "frame_lines/") + scale.name +
           (move == Pan ? "/pan" : "/wheel");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Scale& scale : kScales)
        for (Step move : {Pan, Wheel})
            // Lines and texts in turn, so that both meet the same load of a shared machine.
            for (Kind kind : {Lines, Texts})
                benchmark::RegisterBenchmark(
                    nameOf(kind, scale, move).c_str(),
                    [kind, scale, move](benchmark::State& st) { frame(st, kind, scale, move); })
                    ->Iterations(4)
                    ->Repetitions(3)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_viewers.clear();
    std::printf("\n");
    RatioReporter::Tally tally;
    const std::string n = std::to_string(entityCount());
    for (const Scale& scale : kScales)
        for (Step move : {Pan, Wheel})
            tally.add(RatioReporter::printRatio(
                "frame of texts / frame of lines, " + n + ", " + scale.name +
                    (move == Pan ? ", pan" : ", wheel"),
                RatioReporter::best(reporter.bestReal, nameOf(Texts, scale, move)),
                RatioReporter::best(reporter.bestReal, nameOf(Lines, scale, move)), kLimit, 66));
    tally.print();
    return 0;
}
