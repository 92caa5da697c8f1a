// Page 1 of every corpus PDF opened, loaded and rendered through VNLPdfPage at 150 and 300 dpi, against
// the command-line peers on the same file: `mutool draw` (no output) and `pdftoppm` (PPM). Wall time,
// best of 5. Targets: at most 1.2x mutool draw, at most pdftoppm. Also words per second.
#include "BestOf.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
const int kDpis[] = {150, 300};

enum Peer
{
    Ours,
    Mutool,
    Pdftoppm,
};
const char* const kPeerNames[] = {"VNLPdfPage", "mutool_draw", "pdftoppm"};

// Best wall time in seconds per (file, dpi, peer).
std::map<std::tuple<std::string, int, int>, double>& best()
{
    static std::map<std::tuple<std::string, int, int>, double> table;
    return table;
}

bool renderOurs(const QString& path, int dpi)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    VNLPdfDocument doc = VNLPdfDocument::openMemory(path, file.readAll());
    VNLPdfPage page = doc.page(0);
    const QImage image = page.renderToImage(dpi / 72.0);
    benchmark::DoNotOptimize(image.constBits());
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    return !image.isNull();
}

void measure(benchmark::State& state, const QString& path, int dpi, int peer)
{
    const std::string file = QFileInfo(path).fileName().toStdString();
    const std::string dpiText = std::to_string(dpi);
    QTemporaryDir out;
    const std::string prefix = out.filePath("page").toStdString();
    std::function<bool()> run;
    if (peer == Ours)
        run = [&] { return renderOurs(path, dpi); };
    else if (peer == Mutool)
        run = [&] { return runQuietly({"mutool", "draw", "-q", "-r", dpiText, path.toStdString(), "1"}); };
    else
        run = [&] {
            return runQuietly({"pdftoppm", "-r", dpiText, "-f", "1", "-l", "1", path.toStdString(), prefix});
        };
    double s = -1;
    for (auto _ : state) {
        s = bestOf(kRuns, run);
        if (s < 0) {
            state.SkipWithError("the run failed (is the peer installed?)");
            return;
        }
        state.SetIterationTime(s);
    }
    state.counters["best_ms"] = s * 1000;
    best()[{file, dpi, peer}] = s;
}

void measureWords(benchmark::State& state, const QStringList& paths)
{
    std::vector<QByteArray> bytes;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes.push_back(file.readAll());
    }
    qint64 words = 0;
    for (auto _ : state) {
        for (const QByteArray& b : bytes) {
            const VNLPdfDocument doc = VNLPdfDocument::openMemory("words.pdf", b);
            for (const VNLPdfTextPage& page : doc.textPages(0, 0))
                words += page.words.size();
        }
    }
    state.counters["words_per_s"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
}

void printTargets(const QStringList& paths)
{
    std::printf("\nPage 1 open+load+render, best of %d (ratio to peer; targets: <= 1.2x mutool draw, <= 1.0x "
                "pdftoppm)\n",
                kRuns);
    int met = 0, missed = 0, unmeasured = 0;
    for (const QString& path : paths) {
        const std::string file = QFileInfo(path).fileName().toStdString();
        for (int dpi : kDpis) {
            const auto ours = best().find({file, dpi, Ours});
            const auto mutool = best().find({file, dpi, Mutool});
            const auto ppm = best().find({file, dpi, Pdftoppm});
            if (ours == best().end() || mutool == best().end() || ppm == best().end())
                continue;
            const double rm = RatioReporter::ratio(ours->second, mutool->second);
            const double rp = RatioReporter::ratio(ours->second, ppm->second);
            // Both targets at once; none when either ratio is not a measure.
            RatioReporter::Verdict v = RatioReporter::NotMeasured;
            if (RatioReporter::measured(rm) && RatioReporter::measured(rp))
                v = rm <= 1.2 && rp <= 1.0 ? RatioReporter::Met : RatioReporter::Missed;
            (v == RatioReporter::Met ? met : v == RatioReporter::Missed ? missed : unmeasured)++;
            std::printf(
                "  %-38s %3d dpi: ours %7.1f ms, mutool %7.1f ms (%.2fx), pdftoppm %7.1f ms (%.2fx)  %s\n",
                file.c_str(), dpi, ours->second * 1000, mutool->second * 1000, rm, ppm->second * 1000, rp,
                RatioReporter::text(v));
        }
    }
    std::printf("targets met: %d, missed: %d, not measured: %d\n", met, missed, unmeasured);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QStringList paths;
    const QDir corpus(QStringLiteral(CONTRAVA_DATA_DIR "/pdf"));
    for (const QString& name : corpus.entryList({"*.pdf"}, QDir::Files, QDir::Name))
        paths << corpus.filePath(name);
    if (paths.isEmpty())
        std::printf("bench_pdfrender: no PDFs in %s\n", qPrintable(corpus.path()));
    for (const QString& path : paths) {
        for (int dpi : kDpis) {
            for (int peer : {Ours, Mutool, Pdftoppm}) {
                const std::string name = std::string("render/") + kPeerNames[peer] + "/" +
                                         std::to_string(dpi) + "dpi/" +
                                         QFileInfo(path).fileName().toStdString();
                benchmark::RegisterBenchmark(name.c_str(), measure, path, dpi, peer)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    if (!paths.isEmpty())
        benchmark::RegisterBenchmark("words/corpus_all_pages", measureWords, paths)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTargets(paths);
    return 0;
}
