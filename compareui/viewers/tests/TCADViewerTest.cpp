#include "DxfFixture.h"
#include "ViewportCutInk.h"

#include "CorpusData.h"
#include "viewers/TCADViewer.h"

#include "OdDbHostAppServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace caddb;

namespace {

const QRgb kBackground = qRgb(25, 30, 36);

// Two layers: a red horizontal line on WALLS and a green vertical one on DOORS.
QString writeDrawing(const QTemporaryDir& dir)
{
    DxfParts p;
    p.tables = layerTable({layer("0", 7), layer("WALLS", 1), layer("DOORS", 3)});
    p.entities = line(0, 0, 100, 0, G(8, "WALLS")) + line(50, -40, 50, 40, G(8, "DOORS"));
    QFile f(dir.filePath("plan.dxf"));
    f.open(QIODevice::WriteOnly);
    f.write(dxf(p));
    return f.fileName();
}

// A text in a style whose big font, "gbcbig.shx", is not one we ship, in a frame of lines (UTF-8 text).
QString writeTextDrawing(const QTemporaryDir& dir, const QString& name, const QByteArray& value)
{
    DxfParts p;
    p.version = "AC1021";
    p.tables = G(0, "TABLE") + G(2, "STYLE") + G(70, 1) + G(0, "STYLE") + G(2, "HZ") + G(70, 0) + G(40, 0.0) +
               G(41, 1.0) + G(3, "txt.shx") + G(4, "gbcbig.shx") + G(0, "ENDTAB");
    p.entities = line(-5, -5, 45, -5) + line(45, -5, 45, 15) + line(45, 15, -5, 15) + line(-5, 15, -5, -5) +
                 G(0, "TEXT") + G(8, "0") + G(7, "HZ") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 10.0) +
                 G(1, value);
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(dxf(p));
    return f.fileName();
}

// The pixel a view-plane point lands on: the view's centre plus the point at the view's scale.
QPoint pixelOf(TCADViewer& v, const OdGePoint3d& world)
{
    OdGePoint2d s;
    EXPECT_TRUE(v.wcsToScreen(world, s));
    OdGsView* view = v.getActiveTopGsView();
    const double ppu = std::min(v.width() / view->fieldWidth(), v.height() / view->fieldHeight());
    return QPoint(int(std::floor(v.width() / 2.0 + s.x * ppu)),
                  int(std::floor(v.height() / 2.0 - s.y * ppu)));
}

struct Fixture
{
    QTemporaryDir dir;
    TCADViewer viewer;
    Fixture()
    {
        viewer.resize(400, 300);
        EXPECT_TRUE(viewer.open(writeDrawing(dir)));
    }
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(TCADViewer, DrawsWhereWcsToScreenSaysAndLayerOffClearsIt)
{
    Fixture f;
    const QPoint wall = pixelOf(f.viewer, OdGePoint3d(25, 0, 0));
    const QPoint door = pixelOf(f.viewer, OdGePoint3d(50, 25, 0));
    QImage shot = f.viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(wall) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(door) & 0xFFFFFF, 0x00FF00u);

    f.viewer.setLayerIsOff("WALLS", true);
    shot = f.viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(wall), kBackground);
    EXPECT_EQ(shot.pixel(door) & 0xFFFFFF, 0x00FF00u);
    EXPECT_FALSE(f.viewer.getLayers()[1].visible);
    f.viewer.setLayerIsOff("NO SUCH LAYER", true); // changes nothing
    EXPECT_EQ(f.viewer.getLayers().size(), 3);
}

// The box of the pixels that differ from the background.
QRect inkOf(const QImage& shot)
{
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != kBackground)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A drawing of one big title, alone: fitting shows its extents, the box the title is drawn in, so the
// title lies whole in the middle of the view whatever its alignment.
TEST(TCADViewer, FitShowsATextWholeWhateverItsAlignment)
{
    struct Case
    {
        const char* name;
        int horizontal; // DXF group 72
        int vertical;   // DXF group 73
    };
    const Case cases[] = {{"left on the baseline", 0, 0},
                          {"centre", 1, 0},
                          {"right", 2, 0},
                          {"middle", 4, 0},
                          {"bottom left", 0, 1},
                          {"middle centre", 1, 2},
                          {"middle right", 2, 2},
                          {"top left", 0, 3},
                          {"top centre", 1, 3},
                          {"top right", 2, 3},
                          {"bottom right", 2, 1},
                          {"bottom centre", 1, 1}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfParts p;
        p.entities = G(0, "TEXT") + G(8, "0") + G(10, 40.0) + G(20, 30.0) + G(30, 0.0) + G(40, 10.0) +
                     G(1, "CENTRED TITLE") + G(72, c.horizontal) + G(11, 40.0) + G(21, 30.0) + G(31, 0.0) +
                     G(100, "AcDbText") + G(73, c.vertical);
        QFile f(dir.filePath(QStringLiteral("title%1%2.dxf").arg(c.horizontal).arg(c.vertical)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dxf(p));
        f.close();
        TCADViewer viewer;
        viewer.resize(400, 300);
        ASSERT_TRUE(viewer.open(f.fileName()));
        viewer.zoomAll();
        const QImage shot = viewer.grab().toImage();
        const QRect ink = inkOf(shot);
        ASSERT_FALSE(ink.isEmpty());
        // Nothing cut at the view's edges, and the title spans the view's width as the fit makes it.
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), shot.width() - 1);
        EXPECT_GT(ink.top(), 0);
        EXPECT_LT(ink.bottom(), shot.height() - 1);
        EXPECT_GT(ink.width(), shot.width() * 9 / 10);
        EXPECT_NEAR(ink.center().x(), shot.width() / 2, 4);
        EXPECT_NEAR(ink.center().y(), shot.height() / 2, 4);
    }
}

// The text-alignment sheet (texts of every alignment about marker circles), fitted: nothing of it is cut
// at the view's edges, and it fills the view along one of them as its extents do.
TEST(TCADViewer, FitShowsTheTextAlignmentSheetWhole)
{
    const QString path = corpusFileIfPresent(QStringLiteral("dxf-pairs/ezdxf_text_alignments.b.dxf"));
    if (path.isEmpty())
        GTEST_SKIP() << corpusAbsentMessage();
    TCADViewer viewer;
    viewer.resize(800, 400);
    ASSERT_TRUE(viewer.open(path));
    viewer.zoomAll();
    const QImage shot = viewer.grab().toImage();
    const QByteArray dir = qgetenv("CONTRAVA_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("text_alignments_fit.png")));
    const QRect ink = inkOf(shot);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), shot.width() - 1);
    EXPECT_GT(ink.top(), 0);
    EXPECT_LT(ink.bottom(), shot.height() - 1);
    EXPECT_TRUE(ink.width() > shot.width() * 95 / 100 || ink.height() > shot.height() * 95 / 100)
        << ink.width() << " x " << ink.height();
}

// A site plan at national grid coordinates, fitted, fills the view; an empty model space fitted before and
// after it leaves the view working (nothing drawn, the site plan fitted again afterwards).
TEST(TCADViewer, FitFarFromTheOriginAndOfAnEmptyModelSpace)
{
    QByteArray plots;
    for (int i = 0; i < 4; ++i) {
        const double x = 2600000.0 + 60.0 * i, y = 1200000.0;
        plots += G(0, "LWPOLYLINE") + G(8, "0") + G(90, 4) + G(70, 1) + G(10, x) + G(20, y) +
                 G(10, x + 50.0) + G(20, y) + G(10, x + 50.0) + G(20, y + 40.0) + G(10, x) + G(20, y + 40.0);
    }
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& entities) {
        QFile f(dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(dxfEntities(entities));
        return f.fileName();
    };
    const QString empty = write("empty.dxf", QByteArray());
    const QString site = write("site.dxf", plots);
    TCADViewer viewer;
    viewer.resize(400, 300);
    viewer.show();
    for (const QString& file : {empty, site, empty}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(viewer.open(file));
        viewer.zoomAll();
        const QImage shot = viewer.grab().toImage();
        const QRect ink = inkOf(shot);
        if (file == empty) {
            EXPECT_FALSE(viewer.emptyLayoutNote().isEmpty());
            continue;
        }
        const QByteArray shots = qgetenv("CONTRAVA_SHOT_DIR");
        if (!shots.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("site_plan_fit.png")));
        EXPECT_GT(ink.width(), shot.width() * 9 / 10) << ink.width() << " x " << ink.height();
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), shot.width() - 1);
    }
    viewer.close();
    EXPECT_TRUE(QTest::qWaitFor([] { return TCADViewer::releasesRunning() == 0; }, 30000));
}

TEST(TCADViewer, LayersWithNameColourAndVisibility)
{
    Fixture f;
    const QList<TCADLayerData> layers = f.viewer.getLayers();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[1].name, "WALLS");
    EXPECT_EQ(layers[1].color, qRgb(255, 0, 0));
    EXPECT_TRUE(layers[1].visible);
}

TEST(TCADViewer, WheelKeepsThePointUnderTheCursor)
{
    Fixture f;
    OdGsView* view = f.viewer.getActiveTopGsView();
    const QPoint cursor(300, 80);
    for (int delta : {120, -120}) {
        OdGePoint3d before, after;
        ASSERT_TRUE(f.viewer.eyesTo(cursor, 0, before));
        const double width = view->fieldWidth();
        QWheelEvent wheel(QPointF(cursor), QPointF(f.viewer.mapToGlobal(cursor)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.viewer, &wheel);
        ASSERT_TRUE(f.viewer.eyesTo(cursor, 0, after));
        EXPECT_NEAR(after.x, before.x, 1e-9 * width);
        EXPECT_NEAR(after.y, before.y, 1e-9 * width);
        EXPECT_NEAR(view->fieldWidth(), width / (delta > 0 ? 4.0 / 3.0 : 0.75), 1e-9 * width);
    }
}

TEST(TCADViewer, PanEnableTable)
{
    struct Case
    {
        bool panEnable;
        Qt::MouseButton button;
        bool pans;
    };
    for (const Case& c : {Case{true, Qt::LeftButton, true}, Case{false, Qt::LeftButton, false},
                          Case{false, Qt::MiddleButton, true}, Case{true, Qt::MiddleButton, true}}) {
        Fixture f;
        EXPECT_TRUE(f.viewer.isPanEnabled()); // pan starts enabled
        f.viewer.setPanEnable(c.panEnable);
        OdGePoint3d grabbed;
        ASSERT_TRUE(f.viewer.eyesTo(QPoint(100, 100), 0, grabbed));
        sendMouse(&f.viewer, QEvent::MouseButtonPress, QPoint(100, 100), c.button, c.button);
        sendMouse(&f.viewer, QEvent::MouseMove, QPoint(160, 130), Qt::NoButton, c.button);
        sendMouse(&f.viewer, QEvent::MouseButtonRelease, QPoint(160, 130), c.button, Qt::NoButton);
        OdGePoint3d under;
        ASSERT_TRUE(f.viewer.eyesTo(QPoint(160, 130), 0, under));
        // A pan drags the drawing along: the grabbed point is under the cursor again.
        const bool followed = std::fabs(under.x - grabbed.x) < 1e-6 && std::fabs(under.y - grabbed.y) < 1e-6;
        EXPECT_EQ(followed, c.pans) << c.panEnable << " " << c.button;
    }
}

TEST(TCADViewer, CoupledViewersShowTheSamePlace)
{
    Fixture a;
    QTemporaryDir dir;
    TCADViewer b;
    b.resize(400, 300);
    ASSERT_TRUE(b.open(writeDrawing(dir)));
    QObject::connect(&a.viewer, SIGNAL(cameraChanged(caddb::OdGsView*)), &b,
                     SLOT(onCameraChanged(caddb::OdGsView*)));
    QWheelEvent wheel(QPointF(50, 50), QPointF(a.viewer.mapToGlobal(QPoint(50, 50))), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&a.viewer, &wheel);
    OdGsView* va = a.viewer.getActiveTopGsView();
    OdGsView* vb = b.getActiveTopGsView();
    EXPECT_TRUE(va->target().isEqualTo(vb->target()));
    EXPECT_DOUBLE_EQ(va->fieldWidth(), vb->fieldWidth());
    EXPECT_EQ(pixelOf(a.viewer, OdGePoint3d(10, 0, 0)), pixelOf(b, OdGePoint3d(10, 0, 0)));
}

TEST(TCADViewer, SetUpRunsOnce)
{
    TCADViewer first;
    const int count = TCADViewer::teighaInitCount();
    TCADViewer second;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(TCADViewer::teighaInitCount(), 1);
    EXPECT_EQ(odInitializeCount(), 1);
}

TEST(TCADViewer, FailedOpenThenGoodOne)
{
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(200, 150);
    EXPECT_FALSE(viewer.open(dir.filePath("missing.dxf")));
    EXPECT_TRUE(viewer.getDatabase().isNull());
    EXPECT_EQ(viewer.getActiveTopGsView(), nullptr);
    EXPECT_EQ(viewer.updateCounter(), 0);
    EXPECT_TRUE(viewer.errorString().contains("missing.dxf")) << viewer.errorString().toStdString();
    EXPECT_EQ(viewer.grab().toImage().pixel(100, 75), kBackground);
    OdGePoint3d p;
    EXPECT_FALSE(viewer.eyesTo(QPoint(1, 1), 0, p));

    ASSERT_TRUE(viewer.open(writeDrawing(dir)));
    EXPECT_EQ(viewer.updateCounter(), 0);
    EXPECT_EQ(viewer.getCurrentLayoutName(), "Model");
    EXPECT_FALSE(viewer.changeToLayout("NO SUCH LAYOUT"));
    EXPECT_EQ(viewer.getCurrentLayoutName(), "Model");
    EXPECT_EQ(viewer.updateCounter(), 0);
    EXPECT_EQ(viewer.getSelectionBox().minx, 1.0);
}

TEST(TCADViewer, DatabaseReadOnAWorkerThread)
{
    QTemporaryDir dir;
    const QString path = writeDrawing(dir);
    QFuture<OdDbDatabasePtr> read = QtConcurrent::run([path] { return TCADViewer::readDatabase(path); });
    TCADViewer viewer;
    viewer.resize(200, 150);
    ASSERT_TRUE(viewer.setDatabase(read.result(), path));
    EXPECT_EQ(viewer.fileName(), path);
    EXPECT_EQ(viewer.getLayers().size(), 3);
}

TEST(TCADViewer, LayoutsListedOnceAndCurrentOneKept)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    TCADViewer viewer;
    viewer.resize(300, 200);
    ASSERT_TRUE(viewer.open(corpusDir() + "/dxf/dxfjson_A_000217_plan_section.dxf"));
    const QStringList names = viewer.getLayoutNames();
    for (const char* n : {"Model", "PLAN", "SECTION"})
        EXPECT_EQ(names.count(n), 1) << n;
    EXPECT_EQ(names.size(), 3);
    OdGsView* view = viewer.getActiveTopGsView();
    EXPECT_TRUE(viewer.changeToLayout("Model"));
    EXPECT_EQ(viewer.getActiveTopGsView(), view); // not rebuilt
    ASSERT_TRUE(viewer.changeToLayout("PLAN"));
    EXPECT_EQ(viewer.getCurrentLayoutName(), "PLAN");
    EXPECT_NE(viewer.getActiveTopGsView(), view);
    // Paper space has content of its own.
    const QImage shot = viewer.grab().toImage();
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            drawn += shot.pixel(x, y) != kBackground;
    EXPECT_GT(drawn, 50);
}

// A paper-space layout shows the model space through its viewports: the drawing carried with the tests
// has three viewports on four model texts, and nothing of the layout's own inside them.
TEST(TCADViewer, LayoutDrawsWhatItsViewportsShow)
{
    TCADViewer viewer;
    viewer.resize(600, 400);
    ASSERT_TRUE(
        viewer.open(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/ezdxf_viewport_frozen_layers.dxf")));
    ASSERT_TRUE(viewer.changeToLayout("Layout1"));
    const QImage shot = viewer.grab().toImage();
    // The viewports on the paper (lower left and upper right corners).
    const double windows[3][4] = {{11.812, 129.776, 81.105, 175.500},
                                  {11.812, 42.205, 81.105, 87.929},
                                  {121.298, 42.205, 190.591, 87.929}};
    for (const auto& w : windows) {
        const QRect r =
            QRect(pixelOf(viewer, OdGePoint3d(w[0], w[3], 0)), pixelOf(viewer, OdGePoint3d(w[2], w[1], 0)))
                .intersected(shot.rect());
        ASSERT_FALSE(r.isEmpty());
        int drawn = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                drawn += shot.pixel(x, y) != kBackground;
        EXPECT_GT(drawn, 20) << "viewport at " << w[0] << ", " << w[1];
    }
}

// A text crossing a viewport's edge is cut there, as lines are: nothing of it beyond the edge, and what lies
// inside drawn even when its insertion point lies outside.
TEST(TCADViewer, ViewportsCutTextsAtTheirOutline)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("cut-texts.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cuttexts::drawing());
    f.close();
    TCADViewer viewer;
    viewer.resize(500, 700);
    ASSERT_TRUE(viewer.open(f.fileName()));
    ASSERT_TRUE(viewer.changeToLayout("Layout1"));
    const QImage shot = viewer.grab().toImage();
    cuttexts::saveShot(shot, QStringLiteral("viewer-layout.png"));
    const cuttexts::Ink ink = cuttexts::inkOf(
        shot, [&](const QPointF& p) { return QPointF(pixelOf(viewer, OdGePoint3d(p.x(), p.y(), 0))); },
        kBackground);
    for (size_t w = 0; w < cuttexts::windows().size(); ++w)
        EXPECT_GT(ink.inside[w], 20) << "text cut from the " << cuttexts::windows()[w].side;
    EXPECT_EQ(ink.beyond, 0) << "first at " << ink.firstBeyond.x() << ", " << ink.firstBeyond.y();
}

TEST(TCADViewer, ChineseTextDrawnWithItsGlyphsNotAsBoxes)
{
    const QFontMetricsF metrics(QApplication::font());
    if (!metrics.inFontUcs4(0x4E2D))
        GTEST_SKIP() << "no installed font has Chinese characters (fonts-wqy-microhei)";
    if (metrics.inFontUcs4(0xA840))
        GTEST_SKIP() << "an installed font has U+A840, the character that stands for a missing one here";
    QTemporaryDir dir;
    auto shot = [&](const char* name, const QByteArray& value) {
        TCADViewer viewer;
        viewer.resize(400, 200);
        EXPECT_TRUE(viewer.open(writeTextDrawing(dir, QString::fromLatin1(name), value)));
        return viewer.grab().toImage();
    };
    const QImage chinese = shot("zh.dxf", "中文");
    const QImage otherChinese = shot("zh2.dxf", "图层");
    const QImage missing = shot("missing.dxf", "\xea\xa1\x80\xea\xa1\x80"); // U+A840 twice: two boxes
    // Boxes would look alike whatever the characters.
    EXPECT_NE(chinese, otherChinese);
    EXPECT_NE(chinese, missing);
    int drawn = 0;
    for (int y = 0; y < chinese.height(); ++y)
        for (int x = 0; x < chinese.width(); ++x)
            drawn += chinese.pixel(x, y) != missing.pixel(x, y);
    EXPECT_GT(drawn, 100);
}

// A closed viewer lets go of its drawing on a worker: a database still held elsewhere stays whole and
// can be shown again, and one whose last holder was the viewer is freed there (the sanitizer build sees a
// use after the free).
TEST(TCADViewer, ClosingFreesTheDrawingOffTheWindowsThread)
{
    QTemporaryDir dir;
    const QString path = writeDrawing(dir);
    OdDbDatabasePtr kept = TCADViewer::readDatabase(path);
    ASSERT_FALSE(kept.isNull());
    const long alone = kept->numRefs();
    {
        TCADViewer viewer;
        viewer.resize(200, 150);
        ASSERT_TRUE(viewer.setDatabase(kept, path));
        EXPECT_GT(kept->numRefs(), alone);
        viewer.grab();
        viewer.close();
        EXPECT_TRUE(viewer.getDatabase().isNull());
        EXPECT_EQ(viewer.getActiveTopGsView(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TCADViewer::releasesRunning() == 0; }, 30000));
        EXPECT_EQ(kept->numRefs(), alone);

        // Shown again, then the viewer goes with the last other reference dropped first.
        ASSERT_TRUE(viewer.setDatabase(kept, path));
        kept.release();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return TCADViewer::releasesRunning() == 0; }, 30000));

    Fixture f;
    f.viewer.resize(400, 300);
    const QImage shot = f.viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(pixelOf(f.viewer, OdGePoint3d(25, 0, 0))) & 0xFFFFFF, 0xFF0000u);
    f.viewer.close();
    f.viewer.close(); // closing twice is harmless
    EXPECT_TRUE(QTest::qWaitFor([] { return TCADViewer::releasesRunning() == 0; }, 30000));
}

// Black lines, as QCAD writes black (a layer of true-colour black), are drawn light on the viewer's dark
// background, as the compare views draw them; other colours as they are.
TEST(TCADViewer, BlackLinesAreDrawnLightOnTheDarkBackground)
{
    QTemporaryDir dir;
    DxfParts p;
    p.tables = layerTable({layer("0", 7), layer("DARK", 178) + G(420, 0), layer("WALLS", 1)});
    p.entities = line(0, 0, 100, 0, G(8, "DARK")) + line(0, 20, 100, 20, G(420, 0)) +
                 line(0, 40, 100, 40, G(8, "WALLS"));
    QFile f(dir.filePath("black.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf(p));
    f.close();
    TCADViewer viewer;
    viewer.resize(400, 300);
    ASSERT_TRUE(viewer.open(f.fileName()));
    const QImage shot = viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(pixelOf(viewer, OdGePoint3d(50, 0, 0))) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(pixelOf(viewer, OdGePoint3d(50, 20, 0))) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(pixelOf(viewer, OdGePoint3d(50, 40, 0))) & 0xFFFFFF, 0xFF0000u);
}

// The QCAD flange, whose layers are all true-colour black: its lines stand out of the background.
TEST(TCADViewer, FlangeDrawingIsVisibleOnTheDarkBackground)
{
    const QString path = corpusFileIfPresent(QStringLiteral("dxf-pairs/qcad_flange_lines.a.dxf"));
    if (path.isEmpty())
        GTEST_SKIP() << corpusAbsentMessage();
    TCADViewer viewer;
    viewer.resize(800, 600);
    ASSERT_TRUE(viewer.open(path));
    const QImage shot = viewer.grab().toImage();
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            light += qGray(shot.pixel(x, y)) > 160;
    EXPECT_GT(light, 5000);
}

namespace {

// Model space with the given entities, and two paper layouts: "Sheet" with one line, "Blank" with none.
QString writeLayoutDrawing(const QTemporaryDir& dir, const QByteArray& modelEntities)
{
    DxfParts p;
    p.tables = G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(0, "BLOCK_RECORD") + G(5, "10") +
               G(2, "*Model_Space") + G(0, "BLOCK_RECORD") + G(5, "11") + G(2, "*Paper_Space") +
               G(0, "BLOCK_RECORD") + G(5, "12") + G(2, "*Paper_Space0") + G(0, "ENDTAB");
    p.entities = modelEntities + line(0, 0, 20, 10, G(67, 1) + G(330, "11"));
    p.objects = G(0, "LAYOUT") + G(5, "A1") + G(100, "AcDbLayout") + G(1, "Model") + G(70, 1) + G(71, 0) +
                G(330, "10") + G(0, "LAYOUT") + G(5, "A2") + G(100, "AcDbLayout") + G(1, "Sheet") + G(71, 1) +
                G(330, "11") + G(0, "LAYOUT") + G(5, "A3") + G(100, "AcDbLayout") + G(1, "Blank") + G(71, 2) +
                G(330, "12");
    QFile f(dir.filePath("layouts.dxf"));
    f.open(QIODevice::WriteOnly);
    f.write(dxf(p));
    return f.fileName();
}

} // namespace

// A layout with nothing to draw says so in the view itself, and only while it is shown.
TEST(TCADViewer, EmptyLayoutSaysSoInTheView)
{
    const QString note = QStringLiteral("no entities in this layout");
    struct Case
    {
        const char* what;
        QByteArray model;
        QStringList layouts;  // shown in turn
        QStringList expected; // the view's note for each
    };
    const Case cases[] = {
        {"empty model", QByteArray(), {"Model", "Sheet", "Model"}, {note, "", note}},
        {"drawn model", line(0, 0, 100, 0), {"Model", "Blank", "Sheet", "Model"}, {"", note, "", ""}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        TCADViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        ASSERT_TRUE(viewer.open(writeLayoutDrawing(dir, c.model))) << c.what;
        for (int i = 0; i < c.layouts.size(); ++i) {
            ASSERT_TRUE(viewer.changeToLayout(c.layouts[i])) << c.what;
            EXPECT_EQ(viewer.emptyLayoutNote(), c.expected[i]) << c.what << " " << qPrintable(c.layouts[i]);
            auto* label = viewer.findChild<QLabel*>(QStringLiteral("EmptyLayoutNote"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->isVisible(), !c.expected[i].isEmpty())
                << c.what << " " << qPrintable(c.layouts[i]);
        }
        viewer.close();
        EXPECT_TRUE(viewer.emptyLayoutNote().isEmpty()) << c.what;
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return TCADViewer::releasesRunning() == 0; }, 30000));
}

namespace {

// Whether the few pixels around the point show anything but the background.
bool inkAround(const QImage& shot, const QPoint& at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (shot.rect().contains(p) && shot.pixel(p) != kBackground)
                return true;
        }
    return false;
}

} // namespace

// The drawing carried with the tests holds the styles a CAD program shows: a centre, a dashed and a hidden
// line, a polyline of width 2 and a tapered one, a block cut by a rectangle, one cut by a triangle and one
// whose inside of a rectangle is cut away (XCLIP, inverted), a long line on a frozen layer and one on a layer
// that is off. The viewer draws them as the CAD program does, and fits what it shows.
TEST(TCADViewer, DrawsLineTypesWidthsAndClipsAndLeavesHiddenLayersOut)
{
    TCADViewer viewer;
    viewer.resize(800, 600);
    ASSERT_TRUE(
        viewer.open(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/contrava_drawing_styles.dxf")));
    const QImage shot = viewer.grab().toImage();
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        shot.save(folder + QStringLiteral("/viewer_drawing_styles.png"));
    auto ink = [&](double x, double y) { return inkAround(shot, pixelOf(viewer, OdGePoint3d(x, y, 0))); };

    // Fit: the frozen line to x = 2000 and the line below on the layer that is off take no part.
    const int across =
        pixelOf(viewer, OdGePoint3d(100, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(0, 0, 0)).x();
    EXPECT_GT(across, 0.7 * viewer.width());
    EXPECT_FALSE(ink(90, 0)) << "the frozen line is not drawn";

    // Line types: the dashed line has gaps along it, the continuous grid line none.
    const int y = pixelOf(viewer, OdGePoint3d(0, 80, 0)).y();
    int drawn = 0, gaps = 0;
    const int from = pixelOf(viewer, OdGePoint3d(10, 80, 0)).x(),
              to = pixelOf(viewer, OdGePoint3d(90, 80, 0)).x();
    for (int x = from; x < to; ++x) {
        bool column = false;
        for (int dy = -1; dy <= 1; ++dy)
            column = column || shot.pixel(x, y + dy) != kBackground;
        (column ? drawn : gaps) += 1;
    }
    EXPECT_GT(drawn, 50);
    EXPECT_GT(gaps, 20) << "drawn solid";

    // Widths: a band of width 2 along the first polyline; the tapered one wide at its end, thin at its start.
    EXPECT_TRUE(ink(20, 50.8));
    EXPECT_TRUE(ink(39.2, 55));
    EXPECT_TRUE(ink(97, 57.5));
    EXPECT_FALSE(ink(58, 56.5));

    // Clips: the grid shows inside the rectangle (15..25) and the triangle only.
    EXPECT_TRUE(ink(20, 22.5));
    EXPECT_FALSE(ink(12.5, 20)) << "grid line left of the rectangle";
    EXPECT_FALSE(ink(27.5, 27.5));
    EXPECT_TRUE(ink(75, 27.5));
    EXPECT_FALSE(ink(67.5, 27.5)) << "grid line beside the triangle";
    // The inverted rectangle (40..50, 20..30) hides the grid inside it and shows it around.
    EXPECT_FALSE(ink(43.75, 27.5)) << "grid line inside the inverted clip";
    EXPECT_FALSE(ink(46.25, 22.5));
    EXPECT_TRUE(ink(36.25, 27.5)) << "grid line left of the inverted clip";
    EXPECT_TRUE(ink(53.75, 22.5));
    EXPECT_TRUE(ink(45, 32.5)) << "grid line above the inverted clip";

    // The layer panel lists the frozen and the off layer as off; turning one on shows it and fits it.
    QMap<QString, bool> shown;
    for (const TCADLayerData& l : viewer.getLayers())
        shown.insert(l.name, l.visible);
    EXPECT_FALSE(shown.value(QStringLiteral("FROZEN"), true));
    EXPECT_FALSE(shown.value(QStringLiteral("OFF"), true));
    EXPECT_TRUE(shown.value(QStringLiteral("DASHED"), false));
    viewer.setLayerIsOff(QStringLiteral("FROZEN"), false);
    viewer.zoomAll();
    const QImage thawed = viewer.grab().toImage();
    EXPECT_TRUE(inkAround(thawed, pixelOf(viewer, OdGePoint3d(1500, 0, 0))));
    EXPECT_LT(pixelOf(viewer, OdGePoint3d(100, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(0, 0, 0)).x(),
              0.2 * viewer.width());
}

namespace {

// DASHED, HIDDEN and CENTER lines (0..100) at y = 0, 1 and 2, their dashes four times as long ($LTSCALE).
QString writeLineTypeDrawing(const QTemporaryDir& dir)
{
    DxfParts p;
    p.header = G(9, "$LTSCALE") + G(40, 4.0);
    p.tables = G(0, "TABLE") + G(2, "LTYPE") + G(0, "LTYPE") + G(2, "DASHED") + G(70, 0) + G(73, 2) +
               G(40, 0.75) + G(49, 0.5) + G(49, -0.25) + G(0, "LTYPE") + G(2, "HIDDEN") + G(70, 0) +
               G(73, 2) + G(40, 0.375) + G(49, 0.25) + G(49, -0.125) + G(0, "LTYPE") + G(2, "CENTER") +
               G(70, 0) + G(73, 4) + G(40, 2.0) + G(49, 1.25) + G(49, -0.25) + G(49, 0.25) + G(49, -0.25) +
               G(0, "ENDTAB");
    p.entities = line(0, 0, 100, 0, G(6, "DASHED")) + line(0, 1, 100, 1, G(6, "HIDDEN")) +
                 line(0, 2, 100, 2, G(6, "CENTER"));
    QFile f(dir.filePath("linetypes.dxf"));
    f.open(QIODevice::WriteOnly);
    f.write(dxf(p));
    return f.fileName();
}

// The lengths in pixels of the drawn runs along the row of the line at world y, across the screen.
std::vector<int> runsAlong(TCADViewer& viewer, const QImage& shot, double y)
{
    const int row = pixelOf(viewer, OdGePoint3d(0, y, 0)).y();
    const int from = std::max(0, pixelOf(viewer, OdGePoint3d(0, y, 0)).x() + 1);
    const int to = std::min(shot.width(), pixelOf(viewer, OdGePoint3d(100, y, 0)).x() - 1);
    std::vector<int> runs;
    int run = 0;
    for (int x = from; x < to; ++x) {
        if (shot.pixel(x, row) != kBackground) {
            ++run;
            continue;
        }
        if (run > 0)
            runs.push_back(run);
        run = 0;
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

int longest(const std::vector<int>& runs)
{
    return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
}

} // namespace

// Line types are drawn in their own dashes in drawing units, as a CAD program draws them: DASHED twice as
// long as HIDDEN, CENTER with its long and its short dash, and all of them longer on the screen when zoomed
// in.
TEST(TCADViewer, LineTypesKeepTheirDashLengthsInDrawingUnits)
{
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(800, 600);
    ASSERT_TRUE(viewer.open(writeLineTypeDrawing(dir)));
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    const QImage fit = viewer.grab().toImage();
    const int dashed = longest(runsAlong(viewer, fit, 0)), hidden = longest(runsAlong(viewer, fit, 1));
    const std::vector<int> center = runsAlong(viewer, fit, 2);
    // About 7 pixels a unit: DASHED dashes of 2 units, HIDDEN of 1, CENTER of 5 and 1.
    EXPECT_GT(hidden, 3);
    EXPECT_GT(dashed, 1.5 * hidden) << "DASHED and HIDDEN look alike";
    EXPECT_GT(longest(center), 1.5 * dashed) << "CENTER lost its long dash";
    EXPECT_TRUE(std::any_of(center.begin(), center.end(), [&](int r) { return r < longest(center) / 3; }))
        << "CENTER lost its short dash";

    const QPoint cursor = pixelOf(viewer, OdGePoint3d(50, 1, 0));
    for (int notch = 0; notch < 10; ++notch) {
        QWheelEvent wheel(QPointF(cursor), QPointF(viewer.mapToGlobal(cursor)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewer, &wheel);
    }
    const QImage zoomed = viewer.grab().toImage();
    const int dashedIn = longest(runsAlong(viewer, zoomed, 0)),
              hiddenIn = longest(runsAlong(viewer, zoomed, 1));
    EXPECT_GT(dashedIn, 5 * dashed) << "the dashes do not grow with the zoom";
    EXPECT_GT(dashedIn, 1.5 * hiddenIn);
    if (!folder.isEmpty()) {
        fit.save(folder + QStringLiteral("/viewer_linetypes_fit.png"));
        zoomed.save(folder + QStringLiteral("/viewer_linetypes_zoomed.png"));
    }
}

namespace {

// The objects of an inverted clip of a reference, as AutoCAD keeps it: the filter holds an outer frame with
// the rectangle cut in, and a record of its extension dictionary the rectangle (two corners) and that frame.
// The reference's extension dictionary is "D<n>".
QByteArray invertedClipObjects(char n, double x0, double y0, double x1, double y1)
{
    const double m = 1000.0;
    const std::vector<QPointF> frame = {{-m, -m}, {m, -m},  {m, m},   {-m, m},  {-m, y0}, {x0, y0},
                                        {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}, {-m, y0}};
    auto h = [n](char kind) { return QByteArray(1, kind) + QByteArray(1, n); };
    auto dict = [](const QByteArray& handle, const char* key, const QByteArray& target) {
        return G(0, "DICTIONARY") + G(5, handle) + G(100, "AcDbDictionary") + G(3, key) + G(360, target);
    };
    QByteArray points, points3;
    for (const QPointF& p : frame) {
        points += G(10, p.x()) + G(20, p.y());
        points3 += G(10, p.x()) + G(20, p.y()) + G(30, 0.0);
    }
    QByteArray filter = G(0, "SPATIAL_FILTER") + G(5, h('F')) + G(102, "{ACAD_XDICTIONARY") +
                        G(360, h('E') + "0") + G(102, "}") + G(100, "AcDbFilter") +
                        G(100, "AcDbSpatialFilter") + G(70, static_cast<int>(frame.size())) + points +
                        G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(11, 0.0) + G(21, 0.0) + G(31, 0.0) +
                        G(71, 1) + G(72, 0) + G(73, 0);
    for (int k = 0; k < 2; ++k) {
        for (double v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0})
            filter += G(40, v);
    }
    return dict(h('D'), "ACAD_FILTER", h('E')) + dict(h('E'), "SPATIAL", h('F')) + filter +
           dict(h('E') + "0", "ACAD_XREC_ROUNDTRIP", h('B')) + G(0, "XRECORD") + G(5, h('B')) +
           G(100, "AcDbXrecord") + G(280, 1) + G(102, "ACAD_INVERTEDCLIP_ROUNDTRIP") + G(10, x0) + G(20, y0) +
           G(30, 0.0) + G(10, x1) + G(20, y1) + G(30, 0.0) + G(102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE") +
           points3;
}

// Ink pixels in the box between two world points.
int inkIn(TCADViewer& viewer, const QImage& shot, double x0, double y0, double x1, double y1)
{
    const QRect box =
        QRect(pixelOf(viewer, OdGePoint3d(x0, y0, 0)), pixelOf(viewer, OdGePoint3d(x1, y1, 0))).normalized();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ink += shot.rect().contains(x, y) && shot.pixel(x, y) != kBackground;
    return ink;
}

} // namespace

// A block reference clipped by an inverted rectangle: the fill and the text of the block are cut away inside
// the rectangle and drawn outside it, and what it hides wholly takes no part in the fit.
TEST(TCADViewer, InvertedClipsHideFillsAndTextsInsideTheirBoundary)
{
    DxfParts p;
    const QByteArray square = G(92, 2) + G(72, 0) + G(73, 1) + G(93, 4) + G(10, -10.0) + G(20, -10.0) +
                              G(10, 10.0) + G(20, -10.0) + G(10, 10.0) + G(20, 10.0) + G(10, -10.0) +
                              G(20, 10.0) + G(97, 0);
    p.blocks =
        block("PANEL", G(0, "HATCH") + G(8, "0") + G(62, 3) + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) +
                           G(30, 0.0) + G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(2, "SOLID") + G(70, 1) +
                           G(71, 0) + G(91, 1) + square + G(75, 0) + G(76, 1)) +
        block("LABEL", G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 4.0) +
                           G(1, "MMMMMM") + line(0, 100, 8, 100));
    p.entities = insert("PANEL", 0, 0, 1.0, 0.0, G(102, "{ACAD_XDICTIONARY") + G(360, "D1") + G(102, "}")) +
                 insert("LABEL", 30, 0, 1.0, 0.0, G(102, "{ACAD_XDICTIONARY") + G(360, "D2") + G(102, "}"));
    p.objects = invertedClipObjects('1', -4, -4, 4, 4) + invertedClipObjects('2', -1, -1, 10, 120);
    QTemporaryDir dir;
    QFile f(dir.filePath("inverted.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf(p));
    f.close();

    TCADViewer viewer;
    viewer.resize(800, 400);
    ASSERT_TRUE(viewer.open(f.fileName()));
    const QImage shot = viewer.grab().toImage();
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        shot.save(folder + QStringLiteral("/viewer_inverted_clip.png"));

    auto pixels = [&](double x0, double y0, double x1, double y1) {
        const QRect box =
            QRect(pixelOf(viewer, OdGePoint3d(x0, y0, 0)), pixelOf(viewer, OdGePoint3d(x1, y1, 0)))
                .normalized();
        return box.width() * box.height();
    };
    // The fit takes in what is shown: the line hidden far above is left out.
    EXPECT_GT(pixelOf(viewer, OdGePoint3d(10, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(-10, 0, 0)).x(), 200);
    EXPECT_EQ(inkIn(viewer, shot, -3.5, -3.5, 3.5, 3.5), 0) << "the fill inside the rectangle";
    EXPECT_GE(inkIn(viewer, shot, -9.5, -9.5, -4.5, 9.5), 0.95 * pixels(-9.5, -9.5, -4.5, 9.5))
        << "the fill left of the rectangle";
    EXPECT_GE(inkIn(viewer, shot, 4.5, 4.5, 9.5, 9.5), 0.95 * pixels(4.5, 4.5, 9.5, 9.5));
    EXPECT_EQ(inkIn(viewer, shot, 30.5, 0.5, 39, 3.5), 0) << "the text inside the rectangle";
    EXPECT_GT(inkIn(viewer, shot, 41, 0.5, 45, 3.5), 20) << "the text right of the rectangle";
}

// The attributes on layer 0 of a reference on a layer that is off hide with the reference, as its block's
// own layer-0 entities do: drawn nowhere, and the fit is the shown drawing's.
TEST(TCADViewer, AttributesOnLayerZeroHideWithTheirReference)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attributes.dxf"));
    ASSERT_TRUE(writeDxfFile(path, referenceOffWithAttributeOnLayerZero()));

    TCADViewer viewer;
    viewer.resize(800, 400);
    ASSERT_TRUE(viewer.open(path));
    const QImage shot = viewer.grab().toImage();
    EXPECT_GT(pixelOf(viewer, OdGePoint3d(100, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(0, 0, 0)).x(),
              0.7 * viewer.width())
        << "the fit leaves the hidden attribute out";
    EXPECT_EQ(inkIn(viewer, shot, 4990, 4990, 5030, 5020), 0) << "the attribute is not drawn";
}

// The outer corner of a wide polyline is mitred, as CAD programs draw it: the point beyond the bevel's edge
// near the tip is filled.
TEST(TCADViewer, WideCornersAreMitred)
{
    QTemporaryDir dir;
    DxfParts p;
    p.entities = G(0, "LWPOLYLINE") + G(8, "0") + G(90, 3) + G(70, 0) + G(43, 4.0) + G(10, 60.0) +
                 G(20, 0.0) + G(10, 80.0) + G(20, 0.0) + G(10, 80.0) + G(20, 20.0) + line(0, -10, 90, -10) +
                 line(0, 30, 90, 30);
    const QString path = dir.filePath(QStringLiteral("corner.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf(p));
    f.close();
    TCADViewer viewer;
    viewer.resize(800, 600);
    ASSERT_TRUE(viewer.open(path));
    const QImage shot = viewer.grab().toImage();
    // The outer sides y = -2 and x = 82 meet at (82, -2); a bevel would end at x - y = 82.
    EXPECT_NE(shot.pixel(pixelOf(viewer, OdGePoint3d(81.6, -1.6, 0))), kBackground);
    EXPECT_EQ(shot.pixel(pixelOf(viewer, OdGePoint3d(82.6, -2.6, 0))), kBackground);
}

// A line of weight 2 mm is drawn as wide as on paper when the drawing's $LWDISPLAY asks for line weights, and
// thin when it does not (as ezdxf's valid_lineweights.dxf, whose $LWDISPLAY is 0).
TEST(TCADViewer, LineWeightsShowAsTheDrawingAsks)
{
    QTemporaryDir dir;
    int thickness[2] = {0, 0};
    for (int display : {0, 1}) {
        DxfParts p;
        p.header = G(9, "$LWDISPLAY") + G(290, display);
        p.entities = line(0, 0, 100, 0, G(370, 200)) + line(0, 50, 100, 50);
        const QString path = dir.filePath(QStringLiteral("weights%1.dxf").arg(display));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dxf(p));
        f.close();
        TCADViewer viewer;
        viewer.resize(400, 300);
        ASSERT_TRUE(viewer.open(path));
        const QImage shot = viewer.grab().toImage();
        const QPoint at = pixelOf(viewer, OdGePoint3d(50, 0, 0));
        for (int y = at.y() - 20; y <= at.y() + 20; ++y)
            thickness[display] += shot.rect().contains(at.x(), y) && shot.pixel(at.x(), y) != kBackground;
    }
    EXPECT_LE(thickness[0], 2);
    EXPECT_GE(thickness[1], 6);
}

namespace {

// The view Fit gives: its target and field.
std::vector<double> fitOf(const QString& path)
{
    TCADViewer viewer;
    viewer.resize(400, 300);
    EXPECT_TRUE(viewer.open(path));
    viewer.zoomAll();
    OdGsView* view = viewer.getActiveTopGsView();
    if (!view)
        return {};
    return {view->target().x, view->target().y, view->fieldWidth(), view->fieldHeight()};
}

} // namespace

// Fit leaves XLINEs and RAYs out, as CAD programs do: a drawing fits as it does without them, also the corpus
// drawing whose construction lines have their points beyond its other entities.
TEST(TCADViewer, FitLeavesConstructionLinesOut)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& entities) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dxfEntities(entities));
        return path;
    };
    const QByteArray plan = line(0, 0, 100, 0) + line(50, -40, 50, 40);
    const QByteArray construction = G(0, "XLINE") + G(8, "0") + G(10, 500.0) + G(20, 900.0) + G(30, 0.0) +
                                    G(11, 0.6) + G(21, 0.8) + G(31, 0.0) + G(0, "RAY") + G(8, "0") +
                                    G(10, -300.0) + G(20, 0.0) + G(30, 0.0) + G(11, -1.0) + G(21, 0.0) +
                                    G(31, 0.0);
    EXPECT_EQ(fitOf(write(QStringLiteral("with.dxf"), plan + construction)),
              fitOf(write(QStringLiteral("without.dxf"), plan)));

    const QString sample = corpusFileIfPresent(QStringLiteral("dxf-pairs/netdxf_sample_dims.a.dxf"));
    if (sample.isEmpty())
        GTEST_SKIP() << corpusAbsentMessage();
    QFile source(sample);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The sample with its construction lines' type names made unknown ones, which are not drawn.
    QByteArray bytes = source.readAll();
    for (const QByteArray& type : {QByteArray("RAY"), QByteArray("XLINE")})
        bytes.replace("\n" + type + "\r\n", "\nNOT_" + type + "\r\n")
            .replace("\n" + type + "\n", "\nNOT_" + type + "\n");
    const QString bare = dir.filePath(QStringLiteral("bare.dxf"));
    QFile out(bare);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EXPECT_EQ(fitOf(sample), fitOf(bare));
}

namespace {

QString writeFixture(const QTemporaryDir& dir, const QString& name, const DxfParts& parts)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDxfFile(path, parts));
    return path;
}

} // namespace

// A reference on a frozen layer is hidden whole, whatever layers its block's entities lie on, nested in a
// shown reference too: drawn nowhere and out of the fit. Thawing the layer shows it.
TEST(TCADViewer, AReferenceOnAFrozenLayerIsHiddenWhole)
{
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(800, 400);
    ASSERT_TRUE(viewer.open(writeFixture(dir, QStringLiteral("frozen.dxf"), referencesOnAFrozenLayer())));
    EXPECT_GT(pixelOf(viewer, OdGePoint3d(100, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(0, 0, 0)).x(),
              0.7 * viewer.width())
        << "the fit leaves the frozen references out";
    viewer.setLayerIsOff(QStringLiteral("FROZEN"), false);
    viewer.zoomAll();
    const QImage thawed = viewer.grab().toImage();
    EXPECT_TRUE(inkAround(thawed, pixelOf(viewer, OdGePoint3d(5005, 5000, 0))))
        << "the outer reference's line";
    EXPECT_TRUE(inkAround(thawed, pixelOf(viewer, OdGePoint3d(50, 5005, 0))))
        << "the nested reference's line";
}

// A MESH is drawn as a polyface mesh is, the edges of its faces, and fitted.
TEST(TCADViewer, MeshFacesAreDrawnAndFitted)
{
    QTemporaryDir dir;
    DxfParts p;
    p.entities = mesh();
    TCADViewer viewer;
    viewer.resize(400, 400);
    ASSERT_TRUE(viewer.open(writeFixture(dir, QStringLiteral("mesh.dxf"), p)));
    const QImage shot = viewer.grab().toImage();
    for (const OdGePoint3d& edge : {OdGePoint3d(5, 0, 0), OdGePoint3d(10, 15, 0), OdGePoint3d(20, 5, 0),
                                    OdGePoint3d(15, 20, 0), OdGePoint3d(15, 10, 0)})
        EXPECT_TRUE(inkAround(shot, pixelOf(viewer, edge))) << edge.x << ", " << edge.y;
    EXPECT_EQ(inkIn(viewer, shot, 2, 2, 8, 8), 0) << "inside a face";
    EXPECT_GT(pixelOf(viewer, OdGePoint3d(20, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(0, 0, 0)).x(),
              0.8 * viewer.width());
}

// An arc-length and a jogged radius dimension are drawn from their blocks, as DIMENSIONs are.
TEST(TCADViewer, ArcLengthAndJoggedRadiusDimensionsAreDrawn)
{
    QTemporaryDir dir;
    TCADViewer viewer;
    viewer.resize(800, 400);
    ASSERT_TRUE(viewer.open(writeFixture(dir, QStringLiteral("dimensions.dxf"), newerDimensions())));
    const QImage shot = viewer.grab().toImage();
    EXPECT_TRUE(inkAround(shot, pixelOf(viewer, OdGePoint3d(0, 11, 0)))) << "the arc";
    EXPECT_TRUE(inkAround(shot, pixelOf(viewer, OdGePoint3d(-11, 0, 0)))) << "the arc's end";
    EXPECT_TRUE(inkAround(shot, pixelOf(viewer, OdGePoint3d(36, 7, 0)))) << "the jogged line";
    EXPECT_GT(inkIn(viewer, shot, -3, 12.5, 3, 15), 10) << "the text";
    EXPECT_GT(pixelOf(viewer, OdGePoint3d(40, 0, 0)).x() - pixelOf(viewer, OdGePoint3d(-11, 0, 0)).x(),
              0.3 * viewer.width());
}
