// Exported PDFs through second readers: Poppler's pdfinfo and pdfimages, and our own PDF import, which
// must give back per kind what the export wrote (lines, one arc per curve piece, texts, one hatch per
// loop) at the places it wrote them, with the scale of the page's CAD information, the layer names and
// CJK texts. Also the CAD importer's PDF export and a comparison of a revision pair.

#include "CorpusData.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/GeomBase.h"
#include "io/GDwgFileImporter.h"
#include "io/GPdfArc.h"
#include "io/GPdfDocWriter.h"
#include "io/GPdfExport.h"
#include "io/GPdfExportContext.h"
#include "io/GPdfFileImporter.h"
#include "io/GPdfHatch.h"
#include "io/GPdfImage.h"
#include "io/GPdfLine.h"
#include "io/GPdfPage.h"
#include "io/GPdfText.h"
#include "io/GPdfTransform.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/GDifferProject.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace HarlDiffer;

namespace {

// Page units: coordinates are written as float32, read back as float32.
constexpr double kPointTolerance = 1e-3;
// One cubic per quarter turn follows its circle within this part of the radius.
constexpr double kQuarterCubicDeviation = 3e-4;

// The macro is a string literal, so it joins with the folder part at compile time; only the file
// name is added at run time.
QString testDrawing(const char* name)
{
    return QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/") + QLatin1String(name);
}

// Loads the model space of a drawing into a new model. A failed import gives null, so callers
// assert on the result before they use it.
std::unique_ptr<GCadModel> importDrawing(const QString& path)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return nullptr;
    model->notifyListeners(4);
    return model;
}

// What the import must give back, in page units, per kind and in the order written.
struct Expected
{
    // One curve piece as the import should return it. Start and end angles are not kept, so the
    // pieces of one arc look alike here.
    struct Arc
    {
        Point2d center;
        double radius;
    };
    std::vector<std::pair<Point2d, Point2d>> lines;
    std::vector<Arc> arcs;
    std::vector<std::pair<QString, Point2d>> texts;
    std::vector<int> hatchLoopSizes;
    std::set<QString> layers;
};

// Flattens the page objects into the lists the import should produce, mapping positions and radii
// with t into page units. The order of page.objects() is kept, because expectSameDrawing pairs
// entries by index.
Expected expectedOf(const GPdfPage& page, const GPdfTransform& t)
{
    Expected e;
    for (const auto& object : page.objects()) {
        if (!object->name().isEmpty())
            e.layers.insert(object->name());
        if (auto* arc = dynamic_cast<const GPdfArc*>(object.get())) {
            const int pieces = arc->curvePieces();
            // An arc that needs no curve pieces is expected as a straight line from its start to
            // its end; the loop below then adds nothing.
            if (pieces == 0)
                e.lines.emplace_back(t.map(arc->start()), t.map(arc->end()));
            Point2d centre;
            ArcCenter(arc->radius(), arc->end(), arc->start(), arc->kind(), centre);
            // The pieces of one arc share its centre and radius, so an arc of four pieces adds
            // four equal entries and must come back as four arcs.
            for (int i = 0; i < pieces; ++i)
                e.arcs.push_back({t.map(centre), t.length(arc->radius())});
        } else if (auto* line = dynamic_cast<const GPdfLine*>(object.get())) {
            const Point2d a = t.map(line->start()), b = t.map(line->end());
            // The ends are compared as float because that is the precision in the file. Ends at x
            // = 1000.00001 and 1000.00002 differ as doubles but both round to 1000.0f, so with
            // equal y that line is a point and is not expected back.
            if (float(a.x) != float(b.x) || float(a.y) != float(b.y)) // points are skipped by the import
                e.lines.emplace_back(a, b);
        } else if (auto* text = dynamic_cast<const GPdfText*>(object.get())) {
            // Text of nothing but white space is not expected back. The position stays at its
            // default, since texts are matched by content and order.
            const QString shown = text->text();
            if (!shown.trimmed().isEmpty())
                e.texts.emplace_back(shown, Point2d());
        } else if (auto* hatch = dynamic_cast<const GPdfHatch*>(object.get())) {
            // Loops of fewer than three points enclose no area and are left out. A hatch with an
            // outer loop and one hole of four points each adds two entries.
            for (const Loop* loop : *hatch->loops())
                if (loop->size() >= 3)
                    e.hatchLoopSizes.push_back(int(loop->size()));
        }
    }
    return e;
}

// The page the model driver makes, for the expectations.
std::unique_ptr<GPdfPage> pageOf(ICadModel* model)
{
    // The size has to equal the one the callers give to GPdfTransform::fit, or the expected
    // coordinates would be for another page than the exported one.
    auto page = std::make_unique<GPdfPage>(1200, 900);
    GPdfExportContext context;
    // Entities refer to their layer by id, so the context needs the layer table of the same model
    // before the first entity is added.
    context.layers = model->getLayers();
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext())
        page->addEntity(context, it->current(), true);
    return page;
}

// A PDF imported into a model again, with its entities sorted by kind. byKind holds raw pointers
// taken from model, so the struct has to be kept for as long as they are used.
struct ReadBack
{
    GCadModel model;
    double scale = 0; // page units per drawing unit, from the CAD information
    // Indexed by the entity type, as in byKind[EdoLine]; within a kind the entities stay in the
    // model's order.
    std::vector<ICadEdo*> byKind[5];
    std::set<QString> layers;
};

// Imports the first page of the PDF and sorts what it finds. Returns null when the import fails.
std::unique_ptr<ReadBack> readBack(const QString& pdf)
{
    auto r = std::make_unique<ReadBack>();
    GPdfFileImporter importer(pdf);
    if (!importer.importPage(0, &r->model))
        return nullptr;
    // The importer gives drawing units per page unit and the tests want the inverse: a scale of
    // 2.0 becomes 0.5 here. It is read after importPage because it comes from the page's own
    // information.
    r->scale = 1.0 / importer.scale();
    std::unique_ptr<ICadEdoIterator> it(r->model.createIterator());
    while (it->moveNext()) {
        ICadEdo* edo = it->current();
        // A type outside 0 to 4 has no slot in byKind and is left out; without the check the index
        // would run past the array.
        if (edo->getType() >= 0 && edo->getType() < 5)
            r->byKind[edo->getType()].push_back(edo);
    }
    // Takes the whole layer table of the model, including layers that no entity uses.
    for (int i = 0; i < r->model.getLayers()->size(); ++i)
        r->layers.insert(r->model.getLayers()->get(i)->getName());
    return r;
}

// Compares each axis on its own, limits included, and not the distance. With t = 0.001, offsets of
// 0.0008 in both x and y pass although the points are about 0.0011 apart.
bool near(const Point2d& a, const Point2d& b, double t)
{
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}

// Per kind, the read entities equal the written objects, in order and place.
void expectSameDrawing(const Expected& e, const ReadBack& r)
{
    // The model read back is in drawing units and the expectation in page units, so coordinates
    // and radii are multiplied by this. At 0.5, a point read at x = 200 is compared with x = 100
    // on the page.
    const double s = r.scale;
    // The sizes are asserted before the loops because both lists are indexed together. A fatal
    // failure returns from this function only; the calling test goes on.
    ASSERT_EQ(r.byKind[EdoLine].size(), e.lines.size());
    for (size_t i = 0; i < e.lines.size(); ++i) {
        auto* line = dynamic_cast<ICadLineEdo*>(r.byKind[EdoLine][i]);
        EXPECT_TRUE(near(line->getStartPoint() * s, e.lines[i].first, kPointTolerance)) << "line " << i;
        EXPECT_TRUE(near(line->getEndPoint() * s, e.lines[i].second, kPointTolerance)) << "line " << i;
    }
    ASSERT_EQ(r.byKind[EdoArc].size(), e.arcs.size());
    for (size_t i = 0; i < e.arcs.size(); ++i) {
        auto* arc = dynamic_cast<ICadArcEdo*>(r.byKind[EdoArc][i]);
        // The tolerance grows with the radius, since centre and radius are recovered from a cubic
        // that only approximates the circle. For a radius of 100 it is 0.0003 * 100 * 4 + 0.001 =
        // 0.121 page units.
        const double tolerance = kQuarterCubicDeviation * e.arcs[i].radius * 4 + kPointTolerance;
        EXPECT_NEAR(arc->getRadius() * s, e.arcs[i].radius, tolerance) << "arc " << i;
        EXPECT_TRUE(near(arc->getCenter() * s, e.arcs[i].center, tolerance)) << "arc " << i;
    }
    ASSERT_EQ(r.byKind[EdoText].size(), e.texts.size());
    for (size_t i = 0; i < e.texts.size(); ++i)
        EXPECT_EQ(dynamic_cast<ICadTextEdo*>(r.byKind[EdoText][i])->getText(), e.texts[i].first)
            << "text " << i;
    // Hatches are compared by their number, one for each expected loop.
    ASSERT_EQ(r.byKind[EdoHatch].size(), e.hatchLoopSizes.size());
    // PDF paths have no circle operator. A full circle is drawn as curves and comes back as arcs,
    // so no circle entity may appear.
    EXPECT_TRUE(r.byKind[EdoCircle].empty());
    // This check goes one way: a layer that the import adds on its own does not fail the test.
    for (const QString& layer : e.layers)
        EXPECT_TRUE(r.layers.count(layer)) << "layer " << layer.toStdString();
}

// Runs a Poppler tool; its standard output, with standard error in *errors.
QString runPeer(const QString& program, const QStringList& args, QString* errors)
{
    // On success *errors still receives what the tool printed as warnings, so the callers require
    // it to be empty.
    QProcess process;
    process.start(program, args);
    // A program that cannot start, runs longer than 60 seconds or exits with a code other than 0
    // ends here. The message put in *errors has text of its own, so the callers' check for
    // emptiness fails even if the tool printed nothing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *errors =
            QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(process.readAllStandardError()));
        return QString();
    }
    *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The parameter is the file name of a test drawing. Each test gets its own temporary folder, which
// is removed along with the fixture.
class PdfExportRoundTrip : public ::testing::TestWithParam<const char*>
{
protected:
    QTemporaryDir dir;
};

// Exports a drawing, then builds the expectation from the same model through pageOf and expectedOf
// and not from the PDF, so an error in writing or in reading shows up as a difference.
TEST_P(PdfExportRoundTrip, ReadsBackWhatWasWritten)
{
    ASSERT_TRUE(dir.isValid());
    auto model = importDrawing(testDrawing(GetParam()));
    ASSERT_TRUE(model);
    // Without this, a drawing that imports as empty would pass by comparing empty lists.
    ASSERT_GT(model->getEdoCount(), 0);
    const QString pdf = dir.filePath(QStringLiteral("drawing.pdf"));
    GPdfExportContext context;
    context.title = QStringLiteral("Round trip");
    ASSERT_TRUE(exportModelToPdf(model.get(), context, pdf));

    auto page = pageOf(model.get());
    // Fits the box of everything on the page into 1200 x 900, the page size the export uses. The
    // same transform yields the expected positions and the expected scale.
    const GPdfTransform t = GPdfTransform::fit(1200, 900, page->getBox());
    const Expected expected = expectedOf(*page, t);
    auto back = readBack(pdf);
    ASSERT_TRUE(back);
    // The tolerance is relative to the scale: at a scale of 2 it allows a difference of 0.00002.
    EXPECT_NEAR(back->scale, t.scale, t.scale * 1e-5) << "the scale from the page's CAD information";
    expectSameDrawing(expected, *back);
}

INSTANTIATE_TEST_SUITE_P(TestDrawings, PdfExportRoundTrip,
                         ::testing::Values("ezdxf_edgeminer_1_polylines.dxf", "ezdxf_hatches_1.dxf",
                                           "ezdxf_text_oblique_rotate.dxf", "skymakerolof_arrayed-holes.dxf",
                                           "ceco_architecture_tm53.dxf"));

TEST(PdfExportPeers, PopplerOpensTheExportCleanly)
{
    // The Poppler tools are optional on a test machine, so a missing one skips the test and does
    // not fail it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QTemporaryDir dir;
    auto model = importDrawing(testDrawing("ceco_architecture_tm53.dxf"));
    ASSERT_TRUE(model);
    const QString pdf = dir.filePath(QStringLiteral("tm53.pdf"));
    GPdfExportContext context;
    // Accented and Chinese characters in the title show whether it survives as Unicode; runPeer
    // decodes the output of pdfinfo as UTF-8.
    context.title = QString::fromUtf8("Détail TM-53 门窗");
    ASSERT_TRUE(exportModelToPdf(model.get(), context, pdf));
    QString errors;
    const QString info = runPeer(QStringLiteral("pdfinfo"), {pdf}, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // The line break in the pattern makes the count exact; without it, 10 pages would match as
    // well.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+1200 x 900 pts"))))
        << info.toStdString();
    // The blanks follow the column layout of pdfinfo and have to match exactly, unlike the
    // patterns above, which accept any white space.
    EXPECT_TRUE(info.contains(QStringLiteral("Creator:         HarlPDF"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Producer:        HarlPDF"))) << info.toStdString();
    // The export is expected to enter the host name of the machine as the author, so it is looked
    // up here and not written as a constant.
    EXPECT_TRUE(info.contains(QStringLiteral("Author:          ") + QSysInfo::machineHostName()));
    EXPECT_TRUE(info.contains(context.title)) << info.toStdString();
}

TEST(PdfExportPeers, JpegImageShowsAsOneJpeg)
{
    const QString jpeg = corpusDir() + QStringLiteral("/images/netdxf_image.jpg");
    if (!QFileInfo::exists(jpeg))
        GTEST_SKIP() << corpusAbsentMessage();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    QTemporaryDir dir;
    GPdfPageList pages;
    GPdfPage* page = addPage(pages, 1200, 900);
    // The four corners run counter-clockwise from the origin and form a square of 260 units. The
    // line added next is its diagonal, so the page holds a vector object besides the picture.
    page->addObject(new GPdfImage(QStringLiteral("pictures"), 0, jpeg, Point2d(0, 0), Point2d(260, 0),
                                  Point2d(260, 260), Point2d(0, 260)));
    page->addObject(new GPdfLine(QStringLiteral("frame"), 0xFF0000, Point2d(0, 0), Point2d(260, 260), 0, 1));
    GPdfDocWriter writer;
    const QString pdf = dir.filePath(QStringLiteral("image.pdf"));
    ASSERT_TRUE(writer.writeDocument(pages, pdf));
    QString errors;
    const QString list = runPeer(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // The list of pdfimages starts with a row of column titles and a row of dashes; dropping these
    // two leaves one row per image.
    const QStringList rows = list.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 1) << list.toStdString();
    // The columns are padded with runs of blanks. simplified() reduces each run to one blank, so
    // the split gives exactly one field per column.
    const QStringList fields = rows[0].simplified().split(' ');
    // Field 8 is read below, so at least nine are needed. Fields 3 and 4 are the width and height
    // in pixels, and field 8 is the encoding.
    ASSERT_GE(fields.size(), 9);
    EXPECT_EQ(fields[3], QStringLiteral("260")) << list.toStdString();
    EXPECT_EQ(fields[4], QStringLiteral("260"));
    // This encoding means the picture is stored as JPEG data and was not unpacked into raw pixels.
    EXPECT_EQ(fields[8], QStringLiteral("jpeg"));
}

// Builds a small model by hand, so that text, angle, height and layer can be compared with known
// values after the round trip.
TEST(PdfExportRoundTripSynthetic, LayerNamesAndCjkTextSurvive)
{
    GCadModel model;
    ICadLayer* layer = model.getLayers()->createLayer(QString::fromUtf8("标注 Notes"));
    model.getLayers()->addLayer(layer);
    auto* text = dynamic_cast<ICadTextEdo*>(model.getCreator()->createEdo(EdoText));
    text->setLayer(layer->getId());
    // getText, getPosition and the point getters return references, so the entity is filled by
    // assigning to them.
    text->getText() = QString::fromUtf8("门窗表 W-1 管径⌀100 ∅");
    text->getPosition() = Point2d(10, 10);
    text->setHeight(2.5);
    text->layoutTextBox(-1, -1);
    model.addEdo(text);
    auto* latin = dynamic_cast<ICadTextEdo*>(model.getCreator()->createEdo(EdoText));
    latin->getText() = QString::fromUtf8("Ø 25 façade");
    latin->getPosition() = Point2d(10, 30);
    latin->setHeight(2.5);
    // A quarter turn, so the angle has to survive along with the non-ASCII Latin characters.
    latin->setAngle(M_PI / 2);
    latin->layoutTextBox(-1, -1);
    model.addEdo(latin);
    auto* line = dynamic_cast<ICadLineEdo*>(model.getCreator()->createEdo(EdoLine));
    line->getStartPoint() = Point2d(0, 0);
    line->getEndPoint() = Point2d(80, 50);
    line->setLayer(layer->getId());
    model.addEdo(line);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cjk.pdf"));
    GPdfExportContext context;
    ASSERT_TRUE(exportModelToPdf(&model, context, pdf));
    auto back = readBack(pdf);
    ASSERT_TRUE(back);
    // Texts come back in the order they were added, so index 0 is the CJK text and index 1 the
    // rotated one.
    ASSERT_EQ(back->byKind[EdoText].size(), 2u);
    auto* cjk = dynamic_cast<ICadTextEdo*>(back->byKind[EdoText][0]);
    auto* rotated = dynamic_cast<ICadTextEdo*>(back->byKind[EdoText][1]);
    EXPECT_EQ(cjk->getText(), text->getText());
    EXPECT_EQ(rotated->getText(), latin->getText());
    EXPECT_NEAR(rotated->getAngle(), M_PI / 2, 1e-5);
    // The height needs no scaling here: the import has already turned page units back into drawing
    // units.
    EXPECT_NEAR(cjk->getHeight(), 2.5, 1e-3);
    EXPECT_TRUE(back->layers.count(QString::fromUtf8("标注 Notes")));
    ASSERT_EQ(back->byKind[EdoLine].size(), 1u);
    // Layer ids belong to the model they are in. The id is therefore looked up in the model read
    // back, and the layers are compared by name.
    const ICadLayer* lineLayer = back->model.getLayers()->findById(back->byKind[EdoLine][0]->getLayer());
    ASSERT_NE(lineLayer, nullptr);
    EXPECT_EQ(lineLayer->getName(), QString::fromUtf8("标注 Notes"));
}

// The first part tries paths that cannot be written, the second makes an export fail over a PDF
// that already exists.
TEST(PdfExportFailures, BadTargetsLeaveNoFileAndKeepTheOldOne)
{
    QTemporaryDir dir;
    GCadModel model;
    auto* line = dynamic_cast<ICadLineEdo*>(model.getCreator()->createEdo(EdoLine));
    line->getEndPoint() = Point2d(10, 10);
    model.addEdo(line);
    // This plain file serves twice: as a path component that is not a folder, and further down as
    // a JPEG that cannot be loaded.
    QFile blocker(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    GPdfExportContext context;
    for (const QString& target : {dir.filePath(QStringLiteral("missing/out.pdf")),
                                  dir.filePath(QStringLiteral("a-file/out.pdf")), dir.path()}) {
        EXPECT_FALSE(exportModelToPdf(&model, context, target)) << target.toStdString();
        // Tests isFile and not exists, because the last target is the temporary folder itself,
        // which does exist.
        EXPECT_FALSE(QFileInfo(target).isFile()) << target.toStdString();
    }
    // A failed export over an existing file leaves it as it was.
    const QString existing = dir.filePath(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(exportModelToPdf(&model, context, existing));
    // The lambda closes the file when it returns, so no handle is open on it while the next export
    // tries to replace it.
    const QByteArray before = [&] {
        QFile f(existing);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    GPdfPageList pages;
    addPage(pages, 1200, 900)
        ->addObject(new GPdfImage(QString(), 0, blocker.fileName(), Point2d(0, 0), Point2d(1, 0),
                                  Point2d(1, 1), Point2d(0, 1)));
    GPdfDocWriter writer;
    EXPECT_FALSE(writer.writeDocument(pages, existing)) << "a JPEG that does not load fails the export";
    QFile after(existing);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so a partly written or rewritten file would show.
    EXPECT_EQ(after.readAll(), before);
}

// The importer's own export has to give the same page as importing the layout and exporting the
// model. The expectation therefore comes from a second, separate import of the same drawing.
TEST(PdfExportCadImporter, ExportPdfWritesAReadablePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("from-importer.pdf"));
    {
        GDwgFileImporter importer(testDrawing("ezdxf_edgeminer_1_polylines.dxf"));
        ASSERT_TRUE(importer.exportPdf(QStringLiteral("Model"), pdf));
    }
    auto model = importDrawing(testDrawing("ezdxf_edgeminer_1_polylines.dxf"));
    ASSERT_TRUE(model);
    auto page = pageOf(model.get());
    const GPdfTransform t = GPdfTransform::fit(1200, 900, page->getBox());
    auto back = readBack(pdf);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->scale, t.scale, t.scale * 1e-5);
    expectSameDrawing(expectedOf(*page, t), *back);

    // Two ways to fail, a folder that does not exist and a layout name that is not in the drawing;
    // neither may leave a file behind.
    const QString failing = dir.filePath(QStringLiteral("no-such-folder/out.pdf"));
    GDwgFileImporter importer(testDrawing("ezdxf_edgeminer_1_polylines.dxf"));
    EXPECT_FALSE(importer.exportPdf(QStringLiteral("Model"), failing));
    EXPECT_FALSE(QFileInfo::exists(failing));
    EXPECT_FALSE(importer.exportPdf(QStringLiteral("NoSuchLayout"), dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

// Aligns and compares two revisions, exports the project and checks the result against a page put
// together here from both models.
TEST(PdfExportComparison, RevisionPairExportsAndReadsBack)
{
    const QString pair = corpusDir() + QStringLiteral("/dxf-pairs/netdxf_sample_dims");
    if (!QFileInfo::exists(pair + QStringLiteral(".a.dxf")))
        GTEST_SKIP() << corpusAbsentMessage();
    auto model1 = importDrawing(pair + QStringLiteral(".a.dxf"));
    auto model2 = importDrawing(pair + QStringLiteral(".b.dxf"));
    ASSERT_TRUE(model1 && model2);
    GDifferProject project(model1.get(), model2.get());
    GDWGCompareOptions options;
    {
        // This first comparer has no result list; it only works out the alignment. Offset, scale
        // and tolerance are copied into the options before it goes out of scope.
        GDWGComparer aligner(model1.get(), model2.get(), nullptr, nullptr, nullptr);
        aligner.calcParams();
        options.setOffset(aligner.getOffset());
        options.setScale(aligner.getScale());
        options.setDistTolerance(aligner.getLineTolerance());
    }
    // The project needs the same offset as the comparison, since the exported page shows drawing 2
    // moved back by it.
    project.setOffset(options.getOffset().x, options.getOffset().y);
    const Box2d whole;
    GDWGComparer comparer(model1.get(), model2.get(), project.getDifferItems(), &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    // Has to run before the export and before the loop over drawing 2 below, which selects
    // entities by their state.
    comparer.compare(taken1, taken2);
    ASSERT_GT(project.getDifferItems()->size(), 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("comparison.pdf"));
    GPdfExportContext context;
    ASSERT_TRUE(exportProjectToPdf(&project, context, pdf));

    // The expected page: drawing 1, then what is not the same of drawing 2 moved back by the offset.
    GPdfPage page(1200, 900);
    context.layers = model1->getLayers();
    std::unique_ptr<ICadEdoIterator> it(model1->createIterator());
    while (it->moveNext())
        page.addEntity(context, it->current(), true);
    // The layer table changes with the model, because the ids of drawing 2 mean nothing in the
    // table of drawing 1.
    context.layers = model2->getLayers();
    it.reset(model2->createIterator());
    int changed = 0;
    while (it->moveNext())
        if (it->current()->getState() != EdoSame) {
            page.addEntity(context, it->current(), false);
            ++changed;
        }
    // The two bounds together make sure the pair has both changed and unchanged entities, so the
    // filter by state is tested in both directions.
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, model2->getEdoCount());
    const GPdfTransform t = GPdfTransform::fit(1200, 900, page.getBox());
    auto back = readBack(pdf);
    ASSERT_TRUE(back);
    expectSameDrawing(expectedOf(page, t), *back);

    // A missing pdfinfo only leaves out this extra check; the comparison above has already been
    // made.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QString errors;
        const QString info = runPeer(QStringLiteral("pdfinfo"), {pdf}, &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("1200 x 900 pts"))) << info.toStdString();
        // The context was given no title, so the PDF must not have a title entry.
        EXPECT_FALSE(info.contains(QStringLiteral("Title:"))) << info.toStdString();
    }
}

} // namespace
