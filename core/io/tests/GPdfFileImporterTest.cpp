/*
 * Checks how a PDF page is turned into CAD entities, without a real PDF library. A test fills a
 * list of path, clip and text records; importPage opens the document, loads the page and
 * enumerates it through the fake library, which passes the records to the importer's callback in
 * order. The resulting lines, arcs, hatches and texts are then read back from the model by type.
 * The fake also logs its calls, which lets the tests check the order of opening, loading,
 * unloading and closing. Scale information and failure results must be set on the fake before the
 * import starts.
 */
#include "io/GPdfFileImporter.h"
#include "geometry/PointList.h"
#include "io/GPdfImportContext.h"
#include "io/GPdfIngestLibrary.h"
#include "model/GCadLayers.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace HarlDiffer;

namespace {

// One piece of a path. The points are a flat run of x and y values, so their number must be even;
// {0, 0, 1, 0} is two points.
struct PieceSpec
{
    int kind = 0;
    std::vector<float> points;
    int closed = 0;
    int continues = 0;
};

// Records as the library hands them out, with every buffer sized exactly (ASan sees any over-read).
class RecordList
{
public:
    // Builds a record whose parts point at each other: entity to path, path to the pointer array,
    // pointers to pieces, pieces to buffers. The layer pointer is stored, not copied, so it must
    // outlive the list, as string literals do.
    void path(int type, int paint, uint32_t color, const std::vector<PieceSpec>& pieces,
              const char16_t* layer = u"")
    {
        // The record lives on the heap so that its address stays the same when the list grows. The
        // entity holds the address of the path inside the same record.
        auto r = std::make_unique<Rec>();
        for (const PieceSpec& spec : pieces) {
            r->buffers.push_back(std::make_unique<float[]>(spec.points.size()));
            std::copy(spec.points.begin(), spec.points.end(), r->buffers.back().get());
            // The piece stores a count of points, which is half the number of floats.
            r->pieces.push_back(std::make_unique<PdfPathPiece>(
                PdfPathPiece{spec.kind, r->buffers.back().get(), int32_t(spec.points.size() / 2), spec.closed,
                             spec.continues}));
            r->pointers.push_back(r->pieces.back().get());
        }
        // Taken after the loop, because adding pointers may move the vector's storage and leave an
        // earlier data() pointer dangling.
        r->path = PdfPathData{r->pointers.data(), int32_t(r->pointers.size())};
        r->entity = PdfEntity{type, paint, &r->path, color, layer};
        m_list.push_back(std::move(r));
    }
    void stroke(uint32_t color, const std::vector<PieceSpec>& pieces)
    {
        path(PDF_ENTITY_PATH, PDF_PAINT_STROKE, color, pieces);
    }
    void fill(uint32_t color, const std::vector<PieceSpec>& pieces)
    {
        path(PDF_ENTITY_PATH, PDF_PAINT_FILL, color, pieces);
    }
    void beginClip(const std::vector<PieceSpec>& pieces) { path(PDF_ENTITY_BEGIN_CLIP, 0, 0, pieces); }
    // An end of clip carries no pieces and closes the most recently begun clip.
    void endClip() { path(PDF_ENTITY_END_CLIP, 0, 0, {}); }
    // The colour 0x000000FF arrives in the model as 0xFF0000: red sits in the low byte of a record
    // but in the high byte of a drawing colour. The layer defaults to null here, while paths
    // default to an empty name.
    void text(const char16_t* s, float x, float y, float h, float angle, const char16_t* layer = nullptr)
    {
        auto r = std::make_unique<Rec>();
        r->text = PdfTextData{s, x, y, h, angle};
        r->entity = PdfEntity{PDF_ENTITY_TEXT, 0, &r->text, 0x000000FF, layer};
        m_list.push_back(std::move(r));
    }
    // Calls back synchronously in the order of insertion and returns the number of records. The
    // entity pointers remain valid as long as the list exists.
    int32_t feed(PdfEntityCallback callback, void* userData) const
    {
        for (const auto& r : m_list)
            callback(&r->entity, userData);
        return int32_t(m_list.size());
    }

private:
    // Owns everything one record points to. A path record leaves the text part zeroed, and a text
    // record leaves the path part so.
    struct Rec
    {
        std::vector<std::unique_ptr<float[]>> buffers;
        std::vector<std::unique_ptr<PdfPathPiece>> pieces;
        std::vector<PdfPathPiece*> pointers;
        PdfPathData path{};
        PdfTextData text{};
        PdfEntity entity{};
    };
    std::vector<std::unique_ptr<Rec>> m_list;
};

// Stands in for the PDF library: it logs the calls whose order matters and replays the prepared
// records. Handle 0 from opening or loading means failure.
class RecordingPdfLibrary : public GPdfIngestLibrary
{
public:
    std::vector<std::string> calls;
    // Each successful opening hands out a new number, 5 and then 6, so the log shows which
    // document was closed. Set to 0, it stays 0 and every opening fails.
    int32_t nextDocument = 5;
    int32_t page = 9;
    QByteArray cadInfo;
    RecordList records;

    int32_t openDocument(const PdfWChar*) override
    {
        calls.push_back("open");
        return nextDocument ? nextDocument++ : 0;
    }
    void closeDocument(int32_t document) override { calls.push_back("close " + std::to_string(document)); }
    int32_t countPage(int32_t) override { return 1; }
    void setTextMode(int32_t mode) override { calls.push_back("textMode " + std::to_string(mode)); }
    void setImportFill(int32_t fill) override { calls.push_back("importFill " + std::to_string(fill)); }
    int32_t loadPage(int32_t document, int32_t index) override
    {
        calls.push_back("load " + std::to_string(document) + " " + std::to_string(index));
        return page;
    }
    void unLoadPage(int32_t p) override { calls.push_back("unload " + std::to_string(p)); }
    // Can be called with a null buffer to learn the size and again to fetch the bytes. No
    // terminating zero is written, so the caller has to go by the returned length.
    int32_t getPageCadInfo(int32_t, int32_t, char* buffer) override
    {
        if (buffer)
            std::copy(cadInfo.begin(), cadInfo.end(), buffer);
        return int32_t(cadInfo.size());
    }
    int32_t countEntity(int32_t) override { return 0; }
    int32_t countLayer(int32_t) override { return 0; }
    const PdfWChar* getLayerName(int32_t, int32_t) override { return nullptr; }
    int32_t enumEntity(int32_t, PdfEntityCallback callback, void* userData) override
    {
        calls.push_back("enum");
        return records.feed(callback, userData);
    }
};

// Collects the entities of one type in model order. T has to be the interface that belongs to the
// type number, since a mismatch would put null pointers into the result.
template <typename T> std::vector<T*> edosOf(GCadModel& model, int type)
{
    std::vector<T*> out;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext())
        if (it->current()->getType() == type)
            out.push_back(dynamic_cast<T*>(it->current()));
    return out;
}

PieceSpec straight(std::vector<float> points, int closed = 0, int continues = 0)
{
    return {PDF_PIECE_STRAIGHT, std::move(points), closed, continues};
}

// The points are a start followed by groups of three: two control points and an end. One cubic
// therefore takes eight floats.
PieceSpec curve(std::vector<float> points, int closed = 0, int continues = 0)
{
    return {PDF_PIECE_CURVE, std::move(points), closed, continues};
}

// Equals 4/3 * (sqrt(2) - 1). For radius 10 the control points lie 5.522847 along the tangents.
const float k = 0.5522847f; // control distance of a quarter circle

// The library and the model last for the whole test, but import() makes a new importer each time.
// Tests about one importer's state across calls, or about its layers, construct it themselves.
struct GPdfFileImporterTest : ::testing::Test
{
    RecordingPdfLibrary library;
    GCadModel model;
    bool import()
    {
        GPdfFileImporter importer(QStringLiteral("/drawings/a.pdf"), &library);
        return importer.importPage(0, &model);
    }
};

// The key is found regardless of case and need not come first; text after the number is ignored,
// so 2.5mm reads as 2.5. The first ScaleFactor decides: when it is unreadable, a later one is not
// tried. Zero, negative values, the overflowing 1e400 and the denormal 1e-320 all count as not
// found.
TEST(GPdfScaleFactor, ReadsOnlyAFiniteUsableFactor)
{
    const struct
    {
        const char* info;
        bool found;
        double factor;
    } cases[] = {
        {"ScaleFactor=0.5;LineWidthScale=1", true, 0.5},
        {"scalefactor=4", true, 4},
        {"LineWidthScale=1;ScaleFactor=2", true, 2},
        {"ScaleFactor=2.5mm;", true, 2.5},
        {"ScaleFactor=1e+06", true, 1e6},
        {"ScaleFactor=0", false, 0},
        {"ScaleFactor=-1", false, 0},
        {"ScaleFactor=abc;ScaleFactor=2", false, 0},
        {"ScaleFactor=1e-320", false, 0},
        {"ScaleFactor=1e400", false, 0},
        {"ScaleFactor", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        double factor = 0;
        EXPECT_EQ(GPdfFileImporter::parseScaleFactor(QByteArray(c.info), &factor), c.found) << c.info;
        if (c.found) {
            EXPECT_DOUBLE_EQ(factor, c.factor) << c.info;
        }
    }
    // Exactly the bytes given: a number running past the buffer is not read.
    double factor = 0;
    const char buffer[] = "ScaleFactor=25";
    // The key with its equals sign takes 12 bytes, so 13 bytes end after the digit 2. Reading on
    // to the 5 would give 25.
    ASSERT_TRUE(GPdfFileImporter::parseScaleFactor(QByteArray(buffer, 13), &factor));
    EXPECT_DOUBLE_EQ(factor, 2);
}

// Page values are divided by the factor: x = 10 becomes 10 / 0.5 = 20, and the text height 3
// becomes 6. The angle is not a length and stays at 0.5.
TEST_F(GPdfFileImporterTest, ScaleFactorScalesBackToDrawingUnits)
{
    library.cadInfo = "ScaleFactor=0.5;LineWidthScale=1";
    library.records.stroke(0xFF, {straight({10, 10, 20, 10})});
    library.records.text(u"A", 5, 6, 3, 0.5f);
    ASSERT_TRUE(import());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getStartPoint(), Point2d(20, 20));
    EXPECT_EQ(lines[0]->getEndPoint(), Point2d(40, 20));
    EXPECT_EQ(lines[0]->getLineType(), 0);
    const auto texts = edosOf<ICadTextEdo>(model, EdoText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->getHeight(), 6);
    EXPECT_EQ(texts[0]->getPosition(), Point2d(10, 12));
    EXPECT_FLOAT_EQ(float(texts[0]->getAngle()), 0.5f);
    EXPECT_EQ(texts[0]->getText(), QStringLiteral("A"));
    EXPECT_EQ(texts[0]->getColor(), 0xFF0000);
}

// Dividing 10 by 1e-320 would overflow to infinity. The parser refuses such a factor, and the
// import goes on with page coordinates unchanged instead of failing.
TEST_F(GPdfFileImporterTest, TinyScaleFactorKeepsPageUnits)
{
    library.cadInfo = "ScaleFactor=1e-320;LineWidthScale=1";
    library.records.stroke(0xFF, {straight({10, 10, 20, 10})});
    ASSERT_TRUE(import());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getEndPoint(), Point2d(20, 10));
}

// An open run of n points gives n - 1 lines, and closing adds the edge back to the start. The
// third record thus gives 3 lines where the second gives 2, and the edge without length gives
// none.
TEST_F(GPdfFileImporterTest, StraightPiecesGiveOneLinePerEdge)
{
    library.records.stroke(0xFF, {straight({0, 0, 1, 0})});
    library.records.stroke(0xFF, {straight({0, 0, 1, 0, 1, 1})});
    library.records.stroke(0xFF, {straight({0, 0, 1, 0, 1, 1}, 1)});
    library.records.stroke(0xFF, {straight({0, 0, 0, 0})}); // zero length
    ASSERT_TRUE(import());
    EXPECT_EQ(edosOf<ICadLineEdo>(model, EdoLine).size(), 1u + 2u + 3u);
}

// A cubic that follows a circle is recognised and becomes one arc with angles in degrees. The S
// curve bends both ways, fits no circle and is replaced by six line segments.
TEST_F(GPdfFileImporterTest, QuarterCircleIsOneArcAndSCurveSixLines)
{
    library.records.stroke(0xFF, {curve({10, 0, 10, 10 * k, 10 * k, 10, 0, 10})});
    library.records.stroke(0xFF, {curve({0, 0, 10, 10, 10, -10, 20, 0})});
    ASSERT_TRUE(import());
    const auto arcs = edosOf<ICadArcEdo>(model, EdoArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->getCenter().x, 0, 1e-3);
    EXPECT_NEAR(arcs[0]->getCenter().y, 0, 1e-3);
    EXPECT_NEAR(arcs[0]->getRadius(), 10, 1e-3);
    EXPECT_NEAR(arcs[0]->getStartAngle(), 0, 1e-3);
    EXPECT_NEAR(arcs[0]->getEndAngle(), 90, 1e-3);
    EXPECT_EQ(edosOf<ICadLineEdo>(model, EdoLine).size(), 6u);
}

// With control points at height 4/3 the cubic's middle is at 3/4 * 4/3 = 1, on the unit circle,
// though elsewhere it strays a little, hence the tolerance of half a degree. The second curve is
// the first one run backwards. Arcs are stored counter-clockwise, so both must give 0 to 180 and
// not 180 to 360.
TEST_F(GPdfFileImporterTest, HalfCircleAnglesBothWays)
{
    const float c = 4.0f / 3.0f;
    library.records.stroke(0xFF, {curve({1, 0, 1, c, -1, c, -1, 0})});
    library.records.stroke(0xFF, {curve({-1, 0, -1, c, 1, c, 1, 0})});
    ASSERT_TRUE(import());
    const auto arcs = edosOf<ICadArcEdo>(model, EdoArc);
    ASSERT_EQ(arcs.size(), 2u);
    for (ICadArcEdo* arc : arcs) {
        EXPECT_NEAR(arc->getStartAngle(), 0, 0.5);
        EXPECT_NEAR(arc->getEndAngle(), 180, 0.5);
    }
}

// White straight strokes are dropped, whereas white curves and white fills are kept. Black becomes
// white, mirroring the export, where white lines turn black on paper. Three straight strokes go in
// and two lines come out.
TEST_F(GPdfFileImporterTest, WhiteAndColours)
{
    library.records.stroke(0xFFFFFF, {straight({0, 0, 1, 0})});
    library.records.stroke(0xFFFFFF, {curve({10, 0, 10, 10 * k, 10 * k, 10, 0, 10})});
    library.records.fill(0xFFFFFF, {straight({0, 0, 1, 0, 1, 1, 0, 1}, 1)});
    library.records.stroke(0x000000FF, {straight({0, 0, 2, 0})});
    library.records.stroke(0, {straight({0, 0, 3, 0})});
    ASSERT_TRUE(import());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getColor(), 0xFF0000);
    EXPECT_EQ(lines[1]->getColor(), 0xFFFFFF);
    EXPECT_EQ(edosOf<ICadArcEdo>(model, EdoArc).size(), 1u);
    const auto hatches = edosOf<ICadHatchEdo>(model, EdoHatch);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->getColor(), 0xFFFFFF);
}

// The first loop is the outer one and is turned counter-clockwise, which is a positive area; those
// after it are turned clockwise, wherever they lie. An open loop is dropped unless it is the last
// of its record.
TEST_F(GPdfFileImporterTest, FillLoopsOuterCounterClockwiseHolesClockwiseOpenMiddleDropped)
{
    library.records.fill(0xFF, {straight({0, 0, 0, 10, 10, 10, 10, 0}, 1), // clockwise outer
                                straight({20, 20, 30, 20, 30, 30}),        // open middle: dropped
                                straight({2, 2, 8, 2, 8, 8, 2, 8}, 1),     // counter-clockwise hole
                                straight({40, 40, 50, 40, 50, 50})});      // open last: kept
    ASSERT_TRUE(import());
    const auto hatches = edosOf<ICadHatchEdo>(model, EdoHatch);
    ASSERT_EQ(hatches.size(), 1u);
    const LoopSet& loops = *hatches[0]->getLoops();
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_GT(GetSignedArea(*loops[0]), 0);
    EXPECT_LT(GetSignedArea(*loops[1]), 0);
    EXPECT_LT(GetSignedArea(*loops[2]), 0);
    // The area 36 of the 6 by 6 square shows that the second stored loop is the hole. The dropped
    // triangle would have given 50.
    EXPECT_NEAR(std::abs(GetSignedArea(*loops[1])), 36, 1e-9);
}

// A closed square, counter-clockwise from its lower left corner when x0 < x1 and y0 < y1.
PieceSpec square(float x0, float y0, float x1, float y1)
{
    return straight({x0, y0, x1, y0, x1, y1, x0, y1}, 1);
}

// Within the clip the line from x = -5 to 20 is cut to 0 to 10, and a fill wholly outside leaves
// no hatch, not even an empty one. After the clip ends the same line comes through whole. A
// surplus end of clip must be ignored.
TEST_F(GPdfFileImporterTest, ClipsCutLinesAndFills)
{
    library.records.beginClip({square(0, 0, 10, 10)});
    library.records.fill(0xFF, {square(20, 20, 30, 30)}); // wholly outside: no hatch
    library.records.stroke(0xFF, {straight({-5, 5, 20, 5})});
    library.records.endClip();
    library.records.stroke(0xFF, {straight({-5, 5, 20, 5})});
    library.records.endClip(); // nothing left to end
    ASSERT_TRUE(import());
    EXPECT_TRUE(edosOf<ICadHatchEdo>(model, EdoHatch).empty());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0]->getStartPoint().x, 0, 1e-6);
    EXPECT_NEAR(lines[0]->getEndPoint().x, 10, 1e-6);
    EXPECT_EQ(lines[1]->getStartPoint(), Point2d(-5, 5));
}

// The inner clip covers x from 5 to 15 but cannot reach beyond the outer one, so the line keeps 5
// to 10. Using the inner region alone would end it at 15.
TEST_F(GPdfFileImporterTest, NestedClipIsIntersectedWithTheRegionBelow)
{
    library.records.beginClip({square(0, 0, 10, 10)});
    library.records.beginClip({square(5, 0, 15, 10)});
    library.records.stroke(0xFF, {straight({-5, 5, 20, 5})});
    library.records.endClip();
    library.records.endClip();
    ASSERT_TRUE(import());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->getStartPoint().x, 5, 1e-6);
    EXPECT_NEAR(lines[0]->getEndPoint().x, 10, 1e-6);
}

// A clip without pieces takes over the region below it; it neither clears the clipping nor hides
// everything. It still counts as a level, so its end must not remove the outer clip. The second
// line shows this, being cut to 0 to 10 as well.
TEST_F(GPdfFileImporterTest, EmptyBeginClipKeepsTheRegionBelowAndEndsOnlyItself)
{
    library.records.beginClip({square(0, 0, 10, 10)});
    library.records.beginClip({});
    library.records.stroke(0xFF, {straight({-5, 5, 20, 5})});
    library.records.endClip();
    library.records.stroke(0xFF, {straight({-5, 6, 20, 6})});
    library.records.endClip();
    ASSERT_TRUE(import());
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 2u);
    for (ICadLineEdo* line : lines) {
        EXPECT_NEAR(line->getStartPoint().x, 0, 1e-6);
        EXPECT_NEAR(line->getEndPoint().x, 10, 1e-6);
    }
}

// The first curve has ten floats, which are five points: four form the S curve and the fifth
// begins no further group. The buffers have exactly the given size, so a read beyond them shows up
// under ASan.
TEST_F(GPdfFileImporterTest, CurveGroupsNeverReadPastThePoints)
{
    // Six points: one group and a tail of two that is not a group.
    library.records.stroke(0xFF, {curve({0, 0, 10, 10, 10, -10, 20, 0, 30, 0})});
    // Two points are too few for a group and give nothing, so the six lines all stem from the S
    // curve.
    library.records.stroke(0xFF, {curve({0, 0, 1, 1})});
    ASSERT_TRUE(import());
    EXPECT_EQ(edosOf<ICadLineEdo>(model, EdoLine).size(), 6u);
}

// A layer whose name is known in the shared set takes over that id, so that equal names mean equal
// ids across drawings. A null layer name is treated as the empty name and gets a layer of its own.
// The shared layers have to be set before the import.
TEST_F(GPdfFileImporterTest, LayersByNameWithTheSharedIds)
{
    GCadLayers shared;
    ICadLayer* known = shared.createLayer(QStringLiteral("Walls"));
    known->setId(4242);
    shared.addLayer(known);
    library.records.path(PDF_ENTITY_PATH, PDF_PAINT_STROKE, 0xFF, {straight({0, 0, 1, 0})}, u"Walls");
    library.records.path(PDF_ENTITY_PATH, PDF_PAINT_STROKE, 0xFF, {straight({0, 0, 2, 0})}, nullptr);
    GPdfFileImporter importer(QStringLiteral("/drawings/a.pdf"), &library);
    importer.setLayers(&shared);
    ASSERT_TRUE(importer.importPage(0, &model));
    const auto lines = edosOf<ICadLineEdo>(model, EdoLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getLayer(), 4242);
    ICadLayer* empty = model.getLayers()->findByName(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(lines[1]->getLayer(), empty->getId());
}

// An importer keeps its document open after an import and closes it at the start of the next one,
// before opening again. The page, by contrast, is unloaded right after the enumeration. Document 6
// has no close in the log yet, because the importer is still alive when the calls are compared.
TEST_F(GPdfFileImporterTest, SecondImportClosesTheFirstDocument)
{
    GPdfFileImporter importer(QStringLiteral("/drawings/a.pdf"), &library);
    ASSERT_TRUE(importer.importPage(0, &model));
    ASSERT_TRUE(importer.importPage(0, &model));
    const std::vector<std::string> expected = {
        "open", "textMode 2", "importFill 1", "load 5 0", "enum", "unload 9", "close 5",
        "open", "textMode 2", "importFill 1", "load 6 0", "enum", "unload 9"};
    EXPECT_EQ(library.calls, expected);
}

// Failure at either step must leave the model empty, although a line is waiting in the records.
// The first import fails on opening; the second opens document 5 and then gets page handle 0.
TEST_F(GPdfFileImporterTest, OpenOrLoadFailureIsAFailedImport)
{
    library.records.stroke(0xFF, {straight({0, 0, 1, 0})});
    library.nextDocument = 0;
    EXPECT_FALSE(import());
    library.nextDocument = 5;
    library.page = 0;
    EXPECT_FALSE(import());
    EXPECT_EQ(model.getEdoCount(), 0);
}

} // namespace
