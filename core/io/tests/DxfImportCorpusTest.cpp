// Every sample drawing through the real CAD importer and the record conversion into a model. The entity
// counts per kind of every layout are kept in dxf_import_counts.txt beside this file; after a deliberate
// change to the reader or the conversion, run the tests with CONTRAVA_UPDATE_GOLDEN=1 to write the counts
// of the drawings they import into the file (one test process at a time, e.g. the test program itself
// with --gtest_filter=*DxfImportCorpus*), and review the difference by eye.

#include "CorpusData.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The compiler joins the two pieces, so CONTRAVA_SOURCE_DIR has to be a string literal; reading
// and updating both go through this one path.
const char* const kGoldenFile = CONTRAVA_SOURCE_DIR "/core/io/tests/dxf_import_counts.txt";

QString drawingsDir()
{
    return corpusDir() + "/dxf";
}

// Runs while the parameterized tests are being registered, before a test body has started, so it
// cannot skip or fail by itself.
std::vector<std::string> listDrawings()
{
    std::vector<std::string> names;
    const QStringList files = QDir(drawingsDir()).entryList({"*.dxf", "*.DXF"}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        names.push_back(f.toStdString());
    // An empty list would register no test at all; the placeholder gives one that can report the
    // skip. It carries the extension because the test name generator cuts four characters off.
    if (names.empty())
        names.push_back(std::string(corpusAbsentParam()) + ".dxf");
    return names;
}

// Only the presence of the variable counts, so an empty value or 0 switches updating on as well.
bool updating()
{
    return qEnvironmentVariableIsSet("CONTRAVA_UPDATE_GOLDEN");
}

// Golden lines by drawing, in file order.
std::map<QString, QStringList> readGolden()
{
    std::map<QString, QStringList> golden;
    QFile file(QString::fromUtf8(kGoldenFile));
    // A file that cannot be opened gives an empty map: an update then starts from nothing, and a
    // comparison reports that the drawing has no golden counts.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return golden;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The text before the first separator is the key, but the whole line is kept: "a.dxf |
        // Model | 3 0 1 0 0" is stored unchanged under "a.dxf" and later compared as it stands.
        golden[line.section(" | ", 0, 0)].append(line);
    }
    return golden;
}

// Lines found by this run, written out at the end when updating.
std::map<QString, QStringList>& collected()
{
    // Built on first use and shared by the test bodies that fill it and the environment that
    // writes it out.
    static std::map<QString, QStringList> s_lines;
    return s_lines;
}

class GoldenWriter : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // A run in which no drawing got as far as its counts leaves the file untouched.
        if (!updating() || collected().empty())
            return;
        // Merged into what is there: ctest runs each drawing in a process of its own.
        std::map<QString, QStringList> lines = readGolden();
        // A drawing of this run replaces its whole entry, while the others keep their lines.
        // Entries of deleted drawings therefore stay until someone removes them;
        // GoldenNamesOnlyExistingDrawings reports them.
        for (const auto& entry : collected())
            lines[entry.first] = entry.second;
        // QSaveFile writes to a temporary file and replaces the target on commit, so an update
        // that breaks off leaves the old counts in place.
        QSaveFile file(QString::fromUtf8(kGoldenFile));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << "# Entities per kind of every layout of the sample drawings in dxf/, as imported.\n";
        out << "# drawing | layout | lines arcs circles texts hatches\n";
        for (const auto& entry : lines) {
            for (const QString& line : entry.second)
                out << line << '\n';
        }
        // The stream buffers its text, so it must be flushed before the commit or the tail would
        // be missing from the file.
        out.flush();
        file.commit();
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so it must not be deleted here.
const auto* g_goldenWriter = ::testing::AddGlobalTestEnvironment(new GoldenWriter);

bool finiteBox(const HarlDiffer::Box2d& b)
{
    return std::isfinite(b.minx) && std::isfinite(b.miny) && std::isfinite(b.maxx) && std::isfinite(b.maxy);
}

class DxfImportCorpusTest : public ::testing::TestWithParam<std::string>
{
};

// A failed ASSERT leaves before the lines are collected, so during an update a drawing that does
// not import keeps its old golden lines. A failed EXPECT still lets the new ones through.
TEST_P(DxfImportCorpusTest, EntityCountsPerKindAreStable)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString name = QString::fromStdString(GetParam());
    GDwgFileImporter importer(drawingsDir() + "/" + name);
    QStringList layouts;
    ASSERT_TRUE(importer.getLayoutNames(layouts));
    ASSERT_FALSE(layouts.isEmpty());

    QStringList lines;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        // A model for each layout, so that counts do not add up from one layout to the next.
        GCadModel model;
        ASSERT_TRUE(importer.importLayout(layout, &model));
        EXPECT_EQ(importer.skippedRecords(), 0) << "the reader delivered malformed records";
        int counts[5] = {0, 0, 0, 0, 0};
        int unfinite = 0;
        std::unique_ptr<ICadEdoIterator> it(model.createIterator());
        while (it->moveNext()) {
            ICadEdo* edo = it->current();
            // The type is the index into the counts, in the order the golden header names the
            // kinds. Other types are not counted, but their boxes are still checked.
            if (edo->getType() >= 0 && edo->getType() < 5)
                ++counts[edo->getType()];
            if (!finiteBox(edo->getBox()))
                ++unfinite;
        }
        EXPECT_EQ(unfinite, 0) << "entities with non-finite coordinates";
        lines.append(QStringLiteral("%1 | %2 | %3 %4 %5 %6 %7")
                         .arg(name, layout)
                         .arg(counts[0])
                         .arg(counts[1])
                         .arg(counts[2])
                         .arg(counts[3])
                         .arg(counts[4]));
    }

    if (updating()) {
        collected()[name] = lines;
        return;
    }
    const std::map<QString, QStringList> golden = readGolden();
    const auto found = golden.find(name);
    // Has to be an ASSERT, since the iterator is dereferenced right after it.
    ASSERT_NE(found, golden.end()) << "no golden counts for " << GetParam()
                                   << "; run with CONTRAVA_UPDATE_GOLDEN=1 and review the file";
    // Comparing the joined text also catches layouts that were added, lost or reordered.
    EXPECT_EQ(lines.join('\n').toStdString(), found->second.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Drawings, DxfImportCorpusTest, ::testing::ValuesIn(listDrawings()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id;
                             // GoogleTest names may hold only letters, digits and underscores and
                             // must be unique: "plan-2.dxf" becomes "plan_2", so a "plan_2.dxf"
                             // beside it would clash. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char c : info.param.substr(0, info.param.size() - 4))
                                 id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

// The reverse of the check in EntityCountsPerKindAreStable, which finds drawings without an entry.
TEST(DxfImportCorpus, GoldenNamesOnlyExistingDrawings)
{
    if (updating())
        GTEST_SKIP() << "rewriting the golden file";
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const std::vector<std::string> drawings = listDrawings();
    ASSERT_FALSE(drawings.empty()) << "no sample drawings in " << drawingsDir().toStdString();
    for (const auto& entry : readGolden())
        EXPECT_NE(std::find(drawings.begin(), drawings.end(), entry.first.toStdString()), drawings.end())
            << entry.first.toStdString();
}

// Truncated, binary, garbage and odd drawings: each either fails to open or imports whatever it yields.
TEST(DxfImportCorpus, BadDrawingsNeverCrash)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QDir dir(corpusDir() + "/bad");
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        GDwgFileImporter importer(dir.filePath(f));
        QStringList layouts;
        if (!importer.getLayoutNames(layouts))
            continue;
        for (const QString& layout : layouts) {
            GCadModel model;
            // The result is ignored on purpose, as a damaged layout may fail halfway; whatever
            // reached the model must still have finite coordinates.
            importer.importLayout(layout, &model);
            std::unique_ptr<ICadEdoIterator> it(model.createIterator());
            while (it->moveNext())
                EXPECT_TRUE(finiteBox(it->current()->getBox()));
        }
    }
}

// Needs no corpus and so does not skip: the path is missing with or without the sample drawings.
TEST(DxfImportCorpus, MissingDrawingFailsCleanly)
{
    GDwgFileImporter importer(drawingsDir() + "/no-such-drawing.dxf");
    QStringList layouts;
    EXPECT_FALSE(importer.getLayoutNames(layouts));
    EXPECT_TRUE(layouts.isEmpty());
    GCadModel model;
    EXPECT_FALSE(importer.importLayout("Model", &model));
    EXPECT_EQ(model.getEdoCount(), 0);
}

} // namespace
