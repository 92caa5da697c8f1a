/*
 * Drives GDwgFileImporter against a fake GCadImportLibrary, so that the exact sequence of library
 * calls can be checked without real drawings. A test first sets the fake's layouts, records,
 * results or throw switches, then runs the importer, then compares the recorded call strings, the
 * returned flag and the resulting model or name list. The importer acquires the library on first
 * use and gives it back in its destructor, so tests that check the full sequence end the
 * importer's scope before looking at the calls.
 */
#include "RecordBuilder.h"

#include "io/GCadImportLibrary.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadLayers.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Turns the library's UTF-16 text into UTF-8 for the call strings. The marker keeps a null pointer
// distinguishable from an empty name.
std::string narrow(const WQChar* s)
{
    return s ? QString::fromUtf16(s).toStdString() : std::string("<null>");
}

// Records every library call with its telling arguments and plays back what the test sets up.
class RecordingLibrary : public GCadImportLibrary
{
public:
    // One string per call, in call order. ElementsAre matches the whole list, so an extra, missing
    // or reordered call fails a test.
    std::vector<std::string> calls;

    // Returned by open and expected back in later calls, hence "layer(7)" or "close(7)". Tests set
    // it to 0 to simulate a file that cannot be opened.
    int32_t handle = 7;
    std::vector<std::pair<std::u16string, int32_t>> layouts;
    int32_t enumLayoutsResult = 0;
    // Fed to the entity callback by enumerate, in order.
    RecordBuilder records;
    bool throwInEnumerate = false;
    int32_t enumerateResult = 0;
    bool throwInExport = false;
    int32_t exportResult = 0;

    // Arguments of the last enumerate.
    std::string enumLayout;
    // Starts at -1 so that an expected 0 can only come from an actual enumerate call.
    int32_t enumFlags = -1;
    int32_t enumFilterCount = -1;
    std::vector<int32_t> enumFilter;
    // Kept apart from enumFilter because that vector is empty both for a null filter and for one
    // with no values.
    bool enumFilterNull = false;
    void* enumUserData = nullptr;
    void* layerUserData = nullptr;

    int32_t initTeigha() override
    {
        calls.push_back("initTeigha");
        return 1;
    }
    void unInitTeigha() override { calls.push_back("unInitTeigha"); }
    void setImportHatch(int32_t enable) override
    {
        calls.push_back("setImportHatch(" + std::to_string(enable) + ")");
    }
    // A null callback, or one that answers non-zero, adds an extra entry to calls, which breaks
    // the exact lists the tests expect.
    int32_t open(const WQChar* fileName, WQDXFProgressProc progress) override
    {
        calls.push_back("open(" + narrow(fileName) + ")");
        // The progress callback does nothing and never cancels.
        if (!progress || progress(50) != 0)
            calls.push_back("bad progress callback");
        return handle;
    }
    int32_t close(int32_t h) override
    {
        calls.push_back("close(" + std::to_string(h) + ")");
        return 0;
    }
    int32_t enumLayouts(int32_t h, WQDXFLayoutProc proc, void* userData) override
    {
        calls.push_back("enumLayouts(" + std::to_string(h) + ")");
        for (const auto& layout : layouts)
            proc(layout.first.c_str(), layout.second, userData);
        // A negative enumLayoutsResult replaces the count, but only after every layout has gone to
        // the callback. The importer therefore meets an error with names already delivered.
        return enumLayoutsResult < 0 ? enumLayoutsResult : static_cast<int32_t>(layouts.size());
    }
    int32_t layer(int32_t h, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData) override
    {
        calls.push_back("layer(" + std::to_string(h) + ")");
        // Kept so a test can compare it with the pointer enumerate receives.
        layerUserData = userData;
        // The layer pass reports layer records, which convert to nothing.
        std::memset(buffer, 0, sizeof *buffer);
        buffer->kind = WQ_KIND_LAYER;
        buffer->layerName = u"Walls";
        proc(buffer, userData);
        return 1;
    }
    int32_t initProtocolExtensions() override
    {
        calls.push_back("initProtocolExtensions");
        return 1;
    }
    void unInitProtocolExtensions() override { calls.push_back("unInitProtocolExtensions"); }
    int32_t enumerate(int32_t h, int32_t flags, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData,
                      const WQChar* layoutName, int32_t filterCount, const int32_t* filter) override
    {
        calls.push_back("enumerate(" + std::to_string(h) + ")");
        enumLayout = narrow(layoutName);
        enumFlags = flags;
        enumFilterCount = filterCount;
        enumFilterNull = filter == nullptr;
        // With a null filter both ends of the range are the same pointer, which clears the vector
        // without doing arithmetic on null.
        enumFilter.assign(filter, filter ? filter + filterCount : filter);
        enumUserData = userData;
        // Each record is copied into the caller's single buffer, overwriting the previous one, so
        // the callback has to take what it needs before it returns. Pointer members such as point1
        // and layerName are copied as pointers.
        for (WQDXFRecord& r : records.records()) {
            *buffer = r;
            // A non-zero answer stops the delivery only; the configured throw or result below
            // still applies.
            if (proc(buffer, userData) != 0)
                break;
        }
        // Thrown after the records are delivered, so a test can observe a model that is already
        // partly filled.
        if (throwInEnumerate)
            throw std::runtime_error("broken drawing");
        return enumerateResult;
    }
    int32_t exportPdf(int32_t h, const WQChar* pdfPath, const WQChar* layoutName, int32_t r1,
                      int32_t r2) override
    {
        calls.push_back("exportPdf(" + std::to_string(h) + "," + narrow(pdfPath) + "," + narrow(layoutName) +
                        "," + std::to_string(r1) + "," + std::to_string(r2) + ")");
        // The call is recorded before the throw, so a failed export still shows up in the expected
        // sequence.
        if (throwInExport)
            throw std::runtime_error("no writer");
        return exportResult;
    }
};

class DwgFileImporterTest : public ::testing::Test
{
protected:
    // The fixture owns both objects, so they outlive the importers created inside the test bodies.
    // Each test gets a new fixture and starts with an empty call list.
    RecordingLibrary lib;
    GCadModel model;
};

// The list stays empty after destruction too: an importer that acquired nothing has nothing to
// release.
TEST_F(DwgFileImporterTest, ConstructionCallsNothing)
{
    {
        GDwgFileImporter importer("a.dxf", &lib);
    }
    EXPECT_THAT(lib.calls, IsEmpty());
}

TEST_F(DwgFileImporterTest, ImportCallOrder)
{
    lib.records.line(0, 0, 1, 0);
    lib.records.circle(0, 0, 1);
    {
        // The inner scope runs the destructor before the check, which is what puts close(7) and
        // unInitTeigha in the list.
        GDwgFileImporter importer("plan.dxf", &lib);
        EXPECT_TRUE(importer.importLayout("Model", &model));
    }
    EXPECT_THAT(lib.calls,
                ElementsAre("initTeigha", "setImportHatch(1)", "open(plan.dxf)", "setImportHatch(1)",
                            "layer(7)", "initProtocolExtensions", "enumerate(7)", "unInitProtocolExtensions",
                            "close(7)", "unInitTeigha"));
    EXPECT_EQ(model.getEdoCount(), 2);
    EXPECT_EQ(lib.enumFlags, 0);
    EXPECT_NE(lib.enumUserData, nullptr);
    // Both passes must hand the callback the same context pointer.
    EXPECT_EQ(lib.enumUserData, lib.layerUserData);
    // Layer records of the layer pass make no layers: only the entities' layers do.
    EXPECT_EQ(model.getLayers()->size(), 1);
}

TEST_F(DwgFileImporterTest, ModelSpaceNamesPassModelWithoutFilter)
{
    for (const char* name : {"Model", "model", "MODEL", "mOdEl", ""}) {
        SCOPED_TRACE(name);
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_TRUE(importer.importLayout(name, &model));
        EXPECT_EQ(lib.enumLayout, "Model");
        EXPECT_EQ(lib.enumFilterCount, 0);
        EXPECT_TRUE(lib.enumFilterNull);
    }
}

TEST_F(DwgFileImporterTest, PaperLayoutPassesNameAndHundredValueFilter)
{
    // "Model " and "Models" show that the name must match as a whole, without trimming or prefix
    // matching. The last literal is split because a hex escape would otherwise take in the digit 1
    // that follows it.
    for (const char* name : {"Layout1", "Model ", "Models",
                             "\xE5\xB8\x83\xE5\xB1\x80"
                             "1"}) {
        SCOPED_TRACE(name);
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_TRUE(importer.importLayout(QString::fromUtf8(name), &model));
        EXPECT_EQ(lib.enumLayout, name);
        ASSERT_EQ(lib.enumFilterCount, 100);
        // Asserted rather than expected, since the loop below indexes 100 elements.
        ASSERT_EQ(lib.enumFilter.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(lib.enumFilter[i], i);
    }
}

// The exception must not leave importLayout: it becomes a false result, and the protocol
// extensions are released before the handle and the kit.
TEST_F(DwgFileImporterTest, ProtocolExtensionsReleasedWhenLibraryThrows)
{
    lib.records.line(0, 0, 1, 0);
    lib.throwInEnumerate = true;
    {
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_FALSE(importer.importLayout("Model", &model));
    }
    EXPECT_THAT(lib.calls, ElementsAre("initTeigha", "setImportHatch(1)", "open(a.dxf)", "setImportHatch(1)",
                                       "layer(7)", "initProtocolExtensions", "enumerate(7)",
                                       "unInitProtocolExtensions", "close(7)", "unInitTeigha"));
    // What came before the throw stays.
    EXPECT_EQ(model.getEdoCount(), 1);
}

// The fake ignores the layout name; the failure comes from enumerateResult alone. The line
// delivered before the error stays in the model, so a false result does not mean an untouched
// model.
TEST_F(DwgFileImporterTest, LibraryErrorFailsTheImport)
{
    lib.records.line(0, 0, 1, 0);
    lib.enumerateResult = WQ_ERR_LAYOUT;
    GDwgFileImporter importer("a.dxf", &lib);
    EXPECT_FALSE(importer.importLayout("NoSuchLayout", &model));
    EXPECT_EQ(model.getEdoCount(), 1);
}

TEST_F(DwgFileImporterTest, MalformedRecordsSkippedAndCounted)
{
    // The missing point makes the first line unusable, while the second is intact. One is skipped,
    // one is converted, and the import still succeeds.
    lib.records.line(0, 0, 1, 0).point1 = nullptr;
    lib.records.line(0, 0, 1, 0);
    GDwgFileImporter importer("a.dxf", &lib);
    EXPECT_TRUE(importer.importLayout("Model", &model));
    EXPECT_EQ(importer.skippedRecords(), 1);
    EXPECT_EQ(model.getEdoCount(), 1);
}

TEST_F(DwgFileImporterTest, SharedLayerTableGivesIds)
{
    GCadLayers shared;
    ICadLayer* layer = shared.createLayer("Walls");
    // A distinctive id, so that finding it in the model shows it was taken from the shared table.
    layer->setId(9001);
    shared.addLayer(layer);
    lib.records.line(0, 0, 1, 0).layerName = lib.records.str(u"Walls");

    GDwgFileImporter importer("a.dxf", &lib);
    importer.setLayers(&shared);
    EXPECT_TRUE(importer.importLayout("Model", &model));
    ASSERT_NE(model.getLayers()->findByName("Walls"), nullptr);
    EXPECT_EQ(model.getLayers()->findByName("Walls")->getId(), 9001);
}

TEST_F(DwgFileImporterTest, LayoutsSortedByOrderThenName)
{
    // Sorted by the number first: Model 0, Second 1, Third 2. The three names at 3 tie and fall
    // back to a case-sensitive comparison, where capitals precede small letters: A, B, a.
    lib.layouts = {{u"Third", 2}, {u"Model", 0}, {u"Second", 1}, {u"B", 3}, {u"a", 3}, {u"A", 3}};
    // The entry already present must survive in front, as names are appended and only the new ones
    // are sorted.
    QStringList names{"kept"};
    {
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_TRUE(importer.getLayoutNames(names));
    }
    EXPECT_EQ(names, QStringList({"kept", "Model", "Second", "Third", "A", "B", "a"}));
    EXPECT_THAT(lib.calls, ElementsAre("initTeigha", "setImportHatch(1)", "open(a.dxf)", "enumLayouts(7)",
                                       "close(7)", "unInitTeigha"));
}

TEST_F(DwgFileImporterTest, ListingTwiceGivesTheSameNames)
{
    lib.layouts = {{u"Layout1", 1}, {u"Model", 0}};
    GDwgFileImporter importer("a.dxf", &lib);
    QStringList first;
    QStringList second;
    EXPECT_TRUE(importer.getLayoutNames(first));
    EXPECT_TRUE(importer.getLayoutNames(second));
    EXPECT_EQ(first, QStringList({"Model", "Layout1"}));
    EXPECT_EQ(second, first);
}

// The fake delivers "Model" before it returns the error, so the empty list shows that names from a
// failed listing are withheld.
TEST_F(DwgFileImporterTest, LayoutEnumerationErrorReportsFailure)
{
    lib.layouts = {{u"Model", 0}};
    lib.enumLayoutsResult = WQ_ERR_HANDLE;
    GDwgFileImporter importer("a.dxf", &lib);
    QStringList names;
    EXPECT_FALSE(importer.getLayoutNames(names));
    EXPECT_THAT(names, IsEmpty());
}

// Hatch import is set before every attempt to open. The second setting seen in successful imports
// and exports comes after the open, so here each of the three operations contributes just one.
TEST_F(DwgFileImporterTest, OpenFailureFailsEveryOperation)
{
    lib.handle = 0;
    {
        GDwgFileImporter importer("missing.dxf", &lib);
        QStringList names;
        EXPECT_FALSE(importer.getLayoutNames(names));
        EXPECT_THAT(names, IsEmpty());
        EXPECT_FALSE(importer.importLayout("Model", &model));
        EXPECT_FALSE(importer.exportPdf("Model", "out.pdf"));
    }
    // Each operation tries to open again; the kit is prepared once and released once; there is no handle
    // to close.
    EXPECT_THAT(lib.calls,
                ElementsAre("initTeigha", "setImportHatch(1)", "open(missing.dxf)", "setImportHatch(1)",
                            "open(missing.dxf)", "setImportHatch(1)", "open(missing.dxf)", "unInitTeigha"));
    EXPECT_EQ(model.getEdoCount(), 0);
}

TEST_F(DwgFileImporterTest, OneKitAndOneHandleForSeveralOperations)
{
    lib.layouts = {{u"Model", 0}};
    {
        GDwgFileImporter importer("a.dxf", &lib);
        QStringList names;
        EXPECT_TRUE(importer.getLayoutNames(names));
        EXPECT_TRUE(importer.importLayout("Model", &model));
    }
    // Counts exact matches of the whole call string, arguments included.
    const auto count = [this](const std::string& call) {
        return std::count(lib.calls.begin(), lib.calls.end(), call);
    };
    EXPECT_EQ(count("initTeigha"), 1);
    EXPECT_EQ(count("open(a.dxf)"), 1);
    EXPECT_EQ(count("close(7)"), 1);
    EXPECT_EQ(count("unInitTeigha"), 1);
    EXPECT_EQ(lib.calls.back(), "unInitTeigha");
}

// The empty list shows that the null check comes even before the kit is initialised.
TEST_F(DwgFileImporterTest, NullModelIsRefusedBeforeAnyCall)
{
    {
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_FALSE(importer.importLayout("Model", nullptr));
    }
    EXPECT_THAT(lib.calls, IsEmpty());
}

// Unlike an import, an export runs no layer pass and no enumerate, but it needs the same protocol
// extensions around its call.
TEST_F(DwgFileImporterTest, ExportCallOrder)
{
    {
        GDwgFileImporter importer("a.dxf", &lib);
        EXPECT_TRUE(importer.exportPdf("Layout1", "/tmp/out.pdf"));
    }
    EXPECT_THAT(lib.calls, ElementsAre("initTeigha", "setImportHatch(1)", "open(a.dxf)", "setImportHatch(1)",
                                       "initProtocolExtensions", "exportPdf(7,/tmp/out.pdf,Layout1,0,0)",
                                       "unInitProtocolExtensions", "close(7)", "unInitTeigha"));
}

TEST_F(DwgFileImporterTest, ExportFailures)
{
    // The first row keeps the result at 0, which means success in ExportCallOrder, so its failure
    // comes from the throw alone. The second row fails through the returned code.
    struct
    {
        bool throws;
        int32_t result;
    } const table[] = {{true, 0}, {false, WQ_ERR_UNSUPPORTED}};
    for (const auto& row : table) {
        // A new fake per row, so that calls from one row do not appear in the next row's list.
        RecordingLibrary failing;
        failing.throwInExport = row.throws;
        failing.exportResult = row.result;
        {
            GDwgFileImporter importer("a.dxf", &failing);
            EXPECT_FALSE(importer.exportPdf("Model", "out.pdf"));
        }
        EXPECT_THAT(failing.calls,
                    ElementsAre("initTeigha", "setImportHatch(1)", "open(a.dxf)", "setImportHatch(1)",
                                "initProtocolExtensions", "exportPdf(7,out.pdf,Model,0,0)",
                                "unInitProtocolExtensions", "close(7)", "unInitTeigha"));
    }
}

} // namespace
