// Comparison project files: save, open, load and checkFiles against projects built here, the old
// 1.1 row layout, damaged and truncated files, and a real compared pair of the corpus.
#include "../../compare/tests/TestDrawingFiles.h"
#include "ResultsSandbox.h"
#include "TableFileBytes.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GBlockBuffer.h"
#include "results/GCheckSectionTable_11.h"
#include "results/GDifferItems.h"
#include "results/GDifferItemsTable_11.h"
#include "results/GDifferProject.h"
#include "results/GEdoItemsTable_12.h"
#include "results/GLayerItemsTable_11.h"
#include "results/GProjectFile.h"
#include "results/GProjectInfoTable_11.h"
#include "results/GTableCodec.h"
#include "results/GTableFile.h"
#include "results/IDifferItem.h"
#include "scene/GSceneService.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

using namespace HarlDiffer;

namespace {

// The iterator belongs to the caller, hence the unique_ptr, and moveNext has to run before the
// first current. The pointers returned stay owned by the model, and their order is what the tests
// below index by.
std::vector<ICadEdo*> entities(ICadModel* model)
{
    std::vector<ICadEdo*> out;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext())
        out.push_back(it->current());
    return out;
}

// Colour and line type are derived from the entity type, so a load that mixes up two kinds shows
// in these fields too. The entity comes from the model's own creator and is added to that model.
ICadEdo* add(GCadModel& m, int type, int layer, int state)
{
    ICadEdo* e = m.getCreator()->createEdo(type);
    e->setLayer(layer);
    e->setColor(0x123456 + type);
    e->setLineType(type + 1);
    e->setState(state);
    m.addEdo(e);
    return e;
}

// Two drawings of every kind with a small tree of items, their files on disk.
class ProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (GCadModel* m : {&m1, &m2}) {
            const QString file = dir.filePath(m == &m1 ? QStringLiteral("a.dxf") : QStringLiteral("b.dxf"));
            // A save fails when a drawing file is not there, so each model gets a small real file.
            writeAll(file, "0\nEOF\n");
            m->getFileName() = file;
            m->getLayoutName() = QStringLiteral("Model");
            for (int id : {3, 7}) {
                ICadLayer* l = m->getLayers()->createLayer(QStringLiteral("L%1").arg(id));
                // The ids are set explicitly because entities name their layer by id: 3 and 7
                // here, not the positions 0 and 1.
                l->setId(id);
                m->getLayers()->addLayer(l);
            }
        }
        auto* line = dynamic_cast<ICadLineEdo*>(add(m1, EdoLine, 3, EdoDeleted));
        // The coordinates are exact in single precision, the width the rows are stored in, so the
        // tests can compare them with plain equality.
        line->setStartPoint(Point2d(1.25, 2.5));
        line->setEndPoint(Point2d(10, 20));
        // An unchanged entity of drawing 1 is stored, unlike the unchanged line of drawing 2
        // further down.
        auto* arc = dynamic_cast<ICadArcEdo*>(add(m1, EdoArc, 7, EdoSame));
        arc->getCenter() = Point2d(5, 5);
        arc->setRadius(2);
        arc->setStartAngle(10);
        arc->setEndAngle(80);
        auto* text = dynamic_cast<ICadTextEdo*>(add(m1, EdoText, 3, EdoChanged));
        // Characters outside Latin-1 check that the text encoding survives the file.
        text->getText() = QStringLiteral("Ümlaut 中文");
        text->getPosition() = Point2d(3, 4);
        text->setHeight(2.5);
        text->setTextWidth(12);
        text->setAngle(0.5);
        text->getAlignPoint() = Point2d(3.5, 4.5);
        text->setTextBox(Box2d(3, 4, 15, 6.5));
        auto* hatch = dynamic_cast<ICadHatchEdo*>(add(m1, EdoHatch, 7, EdoDeleted));
        auto* loops = new LoopSet{new Loop{{0, 0}, {4, 0}, {4, 4}}, new Loop{{1, 1}, {2, 1}, {2, 2}}};
        hatch->setLoops(loops);
        hatch->getAuxList().emplace_back(0, 0, 1, 1);
        hatch->setSolid(false);
        auto* point = dynamic_cast<ICadPointEdo*>(add(m1, EdoPoint, 3, EdoDeleted));
        // The format drops this position; the round trip expects the point back at 0.
        point->getPosition() = Point2d(9, 9);
        auto* circle = dynamic_cast<ICadCircleEdo*>(add(m2, EdoCircle, 7, EdoAdded));
        circle->getCenter() = Point2d(-1, -2);
        circle->setRadius(3);
        add(m2, EdoLine, 3, EdoSame); // not stored
        // Third entity of drawing 2 but the second one stored, so the item that refers to it has
        // to find it at position 1 after loading.
        changed2 = add(m2, EdoLine, 3, EdoChanged);

        project = std::make_unique<GDifferProject>(&m1, &m2);
        project->setScale(2.0);
        project->setOffset(10, -5);
        GDifferItems* items = project->getDifferItems();
        IDifferItem* top = items->createItem();
        top->setType(4);
        top->setColor(0xff0000);
        top->setChecked(true);
        top->getCreator() = QStringLiteral("anna");
        top->getCreateTime() = QStringLiteral("2026-12-14 10:00:00");
        top->getRemark() = QStringLiteral("check this");
        top->addEdo1(text);
        top->addEdo2(changed2);
        items->addItem(top);
        // The child names the line and the hatch, entities 0 and 3 of drawing 1, so that a
        // reference to the wrong position would show.
        IDifferItem* child = items->createItem();
        child->setType(3);
        child->addEdo1(line);
        child->addEdo1(hatch);
        top->addChild(child);
        IDifferItem* second = items->createItem();
        second->setType(2);
        second->addEdo2(circle);
        items->addItem(second);
        path = dir.filePath(QStringLiteral("p.hdif"));
    }

    // Saves, opens and loads; the file object keeps the loaded material.
    std::unique_ptr<GProjectFile> roundTrip()
    {
        // Expectations and not assertions, because an ASSERT macro cannot be used in a function
        // that returns a value.
        EXPECT_EQ(project->save(path), 0);
        auto file = std::make_unique<GProjectFile>(path);
        EXPECT_EQ(file->open(), 0);
        EXPECT_EQ(file->load(), 0);
        return file;
    }

    QTemporaryDir dir;
    GCadModel m1;
    GCadModel m2;
    ICadEdo* changed2 = nullptr;
    // Declared after both models and so destroyed before them: it points at them without owning
    // them.
    std::unique_ptr<GDifferProject> project;
    QString path;
};

TEST_F(ProjectFileTest, RoundTripKeepsEntitiesAndItems)
{
    auto file = roundTrip();
    GProjectContext& c = file->context();
    EXPECT_EQ(c.file1, m1.getFileName());
    EXPECT_EQ(c.layout2, QStringLiteral("Model"));
    EXPECT_EQ(c.scale, 2.0);
    EXPECT_EQ(c.offsetX, 10.0);
    EXPECT_EQ(c.offsetY, -5.0);
    EXPECT_EQ(file->checkFiles(), 0);

    const auto in1 = entities(c.loadedModel1);
    const auto out1 = entities(&m1);
    // Drawing 1 comes back complete and in order, which lets the loop compare by index.
    ASSERT_EQ(in1.size(), out1.size());
    for (size_t i = 0; i < in1.size(); ++i) {
        EXPECT_EQ(in1[i]->getType(), out1[i]->getType());
        EXPECT_EQ(in1[i]->getState(), out1[i]->getState());
        EXPECT_EQ(in1[i]->getLayer(), out1[i]->getLayer());
        EXPECT_EQ(in1[i]->getColor(), out1[i]->getColor());
        EXPECT_EQ(in1[i]->getLineType(), out1[i]->getLineType());
    }
    auto* line = dynamic_cast<ICadLineEdo*>(in1[0]);
    EXPECT_EQ(line->getStartPoint().x, 1.25);
    EXPECT_EQ(line->getEndPoint().y, 20.0);
    auto* arc = dynamic_cast<ICadArcEdo*>(in1[1]);
    EXPECT_EQ(arc->getRadius(), 2.0);
    EXPECT_EQ(arc->getEndAngle(), 80.0);
    auto* text = dynamic_cast<ICadTextEdo*>(in1[2]);
    EXPECT_EQ(text->getText(), QStringLiteral("Ümlaut 中文"));
    EXPECT_EQ(text->getAlignPoint().x, 3.5);
    EXPECT_EQ(text->getHeight(), 2.5);
    // Compared within a few single-precision steps, whereas the neighbouring values have to match
    // exactly.
    EXPECT_FLOAT_EQ(float(text->getAngle()), 0.5f);
    EXPECT_EQ(text->getBox().maxx, 15.0);
    auto* hatch = dynamic_cast<ICadHatchEdo*>(in1[3]);
    // Asserted because the next line indexes into the first loop; its third point is (4, 4).
    ASSERT_EQ(hatch->getLoops()->size(), 2u);
    EXPECT_EQ((*hatch->getLoops())[0]->at(2).y, 4.0);
    ASSERT_EQ(hatch->getAuxList().size(), 1u);
    EXPECT_EQ(hatch->getAuxList()[0].end.x, 1.0);
    EXPECT_FALSE(hatch->isSolid());
    // Points keep only their common fields.
    EXPECT_EQ(dynamic_cast<ICadPointEdo*>(in1[4])->getPosition().x, 0.0);

    // Drawing 2: the changed and added entities, not the same one.
    const auto in2 = entities(c.loadedModel2);
    // Three entities went in, and the unchanged line was left out.
    ASSERT_EQ(in2.size(), 2u);
    EXPECT_EQ(in2[0]->getType(), int(EdoCircle));
    EXPECT_EQ(in2[1]->getState(), int(EdoChanged));
    EXPECT_EQ(c.loadedModel2->getLayers()->size(), 2);
    EXPECT_EQ(c.loadedModel2->getLayers()->findById(7)->getName(), QStringLiteral("L7"));

    GDifferItems* items = c.loadedItems;
    ASSERT_EQ(items->size(), 2);
    IDifferItem* top = items->get(0);
    EXPECT_EQ(top->getType(), 4);
    EXPECT_EQ(top->getColor(), 0xff0000);
    EXPECT_TRUE(top->isChecked());
    EXPECT_EQ(top->getCreator(), QStringLiteral("anna"));
    EXPECT_EQ(top->getCreateTime(), QStringLiteral("2026-12-14 10:00:00"));
    EXPECT_EQ(top->getRemark(), QStringLiteral("check this"));
    ASSERT_EQ(top->getChildCount(), 1);
    IDifferItem* child = top->getChild(0);
    EXPECT_FALSE(child->isChecked());
    ASSERT_EQ(child->getEdo1Count(), 2);
    // The items have to point at the loaded entities, not at those of the models that were saved.
    EXPECT_EQ(child->getEdo1(0), in1[0]);
    EXPECT_EQ(child->getEdo1(1), in1[3]);
    EXPECT_EQ(top->getEdo2(0), in2[1]);
    EXPECT_EQ(items->get(1)->getEdo2(0), in2[0]);
    EXPECT_EQ(items->findItemOfEdo(in1[0]), child);
    EXPECT_EQ(items->findItemOfEdo(in1[3]), child);
}

TEST_F(ProjectFileTest, NoItemsLoadEmpty)
{
    // This destroys the items but leaves the entities, so drawing 1 still stores its five.
    project->getDifferItems()->clear();
    auto file = roundTrip();
    EXPECT_EQ(file->context().loadedItems->size(), 0);
    EXPECT_EQ(entities(file->context().loadedModel1).size(), 5u);
}

// The project owns its items and scene services, never the models (ASan reports any slip).
TEST_F(ProjectFileTest, ProjectFreesItsOwnPartsOnly)
{
    auto p = std::make_unique<GDifferProject>(&m1, &m2);
    EXPECT_NE(p->getSceneService1(), p->getSceneService2());
    EXPECT_EQ(p->getScale(), 1.0);
    EXPECT_EQ(p->getDifferItems()->getScale(), 1.0);
    p->setScale(3.0);
    // The items took scale 1.0 when the project was made, and changing the project's scale later
    // does not reach them.
    EXPECT_EQ(p->getDifferItems()->getScale(), 1.0);
    EXPECT_EQ(p->clone(), nullptr);
    // Destroys the project with its items and services; the model has to keep its five entities.
    p.reset();
    EXPECT_EQ(m1.getEdoCount(), 5);
}

TEST_F(ProjectFileTest, VersionMagicAndMarker)
{
    ASSERT_EQ(project->save(path), 0);
    const QByteArray good = readAll(path);
    struct Case
    {
        const char* what;
        int offset;
        char value;
        int openCode;
    };
    // The ten bytes of magic fill offsets 0 to 9, so the major version is at 10 and the minor at
    // 11. A version above 1.2 gives code 8, wrong magic code 4.
    const Case cases[] = {{"minor 3", 11, 3, 8}, {"major 2", 10, 2, 8}, {"magic", 0, 'X', 4}};
    for (const Case& c : cases) {
        QByteArray bytes = good;
        bytes[c.offset] = c.value;
        writeAll(path, bytes);
        GProjectFile file(path);
        EXPECT_EQ(file.open(), c.openCode) << c.what;
    }
    // The check section is the last four bytes before the last check value.
    QByteArray bytes = good;
    // The last four bytes are the check value and the four before them the marker, so size - 8 is
    // the marker's first byte.
    bytes[bytes.size() - 8] = 0;
    writeAll(path, bytes);
    GProjectFile file(path);
    // The marker is not looked at by open; it is load that reports it, with code 3, and the models
    // stay empty.
    ASSERT_EQ(file.open(), 0);
    EXPECT_EQ(file.load(), 3);
    EXPECT_EQ(file.context().loadedModel1->getEdoCount(), 0);
}

// The codes follow the order of the checks: 1 and 2 for drawing 1 missing or changed, 3 and 4
// likewise for drawing 2, then 5 and 6 for an empty layout name of drawing 1 or 2. The first that
// applies is returned.
TEST_F(ProjectFileTest, CheckFilesNamesTheFirstDifference)
{
    ASSERT_EQ(project->save(path), 0);
    // A fresh file object each time compares the information stored at the save with the disk as
    // it is now. Opening is enough for this; no load is needed.
    const auto check = [&]() {
        GProjectFile file(path);
        EXPECT_EQ(file.open(), 0);
        return file.checkFiles();
    };
    EXPECT_EQ(check(), 0);
    const auto touch = [](const QString& f) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Appending eight bytes changes the drawing's size, so it no longer matches what the
        // project recorded.
        file.write("999\nEOF\n");
    };
    touch(m2.getFileName());
    EXPECT_EQ(check(), 4);
    touch(m1.getFileName());
    // Both drawings differ now, and drawing 1 is reported first.
    EXPECT_EQ(check(), 2);
    QFile::remove(m2.getFileName());
    QFile::remove(m1.getFileName());
    // Both are gone, and again drawing 1 decides.
    EXPECT_EQ(check(), 1);
    writeAll(m1.getFileName(), "0\nEOF\n");
    ASSERT_EQ(project->save(path), TableNoProjectInfo); // drawing 2 is gone
    // Drawing 2 has to exist again before the project can be saved with an empty layout name.
    writeAll(m2.getFileName(), "0\nEOF\n");
    m1.getLayoutName().clear();
    ASSERT_EQ(project->save(path), 0);
    EXPECT_EQ(check(), 5);
    m1.getLayoutName() = QStringLiteral("Model");
    m2.getLayoutName().clear();
    ASSERT_EQ(project->save(path), 0);
    EXPECT_EQ(check(), 6);
    QFile::remove(m2.getFileName());
    // The layout name of drawing 2 is still empty, but its missing file is found first, so the
    // code is 3 and not 6.
    EXPECT_EQ(check(), 3);
}

// A value the format cannot hold refuses the save and keeps the old file byte for byte.
TEST_F(ProjectFileTest, RefusedSaveKeepsTheOldFile)
{
    ASSERT_EQ(project->save(path), 0);
    const QByteArray old = readAll(path);
    // The text is the third entity the fixture adds to drawing 1.
    auto* text = dynamic_cast<ICadTextEdo*>(entities(&m1)[2]);
    // One character more than a stored string may have; 16383, tried below, still fits.
    text->getText() = QString(16384, QChar('t'));
    GProjectFile file(path);
    EXPECT_EQ(file.save(project.get()), TableValueTooLarge);
    // The message names the length that did not fit.
    EXPECT_TRUE(file.errorText(TableValueTooLarge).contains(QStringLiteral("16384")));
    EXPECT_EQ(readAll(path), old);
    text->getText() = QString(16383, QChar('t'));
    EXPECT_EQ(project->save(path), 0);

    ICadLayer* far = m1.getLayers()->createLayer(QStringLiteral("far"));
    // Layer ids are stored as signed 16-bit numbers, which end at 32767.
    far->setId(40000);
    m1.getLayers()->addLayer(far);
    // The save with 16383 characters replaced the file, so the comparison needs a new snapshot.
    const QByteArray second = readAll(path);
    EXPECT_EQ(project->save(path), TableValueTooLarge);
    EXPECT_EQ(readAll(path), second);
    // Here p.hdif is a file, not a folder, so nothing can be created below it.
    EXPECT_EQ(project->save(dir.filePath(QStringLiteral("p.hdif/inside.hdif"))), TableCannotOpen);
}

TEST_F(ProjectFileTest, HatchBeyondItsCountsIsRefused)
{
    auto* hatch = dynamic_cast<ICadHatchEdo*>(entities(&m1)[3]);
    // The count of points in a loop is a signed 16-bit number: 32767 would fit, 32768 is one too
    // many.
    auto* loops = new LoopSet{new Loop(32768, Point2d(1, 1))};
    hatch->setLoops(loops);
    EXPECT_EQ(project->save(path), TableValueTooLarge);
    // Nothing was saved before, so a refused save must not leave a new file either.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ProjectFileTest, FullDiskKeepsTheOldFile)
{
    ASSERT_EQ(project->save(path), 0);
    const QByteArray old = readAll(path);
    {
        // The new file stops half way, as on a full disk.
        FileSizeLimit limit(rlim_t(old.size() / 2));
        // The limit ends with this scope, before the old file is read back.
        EXPECT_NE(project->save(path), 0);
    }
    EXPECT_EQ(readAll(path), old);
}

// The blocks of table 4: its body starts after the header and tables 1, 3 and 2.
std::vector<int> blockCounts(const QByteArray& bytes)
{
    // The header takes 16 bytes. Each table after it is an id, a body length, the body and a check
    // value, four bytes for each of the three numbers, so a table spans 12 bytes plus the length
    // found at offset 4.
    int pos = 16;
    for (int t = 0; t < 3; ++t)
        pos += 12 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4);
    // Steps over table 4's own id and length to the first block.
    pos += 8;
    std::vector<int> counts;
    // Each drawing is a run of blocks closed by a row count of -1, so the second -1 ends the
    // table. A block is its row count, its compressed size and that many bytes.
    for (int part = 0; part < 2;) {
        const int rows = qFromLittleEndian<qint32>(bytes.constData() + pos);
        counts.push_back(rows);
        pos += 4;
        if (rows == -1)
            ++part;
        else
            pos += 4 + qFromLittleEndian<qint32>(bytes.constData() + pos);
    }
    return counts;
}

TEST_F(ProjectFileTest, BlocksHoldAtMostAHundredThousandRows)
{
    GCadModel big1;
    GCadModel big2;
    big1.getFileName() = m1.getFileName();
    big2.getFileName() = m2.getFileName();
    for (int i = 0; i < 100000; ++i)
        add(big1, EdoPoint, 0, EdoDeleted);
    GDifferProject p(&big1, &big2);
    ASSERT_EQ(p.save(path), 0);
    // Exactly 100000 rows fill one block, and no empty block follows. The first -1 closes drawing
    // 1, the second the empty drawing 2.
    EXPECT_EQ(blockCounts(readAll(path)), (std::vector<int>{100000, -1, -1}));
    add(big1, EdoPoint, 0, EdoDeleted);
    add(big2, EdoPoint, 0, EdoAdded);
    ASSERT_EQ(p.save(path), 0);
    // The row over the limit opens a second block, and drawing 2 now has a block of its own.
    EXPECT_EQ(blockCounts(readAll(path)), (std::vector<int>{100000, 1, -1, 1, -1}));
    GProjectFile file(path);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.load(), 0);
    EXPECT_EQ(file.context().loadedModel1->getEdoCount(), 100001);
}

// The offset of every block's row count in table 4, both drawings in turn.
std::vector<int> blockOffsets(const QByteArray& bytes)
{
    int pos = 16;
    for (int t = 0; t < 3; ++t)
        pos += 12 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4);
    pos += 8;
    std::vector<int> offsets;
    for (int part = 0; part < 2;) {
        const int rows = qFromLittleEndian<qint32>(bytes.constData() + pos);
        if (rows == -1) {
            ++part;
            // An end marker is a bare count without size or data, so only four bytes are skipped.
            pos += 4;
            continue;
        }
        // Points at the row count: the compressed size is four bytes further on and the data
        // eight.
        offsets.push_back(pos);
        pos += 8 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4);
    }
    return offsets;
}

// Blocks are made into entities in parallel: the loaded models still hold every entity in file order,
// numbered as they come, and the items still name the entities they named when saved.
class MultiBlockLoadTest : public ProjectFileTest
{
protected:
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        big1.getFileName() = m1.getFileName();
        big2.getFileName() = m2.getFileName();
        big1.getLayoutName() = big2.getLayoutName() = QStringLiteral("Model");
        const int kinds[] = {EdoLine, EdoCircle, EdoPoint, EdoText};
        // 200001 entities make blocks of 100000, 100000 and 1.
        for (int i = 0; i < 200001; ++i) {
            ICadEdo* e = add(big1, kinds[i % 4], i % 100, EdoDeleted);
            // Replaces the colour set by add with the entity's position, so a block put in the
            // wrong place shows at once.
            e->setColor(i);
            if (auto* line = dynamic_cast<ICadLineEdo*>(e))
                line->setStartPoint(Point2d(i, -i));
            else if (auto* circle = dynamic_cast<ICadCircleEdo*>(e))
                circle->setRadius(i);
            else if (auto* text = dynamic_cast<ICadTextEdo*>(e))
                text->getText() = QString::number(i);
        }
        // Two more blocks, of 100000 and 1.
        for (int i = 0; i < 100001; ++i)
            add(big2, EdoLine, 0, EdoAdded)->setColor(i);
        big = std::make_unique<GDifferProject>(&big1, &big2);
        IDifferItem* item = big->getDifferItems()->createItem();
        item->setType(EdoChanged);
        const auto all1 = entities(&big1);
        // The positions lie on the block boundaries: first and last of block 0, first of block 1,
        // one inside it, and the only row of block 2.
        for (int i : {0, 99999, 100000, 150001, 200000})
            item->addEdo1(all1[size_t(i)]);
        item->addEdo2(entities(&big2).back());
        big->getDifferItems()->addItem(item);
        ASSERT_EQ(big->save(path), 0);
    }

    GCadModel big1;
    GCadModel big2;
    std::unique_ptr<GDifferProject> big;
};

TEST_F(MultiBlockLoadTest, LoadKeepsFileOrderIdsAndItems)
{
    // Three blocks for drawing 1 and two for drawing 2; with fewer, the test would not cover
    // joining them.
    EXPECT_EQ(blockOffsets(readAll(path)).size(), 5u);
    GProjectFile file(path);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.load(), 0);
    const auto in1 = entities(file.context().loadedModel1);
    const auto in2 = entities(file.context().loadedModel2);
    const auto out1 = entities(&big1);
    ASSERT_EQ(in1.size(), out1.size());
    ASSERT_EQ(in2.size(), 100001u);
    // Assertions stop at the first mismatch; expectations could print hundreds of thousands of
    // failures.
    for (size_t i = 0; i < in1.size(); ++i) {
        ASSERT_EQ(in1[i]->getType(), out1[i]->getType()) << i;
        ASSERT_EQ(in1[i]->getColor(), int(i));
        ASSERT_EQ(in1[i]->getLayer(), int(i % 100));
        // Ids run on across the blocks and do not restart in each.
        ASSERT_EQ(in1[i]->getId(), int(i));
        ASSERT_EQ(in1[i]->getModel(), file.context().loadedModel1);
        if (auto* line = dynamic_cast<ICadLineEdo*>(in1[i])) {
            // Whole numbers of this size are exact in single precision, so the stored coordinate
            // comes back unchanged.
            ASSERT_EQ(line->getStartPoint().x, double(i));
        } else if (auto* text = dynamic_cast<ICadTextEdo*>(in1[i])) {
            ASSERT_EQ(text->getText(), QString::number(i));
        }
    }
    for (size_t i = 0; i < in2.size(); ++i)
        ASSERT_EQ(in2[i]->getColor(), int(i));
    IDifferItem* item = file.context().loadedItems->get(0);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->getEdo1Count(), 5);
    const int at[] = {0, 99999, 100000, 150001, 200000};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(item->getEdo1(k), in1[size_t(at[k])]) << k;
    ASSERT_EQ(item->getEdo2Count(), 1);
    EXPECT_EQ(item->getEdo2(0), in2.back());
}

// A damaged block of either drawing fails the whole load with code 2, and no entity of any block reaches a
// model.
TEST_F(MultiBlockLoadTest, ADamagedBlockFailsTheWholeLoad)
{
    const QByteArray good = readAll(path);
    const std::vector<int> offsets = blockOffsets(good);
    ASSERT_EQ(offsets.size(), 5u);
    // Block 1 is the middle one of drawing 1, block 3 the first of drawing 2.
    for (int b : {1, 3}) {
        QByteArray bytes = good;
        // Garbage in the middle of the block's compressed data.
        const int size = qFromLittleEndian<qint32>(bytes.constData() + offsets[size_t(b)] + 4);
        for (int k = 0; k < 64; ++k)
            bytes[offsets[size_t(b)] + 8 + size / 2 + k] = char(0xa5 ^ k);
        writeAll(path, bytes);
        GProjectFile file(path);
        // Opening succeeds in spite of the damage, which comes to light when the load unpacks the
        // block.
        ASSERT_EQ(file.open(), 0);
        EXPECT_EQ(file.load(), TableShortRead) << "block " << b;
        // Drawing 1 has to stay empty even when the bad block belongs to drawing 2 and its own
        // blocks are sound.
        EXPECT_EQ(file.context().loadedModel1->getEdoCount(), 0);
        EXPECT_EQ(file.context().loadedModel2->getEdoCount(), 0);
        EXPECT_EQ(file.context().loadedItems->size(), 0);
    }
}

// An entity table of rows given here, all for drawing 1.
class RawEdoTable : public GFileTable
{
public:
    // Keeps a reference to the rows, so the buffer has to live until the table is written.
    RawEdoTable(const GBlockBuffer& rows, int count) : GFileTable(4), m_rows(rows), m_count(count) {}
    int write(QIODevice* d) override
    {
        // Row count and compressed block form drawing 1's only block. The first -1 closes drawing
        // 1, the second an empty drawing 2.
        TableCodec::writeInt32(d, m_count);
        TableCodec::writeCompressedBlock(d, m_rows);
        TableCodec::writeInt32(d, -1);
        TableCodec::writeInt32(d, -1);
        return 0;
    }

private:
    const GBlockBuffer& m_rows;
    int m_count;
};

void commonFields(GBlockBuffer& b, int id, int type)
{
    b.appendInt32(id);
    b.appendInt16(3);
    b.appendInt32(1);
    b.appendByte(0);
    // This byte tells the reader what follows the common fields, so it has to match what the
    // caller appends next.
    b.appendByte(quint8(type));
    b.appendByte(EdoDeleted);
}

// The 1.1 rows: a text without alignment point, a hatch without pattern records.
void oldRows(GBlockBuffer& b)
{
    commonFields(b, 500, EdoText);
    b.appendString(QStringLiteral("old"));
    // Nine values follow the text. The sixth and seventh, 7 and 8, come back as the alignment
    // point, and with the eighth, 2, they give the box its right edge at 9.
    for (double v : {1.0, 2.0, 3.0, 4.0, 0.0, 7.0, 8.0, 2.0, 1.0})
        b.appendFloat(v);
    commonFields(b, 501, EdoHatch);
    // One loop of two points, followed by their four coordinates, and nothing after them.
    b.appendInt16(1);
    b.appendInt16(2);
    for (double v : {0.0, 0.0, 1.0, 1.0})
        b.appendFloat(v);
}

// Writes a project file of the fixture's information with the given entity table.
void writeWithEdoTable(GDifferProject* project, const QString& path, int minor, GFileTable* edoTable)
{
    // The tables keep a pointer to this context, so it has to outlive the write below.
    GProjectContext context;
    context.project = project;
    GTableFile out(path);
    out.addTable(new GProjectInfoTable_11(&context));
    out.addTable(new GLayerItemsTable_11(&context));
    out.addTable(new GDifferItemsTable_11(&context));
    out.addTable(edoTable);
    out.addTable(new GCheckSectionTable_11(&context));
    out.setMagic("ContravaDf");
    out.header().major = 1;
    out.header().minor = quint8(minor);
    // Set by hand to the number of tables added above.
    out.header().count = 5;
    ASSERT_EQ(out.write(), 0);
}

TEST_F(ProjectFileTest, PolygonRowsAreSkippedAndUnknownTypesFail)
{
    // The items name entities of the fixture, which the hand-made entity table does not contain.
    project->getDifferItems()->clear();
    GBlockBuffer rows;
    // A polygon row consists of the common fields alone, so the reader can step over it to the
    // point behind it.
    commonFields(rows, 600, EdoPolygon);
    commonFields(rows, 601, EdoPoint);
    writeWithEdoTable(project.get(), path, 2, new RawEdoTable(rows, 2));
    {
        GProjectFile file(path);
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.load(), 0);
        const auto in = entities(file.context().loadedModel1);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0]->getType(), int(EdoPoint));
        // The skipped row takes no id: the point is numbered as the first entity.
        EXPECT_EQ(in[0]->getId(), 0);
        const std::unique_ptr<ICadEdo> next(file.context().loadedModel1->getCreator()->createEdo(EdoLine));
        // The skipped polygon has not used up a number: the point got 0 and the next entity gets
        // 1.
        EXPECT_EQ(next->getId(), 1);
    }
    GBlockBuffer unknown;
    // Nothing tells the reader how long a row of type 9 is, so it cannot find the row after it and
    // gives up the table.
    commonFields(unknown, 602, 9);
    commonFields(unknown, 603, EdoPoint);
    writeWithEdoTable(project.get(), path, 2, new RawEdoTable(unknown, 2));
    GProjectFile file(path);
    ASSERT_EQ(file.open(), 0);
    EXPECT_EQ(file.load(), TableShortRead);
    EXPECT_EQ(file.context().loadedModel1->getEdoCount(), 0);
}

// A table of the project with four bytes after its rows.
class PaddedTable : public GFileTable
{
public:
    // Takes over the wrapped table and its id, so the reader sees the same table with a longer
    // body.
    explicit PaddedTable(GFileTable* table) : GFileTable(table->getId()), m_table(table) {}
    int write(QIODevice* d) override
    {
        const int rc = m_table->write(d);
        return rc != 0 || !TableCodec::writeInt32(d, 0) ? 2 : 0;
    }

private:
    std::unique_ptr<GFileTable> m_table;
};

// Bytes after the last item or after the second drawing's entities: the body is not what its length says.
TEST_F(ProjectFileTest, BytesAfterATablesRowsFail)
{
    // No table has id 0, so the first round pads nothing and proves that the hand-built file
    // loads. Ids 2 and 4 are the item and entity tables.
    for (int padded : {0, 2, 4}) {
        GProjectContext context;
        context.project = project.get();
        GTableFile out(path);
        const auto put = [&](GFileTable* table) {
            out.addTable(table->getId() == padded ? new PaddedTable(table) : table);
        };
        put(new GProjectInfoTable_11(&context));
        put(new GLayerItemsTable_11(&context));
        put(new GDifferItemsTable_11(&context));
        put(new GEdoItemsTable_12(&context));
        put(new GCheckSectionTable_11(&context));
        out.setMagic("ContravaDf");
        out.header().major = 1;
        out.header().minor = 2;
        out.header().count = 5;
        ASSERT_EQ(out.write(), 0);
        GProjectFile file(path);
        ASSERT_EQ(file.open(), 0);
        EXPECT_EQ(file.load(), padded == 0 ? 0 : TableShortRead) << padded;
        // The unpadded file yields the fixture's five entities, while a padded one leaves the
        // model empty even if its entity table is good.
        EXPECT_EQ(file.context().loadedModel1->getEdoCount(), padded == 0 ? 5 : 0);
    }
}

// Loads at the same time, and loads of a larger and a smaller file one after the other, each give their
// own file's material.
TEST_F(ProjectFileTest, RepeatedAndConcurrentLoadsAgree)
{
    ASSERT_EQ(project->save(path), 0);
    GCadModel large1;
    GCadModel large2;
    large1.getFileName() = m1.getFileName();
    large2.getFileName() = m2.getFileName();
    large1.getLayoutName() = large2.getLayoutName() = QStringLiteral("Model");
    for (int i = 0; i < 3000; ++i)
        add(large1, EdoCircle, 3, EdoDeleted)->setColor(i);
    add(large2, EdoLine, 3, EdoAdded);
    GDifferProject largeProject(&large1, &large2);
    const QString largePath = dir.filePath(QStringLiteral("large.hdif"));
    ASSERT_EQ(largeProject.save(largePath), 0);

    // Entities of drawing 1, of drawing 2, and items; or -1 for a failed load.
    const auto load = [](const QString& file) {
        GProjectFile project(file);
        if (project.open() != 0 || project.load() != 0)
            return std::vector<int>{-1};
        GProjectContext& c = project.context();
        return std::vector<int>{c.loadedModel1->getEdoCount(), c.loadedModel2->getEdoCount(),
                                c.loadedItems->size()};
    };
    // Five entities in drawing 1, two stored in drawing 2 and two top-level items; the nested item
    // is not counted.
    const std::vector<int> small{5, 2, 2};
    const std::vector<int> large{3000, 1, 0};
    // The large file goes first, so anything left over from it would show up in the small one's
    // counts.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(load(largePath), large);
        EXPECT_EQ(load(path), small);
    }
    std::vector<QString> files;
    for (int i = 0; i < 8; ++i)
        files.push_back(i % 2 ? path : largePath);
    // The results come back in the order of the input, whichever load ends first, so the index
    // still tells the file: even large, odd small.
    const QList<std::vector<int>> results = QtConcurrent::blockingMapped<QList<std::vector<int>>>(
        files, std::function<std::vector<int>(const QString&)>(load));
    for (int i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], i % 2 ? small : large) << i;
}

TEST_F(ProjectFileTest, ReadsVersionOneOne)
{
    project->getDifferItems()->clear();
    GBlockBuffer rows;
    oldRows(rows);
    // The same file layout as above, but marked minor version 1, which makes the reader expect the
    // shorter rows.
    writeWithEdoTable(project.get(), path, 1, new RawEdoTable(rows, 2));

    GProjectFile file(path);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.load(), 0);
    const auto in = entities(file.context().loadedModel1);
    ASSERT_EQ(in.size(), 2u);
    auto* text = dynamic_cast<ICadTextEdo*>(in[0]);
    EXPECT_EQ(text->getText(), QStringLiteral("old"));
    // The old row has no alignment point of its own, so it is taken from the box's corner.
    EXPECT_EQ(text->getAlignPoint().x, 7.0);
    EXPECT_EQ(text->getAlignPoint().y, 8.0);
    EXPECT_EQ(text->getBox().maxx, 9.0);
    auto* hatch = dynamic_cast<ICadHatchEdo*>(in[1]);
    EXPECT_EQ(hatch->getLoops()->size(), 1u);
    // Without pattern records in the row the list stays empty.
    EXPECT_TRUE(hatch->getAuxList().empty());
}

// Every prefix, and every byte changed once: a code, or a load that holds together. Nothing half
// loaded is left in the context after a failure.
TEST_F(ProjectFileTest, DamagedFilesNeverCrash)
{
    ASSERT_EQ(project->save(path), 0);
    const QByteArray good = readAll(path);
    const QString damaged = dir.filePath(QStringLiteral("d.hdif"));
    // Returns the first code that is not 0. After a failure it checks that the context is empty,
    // after a success that the loaded items hold no null entity of drawing 1.
    const auto tryLoad = [&](const QByteArray& bytes) {
        writeAll(damaged, bytes);
        GProjectFile file(damaged);
        int rc = file.open();
        if (rc == 0)
            rc = file.load();
        if (rc != 0) {
            EXPECT_EQ(file.context().loadedModel1->getEdoCount(), 0);
            EXPECT_EQ(file.context().loadedItems->size(), 0);
        } else {
            file.context().loadedItems->forEach(nullptr, [](IDifferItem* item) {
                for (int i = 0; i < item->getEdo1Count(); ++i)
                    EXPECT_NE(item->getEdo1(i), nullptr);
                return true;
            });
        }
        return rc;
    };
    // The loop ends one byte short of the whole file, so each of these prefixes is incomplete and
    // has to fail.
    for (int n = 0; n < good.size(); ++n)
        EXPECT_NE(tryLoad(good.left(n)), 0) << "prefix " << n;
    for (int i = 0; i < good.size(); ++i) {
        QByteArray bytes = good;
        // XOR with a value other than 0 changes the byte whatever it was.
        bytes[i] = char(bytes[i] ^ 0x5a);
        // The code is not checked, because a changed byte may still give a file that loads; the
        // checks inside tryLoad are what counts.
        tryLoad(bytes);
    }
}

TEST(ProjectCorpusTest, RealComparisonSurvivesSaveAndLoad)
{
    const QString a = corpusDrawing(QStringLiteral("dxf-pairs/qcad_flange_lines.a.dxf"));
    const QString b = corpusDrawing(QStringLiteral("dxf-pairs/qcad_flange_lines.b.dxf"));
    if (a.isEmpty() || b.isEmpty())
        GTEST_SKIP() << "corpus pair qcad_flange_lines not present";
    auto m1 = importDrawing(a);
    auto m2 = importDrawing(b);
    ASSERT_TRUE(m1 && m2);
    GDifferProject project(m1.get(), m2.get());
    GDWGCompareOptions options;
    GDWGComparer comparer(m1.get(), m2.get(), project.getDifferItems(), &options, nullptr);
    QList<ICadEdo*> t1, t2;
    comparer.compare(t1, t2);
    // Has to follow compare: it gives types to the items that compare has put into the project's
    // collection.
    comparer.classifyItems();
    int itemCount = 0;
    // The incremented count is greater than 0, so the visitor returns true each time and the walk
    // counts nested items too.
    project.getDifferItems()->forEach(nullptr, [&](IDifferItem*) { return ++itemCount > 0; });
    // Without items the comparison at the end would pass without testing anything.
    ASSERT_GT(itemCount, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("real.hdif"));
    ASSERT_EQ(project.save(path), 0);
    GProjectFile file(path);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.load(), 0);
    GProjectContext& c = file.context();
    const auto out1 = entities(m1.get());
    const auto in1 = entities(c.loadedModel1);
    ASSERT_EQ(in1.size(), out1.size());
    for (size_t i = 0; i < in1.size(); ++i) {
        EXPECT_EQ(in1[i]->getType(), out1[i]->getType());
        EXPECT_EQ(in1[i]->getState(), out1[i]->getState());
        EXPECT_EQ(in1[i]->getLayer(), out1[i]->getLayer());
        EXPECT_EQ(in1[i]->getColor(), out1[i]->getColor());
        if (out1[i]->getType() == EdoLine) {
            auto* o = dynamic_cast<ICadLineEdo*>(out1[i]);
            auto* n = dynamic_cast<ICadLineEdo*>(in1[i]);
            // Real coordinates are double but are stored in single precision, so the expected
            // value is rounded the same way before the exact comparison.
            EXPECT_EQ(n->getStartPoint().x, double(float(o->getStartPoint().x)));
            EXPECT_EQ(n->getEndPoint().y, double(float(o->getEndPoint().y)));
        }
    }
    int loaded = 0;
    c.loadedItems->forEach(nullptr, [&](IDifferItem* item) {
        ++loaded;
        for (int i = 0; i < item->getEdo1Count(); ++i)
            EXPECT_EQ(c.loadedItems->findItemOfEdo(item->getEdo1(i)) != nullptr, true);
        return true;
    });
    // Both counts come from full walks, so a lost nested item shows as well as a lost top-level
    // one.
    EXPECT_EQ(loaded, itemCount);
}

} // namespace
