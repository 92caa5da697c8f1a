// List comparison and arithmetic expressions against their bare peers, side by side in one run:
// - KVXCompareItemWrap::compare of 5,000 rows (10 inserted, 10 removed) against a plain LCS of the same keys
//   (target: at most 5x);
// - KVXParseArithmetic::calc of a 20-name expression against muparser evaluating the substituted text
//   (target: at most 3x).
#include "KVXCompareItemWrap.h"
#include "KVXDictCustomItem.h"
#include "KVXParseArithmetic.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <QMap>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds two fixed inputs, a pair of key lists and a bracketed formula, and times each subject and
// its bare peer on the same one. The inputs sit in function statics made on first use, and the
// benchmark bodies fetch them before their timing loops, so building them is not timed. The two
// list benchmarks check their row or pair count after the loop and report an error if it is off.
// main runs the benchmarks through a reporter, then looks the times up by name and prints three
// ratios; a missed target shows only in that text, as the exit code stays 0.
constexpr int kRows = 5000;
constexpr int kNames = 20;

class KeyComparer : public KVXCompareItemWrap
{
public:
    // Matches on the key alone, ignoring both indexes and the flag, so it accepts the same pairs
    // as the string equality in plainLcs.
    bool isMatch(KVXCustomItem* srcItem, int, KVXCustomItem* dstItem, int, bool&) override
    {
        return srcItem->asString(QStringLiteral("Key")) == dstItem->asString(QStringLiteral("Key"));
    }
};

struct Lists
{
    QStringList srcKeys, dstKeys;
    // Owns the rows of both lists; src and dst only borrow them. Growth of the vector moves the
    // unique_ptrs, not the rows, so the pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<KVXDictCustomItem>> items;
    QList<KVXCustomItem*> src, dst;

    Lists()
    {
        for (int i = 0; i < kRows; ++i)
            srcKeys << QStringLiteral("row%1").arg(i);
        dstKeys = srcKeys;
        // Going from the highest k down keeps each edit below the earlier ones, so an inserted key
        // is never removed. For k = 9, row4300 goes and new9 lands at 4420; for k = 8, row3850
        // goes and new8 lands at 3940. Ten rows leave and ten arrive, so the size stays 5,000 and
        // 4,990 keys are shared.
        for (int k = 9; k >= 0; --k) {
            dstKeys.removeAt(250 + k * 450);
            dstKeys.insert(100 + k * 480, QStringLiteral("new%1").arg(k));
        }
        src = make(srcKeys);
        dst = make(dstKeys);
    }
    QList<KVXCustomItem*> make(const QStringList& keys)
    {
        QList<KVXCustomItem*> list;
        for (const QString& key : keys) {
            items.push_back(std::make_unique<KVXDictCustomItem>());
            items.back()->setAsString(QStringLiteral("Key"), key);
            items.back()->setAsString(QStringLiteral("Description"), key);
            list << items.back().get();
        }
        return list;
    }
};

Lists& lists()
{
    static Lists l;
    return l;
}

// The textbook LCS table with the walk back that yields the aligned pairs.
int plainLcs(const QStringList& a, const QStringList& b)
{
    const int n = a.size(), m = b.size();
    // Row 0 and column 0 stay zero as the base case. 16 bits hold the longest possible match,
    // 5,000, and keep the 5,001 x 5,001 table near 50 MB; its allocation is part of the timed
    // call.
    std::vector<quint16> t(static_cast<size_t>(n + 1) * (m + 1), 0);
    auto at = [&](int i, int j) -> quint16& { return t[static_cast<size_t>(i) * (m + 1) + j]; };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            at(i, j) =
                a.at(i - 1) == b.at(j - 1) ? at(i - 1, j - 1) + 1 : std::max(at(i - 1, j), at(i, j - 1));
    int pairs = 0;
    // Starts at the far corner and stops once either list is used up, since nothing left can pair.
    // On a tie it drops the key of a: for A,B against B,A it skips B, then pairs A, giving 1.
    for (int i = n, j = m; i > 0 && j > 0;) {
        if (a.at(i - 1) == b.at(j - 1)) {
            ++pairs;
            --i;
            --j;
        } else if (at(i - 1, j) >= at(i, j - 1)) {
            --i;
        } else {
            --j;
        }
    }
    return pairs;
}

void BM_Compare(benchmark::State& state)
{
    Lists& l = lists();
    KeyComparer comparer;
    for (auto _ : state) {
        comparer.compare(l.src, l.dst);
        benchmark::DoNotOptimize(comparer.getSrcCmpList().size());
    }
    // 4,990 shared rows plus 10 only in src and 10 only in dst make 5,010.
    if (comparer.getSrcCmpList().size() != kRows + 10)
        state.SkipWithError("the comparison did not align 5,010 rows");
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainLcs(benchmark::State& state)
{
    Lists& l = lists();
    int pairs = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pairs = plainLcs(l.srcKeys, l.dstKeys));
    if (pairs != kRows - 10)
        state.SkipWithError("the LCS did not find 4,990 pairs");
}
BENCHMARK(BM_PlainLcs)->Unit(benchmark::kMillisecond)->Iterations(10);

struct Formula
{
    QString expr;
    QMap<QString, double> values;
    std::string substituted;

    Formula()
    {
        const char* ops = "+-*/";
        for (int i = 0; i < kNames; ++i) {
            const QString name = QStringLiteral("Q%1").arg(i);
            // Values run from 1.25 to 20.25, so no division meets a zero.
            values.insert(name, 1.25 + i);
            if (i > 0)
                expr += QLatin1Char(ops[i % 4]);
            expr += QStringLiteral("[%1]").arg(name);
        }
        QString text = expr;
        // Substitutes in a copy, as BM_Calc still needs the names in expr. Done here, the
        // substitution costs the muparser runs nothing.
        KVXParseArithmetic().beforeCalc(text, values, QStringLiteral("["), QStringLiteral("]"));
        substituted = text.toStdString();
    }
};

Formula& formula()
{
    static Formula f;
    return f;
}

void BM_Calc(benchmark::State& state)
{
    Formula& f = formula();
    double result = 0;
    for (auto _ : state) {
        KVXParseArithmetic::calc(f.expr, result, f.values, QStringLiteral("["), QStringLiteral("]"), false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Calc)->Unit(benchmark::kMicrosecond);

// A one-off evaluation: a parser made for the text, as calc does.
void BM_MuparserFresh(benchmark::State& state)
{
    Formula& f = formula();
    for (auto _ : state) {
        mu::Parser parser;
        parser.SetExpr(f.substituted);
        benchmark::DoNotOptimize(parser.Eval());
    }
}
BENCHMARK(BM_MuparserFresh)->Unit(benchmark::kMicrosecond);

// One parser kept for every text: the floor of parsing and computing alone.
void BM_MuparserReused(benchmark::State& state)
{
    Formula& f = formula();
    mu::Parser parser;
    for (auto _ : state) {
        // Setting the text again makes Eval parse it anew; otherwise later rounds would only rerun
        // the stored bytecode.
        parser.SetExpr(f.substituted);
        benchmark::DoNotOptimize(parser.Eval());
    }
}
BENCHMARK(BM_MuparserReused)->Unit(benchmark::kMicrosecond);

// A target of 0 or less means the ratio is only informative. An unmeasured ratio still goes to
// RatioReporter, whatever the target.
void printRatio(const char* what, double ours, double peer, double target)
{
    const double ratio = RatioReporter::ratio(ours, peer);
    if (target <= 0 && RatioReporter::measured(ratio))
        std::printf("%-52s %.2fx (no target)\n", what, ratio);
    else
        RatioReporter::printRatio(what, ours, peer, target, 52);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    printRatio("compare of 5,000 rows / plain LCS of the keys", reporter.find("BM_Compare"),
               reporter.find("BM_PlainLcs"), 5);
    printRatio("calc of 20 names / muparser on the substituted text", reporter.find("BM_Calc"),
               reporter.find("BM_MuparserFresh"), 3);
    printRatio("calc of 20 names / muparser with a kept parser", reporter.find("BM_Calc"),
               reporter.find("BM_MuparserReused"), 0);
    return 0;
}
