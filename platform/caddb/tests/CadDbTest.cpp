/*
 * Checks reading DXF drawings into a database and showing them: small drawings are written as text
 * to a temporary folder, read through the host services, and then inspected as entities, layers,
 * warnings and rendered pixels. The rendering tests share one path: set up a device for the
 * database, give it a size, aim its active view, paint a frame, and map world points through the
 * view's matrix to the pixels they look at. Drawings are built by the fixture's group helpers, so
 * expected positions and colours follow from numbers written in the test itself. Entities are
 * addressed by their place in the model space, which makes the order in a drawing part of what a
 * test relies on. The last test needs no drawing and checks the clipping boundaries directly.
 */
#include "DeviceFrame.h"
#include "DxfFixture.h"

#include "ClipChain.h"
#include "CorpusData.h"
#include "DisplayGeneration.h"
#include "EntityGeometry.h"
#include "GsDrawList.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbHatch.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdDbViewportTable.h"
#include "OdGeCircArc3d.h"
#include "OdGsLayoutHelper.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace caddb;

namespace {

// The file is flushed and closed when f goes out of scope, so the data is on disk before a caller
// reads the returned path. The path is good only while dir lives, since the folder is deleted with
// it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Goes through a wide string, so characters outside the local code page survive in paths and
// names.
OdString od(const QString& s)
{
    return OdString(s.toStdWString());
}

// Gathers the entities in iterator order, and tests index the result by that order. Erased
// entities are skipped, so a list taken after an erase has its later entries moved down by one; a
// list taken before still holds the erased entity.
std::vector<OdDbEntityPtr> modelEntities(const OdDbDatabasePtr& db)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
        out.push_back(it->entity());
    return out;
}

// Tests depend on the order here: entity 0 is the line on WALLS, 1 the circle, 2 the text and 3
// the block reference. Append new entities at the end, and adjust the tests that count four.
QByteArray sampleDrawing()
{
    DxfParts p;
    // In DXF a negative colour number in group 62 means the layer is switched off; its absolute
    // value is still the colour. The group added behind HIDDEN sets that state.
    p.tables =
        layerTable({layer("0", 7), layer("WALLS", 1), layer("HIDDEN", 3, "CONTINUOUS", 0) + G(62, -3)});
    // These two lines exist only in the block definition and reach the drawing through the insert,
    // so they add no entries of their own to the model space.
    p.blocks = block("DOOR", line(0, 0, 1, 0) + line(1, 0, 1, 1));
    p.entities = line(0, 0, 10, 0, G(8, "WALLS")) + G(0, "CIRCLE") + G(8, "0") + G(10, 5.0) + G(20, 5.0) +
                 G(30, 0.0) + G(40, 2.0) + G(0, "TEXT") + G(8, "0") + G(10, 1.0) + G(20, 8.0) + G(30, 0.0) +
                 G(40, 1.0) + G(1, "Hello") + insert("DOOR", 20, 0);
    return dxf(p);
}

} // namespace

// Walks the sample drawing in file order and compares class, values and geometry with what was
// written.
TEST(CadDb, OneEntityPerDrawingEntityOfItsClass)
{
    QTemporaryDir dir;
    OdDbHostAppServices services;
    OdDbDatabasePtr db = services.readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    const auto entities = modelEntities(db);
    // An assertion rather than an expectation, because the lines below index up to entity 3.
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(entities[0]->isA(), OdDbLine::desc());
    EXPECT_EQ(entities[1]->isA(), OdDbCircle::desc());
    EXPECT_EQ(entities[2]->isA(), OdDbText::desc());
    // The block's two lines belong to the reference.
    EXPECT_EQ(entities[3]->isA(), OdDbBlockReference::desc());
    EXPECT_EQ(entities[3]->parts().size(), 2u);
    EXPECT_DOUBLE_EQ(OdDbCircle::cast(entities[1].get())->radius(), 2.0);
    EXPECT_EQ(OdDbText::cast(entities[2].get())->textString(), OdString(L"Hello"));
    EXPECT_EQ(entities[0]->layer(), OdString(L"WALLS"));
    EXPECT_EQ(entities[0]->database(), db.get());

    // The circle has its centre at (5, 5) and radius 2, so its box runs from 5 - 2 = 3 to 5 + 2 =
    // 7 on both axes.
    OdGeExtents3d ext;
    ASSERT_EQ(entities[1]->getGeomExtents(ext), eOk);
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 3.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 7.0);

    OdGeCurve3d* curve = nullptr;
    ASSERT_EQ(OdDbCurve::cast(entities[1].get())->getOdGeCurve(curve), eOk);
    // The curve is handed over to the caller, so it is given an owner at once and is freed even if
    // a later check leaves the test.
    std::unique_ptr<OdGeCurve3d> owned(curve);
    EXPECT_EQ(curve->type(), OdGeEntity3d::kCircArc3d);
}

// Two ways an open can fail: a valid id whose object is of another class than the pointer it is
// assigned to, and a null id that names no object.
TEST(CadDb, CheckedCastRaisesNotThatKindOfClass)
{
    QTemporaryDir dir;
    // The host services are a temporary that is gone at the end of this statement, so the database
    // has to stay usable without them. Most later tests read their drawing the same way.
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    EXPECT_THROW(OdDbBlockTableRecordPtr(db->getLayerTableId().safeOpenObject()), OdError_NotThatKindOfClass);
    EXPECT_THROW(OdDbObjectId().safeOpenObject(), OdError);
}

// A set colour lies over the one read from the file: color() gives the override, ownColor() still
// gives the file's red, and restoreColor() takes the override away again.
TEST(CadDb, ColourSetKeepsTheFileColour)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    OdDbEntityPtr wall = modelEntities(db)[0];
    EXPECT_EQ(wall->color().rgb(), 0xFF0000u); // layer WALLS is red
    OdCmColor grey;
    grey.setRGB(66, 66, 66);
    wall->setColor(grey);
    EXPECT_EQ(wall->color(), grey);
    EXPECT_EQ(wall->ownColor().rgb(), 0xFF0000u);
    wall->restoreColor();
    EXPECT_EQ(wall->color().rgb(), 0xFF0000u);
}

// Erasing the circle at index 1 leaves three entities, and the text that was at index 2 moves to
// index 1.
TEST(CadDb, IteratorSkipsErasedEntities)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    modelEntities(db)[1]->erase();
    const auto left = modelEntities(db);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[1]->isA(), OdDbText::desc());
}

// Looking up a layer that does not exist gives a null id instead of raising, so callers must test
// the id before they open it.
TEST(CadDb, LayersWithColourAndOffState)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
    OdDbLayerTableRecordPtr hidden = table->getAt(OdString(L"HIDDEN")).safeOpenObject();
    EXPECT_TRUE(hidden->isOff());
    OdDbLayerTableRecordPtr walls = table->getAt(OdString(L"WALLS")).safeOpenObject();
    EXPECT_FALSE(walls->isOff());
    EXPECT_EQ(walls->color().rgb(), 0xFF0000u);
    EXPECT_TRUE(table->getAt(OdString(L"NONE")).isNull());
}

// FAIL is reached only if the read returns normally; it records the failure and leaves the test.
TEST(CadDb, UnreadableFileRaisesWithReason)
{
    QTemporaryDir dir;
    try {
        OdDbHostAppServices().readFile(od(dir.filePath("missing.dxf")));
        FAIL() << "no error";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eCantOpenFile);
        // The reason; the caller names the file.
        EXPECT_EQ(e.detail(), "the file does not exist") << e.description();
    }
}

// Enough entities that the importer's open and the entities each report progress more than once.
QByteArray manyLines(int n)
{
    // Vertical lines one unit apart, from y = 0 to y = 10, so n is also the number of entities the
    // model space must hold.
    QByteArray entities;
    for (int i = 0; i < n; ++i)
        entities += line(i, 0, i, 10);
    DxfParts p;
    p.entities = entities;
    return dxf(p);
}

// The callback gets a percentage and answers whether to go on. The open fills the range below 50
// and the entities the range above it, so a report strictly inside each half shows that both
// phases tell their progress.
TEST(CadDb, ReadTellsItsProgressAndStopsWhenAsked)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "many.dxf", manyLines(20000));
    std::vector<int> told;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(path), [&told](int p) {
        told.push_back(p);
        return true;
    });
    ASSERT_TRUE(db);
    EXPECT_EQ(modelEntities(db).size(), 20000u);
    ASSERT_GT(told.size(), 3u);
    // Sorted but not strictly rising: the same percentage may be told twice, a falling one may
    // not.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](int p) { return p > 0 && p < 50; })) << "the open";
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](int p) { return p > 50 && p < 100; }))
        << "the entities";

    // Stopped in the open and among the entities: no database, the reason eUserBreak.
    for (int stopAt : {5, 60}) {
        try {
            // Answers false from the first report that reaches stopAt. With 5 that falls in the
            // open; with 60 all reports of the first half are answered true and the stop comes
            // among the entities.
            OdDbHostAppServices().readFile(od(path), [stopAt](int p) { return p < stopAt; });
            FAIL() << "read to the end though stopped at " << stopAt;
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eUserBreak) << stopAt;
        }
    }
}

// A view's picture made ahead on a worker stays good when the viewer sets the same layout again.
TEST(CadDb, SameLayoutAgainChangesNothingViewsShow)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    // Taken after the read, so that setting the layout is the only step between the two readings
    // of the counter.
    const uint64_t before = DisplayGeneration::current();
    db->setCurrentLayout(OdString(L"Model"));
    EXPECT_EQ(DisplayGeneration::current(), before);
    OdGeExtents3d first, again;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    ASSERT_EQ(ms->getGeomExtents(first), eOk);
    // The front entity is the line starting at x = 0. Without it the leftmost thing is the text
    // placed at x = 1, so a minimum that stays at 0 would mean old extents were handed out.
    modelEntities(db).front()->erase();
    ASSERT_EQ(ms->getGeomExtents(again), eOk);
    EXPECT_GT(again.minPoint().x, first.minPoint().x) << "the extents are worked out again after an erase";
}

TEST(CadDb, HostileDrawingsFailTheOpenOrCarryTheirWarning)
{
    // The macro must be a string literal, as it is joined to the path at compile time.
    const QString repro = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/");
    // Block references that would expand to 10^8 entities: the open fails at once, naming the limit.
    try {
        OdDbHostAppServices().readFile(od(repro + "dxf_nested_insert_fanout_10x8.dxf"));
        FAIL() << "the drawing opened";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eCantOpenFile);
        EXPECT_NE(e.description().find("limit of 5000000 entities"), std::string::npos) << e.description();
    }
    // References nested past the depth limit: drawn in part, and the database says what was left out.
    OdDbDatabasePtr chain = OdDbHostAppServices().readFile(od(repro + "dxf_block_chain_100_levels.dxf"));
    // Asserted, because the next check reads the first warning and would run past an empty list.
    ASSERT_EQ(chain->readWarnings().size(), 1);
    EXPECT_TRUE(chain->readWarnings()[0].contains("nested deeper than 16 levels"))
        << chain->readWarnings()[0].toStdString();
    // A damaged file that still holds entities opens with its warning; a whole one has none.
    QTemporaryDir dir;
    DxfParts parts;
    // A line entity is put where header variables belong, which damages the file, while the
    // entities section still holds a proper line to be read.
    parts.header = G(0, "LINE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 1.0);
    parts.entities = line(0, 0, 2, 2);
    OdDbDatabasePtr damaged = OdDbHostAppServices().readFile(od(writeFile(dir, "damaged.dxf", dxf(parts))));
    EXPECT_EQ(damaged->readWarnings(), QStringList({"the file is damaged; 1 entities read"}));
    OdDbDatabasePtr whole = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    EXPECT_TRUE(whole->readWarnings().isEmpty());
}

// Each file may either open or raise an OdError with a description; an exception of another type
// escapes the handler and fails the test. For files that open, an entity may have no extents, but
// extents reported as eOk must be valid.
TEST(CadDb, BadCorpusFilesOpenOrFailClearly)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QDir bad(corpusDir() + "/bad");
    for (const QString& name : bad.entryList(QDir::Files)) {
        try {
            OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(bad.filePath(name)));
            for (const OdDbEntityPtr& e : modelEntities(db)) {
                OdGeExtents3d ext;
                if (e->getGeomExtents(ext) == eOk) {
                    EXPECT_TRUE(ext.isValidExtents()) << name.toStdString();
                }
            }
        } catch (const OdError& e) {
            EXPECT_FALSE(e.description().empty()) << name.toStdString();
        }
    }
}

// The wall line runs from (0, 0) to (10, 0), so its middle (5, 0), taken through the view's
// matrix, must land on a red pixel.
TEST(CadDb, ViewDrawsTheEntityWhereItsMatrixSays)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", sampleDrawing())));
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    // The arguments are left, right, bottom and top. Bottom is the larger number because device y
    // grows downwards, as the rows of the image do.
    device->onSize(OdGsDCRect(0, 200, 100, 0));
    QImage image(200, 100, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before anything is painted.
    image.fill(Qt::black);
    QPainter painter(&image);
    device->setPaintTarget(&painter);
    device->update();
    // Painting is ended before the image is read.
    painter.end();
    const OdGePoint3d p = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(5, 0, 0);
    EXPECT_EQ(image.pixel(int(p.x), int(p.y)) & 0xFFFFFF, 0xFF0000u);
}

namespace {

QByteArray circle(double x, double y, double r)
{
    return G(0, "CIRCLE") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, r);
}

// The image must be a frame of this device at its present size and camera, and the point must lie
// inside it. The mask drops the alpha byte, so results compare with plain 0xRRGGBB values.
uint32_t pixelAt(const QImage& image, const OdGsLayoutHelperPtr& device, double x, double y)
{
    const OdGePoint3d p = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(x, y, 0);
    return image.pixel(int(p.x), int(p.y)) & 0xFFFFFF;
}

// How many of the 3 x 3 pixels about a world point are lit.
int litAbout(const QImage& image, const OdGsLayoutHelperPtr& device, double x, double y)
{
    const OdGePoint3d p = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(x, y, 0);
    // Lit means different from pure black, so the count says something only on a black background.
    // The neighbourhood allows for a line that is rounded to the next pixel.
    int lit = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            lit += (image.pixel(int(p.x) + dx, int(p.y) + dy) & 0xFFFFFF) != 0;
    return lit;
}

} // namespace

// Each drawing holds one horizontal line, at y = 0 and at y = 5, so a lit pixel tells which view
// drew it.
TEST(CadDb, SecondViewOverlaysAnotherDatabase)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db1 =
        OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", dxfEntities(line(0, 0, 10, 0)))));
    OdDbDatabasePtr db2 =
        OdDbHostAppServices().readFile(od(writeFile(dir, "b.dxf", dxfEntities(line(0, 5, 10, 5)))));
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db1.get());
    device->onSize(OdGsDCRect(0, 200, 200, 0));
    OdGsView* view1 = device->activeView();
    view1->zoomExtents(OdGePoint3d(-1, -1, 0), OdGePoint3d(11, 11, 0));

    // The second view: set from the other drawing's saved view, showing its model space with view 1's camera.
    OdDbViewportTablePtr table = db2->getViewportTableId().safeOpenObject();
    OdDbSymbolTableIteratorPtr it = table->newIterator();
    ASSERT_FALSE(it->done());
    OdGsClientViewInfo info;
    // The new view starts from view 1's client data; only the viewport id is replaced, which ties
    // it to the second drawing's record.
    view1->clientViewInfo(info);
    info.viewportObjectId = it->getRecordId();
    OdGsViewPtr view2 = device->createView(&info);
    device->addView(view2.get());
    // This takes the camera from the saved record. The later setView with view 1's position,
    // target and field must come after it, or the two drawings would not line up.
    view2->setView(*OdDbViewportTableRecordPtr(it->getRecord()));
    OdDbBlockTableRecordPtr ms2 = db2->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr e = ms2->newIterator(); !e->done(); e->step())
        view2->add(e->entity().get(), device->gsModel());
    view2->setView(view1->position(), view1->target(), view1->upVector(), view1->fieldWidth(),
                   view1->fieldHeight());
    OdGePoint2d ll, ur;
    view1->getViewport(ll, ur);
    view2->setViewport(ll, ur);

    const auto shot = [&] { return frameOf(device, 200, 200); };
    // Both points go through view 1's matrix, which is right for view 2 as well because it was
    // given the same camera and viewport.
    const OdGePoint3d a = view1->worldToDeviceMatrix() * OdGePoint3d(5, 0, 0);
    const OdGePoint3d b = view1->worldToDeviceMatrix() * OdGePoint3d(5, 5, 0);
    QImage both = shot();
    EXPECT_NE(both.pixel(int(a.x), int(a.y)) & 0xFFFFFF, 0u);
    EXPECT_NE(both.pixel(int(b.x), int(b.y)) & 0xFFFFFF, 0u);
    // With view 1 hidden its line must vanish while the other stays, which shows that the second
    // line did not come from view 1.
    view1->hide();
    QImage second = shot();
    EXPECT_EQ(second.pixel(int(a.x), int(a.y)) & 0xFFFFFF, 0u);
    EXPECT_NE(second.pixel(int(b.x), int(b.y)) & 0xFFFFFF, 0u);
}

// The picture draws from the entities' own geometry: a colour set on one entity or an erase regroups it
// without moving what the others draw.
TEST(CadDb, ColourAndEraseRegroupWithoutMovingOtherEntities)
{
    QTemporaryDir dir;
    const QByteArray red = G(62, 1), green = G(62, 3);
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(
        od(writeFile(dir, "a.dxf",
                     dxfEntities(line(0, 0, 100, 0, red) + line(0, 20, 100, 20, green) +
                                 line(0, 40, 100, 40, red) + line(0, 60, 100, 60, green)))));
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    device->onSize(OdGsDCRect(0, 220, 160, 0));
    device->activeView()->zoomExtents(OdGePoint3d(-5, -10, 0), OdGePoint3d(105, 70, 0));
    // Taken once, before any change: the iterator would skip the erased line, and this list is
    // what lets it be brought back by erase(false).
    const std::vector<OdDbEntityPtr> lines = modelEntities(db);
    // Draws a new frame on the same device at each call and samples the middle of the four lines,
    // from y = 0 upwards. Using one device throughout makes a picture left over from before a
    // change show up as a wrong colour.
    const auto colours = [&] {
        const QImage image = frameOf(device, 220, 160);
        std::vector<uint32_t> out;
        for (double y : {0.0, 20.0, 40.0, 60.0})
            out.push_back(pixelAt(image, device, 50, y));
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}));
    lines[1]->setColor(OdCmColor::fromRgb(0x0000FF));
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0xFF0000, 0x00FF00}));
    lines[2]->erase();
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0x000000, 0x00FF00}));
    lines[1]->restoreColor();
    lines[2]->erase(false);
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}));
}

// Curves are drawn as finely as the frame needs, from the database's geometry: a circle seen large is round
// where it should be, one seen at a fraction of a pixel still shows, and the picture keeps no chords.
TEST(CadDb, CurvesDrawnAtTheFramesScaleWithoutKeepingChords)
{
    QTemporaryDir dir;
    QByteArray entities;
    // A grid of 20 by 20 circles, 1000 apart; the division is a whole-number one and gives the
    // row. The last circle, i = 399, has its centre at (19000, 19000), which the far view looks
    // at.
    for (int i = 0; i < 400; ++i)
        entities += circle(1000.0 * (i % 20), 1000.0 * (i / 20), 100.0);
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", dxfEntities(entities))));
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    device->onSize(OdGsDCRect(0, 400, 400, 0));
    OdGsView* view = device->activeView();

    // 240 units on 400 pixels are up to about 1.67 pixels a unit. The ring at radius 95 then lies
    // some 8 pixels inside the circle, well out of reach of the 3 x 3 neighbourhood, so a chord
    // cutting inwards would be noticed.
    view->zoomExtents(OdGePoint3d(-120, -120, 0), OdGePoint3d(120, 120, 0));
    const QImage near = frameOf(device, 400, 400);
    for (int k = 0; k < 16; ++k) {
        const double a = k * kTwoPi / 16;
        EXPECT_GT(litAbout(near, device, 100 * std::cos(a), 100 * std::sin(a)), 0) << "angle " << k;
        EXPECT_EQ(litAbout(near, device, 95 * std::cos(a), 95 * std::sin(a)), 0) << "angle " << k;
    }

    // About 201000 units on 400 pixels are some 500 units a pixel, so a circle 200 across covers
    // less than half a pixel and could easily be dropped.
    view->zoomExtents(OdGePoint3d(-1000, -1000, 0), OdGePoint3d(2e5, 2e5, 0)); // a circle is a pixel
    const QImage far = frameOf(device, 400, 400);
    EXPECT_GT(litAbout(far, device, 0, 0), 0);
    EXPECT_GT(litAbout(far, device, 19000, 19000), 0);

    GsDrawList picture;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    picture.build({ms.get()});
    picture.prepare();
    // What the picture would hold if it stored the curves as chords. A QLineF is four doubles, 32
    // bytes, so the check below allows fewer than 4 bytes for each chord.
    std::vector<QLineF> chords;
    for (const OdDbEntityPtr& e : modelEntities(db))
        for (const EntityPart& p : e->parts())
            EntityGeometry::appendChords(p, e->vertices(), chords);
    EXPECT_LT(picture.heldBytes() * 8, chords.size() * sizeof(QLineF));
}

// Black, as CAD programs write colour 7 (true-colour black on a layer, as QCAD writes it) and true-colour
// black on an entity, is drawn in the contrast colour of the view's background: white on the dark one of
// the viewer, black on a white one. Other colours are drawn as they are.
TEST(CadDb, BlackIsDrawnInTheBackgroundsContrastColour)
{
    QTemporaryDir dir;
    DxfParts p;
    // Group 420 is the true colour and takes precedence over the colour number before it, so DARK
    // is black although it also carries 178.
    p.tables = layerTable({layer("0", 7), layer("DARK", 178) + G(420, 0)});
    p.entities = line(0, 0, 100, 0, G(8, "DARK")) + line(0, 20, 100, 20, G(62, 7)) +
                 line(0, 40, 100, 40, G(420, 0)) + line(0, 60, 100, 60, G(62, 1));
    OdDbDatabasePtr db = OdDbHostAppServices().readFile(od(writeFile(dir, "a.dxf", dxf(p))));
    ASSERT_TRUE(db);
    const struct
    {
        int r, g, b;
        // The colour that black must turn into on this background.
        uint32_t black;
    } backgrounds[] = {{25, 30, 36, 0xFFFFFF}, {255, 255, 255, 0x000000}};
    for (const auto& bg : backgrounds) {
        // A new device for each background, so nothing drawn for the first one is carried into the
        // second.
        OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
        device->onSize(OdGsDCRect(0, 200, 200, 0));
        device->setBackgroundColor(ODRGB(bg.r, bg.g, bg.b));
        device->activeView()->zoomExtents(OdGePoint3d(-10, -10, 0), OdGePoint3d(110, 70, 0));
        const QImage image = frameOf(device, 200, 200);
        EXPECT_EQ(pixelAt(image, device, 50, 0), bg.black) << "layer black on " << bg.r;
        EXPECT_EQ(pixelAt(image, device, 50, 40), bg.black) << "entity black on " << bg.r;
        if (bg.black == 0xFFFFFF) { // colour 7 is read as white, the contrast colour of a dark background
            EXPECT_EQ(pixelAt(image, device, 50, 20), 0xFFFFFFu);
        }
        EXPECT_EQ(pixelAt(image, device, 50, 60), 0xFF0000u) << "red on " << bg.r;
    }
}

// An inverted boundary hides what lies inside it and shows what lies outside; within an ordinary boundary
// both hold.
TEST(ClipChain, InvertedBoundariesHideTheirInside)
{
    // A square from -1 to 1 on both axes, used as the inverted boundary in both chains.
    const QPolygonF hole(QRectF(-1, -1, 2, 2));
    ClipChain inverted;
    inverted.addBoundary(hole, true);
    ClipChain both;
    both.addBoundary(hole, true);
    both.addBoundary(QPolygonF(QRectF(-3, -3, 6, 6)));

    EXPECT_FALSE(inverted.contains(QPointF(0, 0)));
    EXPECT_TRUE(inverted.contains(QPointF(2, 0)));
    EXPECT_TRUE(inverted.contains(QPointF(1, 0))) << "on the boundary: shown";
    EXPECT_TRUE(inverted.contains(QPointF(50, 50))) << "far outside: shown";
    EXPECT_FALSE(both.contains(QPointF(50, 50)));
    EXPECT_TRUE(both.contains(QPointF(2, 0)));

    std::vector<QLineF> pieces;
    // The line from x = -5 to 5 loses the part between -1 and 1, and the two pieces come in the
    // direction of the line.
    inverted.cut(QLineF(-5, 0, 5, 0), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], QLineF(-5, 0, -1, 0));
    EXPECT_EQ(pieces[1], QLineF(1, 0, 5, 0));
    // Emptied before each further cut, so that the counts are those of one call.
    pieces.clear();
    inverted.cut(QLineF(10, 10, 20, 10), pieces);
    ASSERT_EQ(pieces.size(), 1u) << "a line away from the hole stays whole";
    pieces.clear();
    // The outer boundary trims the line to -3 to 3, then the hole takes out -1 to 1.
    both.cut(QLineF(-5, 0, 5, 0), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], QLineF(-3, 0, -1, 0));
    EXPECT_EQ(pieces[1], QLineF(1, 0, 3, 0));

    EXPECT_EQ(both.box(), QRectF(-3, -3, 6, 6)) << "an inverted boundary does not shrink the box";
    // With inverted boundaries alone the visible area has no outer limit, so the box must be large
    // enough not to cull distant geometry.
    EXPECT_TRUE(inverted.box().contains(QRectF(-1e6, -1e6, 2e6, 2e6)));

    // The rectangle has no height, as the box of a horizontal line has none. QRectF counts such a
    // rectangle as empty, so hides must not depend on an ordinary intersection test.
    EXPECT_TRUE(inverted.hides(QRectF(-0.5, 0, 1, 0))) << "a line inside the inverted boundary";
    // It spans x from -0.5 to 1.5 and so passes the edge at 1; something partly visible must not
    // be reported as hidden.
    EXPECT_FALSE(inverted.hides(QRectF(-0.5, -0.5, 2, 1))) << "reaching out of it";
    // Its left side lies on the edge at x = -1, and points on the boundary count as shown.
    EXPECT_FALSE(inverted.hides(QRectF(-1, -0.5, 1, 1))) << "along its edge";
    ClipChain notch; // a notch from the right reaches across the rectangle between its corners
    notch.addBoundary(
        QPolygonF({{-3, -3}, {3, -3}, {3, -0.1}, {-2, -0.1}, {-2, 0.1}, {3, 0.1}, {3, 3}, {-3, 3}}), true);
    // All four corners, at -1 and 1, lie inside the polygon, yet the notch between y = -0.1 and
    // 0.1 crosses the middle. Testing corners alone would wrongly hide it.
    EXPECT_FALSE(notch.hides(QRectF(-1, -1, 2, 2)));
    // From y = 1 to 2 the rectangle lies wholly above the notch and is hidden.
    EXPECT_TRUE(notch.hides(QRectF(-1, 1, 2, 1)));

    // The rectangle gives the path an outer limit, which an inverted boundary lacks by itself.
    const QPainterPath area = inverted.path(QRectF(-10, -10, 20, 20));
    EXPECT_FALSE(area.contains(QPointF(0, 0)));
    EXPECT_TRUE(area.contains(QPointF(-8, 8)));
    EXPECT_TRUE(area.contains(QPointF(5, 0)));
    // A null rectangle is enough here, because the ordinary boundary already limits the area: (2,
    // 2) is between the two squares, (4, 0) beyond the outer one.
    const QPainterPath bounded = both.path(QRectF());
    EXPECT_FALSE(bounded.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(bounded.contains(QPointF(2, 2)));
    EXPECT_FALSE(bounded.contains(QPointF(4, 0)));
}
