// Exporting a drawing model to PDF (page objects, content, fonts, layers, compression, atomic write) against
// two floors measured in the same run: importing the same DXF into a model, which a user already waits for
// before an export, and `mutool draw -F pdf` rewriting the exported file (MuPDF parsing and writing the same
// page). Wall time, best of 5. Targets: the export takes at most 1x the import and at most 2x mutool.
#include "BestOf.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "io/GDwgFileImporter.h"
#include "io/GPdfExport.h"
#include "io/GPdfExportContext.h"
#include "model/GCadModel.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRuns = 5;
constexpr double kImportTarget = 1.0;
constexpr double kMutoolTarget = 2.0;
const QString kDrawing = corpusPath(QStringLiteral("dxf/dxfjson_A_000217_plan_section.dxf"));

struct Shared
{
    QTemporaryDir dir;
    std::unique_ptr<GCadModel> model;
    QString pdf;
    double exportSeconds = -1, importSeconds = -1, mutoolSeconds = -1;
    qint64 pdfBytes = 0;
};

Shared& shared()
{
    static Shared s;
    return s;
}

bool importDrawing(std::unique_ptr<GCadModel>* out)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(kDrawing);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return false;
    model->notifyListeners(4);
    *out = std::move(model);
    return true;
}

void measureImport(benchmark::State& state)
{
    Shared& s = shared();
    for (auto _ : state) {
        s.importSeconds = bestOf(kRuns, [&] { return importDrawing(&s.model); });
        if (s.importSeconds < 0) {
            state.SkipWithError("the import failed");
            return;
        }
        state.SetIterationTime(s.importSeconds);
    }
    state.counters["entities"] = s.model->getEdoCount();
}

void measureExport(benchmark::State& state)
{
    Shared& s = shared();
    if (!s.model) {
        state.SkipWithError("no model");
        return;
    }
    s.pdf = s.dir.filePath(QStringLiteral("plan_section.pdf"));
    for (auto _ : state) {
        s.exportSeconds = bestOf(kRuns, [&] {
            GPdfExportContext context;
            return exportModelToPdf(s.model.get(), context, s.pdf);
        });
        if (s.exportSeconds < 0) {
            state.SkipWithError("the export failed");
            return;
        }
        state.SetIterationTime(s.exportSeconds);
    }
    s.pdfBytes = QFileInfo(s.pdf).size();
    state.counters["pdf_kB"] = double(s.pdfBytes) / 1024;
}

void measureMutool(benchmark::State& state)
{
    Shared& s = shared();
    if (s.pdf.isEmpty()) {
        state.SkipWithError("no exported PDF");
        return;
    }
    const std::string out = s.dir.filePath(QStringLiteral("rewritten.pdf")).toStdString();
    for (auto _ : state) {
        s.mutoolSeconds = bestOf(kRuns, [&] {
            return runQuietly({"mutool", "draw", "-q", "-F", "pdf", "-o", out, s.pdf.toStdString()});
        });
        if (s.mutoolSeconds < 0) {
            state.SkipWithError("mutool draw failed (mupdf-tools installed?)");
            return;
        }
        state.SetIterationTime(s.mutoolSeconds);
    }
}

void printTarget(const char* floor, double floorSeconds, double target)
{
    const Shared& s = shared();
    RatioReporter::printTarget(
        RatioReporter::format("  export vs %s:", floor), RatioReporter::ratio(s.exportSeconds, floorSeconds),
        RatioReporter::atMost(target),
        RatioReporter::format("export %7.1f ms vs %7.1f ms", s.exportSeconds * 1000, floorSeconds * 1000),
        38);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!QFileInfo::exists(kDrawing)) {
        std::printf("bench_pdfexport: %s is absent\n", qPrintable(kDrawing));
        return 0;
    }
    benchmark::RegisterBenchmark("import/dxf", measureImport)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/pdf", measureExport)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("mutool/draw-pdf", measureMutool)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    const Shared& s = shared();
    std::printf("\nPDF export of %s (%d entities, %lld kB PDF), best of %d\n",
                QFileInfo(kDrawing).fileName().toUtf8().constData(), s.model ? s.model->getEdoCount() : 0,
                static_cast<long long>(s.pdfBytes / 1024), kRuns);
    printTarget("the DXF import", s.importSeconds, kImportTarget);
    printTarget("mutool draw -F pdf", s.mutoolSeconds, kMutoolTarget);
    benchmark::Shutdown();
    return 0;
}
