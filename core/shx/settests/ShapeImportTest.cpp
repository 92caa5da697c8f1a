// SHAPE entities of a drawing reach the model through the font set: drawn from the shape file the style
// table names (beside the drawing, in any case), and as their name in txt.shx, with a log line saying why,
// when no shape file has them.

#include "ShxFixtures.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontSet.h"
#include "shx/GShxShapeSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray pair(int code, const QByteArray& value)
{
    return QByteArray::number(code) + '\n' + value + '\n';
}

// A drawing whose style table lists the shape file and which places shape `name` at (100, 200), size 10.
QByteArray shapeDrawing(const QByteArray& shapeFile, const QByteArray& name)
{
    return pair(0, "SECTION") + pair(2, "TABLES") + pair(0, "TABLE") + pair(2, "STYLE") + pair(0, "STYLE") +
           pair(2, "") + pair(70, "1") + pair(3, shapeFile) + pair(0, "ENDTAB") + pair(0, "ENDSEC") +
           pair(0, "SECTION") + pair(2, "ENTITIES") + pair(0, "SHAPE") + pair(8, "MARKS") + pair(10, "100") +
           pair(20, "200") + pair(30, "0") + pair(40, "10") + pair(2, name) + pair(0, "ENDSEC") +
           pair(0, "EOF");
}

struct Imported
{
    bool ok = false;
    int lines = 0;
    HarlDiffer::Box2d box;
};

Imported import(const QString& path)
{
    Imported out;
    GDwgFileImporter importer(path);
    GCadModel model;
    out.ok = importer.importLayout("Model", &model);
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        if (it->current()->getType() == EdoLine) {
            ++out.lines;
            out.box.MergeBox(it->current()->getBox());
        }
    }
    return out;
}

QStringList g_warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

class ShapeImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        GShxFontSet::init(shxtest::shippedFontDir());
        g_warnings.clear();
        m_previous = qInstallMessageHandler(keepWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        GShxFontSet::shutdown();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        return shxtest::writeBytes(m_dir.path(), name, bytes);
    }

    QTemporaryDir m_dir;
    QtMessageHandler m_previous = nullptr;
};

// A 4 x 4 square of vectors (east, north, west, south) in a font whose capitals are 4 high.
ShxWriter squareFont()
{
    ShxWriter w(ShxWriter::Shapes);
    w.setInfo("marks", 4, 0);
    w.addShape(130, shxtest::codes({1, 0x40, 0x44, 0x48, 0x4C, 0}), "SQUARE");
    return w;
}

TEST_F(ShapeImportTest, ShapeFromTheFileBesideTheDrawing)
{
    shxtest::writeFont(m_dir.path(), "Marks.SHX", squareFont());
    // Written on Windows: a folder of its own, the file name and the shape name in other cases.
    const QString dxf = write("square.dxf", shapeDrawing("C:\\CAD\\Shapes\\MARKS.shx", "square"));
    const Imported got = import(dxf);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.lines, 4);
    EXPECT_NEAR(got.box.minx, 100.0, 1e-9);
    EXPECT_NEAR(got.box.miny, 200.0, 1e-9);
    EXPECT_NEAR(got.box.maxx, 110.0, 1e-9); // size 10 over a capital height of 4 units
    EXPECT_NEAR(got.box.maxy, 210.0, 1e-9);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST_F(ShapeImportTest, ShapeFileWithoutFontInformation)
{
    // Compiled from a shape source without a font line: the index starts with the shape itself, and a
    // shape unit is one unit of the entity's size.
    const QByteArray def = QByteArray("TICK", 5) + shxtest::codes({0x24, 0});
    QByteArray b("AutoCAD-86 shapes 1.0\r\n\x1A", 24);
    for (int v : {1, 1, 1, 1, def.size()}) { // first, last, count; the index: code, length
        b += char(v & 0xFF);
        b += char(v >> 8);
    }
    b += def;
    write("ticks.shx", b);
    const Imported got = import(write("tick.dxf", shapeDrawing("ticks", "TICK")));
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.lines, 1);
    EXPECT_NEAR(got.box.minx, 100.0, 1e-9);
    EXPECT_NEAR(got.box.maxx, 100.0, 1e-9);
    EXPECT_NEAR(got.box.miny, 200.0, 1e-9);
    EXPECT_NEAR(got.box.maxy, 220.0, 1e-9);
}

TEST_F(ShapeImportTest, MissingShapeFileDrawsTheNameAndSaysWhy)
{
    const Imported got = import(write("lost.dxf", shapeDrawing("gone.shx", "VALVE")));
    ASSERT_TRUE(got.ok);
    EXPECT_GT(got.lines, 5); // the strokes of "VALVE"
    EXPECT_GE(got.box.minx, 100.0);
    EXPECT_LE(got.box.maxx, 100.0 + 5 * 10.0);
    EXPECT_GE(got.box.miny, 200.0 - 5.0);
    EXPECT_NEAR(got.box.maxy, 210.0, 0.5); // capitals as high as the size
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains("VALVE")) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains("gone.shx")) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains("txt.shx")) << g_warnings[0].toStdString();

    // A shape its file lacks takes the same stand-in.
    shxtest::writeFont(m_dir.path(), "marks.shx", squareFont());
    g_warnings.clear();
    const Imported other = import(write("other.dxf", shapeDrawing("marks.shx", "VALVE")));
    EXPECT_GT(other.lines, 5);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains("no shape file of the drawing has it")) << g_warnings[0].toStdString();
}

TEST_F(ShapeImportTest, OnlyTheFileNameOfAShapeFileCounts)
{
    GShxShapeSource source(m_dir.path() + "/fonts");
    QDir(m_dir.path()).mkpath("fonts");
    QDir(m_dir.path()).mkpath("drawings");
    shxtest::writeFont(m_dir.path() + "/fonts", "sym.shx", squareFont());
    shxtest::writeFont(m_dir.path(), "secret.shx", squareFont());
    const QString drawing = m_dir.path() + "/drawings/a.dxf";
    EXPECT_EQ(source.findFile("SYM", drawing), m_dir.path() + "/fonts/sym.shx");
    EXPECT_EQ(source.findFile("../secret.shx", drawing), QString());
    EXPECT_EQ(source.findFile("..\\..\\secret.shx", drawing), QString());
    EXPECT_EQ(source.findFile("..", drawing), QString());
    EXPECT_EQ(source.findFile("", drawing), QString());
}

} // namespace
