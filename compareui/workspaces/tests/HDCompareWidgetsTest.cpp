#include "workspaces/tests/CompareRoads.h"
#include "workspaces/tests/CompareWorkspaceFixture.h"
#include "workspaces/tests/RasterTestSupport.h"

#include "KVXPushButton.h"
#include "ViewportCutInk.h"

#include "compare/GDWGCompareOptions.h"
#include "model/GCadPolygonEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "scene/GCombineSceneService.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneService.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "shx/GShxFontSet.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/CalcParamsThread.h"
#include "workspaces/drawing/CompareThread.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrame.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <utility>

using cmpws::checkInfoEntries;
using cmpws::chooseRunRow;
using cmpws::pressClose;
using cmpws::rowOf;
using cmpws::rowOfPair;
using cmpws::Tab;
using cmpws::waitForAlignment;
using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

// A close of a window as the window system asks for it (the user closing the window). Qt declares it only
// among its private headers.
class QWindowSystemInterface
{
public:
    struct SynchronousDelivery;
    template <typename Delivery> static bool handleCloseEvent(QWindow* window);
};

namespace {

// A rectangle as the options keep it: (left, top, width, height) in the box's four fields.
Box2d rect(double left, double top, double width, double height)
{
    Box2d r;
    r.minx = left;
    r.miny = top;
    r.maxx = width;
    r.maxy = height;
    return r;
}

// The panels of a frame and a workspace over them.
struct Workspace
{
    explicit Workspace(HDCompareLogWidget* log)
    {
        parameters = std::make_unique<HDCompareParameterWidget>();
        properties = std::make_unique<HDPropertyWidget>();
        differences = std::make_unique<GDiffItemForm>();
        layers = std::make_unique<GLayerForm>();
        widgets = std::make_unique<HDCompareWidgets>(log, parameters.get(), properties.get(),
                                                     differences.get(), layers.get());
        widgets->resize(800, 600);
        widgets->show();
    }
    ~Workspace()
    {
        // The panels point into the models that the views own.
        differences->clear();
        layers->clear();
        properties->setCurrent(nullptr);
        widgets.reset();
    }

    void open(const QString& a, const QString& b, bool isClicked)
    {
        widgets->getView1()->open(a, isClicked, QStringLiteral("Model"));
        widgets->getView2()->open(b, isClicked, QStringLiteral("Model"));
    }
    ICadModel* model1() const { return widgets->getView1()->model(); }
    ICadModel* model2() const { return widgets->getView2()->model(); }

    std::unique_ptr<HDCompareParameterWidget> parameters;
    std::unique_ptr<HDPropertyWidget> properties;
    std::unique_ptr<GDiffItemForm> differences;
    std::unique_ptr<GLayerForm> layers;
    std::unique_ptr<HDCompareWidgets> widgets;
};

// Holds a replaced alignment until the test lets it end, so that what the test does meanwhile happens while
// it runs, however busy the machine. Bounded: a test that never lets it go fails instead of hanging.
QSemaphore s_alignmentGate;

void waitAtTheAlignmentGate()
{
    s_alignmentGate.tryAcquire(1, 30000);
}

// The entities the difference list shows.
QList<ICadEdo*> listedEdos(GDiffItemForm* form)
{
    QList<ICadEdo*> edos;
    GDifferItemTree* tree = form->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            if (ICadEdo* edo = GDiffItemForm::getItemEdoData(group->child(j)))
                edos << edo;
        }
        if (ICadEdo* edo = GDiffItemForm::getItemEdoData(group))
            edos << edo;
    }
    return edos;
}

// The entities the difference list shows, with their states.
QList<int> listedStates(GDiffItemForm* form)
{
    QList<int> states;
    for (ICadEdo* edo : listedEdos(form))
        states << edo->getState();
    return states;
}

Box2d tempBox(DWGViewer* viewer)
{
    ISceneService* service = viewer->getSceneService();
    ICadEdo* shape = service ? service->getTempEdo() : nullptr;
    return shape ? shape->getBox() : Box2d();
}

void drawShape(HDCompareWidgets* widgets, const Box2d& box)
{
    GCadPolygonEdo shape;
    shape.setPoints(new HarlDiffer::PointList{Point2d(box.minx, box.miny), Point2d(box.maxx, box.miny),
                                              Point2d(box.maxx, box.maxy), Point2d(box.minx, box.maxy)});
    // As the viewer does when the user drew the shape: keeps it and tells the workspace.
    DWGViewer* viewer = widgets->getView1()->viewer();
    viewer->syncTempEdo(&shape);
    emit viewer->syncTempEdo(viewer, viewer->getSceneService()->getTempEdo());
}

// The rectangle as the log file holds it: its two corners.
QStringList storedCorners(const HDCompareInfo& info)
{
    const QDomElement select = info.element().firstChildElement("selectrect");
    return {select.firstChildElement("minpt").text(), select.firstChildElement("maxpt").text()};
}

// A delay of the progress dialog far longer than a comparison of a few entities takes, however loaded the
// machine: its dialog never shows.
constexpr int kNoDialogDelayMs = 10 * 60 * 1000;

// Counts the comparison progress dialogs that appear, and when the first one did.
class ProgressDialogWatch : public QObject
{
public:
    ProgressDialogWatch()
    {
        clock.start();
        qApp->installEventFilter(this);
    }
    ~ProgressDialogWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog =
            event->type() == QEvent::Show ? dynamic_cast<HDCompareProgressDialog*>(watched) : nullptr;
        if (dialog && shown++ == 0) {
            firstAfterMs = clock.elapsed();
            firstModal = dialog->isModal();
        }
        return false;
    }

    QElapsedTimer clock;
    int shown = 0;
    qint64 firstAfterMs = -1;
    bool firstModal = false;
};

// One text at the origin in a style whose big font, "gbcbig.shx", is not one we ship (UTF-8 text).
QByteArray bigFontText(const QByteArray& value, double height)
{
    DxfParts p;
    p.version = "AC1021";
    p.tables = G(0, "TABLE") + G(2, "STYLE") + G(70, 1) + G(0, "STYLE") + G(2, "HZ") + G(70, 0) + G(40, 0.0) +
               G(41, 1.0) + G(3, "txt.shx") + G(4, "gbcbig.shx") + G(0, "ENDTAB");
    p.entities = G(0, "TEXT") + G(8, "0") + G(7, "HZ") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
                 G(40, height) + G(1, value);
    return dxf(p);
}

bool chineseFontInstalled()
{
    return QFontMetricsF(QFont(QApplication::font().family())).inFontUcs4(0x4E2D);
}

const char* const kNoChineseFont = "no installed font has Chinese characters (fonts-wqy-microhei)";

ICadTextEdo* firstText(ICadModel* model, const QString& containing = QString())
{
    for (ICadEdo* edo : cmpws::entities(model)) {
        auto* text = dynamic_cast<ICadTextEdo*>(edo);
        if (text && text->getText().contains(containing))
            return text;
    }
    return nullptr;
}

int inkPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background ? 1 : 0;
    return ink;
}

// The view as it draws the box, zoomed to it.
QImage viewOf(HDFileViewWidget* view, const Box2d& box)
{
    view->sceneService()->getCamera()->zoomToBox(box);
    view->redraw();
    return view->viewer()->grab().toImage();
}

// Pictures for the developer to look at, into the folder CONTRAVA_TEST_SHOTS names (when it is set).
void saveShot(const QImage& image, const char* name)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + QLatin1String(name));
}

// A box of the size given from the corner of the text's box.
Box2d boxFrom(ICadTextEdo* text, double width, double height)
{
    const Box2d b = text->getBox();
    return Box2d(b.minx - 0.1 * width, b.miny - 0.2 * height, b.minx + width, b.miny + height);
}

struct TextInk
{
    int text;
    int question;
};

// Inked pixels of a text in view 1 and of its twin of "?" in view 2, each view zoomed to a box of the same
// size around its text; the pictures are saved as <name>-text.png and <name>-question.png.
TextInk inkOfTextAndTwin(HDCompareWidgets* widgets, ICadTextEdo* text, ICadTextEdo* question,
                         const char* name)
{
    const double width = text->getBox().width() * 1.2, height = width / 4;
    const QImage textView = viewOf(widgets->getView1(), boxFrom(text, width, height));
    const QImage questionView = viewOf(widgets->getView2(), boxFrom(question, width, height));
    saveShot(textView, (std::string(name) + "-text.png").c_str());
    saveShot(questionView, (std::string(name) + "-question.png").c_str());
    return {inkPixels(textView), inkPixels(questionView)};
}

class CompareWidgetsTest : public cmpws::LogFixture
{
protected:
    void SetUp() override
    {
        cmpws::LogFixture::SetUp();
        ws = std::make_unique<Workspace>(logWidget.get());
    }
    void TearDown() override
    {
        CalcParamsThread::setCalcFunction(nullptr);
        s_alignmentGate.release(); // a held alignment ends before its workspace goes
        ws.reset();
        s_alignmentGate.tryAcquire(s_alignmentGate.available());
        cmpws::LogFixture::TearDown();
    }

    std::unique_ptr<Workspace> ws;
};

} // namespace

TEST_F(CompareWidgetsTest, ComparisonFillsListOverlayAndLog)
{
    ws->open(fileA, fileB, false);
    ASSERT_TRUE(ws->widgets->getView1()->hasOpend());
    ASSERT_TRUE(ws->widgets->getView2()->hasOpend());
    EXPECT_FALSE(ws->widgets->isAligning());

    ws->widgets->compare(true);
    EXPECT_TRUE(ws->widgets->lastCompareError().isEmpty());
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), 1);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoAdded), 1);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), 4);
    ASSERT_NE(ws->widgets->differItems(), nullptr);
    EXPECT_TRUE(listedStates(ws->differences.get()).contains(EdoDeleted));
    EXPECT_EQ(ws->widgets->getView3()->sceneService()->getModel1(), ws->model1());
    EXPECT_EQ(ws->widgets->getView3()->sceneService()->getModel2(), ws->model2());

    const HDCompareInfo info = logWidget->getCurrent();
    ASSERT_FALSE(info.isNull());
    HDCompareRecord* record = info.getCompareRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "[dwg]a.dxf<->b.dxf");
    EXPECT_EQ(record->getFile1(), fileA);
    EXPECT_EQ(record->getFile2(), fileB);
    // The whole drawings: the null box as the rectangle (1, -1, -2, -2).
    EXPECT_EQ(storedCorners(info), QStringList({"1;-1", "-1;-3"}));
    // The record is written in the background; it is on disk once the log is flushed (as at close).
    EXPECT_TRUE(HDCompareLogTreeNavigator::getInstance()->flush());
    EXPECT_TRUE(QFileInfo::exists(dataFile()));

    // The next comparison reuses the entry and replaces the items it keeps.
    GDifferItems* first = ws->widgets->differItems();
    ws->widgets->compare(true);
    EXPECT_NE(ws->widgets->differItems(), nullptr);
    EXPECT_NE(ws->widgets->differItems(), first);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 1);
}

// The thread hands the views their scenes of the result with the geometry made: the window only draws
// them (on large drawings, making them at the first paint held the window for seconds). Small drawings
// leave it to the first paint.
TEST_F(CompareWidgetsTest, TheViewsShowScenesTheThreadBuilt)
{
    ws->open(fileA, fileB, false);
    auto* first = dynamic_cast<GSceneService*>(ws->widgets->getView1()->sceneService());
    ASSERT_NE(first, nullptr);
    const std::vector<GEdoSceneNode*> opened = first->getScene().nodes1;
    ws->widgets->compare(true);
    ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
    EXPECT_EQ(first->getScene().nodes1, opened);

    ws->widgets->setThreadedScenesFrom(0);
    ws->widgets->compare(true);
    ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
    auto allBuilt = [](GScene& scene, size_t nodes) {
        std::vector<GSceneNodeRenderer*> renderers = scene.renderers1;
        renderers.insert(renderers.end(), scene.renderers2.begin(), scene.renderers2.end());
        if (nodes == 0 || renderers.size() != nodes)
            return false;
        return std::all_of(renderers.begin(), renderers.end(), [](GSceneNodeRenderer* r) {
            auto* edo = dynamic_cast<GEdoSceneNodeRenderer*>(r);
            return edo && edo->isBuilt();
        });
    };
    for (HDFileViewWidget* view : {ws->widgets->getView1(), ws->widgets->getView2()}) {
        auto* service = dynamic_cast<GSceneService*>(view->sceneService());
        ASSERT_NE(service, nullptr);
        GScene& scene = service->getScene();
        EXPECT_TRUE(allBuilt(scene, scene.nodes1.size()));
        EXPECT_TRUE(service->isColorByState());
        // Drawing 1 shows its deleted entity in the deleted colour.
        if (view == ws->widgets->getView1()) {
            EXPECT_TRUE(std::any_of(scene.nodes1.begin(), scene.nodes1.end(), [](GEdoSceneNode* node) {
                return node->getStyle().color == GScene::stateColour(EdoDeleted);
            }));
        }
    }
    auto* overlay = dynamic_cast<GCombineSceneService*>(ws->widgets->getView3()->sceneService());
    ASSERT_NE(overlay, nullptr);
    GScene& both = overlay->getScene();
    EXPECT_FALSE(both.nodes2.empty());
    EXPECT_TRUE(allBuilt(both, both.nodes1.size() + both.nodes2.size()));
}

// After a comparison the overlay draws each drawing from the geometry its file view draws it from, whether
// the comparison's thread made the scenes or the first paint did: no drawing is held twice.
TEST_F(CompareWidgetsTest, TheOverlayDrawsEachDrawingFromItsViewsGeometry)
{
    ws->open(fileA, fileB, false);
    ws->widgets->setOverlayVisible(true);
    auto* overlay = dynamic_cast<GCombineSceneService*>(ws->widgets->getView3()->sceneService());
    ASSERT_NE(overlay, nullptr);
    for (int threadedFrom : {CompareThread::kScenesFromEntities, 0}) {
        SCOPED_TRACE(threadedFrom);
        ws->widgets->setThreadedScenesFrom(threadedFrom);
        ws->widgets->compare(true);
        ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
        // Every view painted.
        ws->widgets->grab();
        const std::pair<HDFileViewWidget*, std::vector<GEdoSceneNode*>*> drawings[] = {
            {ws->widgets->getView1(), &overlay->getScene().nodes1},
            {ws->widgets->getView2(), &overlay->getScene().nodes2}};
        int compared = 0;
        for (const auto& [view, group] : drawings) {
            auto* service = dynamic_cast<GSceneService*>(view->sceneService());
            ASSERT_NE(service, nullptr);
            for (GEdoSceneNode* node : *group) {
                GEdoSceneNode* twin = nullptr;
                for (GEdoSceneNode* shown : service->getScene().nodes1) {
                    if (shown->getEdoCount() == node->getEdoCount() &&
                        std::equal(shown->getEdos().begin(), shown->getEdos().end(), node->getEdos().begin()))
                        twin = shown;
                }
                ASSERT_NE(twin, nullptr);
                GEdoSceneNodeRenderer inOverlay(node);
                GEdoSceneNodeRenderer inView(twin);
                inOverlay.buildGeometry();
                inView.buildGeometry();
                ASSERT_FALSE(inOverlay.lines().isEmpty());
                EXPECT_EQ(inOverlay.lines().constData(), inView.lines().constData());
                ++compared;
            }
        }
        EXPECT_GE(compared, 4);
    }
}

TEST_F(CompareWidgetsTest, CompareNeedsBothDrawings)
{
    ws->widgets->getView1()->open(fileA, false, QStringLiteral("Model"));
    ws->widgets->compare(true);
    EXPECT_EQ(ws->widgets->differItems(), nullptr);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 0);
    // Drawing 1 alone: its layers are listed; drawing 2 alone lists none.
    EXPECT_GT(ws->layers->findChild<QTableWidget*>()->rowCount(), 0);
}

// Compare pressed while the views still read their drawings (as the host opens them, one after the other)
// is not lost: the views say that it waits, and it runs once both are read.
TEST_F(CompareWidgetsTest, ComparePressedWhileTheDrawingsAreReadRunsOnceTheyAre)
{
    QStringList notesAtThePress;
    bool waitedAtThePress = false;
    // Runs while view 1 reads (its load turns the event loop).
    QTimer::singleShot(0, ws->widgets.get(), [&] {
        ASSERT_TRUE(ws->widgets->getView1()->isLoading());
        ws->widgets->compare(true);
        waitedAtThePress = ws->widgets->isCompareWaiting();
        notesAtThePress << ws->widgets->getView1()->note() << ws->widgets->getView2()->note();
    });
    ws->open(fileA, fileB, false);
    ASSERT_TRUE(waitedAtThePress);
    const QString waiting = QStringLiteral("Compare starts once both drawings are read.");
    EXPECT_EQ(notesAtThePress, QStringList({waiting, waiting}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ws->widgets->differItems() != nullptr; }, 30000));
    EXPECT_FALSE(ws->widgets->isCompareWaiting());
    EXPECT_TRUE(ws->widgets->lastCompareError().isEmpty());
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), 1);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoAdded), 1);
    // Written into the compare log, as a Compare press is.
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 1);
    EXPECT_TRUE(ws->widgets->getView1()->note().isEmpty());
    EXPECT_TRUE(ws->widgets->getView2()->note().isEmpty());
}

// A drawing that cannot be read ends the wait of a Compare pressed meanwhile: the views say why.
TEST_F(CompareWidgetsTest, ComparePressedWhileADrawingFailsToReadSaysWhy)
{
    const QString garbage = cmpws::writeFile(dir, "garbage.dxf", "this is no drawing at all\n\x01\x02\x03");
    QTimer::singleShot(0, ws->widgets.get(), [&] { ws->widgets->compare(true); });
    ws->open(garbage, fileB, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ws->widgets->isCompareWaiting(); }, 30000));
    const QString why =
        QStringLiteral("Compare did not start: %1 could not be read.").arg(QDir::toNativeSeparators(garbage));
    EXPECT_EQ(ws->widgets->lastCompareError(), why);
    EXPECT_EQ(ws->widgets->getView1()->note(), why);
    EXPECT_EQ(ws->widgets->getView2()->note(), why);
    EXPECT_TRUE(ws->widgets->getView2()->hasOpend());
    EXPECT_EQ(ws->widgets->differItems(), nullptr);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 0);
    // The note stays on the drawing read since; it goes with the next drawing the user opens.
    QCoreApplication::processEvents();
    EXPECT_EQ(ws->widgets->getView2()->note(), why);
    ws->widgets->getView1()->open(fileA, true, QStringLiteral("Model"));
    EXPECT_TRUE(ws->widgets->getView1()->note().isEmpty());
}

// A comparison that finds nothing says so in the list, which is otherwise empty as before any comparison.
TEST_F(CompareWidgetsTest, ComparisonWithoutDifferencesSaysSoInTheList)
{
    GDifferItemTree* tree = ws->differences->tree();
    ws->open(fileA, fileA, false);
    EXPECT_TRUE(tree->emptyText().isEmpty());
    ws->widgets->compare(true);
    ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->emptyText(), "No differences");
    ws->differences->resize(300, 300);
    ws->differences->show();
    const QImage shown = tree->viewport()->grab().toImage();
    saveShot(ws->differences->grab().toImage(), "no-differences.png");
    EXPECT_GT(inkPixels(shown), 20);
    // A comparison with differences lists them instead.
    ws->widgets->getView2()->open(fileB, false, QStringLiteral("Model"));
    ws->widgets->compare(true);
    EXPECT_GT(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(tree->emptyText().isEmpty());
}

// Only model space is compared: where a drawing of the pair has paper-space layouts, "No differences" says
// so, as the layouts may differ unseen.
TEST_F(CompareWidgetsTest, NoDifferencesSaysModelSpaceWhereTheDrawingsHaveLayouts)
{
    // The same model space; drawing 2's paper space holds a title the other's does not.
    const QString plain = cmpws::writeFile(dir, "plain.dxf", dxfEntities(cmpws::frameLines()));
    const QString titled = cmpws::writeFile(
        dir, "titled.dxf", dxfEntities(cmpws::frameLines() + line(0, -20, 100, -20, G(67, 1))));
    struct Case
    {
        QString file1, file2;
        const char* said;
    };
    const Case cases[] = {{plain, plain, "No differences"},
                          {plain, titled, "No differences in model space. The layouts were not compared."},
                          {titled, plain, "No differences in model space. The layouts were not compared."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (QFileInfo(c.file1).fileName() + QLatin1Char('/') + QFileInfo(c.file2).fileName()).toStdString());
        ws->open(c.file1, c.file2, false);
        ws->widgets->compare(true);
        ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
        EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
        EXPECT_EQ(ws->differences->tree()->emptyText(), QLatin1String(c.said));
    }
}

namespace {

// Pixels of a view in the colours that mark compare states (added, deleted, changed).
int stateColourPixels(QWidget* view)
{
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            count += p == 0x00FF00 || p == 0xFFFF00 || p == 0xFF0000 ? 1 : 0;
        }
    return count;
}

// How many of the three views (both drawings and the overlay) show compare colours.
// Starts a comparison and presses Escape in its progress box before its thread looks at the drawings.
void compareThenCancel(HDCompareWidgets* widgets, bool logged)
{
    widgets->setProgressDialogDelay(0);
    // The cancelled thread may still be waiting here after this returns.
    auto go = std::make_shared<QSemaphore>();
    widgets->setBeforeComparing([go]() { go->tryAcquire(1, 60000); });
    QTimer::singleShot(0, [widgets]() {
        const auto dialogs = widgets->findChildren<HDCompareProgressDialog*>();
        ASSERT_FALSE(dialogs.isEmpty());
        QTest::keyClick(dialogs.first(), Qt::Key_Escape);
    });
    widgets->compare(logged);
    widgets->setBeforeComparing(nullptr);
    go->release();
}

int viewsInCompareColours(HDCompareWidgets& widgets)
{
    int coloured = 0;
    for (QWidget* view : {static_cast<QWidget*>(widgets.getView1()->viewer()),
                          static_cast<QWidget*>(widgets.getView2()->viewer()),
                          static_cast<QWidget*>(widgets.getView3()->viewer())})
        coloured += stateColourPixels(view) > 0 ? 1 : 0;
    return coloured;
}

} // namespace

// A drawing that cannot be read, or a Cancel, leaves no result standing: the list does not keep the last
// one's "No differences" or rows, and no view keeps its colours.
TEST_F(CompareWidgetsTest, NoResultStaysAfterAFailedOpenOrACancel)
{
    GDifferItemTree* tree = ws->differences->tree();
    const QString garbage = cmpws::writeFile(dir, "garbage.dxf", "this is no drawing at all\n\x01\x02\x03");
    ws->open(fileA, fileA, false);
    ws->widgets->compare(true);
    ASSERT_EQ(tree->emptyText(), "No differences");
    ws->widgets->getView2()->open(garbage, true, QStringLiteral("Model"));
    EXPECT_FALSE(messages->texts.isEmpty());
    EXPECT_TRUE(tree->emptyText().isEmpty());
    EXPECT_EQ(ws->widgets->differItems(), nullptr);

    // A result with colours, then a comparison cancelled before its thread has looked at the drawings.
    ws->widgets->getView2()->open(fileB, true, QStringLiteral("Model"));
    ws->widgets->compare(false);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_GT(stateColourPixels(ws->widgets->getView1()->viewer()), 0);
    compareThenCancel(ws->widgets.get(), false);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // Once the cancelled thread has ended, the drawings are shown as before any comparison.
    const auto colouredViews = [&] { return viewsInCompareColours(*ws->widgets); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return colouredViews() == 0; }, 30000)) << colouredViews();
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted) + cmpws::countState(ws->model2(), EdoAdded), 0);
}

// A view closed after a comparison: the result is over. The list is emptied, no view keeps the compare
// colours, the overlay shows the drawing that is left, and Compare then says which drawing is missing.
TEST_F(CompareWidgetsTest, ClosingAViewEndsTheResultAndCompareNamesTheMissingDrawing)
{
    GDifferItemTree* tree = ws->differences->tree();
    auto* overlay = ws->widgets->getView3()->sceneService();
    const auto colouredViews = [&] { return viewsInCompareColours(*ws->widgets); };
    for (int closed : {2, 1}) {
        SCOPED_TRACE(closed);
        // The second round opens the drawing closed in the first again.
        ws->open(fileA, fileB, false);
        ws->widgets->compare(true);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QCoreApplication::processEvents();
        ASSERT_GT(colouredViews(), 0);
        pressClose(closed == 1 ? ws->widgets->getView1() : ws->widgets->getView2());
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        EXPECT_TRUE(tree->emptyText().isEmpty());
        EXPECT_EQ(ws->widgets->differItems(), nullptr);
        EXPECT_EQ(overlay->getModel1(), closed == 1 ? nullptr : ws->model1());
        EXPECT_EQ(overlay->getModel2(), closed == 2 ? nullptr : ws->model2());
        EXPECT_TRUE(QTest::qWaitFor([&] { return colouredViews() == 0; }, 30000)) << colouredViews();

        ws->widgets->compare(true);
        const QString why =
            closed == 1 ? QStringLiteral("Compare did not start: drawing 1 is missing. Open it in the "
                                         "left view.")
                        : QStringLiteral("Compare did not start: drawing 2 is missing. Open it in the "
                                         "right view.");
        EXPECT_EQ(ws->widgets->lastCompareError(), why);
        EXPECT_EQ(ws->widgets->getView1()->note(), why);
        EXPECT_EQ(ws->widgets->getView2()->note(), why);
        EXPECT_EQ(ws->widgets->differItems(), nullptr);
        EXPECT_EQ(tree->topLevelItemCount(), 0);
    }
    // Neither view holds a drawing: both are asked for.
    pressClose(ws->widgets->getView2());
    ws->widgets->compare(true);
    EXPECT_EQ(ws->widgets->lastCompareError(), "Compare did not start: open a drawing in each view.");
}

TEST_F(CompareWidgetsTest, RefusedOptionsCloseTheDialogWithTheMessage)
{
    ws->open(fileA, fileB, false);
    ws->widgets->setOptionsAdjuster([](GDWGCompareOptions& options) { options.setScale(0.0); });
    // Without a dialog (a delay longer than any run here) and with one shown at once: the thread's end ends
    // both.
    for (int delay : {kNoDialogDelayMs, 0}) {
        SCOPED_TRACE(delay);
        ws->widgets->setProgressDialogDelay(delay);
        ProgressDialogWatch watch;
        messages->texts.clear();
        ws->widgets->compare(true);
        EXPECT_EQ(watch.shown, delay == 0 ? 1 : 0);
        EXPECT_FALSE(ws->widgets->lastCompareError().isEmpty());
        QCoreApplication::processEvents();
        ASSERT_FALSE(messages->texts.isEmpty());
        EXPECT_TRUE(messages->texts.last().contains("scale")) << messages->texts.last().toStdString();
        // Nothing compared: no log entry, no items.
        EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 0);
        EXPECT_EQ(ws->widgets->differItems(), nullptr);
    }
}

TEST_F(CompareWidgetsTest, ProgressDialogClosesOnAnEmptyTotal)
{
    HDCompareProgressDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog]() { dialog.onProgress(0, 0); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    guard.start(5000);
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
}

TEST_F(CompareWidgetsTest, ProgressCrossesOnlyWhenThePercentageChanges)
{
    GDWGCompareOptions options;
    CompareThread thread(Box2d(), nullptr, nullptr, &options, false);
    QList<QPair<int, int>> reports;
    QObject::connect(&thread, &CompareThread::progress,
                     [&](int count, int total) { reports << qMakePair(count, total); });
    for (int i = 0; i <= 1000; ++i)
        thread.reportProgress(i, 1000);
    thread.reportProgress(1000, 1000);
    ASSERT_EQ(reports.size(), 102);
    EXPECT_EQ(reports.first(), qMakePair(0, 1000));
    EXPECT_EQ(reports.at(1), qMakePair(10, 1000));
    EXPECT_EQ(reports.last(), qMakePair(1000, 1000));

    CompareThread empty(Box2d(), nullptr, nullptr, &options, false);
    int count = 0;
    QObject::connect(&empty, &CompareThread::progress, [&](int, int) { ++count; });
    empty.reportProgress(0, 0);
    EXPECT_EQ(count, 1);
}

TEST_F(CompareWidgetsTest, DrawnShapeLimitsTheComparisonAndReturnsOnReplay)
{
    ws->open(fileA, fileB, false);
    const Box2d shape(10.25, 10.5, 50.75, 45.5);
    drawShape(ws->widgets.get(), shape);
    // Mirrored into the other two viewers.
    EXPECT_EQ(tempBox(ws->widgets->getView2()->viewer()), shape);
    EXPECT_EQ(tempBox(ws->widgets->getView3()->viewer()), shape);

    ws->widgets->compare(true);
    // The new line of drawing 2 lies outside the box: it was not compared.
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), 1);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoAdded), 0);

    HDCompareInfo info = logWidget->getCurrent();
    ASSERT_FALSE(info.isNull());
    const Box2d rect = info.getOptions().getSelectRect();
    EXPECT_EQ(rect, ::rect(10.25, 45.5, 40.5, 35)) << rect.toString().toStdString();

    // The shape goes; the replay brings it back in all three viewers, fractions and all.
    for (DWGViewer* viewer : {ws->widgets->getView1()->viewer(), ws->widgets->getView2()->viewer(),
                              ws->widgets->getView3()->viewer()})
        viewer->syncTempEdo(nullptr);
    HDCompareRecord record = *info.getCompareRecord();
    const int logged = logWidget->treeWidget()->topLevelItem(0)->childCount();
    ws->widgets->onLogRecordChanged(record, info);
    for (DWGViewer* viewer : {ws->widgets->getView1()->viewer(), ws->widgets->getView2()->viewer(),
                              ws->widgets->getView3()->viewer()})
        EXPECT_EQ(tempBox(viewer), shape) << tempBox(viewer).toString().toStdString();
    auto* polygon = dynamic_cast<ICadPolygonEdo*>(ws->widgets->getView1()->sceneService()->getTempEdo());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->getPoints()->size(), 5u);
    // The replay compared again without a new log entry.
    EXPECT_EQ(logWidget->treeWidget()->topLevelItem(0)->childCount(), logged);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), 1);
}

TEST_F(CompareWidgetsTest, ReplayOfAnUnnamedRecordClearsEverything)
{
    ws->open(fileA, fileB, false);
    ws->widgets->compare(true);
    HDCompareRecord none;
    HDCompareInfo noInfo;
    ws->widgets->onLogRecordChanged(none, noInfo);
    EXPECT_FALSE(ws->widgets->getView1()->hasOpend());
    EXPECT_FALSE(ws->widgets->getView2()->hasOpend());
    EXPECT_EQ(ws->widgets->getView3()->sceneService()->getModel1(), nullptr);
    EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
    EXPECT_EQ(ws->layers->findChild<QTableWidget*>()->rowCount(), 0);
}

TEST_F(CompareWidgetsTest, UserOpenAlignsButProgrammaticOpenAndReplayDoNot)
{
    std::atomic<int> calls{0};
    static std::atomic<int>* s_calls = nullptr;
    s_calls = &calls;
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        ++*s_calls;
        GDWGCompareOptions options;
        options.setOffset(Point2d(3.5, -2));
        options.setScale(1.0);
        return options;
    });

    // Programmatic: no alignment, the log selection stays.
    ws->open(fileA, fileB, false);
    EXPECT_FALSE(ws->widgets->isAligning());
    ws->widgets->compare(true);
    ASSERT_FALSE(logWidget->getCurrent().isNull());
    // An alignment started would still be listed as running, or would have counted its call.
    EXPECT_FALSE(ws->widgets->isAligning());
    EXPECT_EQ(calls.load(), 0);

    // Replay: none either.
    HDCompareInfo info = logWidget->getCurrent();
    HDCompareRecord record = *info.getCompareRecord();
    ws->widgets->onLogRecordChanged(record, info);
    EXPECT_FALSE(ws->widgets->isAligning());
    EXPECT_EQ(calls.load(), 0);

    // The user opens drawing 2 again: aligned, drawing 2 moved, the log selection cancelled.
    const QString copyB = cmpws::writeFile(dir, "b2.dxf", cmpws::drawingB());
    QSignalSpy applied(ws->widgets.get(), &HDCompareWidgets::alignmentApplied);
    ws->widgets->getView2()->open(copyB, true, QStringLiteral("Model"));
    ASSERT_TRUE(applied.wait(30000));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(logWidget->getCurrent().isNull());
    EXPECT_DOUBLE_EQ(ws->parameters->getOptions().getOffset().x, 3.5);
    // Drawing 2 = drawing 1 + (3.5, -2): it is drawn back by the opposite.
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(-3.5, 2));
}

TEST_F(CompareWidgetsTest, CompareDuringASlowAlignmentWaitsForIt)
{
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        waitAtTheAlignmentGate();
        GDWGCompareOptions options;
        options.setOffset(Point2d(5, 0));
        options.setScale(1.0);
        options.setDistTolerance(0.5);
        return options;
    });
    ws->open(fileA, fileB, false);
    ws->widgets->setProgressDialogDelay(100);
    ASSERT_TRUE(ws->widgets->alignDrawings());
    EXPECT_TRUE(ws->widgets->isAligning());
    QSignalSpy finished(ws->widgets.get(), &HDCompareWidgets::compareFinished);
    ProgressDialogWatch watch;
    // Compare again while the dialog shows: refused, the first one goes on.
    bool secondRefused = false;
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&]() {
        const auto dialogs = ws->widgets->findChildren<HDCompareProgressDialog*>();
        if (dialogs.isEmpty() || !dialogs.first()->isVisible())
            return;
        again.stop();
        ws->widgets->compare(true);
        secondRefused = finished.isEmpty();
        s_alignmentGate.release();
    });
    again.start(10);
    ws->widgets->compare(true);
    EXPECT_FALSE(ws->widgets->isAligning());
    // The wait outlasted the delay: the dialog showed after it, and closed with the comparison. It is not
    // modal: the window may be closed while it shows.
    EXPECT_EQ(watch.shown, 1);
    EXPECT_GE(watch.firstAfterMs, 100);
    EXPECT_FALSE(watch.firstModal);
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ws->widgets->findChildren<HDCompareProgressDialog*>().isEmpty());
    // The comparison ran with the alignment's result, and nothing moved drawing 2 afterwards.
    const GDWGCompareOptions logged = logWidget->getCurrent().getOptions();
    EXPECT_DOUBLE_EQ(logged.getOffset().x, 5.0);
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(-5, 0));
    // A fixed wait on purpose: nothing may move drawing 2 later.
    QTest::qWait(50);
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(-5, 0));
}

TEST_F(CompareWidgetsTest, AComparisonShorterThanTheDelayShowsNoDialog)
{
    ws->open(fileA, fileB, false);
    ws->widgets->setProgressDialogDelay(kNoDialogDelayMs);
    ProgressDialogWatch watch;
    for (bool needUpdateLog : {true, false})
        ws->widgets->compare(needUpdateLog);
    EXPECT_EQ(watch.shown, 0);
    // The result is complete all the same.
    EXPECT_TRUE(ws->widgets->lastCompareError().isEmpty());
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), 1);
    EXPECT_TRUE(listedStates(ws->differences.get()).contains(EdoDeleted));
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 1);
}

TEST_F(CompareWidgetsTest, SupersededAlignmentIsDropped)
{
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        waitAtTheAlignmentGate();
        GDWGCompareOptions options;
        options.setOffset(Point2d(9, 9));
        return options;
    });
    ws->open(fileA, fileB, false);
    ASSERT_TRUE(ws->widgets->alignDrawings());
    // A replay-like programmatic open of another drawing supersedes it while it runs.
    const QString copyA = cmpws::writeFile(dir, "a2.dxf", cmpws::drawingA());
    ws->widgets->getView1()->open(copyA, false, QStringLiteral("Model"));
    EXPECT_TRUE(ws->widgets->isAligning());
    s_alignmentGate.release();
    ASSERT_TRUE(waitForAlignment(ws->widgets.get()));
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(0, 0));
}

// An alignment that ended while a cancelled comparison still read the drawings waits for that thread to
// move drawing 2. A logged run chosen meanwhile shows its own options: the waiting alignment, of the pair
// shown before, moves nothing when the thread ends, and the run is compared with its options.
TEST_F(CompareWidgetsTest, AnAlignmentWaitingForACancelledComparisonLeavesALaterReplayAlone)
{
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        GDWGCompareOptions options;
        options.setOffset(Point2d(7, 0));
        options.setScale(1.0);
        options.setDistTolerance(0.302);
        return options;
    });
    QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, ws->widgets.get(),
                     &HDCompareWidgets::onLogRecordChanged);
    logWidget->resize(300, 300);
    logWidget->show();
    ws->open(fileA, fileB, false);
    GDWGCompareOptions logged = ws->parameters->getOptions();
    logged.setDistTolerance(2.0);
    ws->parameters->updateOptions(logged);
    ws->widgets->compare(true);

    // Another pair: its comparison cancelled while its thread is held, then its alignment ends.
    ws->open(cmpws::writeFile(dir, "c.dxf", cmpws::drawingB()),
             cmpws::writeFile(dir, "d.dxf", cmpws::drawingA()), false);
    auto go = std::make_shared<QSemaphore>();
    ws->widgets->setBeforeComparing([go]() { go->tryAcquire(1, 60000); });
    cmpws::compareThenEscape(ws->widgets.get());
    ASSERT_TRUE(ws->widgets->alignDrawings());
    ASSERT_TRUE(waitForAlignment(ws->widgets.get()));

    // The logged run chosen; the held thread goes on once the run's comparison waits for it.
    ws->widgets->setBeforeComparing(nullptr);
    QTimer release;
    QObject::connect(&release, &QTimer::timeout, [&]() {
        if (ws->widgets->getView2()->fileName() != fileB)
            return;
        release.stop();
        go->release();
    });
    release.start(0);
    chooseRunRow(logWidget.get(), fileA, fileB);
    go->release();
    ASSERT_EQ(ws->widgets->getView2()->fileName(), fileB);
    EXPECT_DOUBLE_EQ(ws->parameters->getOptions().getDistTolerance(), 2.0);
    EXPECT_EQ(ws->parameters->getOptions().getOffset(), logged.getOffset());
}

// How much of the view a world box fills once drawn, and whether all of it is inside: (width share,
// height share), negative when a corner lies outside the view.
std::pair<double, double> shareOfView(ISceneCamera* camera, const Box2d& box)
{
    const Point2d a = camera->worldToScreen(Point2d(box.minx, box.miny));
    const Point2d b = camera->worldToScreen(Point2d(box.maxx, box.maxy));
    const double w = camera->getViewWidth();
    const double h = camera->getViewHeight();
    const bool inside = std::min(a.x, b.x) >= -0.5 && std::max(a.x, b.x) <= w + 0.5 &&
                        std::min(a.y, b.y) >= -0.5 && std::max(a.y, b.y) <= h + 0.5;
    const double sw = std::abs(b.x - a.x) / w;
    const double sh = std::abs(b.y - a.y) / h;
    return inside ? std::make_pair(sw, sh) : std::make_pair(-sw, -sh);
}

// Shown whole and fitted: inside the view, filling most of it along one side.
bool fitsView(ISceneCamera* camera, const Box2d& box)
{
    const auto [w, h] = shareOfView(camera, box);
    return w >= 0 && h >= 0 && std::max(w, h) > 0.7;
}

// Drawing 2 has a dimension below the outline that drawing 1 lacks, and lies elsewhere in its file: once
// aligned, the one fit (on opening and AutoFit) holds both drawings, so that view 2 shows the dimension
// whole, not cut at its bottom edge.
TEST_F(CompareWidgetsTest, AutoFitHoldsWhatOnlyDrawing2HasAsAligned)
{
    // Drawing 2 = drawing 1's frame moved by (300, 100), with a dimension 30 below it.
    const QByteArray moved = line(300, 100, 400, 100) + line(400, 100, 400, 150) + line(400, 150, 300, 150) +
                             line(300, 150, 300, 100) + line(300, 70, 400, 70) + line(300, 65, 300, 75) +
                             line(400, 65, 400, 75);
    const QString withDimension = cmpws::writeFile(dir, "dimensioned.dxf", dxfEntities(moved));
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        GDWGCompareOptions options;
        options.setOffset(Point2d(300, 100));
        options.setScale(1.0);
        return options;
    });
    QSignalSpy applied(ws->widgets.get(), &HDCompareWidgets::alignmentApplied);
    ws->open(fileA, withDimension, true);
    ASSERT_TRUE(applied.count() > 0 || applied.wait(30000));
    ISceneCamera* c1 = ws->widgets->getView1()->sceneService()->getCamera();
    ISceneCamera* c2 = ws->widgets->getView2()->sceneService()->getCamera();
    // Both drawn where the alignment put drawing 2: on drawing 1, the dimension below it.
    const Box2d both(0, -35, 100, 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(c1, both); }, 30000))
        << shareOfView(c1, both).first << " " << shareOfView(c1, both).second;
    EXPECT_TRUE(fitsView(c2, both)) << shareOfView(c2, both).first << " " << shareOfView(c2, both).second;
    // AutoFit finds nothing to change; after a zoom it brings the fit of both back.
    const double scale = c1->getScale();
    ws->widgets->zoomToFit();
    EXPECT_DOUBLE_EQ(c1->getScale(), scale);
    c1->zoomAt(0.25, 50, 25);
    ASSERT_FALSE(fitsView(c2, both));
    ws->widgets->zoomToFit();
    EXPECT_TRUE(fitsView(c1, both));
    EXPECT_TRUE(fitsView(c2, both)) << shareOfView(c2, both).first << " " << shareOfView(c2, both).second;
    // The overlay alone fits the same.
    ws->widgets->setSideBySideVisible(false);
    ws->widgets->setOverlayVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ws->widgets->zoomToFit();
    ISceneCamera* c3 = ws->widgets->getView3()->sceneService()->getCamera();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(c3, both); }, 30000))
        << shareOfView(c3, both).first << " " << shareOfView(c3, both).second;
    ws->widgets->setSideBySideVisible(true);
    ws->widgets->setOverlayVisible(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ws->widgets->zoomToFit();
    saveShot(ws->widgets->grab().toImage(), "autofit-2up-dimension.png");
}

namespace {

// A closed plot outline.
QByteArray plot(double x, double y, double width, double height)
{
    return G(0, "LWPOLYLINE") + G(8, "0") + G(90, 4) + G(70, 1) + G(10, x) + G(20, y) + G(10, x + width) +
           G(20, y) + G(10, x + width) + G(20, y + height) + G(10, x) + G(20, y + height);
}

// Where a view draws a box of its drawing's own coordinates: as the drawing's model places it.
Box2d placedBox(ICadModel* model, const Box2d& own)
{
    const double k = model->getScale();
    const Point2d o = model->getOffset();
    return Box2d(Point2d(k * own.minx + o.x, k * own.miny + o.y),
                 Point2d(k * own.maxx + o.x, k * own.maxy + o.y));
}

} // namespace

// A site plan at national grid coordinates against a drawing with an empty model space: the fit on opening
// and AutoFit take in the drawing that has entities, in 2-Up and in the overlay, with the empty drawing on
// either side, after Compare; the empty drawing adds nothing (not its origin) to what is fitted.
TEST_F(CompareWidgetsTest, FitLeavesOutADrawingWithoutEntities)
{
    const double x0 = 2600000.0, y0 = 1200000.0;
    QByteArray plots;
    for (int i = 0; i < 4; ++i)
        plots += plot(x0 + 60.0 * i, y0, 50.0, 40.0);
    const Box2d site(x0, y0, x0 + 230.0, y0 + 40.0);
    const QString empty = cmpws::writeFile(dir, "empty.dxf", dxfEntities(QByteArray()));
    const QString sitePlan = cmpws::writeFile(dir, "site.dxf", dxfEntities(plots));

    const struct
    {
        const char* what;
        bool emptyFirst;
        bool overlay;
    } cases[] = {{"drawing 1 empty, 2-Up", true, false},
                 {"drawing 2 empty, 2-Up", false, false},
                 {"drawing 1 empty, overlay", true, true},
                 {"drawing 2 empty, overlay", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws = std::make_unique<Workspace>(logWidget.get());
        ws->widgets->setSideBySideVisible(!c.overlay);
        ws->widgets->setOverlayVisible(c.overlay);
        ws->open(c.emptyFirst ? empty : sitePlan, c.emptyFirst ? sitePlan : empty, true);
        ASSERT_TRUE(ws->widgets->getView1()->hasOpend());
        ASSERT_TRUE(ws->widgets->getView2()->hasOpend());
        ASSERT_TRUE(waitForAlignment(ws->widgets.get()));
        ws->widgets->compare(true);
        ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());

        // The view that shows the site plan, and where it draws it.
        HDFileViewWidget* siteView = c.emptyFirst ? ws->widgets->getView2() : ws->widgets->getView1();
        ISingleSceneService* siteService = siteView->sceneService();
        ISceneCamera* camera =
            c.overlay ? ws->widgets->getView3()->sceneService()->getCamera() : siteService->getCamera();
        const Box2d shown = placedBox(siteView->model(), site);
        // The fit the views keep from opening, and AutoFit after the user zoomed out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(camera, shown); }, 30000))
            << "fit: " << shareOfView(camera, shown).first << " " << shareOfView(camera, shown).second;
        camera->zoomAt(40.0, shown.centerPt().x, shown.centerPt().y);
        ASSERT_FALSE(fitsView(camera, shown));
        ws->widgets->zoomToFit();
        EXPECT_TRUE(fitsView(camera, shown))
            << "AutoFit: " << shareOfView(camera, shown).first << " " << shareOfView(camera, shown).second;
        if (c.emptyFirst)
            saveShot(ws->widgets->grab().toImage(),
                     c.overlay ? "autofit-empty-far-overlay.png" : "autofit-empty-far-2up.png");
    }
}

// A tall drawing stays whole when the overlay takes half the height, and when it goes; once the user has
// moved the view, a change of the layout keeps what the user chose.
TEST_F(CompareWidgetsTest, ViewsFitAgainWhenTheLayoutChangesUntilTheUserMovesThem)
{
    const QByteArray tall =
        line(0, 0, 40, 0) + line(40, 0, 40, 400) + line(40, 400, 0, 400) + line(0, 400, 0, 0);
    const QString tallA = cmpws::writeFile(dir, "tall-a.dxf", dxfEntities(tall));
    const QString tallB = cmpws::writeFile(dir, "tall-b.dxf", dxfEntities(tall + line(10, 10, 30, 30)));
    ws->open(tallA, tallB, false);
    ISceneCamera* c1 = ws->widgets->getView1()->sceneService()->getCamera();
    ISceneCamera* c3 = ws->widgets->getView3()->sceneService()->getCamera();
    const Box2d box(0, 0, 40, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fitsView(c1, box); }, 30000));

    struct Step
    {
        const char* what;
        bool sideBySide;
        bool overlay;
        ISceneCamera* fitted;
    } steps[] = {{"overlay shown", true, true, c1},
                 {"side by side hidden", false, true, c3},
                 {"side by side shown again", true, true, c1},
                 {"overlay hidden", true, false, c1}};
    for (const Step& step : steps) {
        ws->widgets->setSideBySideVisible(step.sideBySide);
        ws->widgets->setOverlayVisible(step.overlay);
        // The views take their new sizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(step.fitted, box); }, 30000))
            << step.what << ": " << shareOfView(step.fitted, box).first << " "
            << shareOfView(step.fitted, box).second;
    }

    // The user zooms in: the next layout change leaves the view as it is.
    c1->zoomAt(0.25, 20, 200);
    EXPECT_FALSE(ws->widgets->keepsFit());
    const double zoomed = c1->getScale();
    const int fullHeight = c1->getViewHeight();
    ws->widgets->setOverlayVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_LT(c1->getViewHeight(), fullHeight);
    // A fit would run right after the new sizes.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(c1->getScale(), zoomed);
    ws->widgets->zoomToFit();
    EXPECT_TRUE(ws->widgets->keepsFit());
    EXPECT_TRUE(fitsView(c1, box));
}

// After a restart, Compare on a logged pair goes on in its record: the marks made on it come back on the
// drawings and in the difference list, as when the run is replayed; on a changed drawing they stay aside.
TEST_F(CompareWidgetsTest, CompareOfALoggedPairShowsItsCheckMarks)
{
    ws->open(fileA, fileB, false);
    ws->widgets->compare(true);
    ICadEdo* added = nullptr;
    for (ICadEdo* edo : cmpws::entities(ws->model2()))
        if (edo->getState() == EdoAdded)
            added = edo;
    ASSERT_NE(added, nullptr);
    const qint32 id = added->getId();
    added->setChecked(true);
    added->setRemark("seen");
    ws->widgets->checkedChanged({added});

    // A new session: the log read again from its file, a new window, the same pair, Compare.
    auto restart = [this] {
        ws.reset();
        restartTheLog();
        ws = std::make_unique<Workspace>(logWidget.get());
        ws->open(fileA, fileB, false);
        ws->widgets->compare(true);
    };
    restart();
    ICadEdo* again = nullptr;
    for (ICadEdo* edo : cmpws::entities(ws->model2()))
        if (edo->getId() == id)
            again = edo;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isChecked());
    EXPECT_EQ(again->getRemark(), "seen");
    QStringList listed;
    QTreeWidget* tree = ws->differences->findChild<QTreeWidget*>();
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int e = 0; e < tree->topLevelItem(g)->childCount(); ++e) {
            QTreeWidgetItem* row = tree->topLevelItem(g)->child(e);
            if (row->checkState(GDiffItemForm::CheckedColumn) == Qt::Checked)
                listed << row->text(GDiffItemForm::RemarkColumn);
        }
    EXPECT_EQ(listed, QStringList{"seen"});
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 1); // the same record went on
    EXPECT_TRUE(ws->widgets->checkMarksNote().isEmpty());

    // Drawing 2 saved again with another entity ahead: its marks name other entities now.
    cmpws::writeFile(dir, "b.dxf",
                     dxfEntities(line(-50, -50, -40, -40) + cmpws::frameLines() + line(60, 30, 80, 30)));
    restart();
    for (ICadEdo* edo : cmpws::entities(ws->model2()))
        EXPECT_FALSE(edo->isChecked()) << edo->getId();
    EXPECT_TRUE(ws->widgets->checkMarksNote().startsWith("Drawing 2 has changed"))
        << ws->widgets->checkMarksNote().toStdString();
}

TEST_F(CompareWidgetsTest, CamerasFollowEachOther)
{
    ws->open(fileA, fileB, false);
    ws->widgets->setOverlayVisible(true);
    GDWGCompareOptions options = ws->parameters->getOptions();
    options.setOffset(Point2d(10, 5));
    options.setScale(2.0);
    ws->parameters->updateOptions(options);
    ISceneCamera* c1 = ws->widgets->getView1()->sceneService()->getCamera();
    ISceneCamera* c2 = ws->widgets->getView2()->sceneService()->getCamera();
    ISceneCamera* c3 = ws->widgets->getView3()->sceneService()->getCamera();
    auto centre = [](ISceneCamera* c) {
        return c->screenToWorld(Point2d(c->getViewWidth() / 2.0, c->getViewHeight() / 2.0));
    };

    struct Case
    {
        const char* moved;
        ISceneCamera* camera;
        // Expected: scale factor and offset of each other camera against the moved one.
        ISceneCamera* other1;
        double factor1;
        Point2d offset1;
        ISceneCamera* other2;
        double factor2;
        Point2d offset2;
    } cases[] = {
        {"view 1", c1, c2, 2.0, Point2d(10, 5), c3, 1.0, Point2d(0, 0)},
        {"view 2", c2, c1, 1.0, Point2d(0, 0), c3, 1.0, Point2d(0, 0)},
        {"overlay", c3, c1, 1.0, Point2d(0, 0), c2, 1.0, Point2d(0, 0)},
    };
    for (const Case& c : cases) {
        c.camera->zoomAt(0.5, 30, 20);
        c.camera->pan(3, 4);
        const Point2d moved = centre(c.camera);
        for (auto [other, factor, offset] : {std::make_tuple(c.other1, c.factor1, c.offset1),
                                             std::make_tuple(c.other2, c.factor2, c.offset2)}) {
            EXPECT_NEAR(other->getScale(), c.camera->getScale() * factor, 1e-9) << c.moved;
            const Point2d expected(offset.x + factor * moved.x, offset.y + factor * moved.y);
            const Point2d seen = centre(other);
            const double pixel = other->getScale();
            EXPECT_NEAR(seen.x, expected.x, pixel) << c.moved;
            EXPECT_NEAR(seen.y, expected.y, pixel) << c.moved;
        }
    }
}

TEST_F(CompareWidgetsTest, CheckedChangedTable)
{
    ws->open(fileA, fileB, false);
    ICadEdo* edo1 = cmpws::entities(ws->model1()).first();
    ICadEdo* edo2 = cmpws::entities(ws->model2()).first();

    // Empty: nothing saved.
    ws->widgets->checkedChanged({});
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
    // No current record: the log is still saved.
    edo1->setChecked(true);
    ws->widgets->checkedChanged({edo1});
    EXPECT_TRUE(QFileInfo::exists(dataFile()));

    // With a record: each drawing's marks go into its part of the check info.
    ws->widgets->compare(true);
    HDCompareRecord* record = logWidget->getCurrent().getCompareRecord();
    ASSERT_NE(record, nullptr);
    edo2->setChecked(true);
    edo2->setRemark("moved");
    ws->widgets->checkedChanged({edo1, edo2});
    EXPECT_TRUE(record->getCheckedInfo(true).contains(edo1->getId()));
    EXPECT_FALSE(record->getCheckedInfo(true).contains(edo2->getId()) &&
                 !record->getCheckedInfo(false).contains(edo2->getId()));
    ASSERT_TRUE(record->getCheckedInfo(false).contains(edo2->getId()));
    EXPECT_EQ(record->getCheckedInfo(false).value(edo2->getId()).remark, "moved");
}

// Marks are kept by entity id: they return on the version of a drawing they were made on, and on another
// version they stay in the log, unshown, and the user is told.
TEST_F(CompareWidgetsTest, CheckMarksReturnOnlyToTheVersionTheyWereMadeOn)
{
    ws->open(fileA, fileB, false);
    ws->widgets->compare(true);
    HDCompareInfo info = logWidget->getCurrent();
    ASSERT_FALSE(info.isNull());
    ICadEdo* mark1 = cmpws::entities(ws->model1()).first();
    ICadEdo* mark2 = cmpws::entities(ws->model2()).last();
    const QList<qint32> ids1{mark1->getId()};
    const QList<qint32> ids2{mark2->getId()};
    for (ICadEdo* edo : {mark1, mark2}) {
        edo->setChecked(true);
        edo->setRemark("seen");
    }
    ws->widgets->checkedChanged({mark1, mark2});
    auto checkedIds = [](ICadModel* model) {
        QList<qint32> ids;
        for (ICadEdo* edo : cmpws::entities(model))
            if (edo->isChecked())
                ids << edo->getId();
        return ids;
    };

    // Replayed in a fresh window, which reads both drawings anew.
    HDCompareRecord record = *info.getCompareRecord();
    ws = std::make_unique<Workspace>(logWidget.get());
    ws->widgets->onLogRecordChanged(record, info);
    EXPECT_EQ(checkedIds(ws->model1()), ids1);
    EXPECT_EQ(checkedIds(ws->model2()), ids2);
    EXPECT_TRUE(ws->widgets->checkMarksNote().isEmpty());

    // Drawing 2 saved again with one entity more, ahead of the others.
    cmpws::writeFile(dir, "b.dxf",
                     dxfEntities(line(-50, -50, -40, -40) + cmpws::frameLines() + line(60, 30, 80, 30)));
    ws = std::make_unique<Workspace>(logWidget.get());
    ws->widgets->onLogRecordChanged(record, info);
    EXPECT_EQ(checkedIds(ws->model1()), ids1);
    EXPECT_TRUE(checkedIds(ws->model2()).isEmpty());
    const QString note = ws->widgets->checkMarksNote();
    EXPECT_TRUE(note.startsWith("Drawing 2 has changed")) << note.toStdString();
    // For the developer to look at: the window with the note over it, where it stands.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        QImage shot = ws->widgets->grab().toImage();
        QPainter(&shot).drawImage(ws->widgets->mapFromGlobal(box->frameGeometry().topLeft()),
                                  box->grab().toImage());
        saveShot(shot, "check-marks-set-aside.png");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages->texts.contains(note); }, 30000));
    EXPECT_TRUE(record.getCheckedInfo(false).contains(ids2.first()));
}

namespace {

// Two short lines of a drawing's own beside the frame that all drawings of a pair share: x from x0 to
// x0 + 20, at y 10 and 40 (c has one line of its own between).
QByteArray markedDrawing(double x0)
{
    return dxfEntities(cmpws::frameLines() + line(x0, 10, x0 + 20, 10) + line(x0, 40, x0 + 20, 40));
}

ICadEdo* lineFrom(ICadModel* model, double x, double y)
{
    for (ICadEdo* edo : cmpws::entities(model)) {
        const Box2d box = edo->getBox();
        if (std::fabs(box.minx - x) < 1e-6 && std::fabs(box.miny - y) < 1e-6 && box.maxy - box.miny < 1e-6)
            return edo;
    }
    return nullptr;
}

// What the list and the drawings show of check marks: "row <id>: ..." and "drawing <n> <id>: ...".
QStringList shownMarks(GDiffItemForm* form, ICadModel* model1, ICadModel* model2)
{
    QStringList marks;
    GDifferItemTree* tree = form->tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        QList<QTreeWidgetItem*> rows{group};
        for (int e = 0; e < group->childCount(); ++e)
            rows << group->child(e);
        for (QTreeWidgetItem* row : rows) {
            if (row->checkState(GDiffItemForm::CheckedColumn) != Qt::Unchecked ||
                !row->text(GDiffItemForm::RemarkColumn).isEmpty())
                marks << QStringLiteral("row %1: %2 %3")
                             .arg(row->text(GDiffItemForm::GroupColumn))
                             .arg(row->checkState(GDiffItemForm::CheckedColumn))
                             .arg(row->text(GDiffItemForm::RemarkColumn));
        }
    }
    for (ICadModel* model : {model1, model2}) {
        for (ICadEdo* edo : cmpws::entities(model)) {
            if (edo->isChecked() || !edo->getRemark().isEmpty())
                marks << QStringLiteral("drawing %1 %2: %3 %4")
                             .arg(model == model1 ? 1 : 2)
                             .arg(edo->getId())
                             .arg(edo->isChecked())
                             .arg(edo->getRemark());
        }
    }
    return marks;
}

} // namespace

// Check marks and remarks belong to a pair of drawings. After a pair was reviewed, a new pair that keeps
// one of its drawings (a new file in the other view and Compare, by the user or by the host, or a logged
// comparison of another pair opened from the compare list) shows only its own logged marks, none on the
// entities that stayed; and a tick on the new pair reaches its check-info file alone.
TEST_F(CompareWidgetsTest, MarksOfAPairStayWithItWhenADrawingStays)
{
    struct Road
    {
        const char* name;
        int kept;        // the drawing that is in both pairs
        bool fromTheLog; // the new pair was compared before and is opened from the compare list
        bool byTheUser;  // the new file is opened by the user (else by the host, as the viewer hands it)
    };
    const Road roads[] = {
        {"a new drawing 2, then Compare", 1, false, true},
        {"a new drawing 1, then Compare", 2, false, false},
        {"a logged pair that shares drawing 1", 1, true, false},
        {"a logged pair that shares drawing 2", 2, true, false},
    };
    int n = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString tag = QString::number(++n);
        const QString a = cmpws::writeFile(dir, "a" + tag + ".dxf", markedDrawing(10));
        const QString b = cmpws::writeFile(dir, "b" + tag + ".dxf", markedDrawing(70));
        const QString c = cmpws::writeFile(dir, "c" + tag + ".dxf",
                                           dxfEntities(cmpws::frameLines() + line(40, 25, 60, 25)));
        // The new pair: the kept drawing in its place, c in the other.
        const QString new1 = road.kept == 1 ? a : c;
        const QString new2 = road.kept == 2 ? b : c;
        ws = std::make_unique<Workspace>(logWidget.get());
        // Wired as the frame and the host wire them.
        QObject::connect(ws->differences.get(), &GDiffItemForm::checkedChanged, ws->widgets.get(),
                         &HDCompareWidgets::checkedChanged);
        QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, ws->widgets.get(),
                         &HDCompareWidgets::onLogRecordChanged);
        if (road.fromTheLog) {
            ws->open(new1, new2, false);
            ws->widgets->compare(true);
            ws->widgets->getView1()->close();
            ws->widgets->getView2()->close();
        }

        // The old pair reviewed: a tick and a remark on each drawing, made in the list.
        ws->open(a, b, false);
        ws->widgets->compare(true);
        for (ICadModel* model : {ws->model1(), ws->model2()}) {
            const double x = model == ws->model1() ? 10 : 70;
            QTreeWidgetItem* ticked = rowOf(ws->differences.get(), lineFrom(model, x, 10));
            QTreeWidgetItem* remarked = rowOf(ws->differences.get(), lineFrom(model, x, 40));
            ASSERT_TRUE(ticked && remarked);
            ticked->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
            remarked->setText(GDiffItemForm::RemarkColumn, QStringLiteral("old pair"));
        }
        if (n == 1) {
            ws->differences->resize(480, 260);
            saveShot(ws->differences->grab().toImage(), "old-pair-difference-list.png");
        }
        const HDCompareInfo oldRun = logWidget->getCurrent();
        ASSERT_TRUE(oldRun.getCompareRecord() && !oldRun.getCompareRecord()->isNull());
        HDCompareRecord old = *oldRun.getCompareRecord();
        ASSERT_EQ(checkInfoEntries(old.getCheckInfoFile()).size(), 4);

        // Into the new pair.
        if (road.fromTheLog) {
            QTreeWidgetItem* run = nullptr;
            for (int i = 0; i < logWidget->treeWidget()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* record = logWidget->treeWidget()->topLevelItem(i);
                const HDCompareRecord logged = logWidget->recordOfItem(record);
                if (logged.getFile1() == new1 && logged.getFile2() == new2)
                    run = record->child(0);
            }
            ASSERT_NE(run, nullptr);
            emit logWidget->treeWidget()->itemActivated(run, 0);
        } else {
            HDFileViewWidget* other = road.kept == 1 ? ws->widgets->getView2() : ws->widgets->getView1();
            pressClose(other);
            other->open(c, road.byTheUser, QStringLiteral("Model"));
            ws->widgets->compare(true);
        }
        ASSERT_EQ(ws->widgets->getView1()->fileName(), new1);
        ASSERT_EQ(ws->widgets->getView2()->fileName(), new2);
        ASSERT_GT(ws->differences->tree()->topLevelItemCount(), 0);
        EXPECT_EQ(shownMarks(ws->differences.get(), ws->model1(), ws->model2()).join("; ").toStdString(), "");
        if (n == 1) {
            ws->differences->resize(480, 260);
            saveShot(ws->differences->grab().toImage(), "new-pair-difference-list.png");
        }

        // A tick on the entity that stayed and had the old pair's remark: the new pair's file holds it alone.
        ICadModel* keptModel = road.kept == 1 ? ws->model1() : ws->model2();
        ICadEdo* stayed = lineFrom(keptModel, road.kept == 1 ? 10 : 70, 40);
        QTreeWidgetItem* row = rowOf(ws->differences.get(), stayed);
        ASSERT_NE(row, nullptr);
        row->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
        const HDCompareInfo shown = logWidget->getCurrent();
        ASSERT_TRUE(shown.getCompareRecord() && !shown.getCompareRecord()->isNull());
        HDCompareRecord record = *shown.getCompareRecord();
        EXPECT_EQ(record.getFile1(), new1);
        EXPECT_EQ(record.getFile2(), new2);
        EXPECT_EQ(
            checkInfoEntries(record.getCheckInfoFile()).join("; ").toStdString(),
            QStringLiteral("model%1 %2 checked=1 remark=").arg(road.kept).arg(stayed->getId()).toStdString());
        // The old pair's file is as it was.
        EXPECT_EQ(checkInfoEntries(old.getCheckInfoFile()).size(), 4);
    }
}

namespace {

// A drawing in colours of its own, none of them a compare state's: the frame that every drawing of these
// pairs shares in cyan, the drawing's own lines in magenta.
QByteArray colouredDrawing(const QList<QLineF>& own)
{
    QByteArray body;
    for (const QLineF& l :
         {QLineF(0, 0, 100, 0), QLineF(100, 0, 100, 50), QLineF(100, 50, 0, 50), QLineF(0, 50, 0, 0)})
        body += line(l.x1(), l.y1(), l.x2(), l.y2(), G(62, 4));
    for (const QLineF& l : own)
        body += line(l.x1(), l.y1(), l.x2(), l.y2(), G(62, 6));
    return dxfEntities(body);
}

// Pixels of a view in the given colours.
int pixelsIn(QWidget* view, const QSet<QRgb>& colours)
{
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colours.contains(image.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return count;
}

// Pixels of a view in the colours of the drawing's entities.
int ownColourPixels(QWidget* view, ICadModel* model)
{
    QSet<QRgb> own;
    for (ICadEdo* edo : cmpws::entities(model))
        own.insert(QRgb(edo->getColor()) & 0xFFFFFF);
    return pixelsIn(view, own);
}

// Where the views or the compare list's selection say another thing than the list (empty: they agree). A
// list with rows, or one that says there are no differences, shows a comparison: the drawings are drawn in
// the compare colours. An empty list shows none: no view draws a compare state's colour, and both drawings
// are drawn in their own colours (none in the unchanged grey), as before a first comparison; a view without
// a drawing draws none. The list's selected row is the pair shown, or there is none.
QString viewsAgainstTheList(HDCompareWidgets* widgets, GDiffItemForm* differences, HDCompareLogWidget* log)
{
    QCoreApplication::processEvents();
    QStringList disagree;
    GDifferItemTree* list = differences->tree();
    const bool compared = list->topLevelItemCount() > 0 || !list->emptyText().isEmpty();
    const std::pair<HDFileViewWidget*, const char*> views[] = {{widgets->getView1(), "view 1"},
                                                               {widgets->getView2(), "view 2"}};
    int stateColoured = 0;
    for (const auto& [view, name] : views) {
        if (!view->hasOpend())
            continue;
        const int own = ownColourPixels(view->viewer(), view->model());
        const int state = stateColourPixels(view->viewer());
        stateColoured += state;
        if (compared && own > 0)
            disagree << QStringLiteral("%1 draws its own colours beside a result").arg(name);
        if (!compared && state > 0)
            disagree << QStringLiteral("%1 draws compare colours without a result").arg(name);
        if (!compared && pixelsIn(view->viewer(), {QRgb(GScene::stateColour(EdoSame))}) > 0)
            disagree << QStringLiteral("%1 draws the unchanged grey without a result").arg(name);
        if (!compared && own == 0)
            disagree << QStringLiteral("%1 does not draw the drawing's own colours").arg(name);
    }
    if (list->topLevelItemCount() > 0 && stateColoured == 0)
        disagree << QStringLiteral("the listed differences are not coloured");
    if (!compared && stateColourPixels(widgets->getView3()->viewer()) > 0)
        disagree << QStringLiteral("the overlay draws compare colours without a result");
    const QList<QTreeWidgetItem*> selected = log->treeWidget()->selectedItems();
    if (!selected.isEmpty()) {
        QTreeWidgetItem* row = selected.first()->parent() ? selected.first()->parent() : selected.first();
        const HDCompareRecord record = log->recordOfItem(row);
        if (!HDCompareLog::sameFile(record.getFile1(), widgets->getView1()->fileName()) ||
            !HDCompareLog::sameFile(record.getFile2(), widgets->getView2()->fileName()))
            disagree << QStringLiteral("the list selects %1").arg(row->text(0));
    }
    return disagree.join("; ");
}

QString viewsAgainstTheList(Workspace& ws, HDCompareLogWidget* log)
{
    return viewsAgainstTheList(ws.widgets.get(), ws.differences.get(), log);
}

// The text of the list's selected row under its record's ("record / run"); empty when none is selected.
QString selectedRow(HDCompareLogWidget* log)
{
    const QList<QTreeWidgetItem*> selected = log->treeWidget()->selectedItems();
    if (selected.isEmpty())
        return QString();
    QTreeWidgetItem* row = selected.first();
    return row->parent() ? row->parent()->text(0) + " / " + row->text(0) : row->text(0);
}

// The row of the run that the list shows as current, as selectedRow names it.
QString currentRunRow(HDCompareLogWidget* log)
{
    QTreeWidgetItem* row = log->currentItem();
    return row && row->parent() ? row->parent()->text(0) + " / " + row->text(0) : QString();
}

// The widgets side by side in one picture, for the developer to look at.
void saveShotOf(const QList<QWidget*>& widgets, const QString& name)
{
    QList<QImage> parts;
    for (QWidget* widget : widgets)
        parts << widget->grab().toImage();
    saveShot(rastertest::sideBySide(parts), name.toUtf8().constData());
}

// The compare window as the user sees it: the compare list, the views, the difference list.
void saveWindowShot(Workspace& ws, HDCompareLogWidget* log, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("CONTRAVA_TEST_SHOTS"))
        return;
    ws.differences->resize(420, ws.widgets->height());
    saveShotOf({log, ws.widgets.get(), ws.differences.get()}, name);
}

// The row of the pair's record in the compare list, double-clicked as the user does it.
void doubleClickRecord(HDCompareLogWidget* log, const QString& file1, const QString& file2)
{
    rastertest::doubleClickPairRow(log, file1, file2);
}

// Deletes a row of the compare list as the user does it: a right click on it, then Delete in its menu.
void deleteRow(HDCompareLogWidget* log, QTreeWidgetItem* row)
{
    QTreeWidget* tree = log->treeWidget();
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    // The menu runs its own loop: Delete is chosen in it once it is up.
    bool chosen = false;
    QTimer choose;
    choose.setInterval(0);
    QObject::connect(&choose, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Delete"))
                menu->setActiveAction(action);
        }
        chosen = true;
        QTest::keyClick(menu, Qt::Key_Return);
    });
    choose.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    EXPECT_TRUE(chosen) << "no menu on the row";
}

} // namespace

// An empty compare list means that no comparison is shown: the views draw the drawings in their own
// colours, and the list selects the pair shown or nothing. Every road to an empty list, or to a pair the
// window shows anew, keeps to it; a comparison brings the colours (and a logged pair's marks) back.
TEST_F(CompareWidgetsTest, TheViewsShowWhatTheListShows)
{
    enum Road
    {
        LoggedPairFromTheList,
        Cancel,
        CancelOfALargePair, // the views' scenes are built away from the window
        NewPanel,           // the panel made anew, as when the program starts
        AnotherWindow,      // the panel still showing the run of another window
        TwoTabs,            // two pairs in two tabs of one window, the user going from one to the other
        AnotherPairDeleted, // another pair's entry deleted from the list
        ShownRecordDeleted, // the shown pair's entry deleted from the list
        ShownRunDeleted,    // the shown pair's run deleted from the list
        View1Closed,
        View2Closed
    };
    const std::pair<Road, const char*> roads[] = {
        {LoggedPairFromTheList, "a logged pair opened from the compare list"},
        {Cancel, "a comparison cancelled"},
        {CancelOfALargePair, "a large pair's comparison cancelled"},
        {NewPanel, "a new window on a new pair, the list read at start"},
        {AnotherWindow, "a new window on a new pair, the list showing another window's run"},
        {TwoTabs, "two tabs of one window on two pairs, switched between"},
        {AnotherPairDeleted, "another pair's entry deleted from the list"},
        {ShownRecordDeleted, "the shown pair's entry deleted from the list"},
        {ShownRunDeleted, "the shown pair's run deleted from the list"},
        {View1Closed, "view 1 closed"},
        {View2Closed, "view 2 closed"},
    };
    logWidget->resize(300, 300);
    logWidget->show();
    int n = 0;
    for (const auto& [road, name] : roads) {
        SCOPED_TRACE(name);
        const QString tag = QString::number(++n);
        const QString a = cmpws::writeFile(dir, "a" + tag + ".dxf",
                                           colouredDrawing({QLineF(10, 10, 30, 10), QLineF(10, 40, 30, 40)}));
        const QString b = cmpws::writeFile(dir, "b" + tag + ".dxf",
                                           colouredDrawing({QLineF(70, 10, 90, 10), QLineF(70, 40, 90, 40)}));
        const QString c =
            cmpws::writeFile(dir, "c" + tag + ".dxf", colouredDrawing({QLineF(40, 25, 60, 25)}));
        const QString d =
            cmpws::writeFile(dir, "d" + tag + ".dxf", colouredDrawing({QLineF(20, 25, 30, 25)}));
        ws = std::make_unique<Workspace>(logWidget.get());
        // Wired as the frame and the host wire them.
        QObject::connect(ws->differences.get(), &GDiffItemForm::checkedChanged, ws->widgets.get(),
                         &HDCompareWidgets::checkedChanged);
        QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, ws->widgets.get(),
                         &HDCompareWidgets::onLogRecordChanged);
        if (road == AnotherPairDeleted || road == ShownRecordDeleted || road == ShownRunDeleted) {
            // Two other pairs, logged before by another window: their rows come before this pair's.
            Workspace other(logWidget.get());
            for (const auto& [one, two] : {std::pair(c, d), std::pair(d, c)}) {
                other.open(one, two, false);
                other.widgets->compare(true);
            }
        }
        ws->open(a, b, false);
        EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "") << "opened";
        if (road == CancelOfALargePair)
            ws->widgets->setThreadedScenesFrom(0);
        ws->widgets->compare(true);
        ASSERT_GT(ws->differences->tree()->topLevelItemCount(), 0);
        EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "") << "compared";
        if (n == 1)
            saveWindowShot(*ws, logWidget.get(), "compared.png");

        switch (road) {
        case LoggedPairFromTheList: {
            // The pair reviewed: a tick on a line of drawing 1, a remark on the other.
            QTreeWidgetItem* ticked = rowOf(ws->differences.get(), lineFrom(ws->model1(), 10, 10));
            QTreeWidgetItem* remarked = rowOf(ws->differences.get(), lineFrom(ws->model1(), 10, 40));
            ASSERT_TRUE(ticked && remarked);
            ticked->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
            remarked->setText(GDiffItemForm::RemarkColumn, QStringLiteral("seen"));
            // Another drawing 2, compared.
            pressClose(ws->widgets->getView2());
            ws->widgets->getView2()->open(c, true, QStringLiteral("Model"));
            ws->widgets->compare(true);
            ASSERT_GT(ws->differences->tree()->topLevelItemCount(), 0);
            // The first pair, then the second, opened from their rows.
            for (const QString& other : {b, c}) {
                doubleClickRecord(logWidget.get(), a, other);
                ASSERT_EQ(ws->widgets->getView2()->fileName(), other);
                EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
                EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "")
                    << "opened " << QFileInfo(other).fileName().toStdString() << " from the list";
                saveWindowShot(*ws, logWidget.get(), "logged-pair-" + QFileInfo(other).baseName() + ".png");
            }
            // Compared again, the first pair lists its marks once more.
            doubleClickRecord(logWidget.get(), a, b);
            ws->widgets->compare(true);
            ticked = rowOf(ws->differences.get(), lineFrom(ws->model1(), 10, 10));
            remarked = rowOf(ws->differences.get(), lineFrom(ws->model1(), 10, 40));
            ASSERT_TRUE(ticked && remarked);
            EXPECT_EQ(ticked->checkState(GDiffItemForm::CheckedColumn), Qt::Checked);
            EXPECT_EQ(remarked->text(GDiffItemForm::RemarkColumn), "seen");
            EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "") << "compared again";
            saveWindowShot(*ws, logWidget.get(), "logged-pair-compared-again.png");
            break;
        }
        case Cancel:
        case CancelOfALargePair: {
            compareThenCancel(ws->widgets.get(), true);
            EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
            // The views show the drawings as left once the cancelled thread has ended.
            QString seen;
            QTest::qWaitFor([&] { return (seen = viewsAgainstTheList(*ws, logWidget.get())).isEmpty(); },
                            30000);
            EXPECT_EQ(seen.toStdString(), "") << "cancelled";
            saveWindowShot(*ws, logWidget.get(), QStringLiteral("cancelled-%1.png").arg(tag));
            break;
        }
        case NewPanel:
        case AnotherWindow: {
            if (road == NewPanel)
                logWidget->rebuild();
            auto other = std::make_unique<Workspace>(logWidget.get());
            other->open(c, d, false);
            EXPECT_EQ(viewsAgainstTheList(*other, logWidget.get()).toStdString(), "") << "new window";
            saveWindowShot(*other, logWidget.get(), QStringLiteral("new-window-%1.png").arg(tag));
            other.reset();
            break;
        }
        case TwoTabs: {
            Tab tabs[2];
            const std::pair<QString, QString> pairs[] = {{a, c}, {c, d}};
            QStringList runs;
            // Each tab compares its pair while it is the one in front.
            for (int i : {0, 1}) {
                tabs[1 - i].frame->deactivate();
                tabs[i].frame->activate();
                tabs[i].open(pairs[i].first, pairs[i].second);
                tabs[i].widgets()->compare(true);
                runs << currentRunRow(logWidget.get());
                ASSERT_FALSE(runs.last().isEmpty());
            }
            // The user goes back to the first tab, then to the second again: the list selects the run that
            // each shows.
            for (int i : {0, 1}) {
                tabs[1 - i].frame->deactivate();
                tabs[i].frame->activate();
                EXPECT_EQ(
                    viewsAgainstTheList(tabs[i].widgets(), tabs[i].frame->diffItemForm(), logWidget.get())
                        .toStdString(),
                    "")
                    << "tab " << i + 1;
                EXPECT_EQ(selectedRow(logWidget.get()).toStdString(), runs[i].toStdString())
                    << "tab " << i + 1;
                if (!qEnvironmentVariableIsEmpty("CONTRAVA_TEST_SHOTS"))
                    saveShotOf({logWidget.get(), tabs[i].frame.get()},
                               QStringLiteral("tab-%1.png").arg(i + 1));
            }
            break;
        }
        case AnotherPairDeleted:
        case ShownRecordDeleted:
        case ShownRunDeleted: {
            const QString shownRun = currentRunRow(logWidget.get());
            QTreeWidgetItem* row = road == AnotherPairDeleted
                                       ? rowOfPair(logWidget.get(), c, d, false)
                                       : rowOfPair(logWidget.get(), a, b, road == ShownRunDeleted);
            ASSERT_NE(row, nullptr);
            deleteRow(logWidget.get(), row);
            EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "") << "deleted";
            // The shown pair keeps its run selected; a pair whose entry went is shown no more, and the list
            // selects nothing.
            const bool stays = road == AnotherPairDeleted;
            EXPECT_EQ(ws->widgets->getView1()->hasOpend(), stays);
            EXPECT_EQ(selectedRow(logWidget.get()).toStdString(), stays ? shownRun.toStdString() : "");
            saveWindowShot(*ws, logWidget.get(), QStringLiteral("deleted-%1.png").arg(tag));
            break;
        }
        case View1Closed:
        case View2Closed: {
            pressClose(road == View1Closed ? ws->widgets->getView1() : ws->widgets->getView2());
            EXPECT_EQ(viewsAgainstTheList(*ws, logWidget.get()).toStdString(), "") << "closed";
            EXPECT_EQ(selectedRow(logWidget.get()).toStdString(), "");
            saveWindowShot(*ws, logWidget.get(), QStringLiteral("closed-%1.png").arg(tag));
            break;
        }
        }
        ws.reset();
    }
}

TEST_F(CompareWidgetsTest, TwoPointPickMovesOneDrawing)
{
    ws->open(fileA, fileB, false);
    ICadEdo* picked = cmpws::entities(ws->model2()).first();
    QMetaObject::invokeMethod(ws->widgets.get(), "selectTwoPoints", Q_ARG(ICadEdo*, picked),
                              Q_ARG(HarlDiffer::Point2d, Point2d(1, 1)),
                              Q_ARG(HarlDiffer::Point2d, Point2d(4, -1)));
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(3, -2));
    // Drawing 2 now lies 3 left of and 2 above where drawing 1 has the same thing.
    EXPECT_DOUBLE_EQ(ws->parameters->getOptions().getOffset().x, -3.0);
    EXPECT_DOUBLE_EQ(ws->parameters->getOptions().getOffset().y, 2.0);
}

TEST_F(CompareWidgetsTest, TextStillDrawnAfterAnotherWorkspaceWent)
{
    const QString textFile = cmpws::writeFile(dir, "t.dxf", dxfEntities(cmpws::text(0, 0, 10, "CONTRAVA")));
    auto other = std::make_unique<Workspace>(logWidget.get());
    other->open(textFile, textFile, false);
    ws->open(textFile, textFile, false);
    ASSERT_NE(GShxFontSet::instance(), nullptr);
    other.reset();
    // The first workspace still holds the fonts: its texts are drawn as strokes.
    ASSERT_NE(GShxFontSet::instance(), nullptr);
    DWGViewer* viewer = ws->widgets->getView1()->viewer();
    viewer->zoomAll();
    ws->widgets->getView1()->redraw();
    const QImage image = viewer->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, 20);
}

// A layout's texts crossing a viewport's edge are cut there in both views and in the overlay: nothing of
// them beyond the edge, and what lies inside drawn even when the insertion point lies outside.
TEST_F(CompareWidgetsTest, ViewportsCutTextsAtTheirOutlineInEveryView)
{
    const QString file = cmpws::writeFile(dir, "cut-texts.dxf", cuttexts::drawing());
    ws->widgets->getView1()->open(file, false, QStringLiteral("Layout1"));
    ws->widgets->getView2()->open(file, false, QStringLiteral("Layout1"));
    ASSERT_TRUE(ws->model1() && ws->model2());
    ws->widgets->compare(true);
    ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
    ws->widgets->setOverlayVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRectF paper = cuttexts::paper();
    const Box2d box(paper.left(), paper.top(), paper.right(), paper.bottom());
    struct View
    {
        const char* name;
        ISceneCamera* camera;
        DWGViewer* viewer;
    } views[] = {
        {"view-1", ws->widgets->getView1()->sceneService()->getCamera(), ws->widgets->getView1()->viewer()},
        {"view-2", ws->widgets->getView2()->sceneService()->getCamera(), ws->widgets->getView2()->viewer()},
        {"overlay", ws->widgets->getView3()->sceneService()->getCamera(), ws->widgets->getView3()->viewer()},
    };
    for (const View& v : views) {
        v.camera->zoomToBox(box);
        v.viewer->setViewerName(QString()); // its ink is not the drawing's
        v.viewer->refresh();
        const QImage shot = v.viewer->grab().toImage();
        cuttexts::saveShot(shot, QStringLiteral("compare-%1-layout.png").arg(QLatin1String(v.name)));
        const cuttexts::Ink ink = cuttexts::inkOf(
            shot,
            [&](const QPointF& p) {
                const Point2d s = v.camera->worldToScreen(Point2d(p.x(), p.y()));
                return QPointF(s.x, s.y);
            },
            shot.pixel(0, 0));
        for (size_t w = 0; w < cuttexts::windows().size(); ++w)
            EXPECT_GT(ink.inside[w], 20) << v.name << ": text cut from the " << cuttexts::windows()[w].side;
        EXPECT_EQ(ink.beyond, 0) << v.name << ": first at " << ink.firstBeyond.x() << ", "
                                 << ink.firstBeyond.y();
    }
}

namespace {

// Texts the CAD program places by their alignment, flags and inline codes: Fit and Aligned between two
// marks, backwards and upside down, an MTEXT of coloured, higher, centred and stacked runs.
QByteArray placedTexts()
{
    const auto text = [](double x, double y, const QByteArray& s, const QByteArray& extra) {
        return G(0, "TEXT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 3.0) + G(1, s) + extra;
    };
    const QByteArray second = G(11, 30.0) + G(21, 20.0) + G(31, 0.0);
    return dxfEntities(
        line(0, 18, 0, 24) + line(30, 18, 30, 24) + line(40, 18, 40, 24) + line(70, 18, 70, 24) +
        text(0, 20, "FIT", G(72, 5) + second) +
        text(40, 20, "ALIGNED", G(72, 3) + G(11, 70.0) + G(21, 20.0) + G(31, 0.0)) +
        text(30, 10, "BACKWARDS", G(71, 2)) + text(40, 10, "UPSIDE DOWN", G(71, 4)) + G(0, "MTEXT") +
        G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 3.0) + G(41, 70.0) + G(71, 1) +
        G(1, "\\C3;green\\C256; white \\C1;red\\P\\pxqc;{\\H2x;centred} 7\\S1/2;\\P\\pxqr;right"));
}

} // namespace

TEST_F(CompareWidgetsTest, TextsPlacedByTheirAlignmentFlagsAndCodes)
{
    const QString file = cmpws::writeFile(dir, "placed.dxf", placedTexts());
    ws->open(file, file, false);
    ASSERT_NE(GShxFontSet::instance(), nullptr);
    ICadTextEdo* fit = firstText(ws->model1(), "FIT");
    ICadTextEdo* aligned = firstText(ws->model1(), "ALIGNED");
    ICadTextEdo* backwards = firstText(ws->model1(), "BACKWARDS");
    ICadTextEdo* upsideDown = firstText(ws->model1(), "UPSIDE");
    ICadTextEdo* colours = firstText(ws->model1(), "green");
    ASSERT_TRUE(fit && aligned && backwards && upsideDown && colours);
    // Between their marks; Fit keeps the height, Aligned does not.
    for (ICadTextEdo* t : {fit, aligned}) {
        const double left = t == fit ? 0.0 : 40.0;
        EXPECT_NEAR(t->getBox().minx, left, 0.8) << t->getText().toStdString();
        EXPECT_NEAR(t->getBox().maxx, left + 30.0, 0.8) << t->getText().toStdString();
    }
    // "ALIGNED" is shorter than its 30 units and grows as high as it grows wide.
    EXPECT_LT(fit->getBox().height(), 3.5);
    EXPECT_GT(aligned->getBox().height(), 1.3 * fit->getBox().height());
    // Mirrored about their points.
    EXPECT_LT(backwards->getBox().maxx, 30.5);
    EXPECT_LT(backwards->getBox().minx, 10.0);
    EXPECT_LT(upsideDown->getBox().maxy, 10.5);
    EXPECT_LT(upsideDown->getBox().miny, 8.0);
    // The codes are not shown, the spaces are.
    EXPECT_EQ(colours->getText(), QStringLiteral("green white red"));
    ICadTextEdo* centred = firstText(ws->model1(), "centred");
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getText(), QStringLiteral("centred 7 1/2"));
    EXPECT_NEAR((centred->getBox().minx + centred->getBox().maxx) / 2, 35.0, 2.0);
    EXPECT_GT(centred->getBox().height(), 4.5); // the double-height run

    for (HDFileViewWidget* view : {ws->widgets->getView1(), ws->widgets->getView2()}) {
        const QImage image = viewOf(view, Box2d(-5, -15, 75, 30));
        EXPECT_GT(inkPixels(image), 200);
        saveShot(image,
                 view == ws->widgets->getView1() ? "compare-view1-texts.png" : "compare-view2-texts.png");
    }
}

TEST_F(CompareWidgetsTest, ChineseTextDrawnFromAnOutlineFontNotAsQuestionMarks)
{
    if (!chineseFontInstalled())
        GTEST_SKIP() << kNoChineseFont;
    const QString chineseFile = cmpws::writeFile(dir, "zh.dxf", bigFontText("中文图层", 10));
    const QString questionFile = cmpws::writeFile(dir, "q.dxf", bigFontText("????", 10));
    ws->open(chineseFile, questionFile, false);
    ICadTextEdo* chinese = firstText(ws->model1());
    ICadTextEdo* question = firstText(ws->model2());
    ASSERT_TRUE(chinese && question);
    // Measured with the glyphs drawn: as tall as the "?" and each about as wide as the text is high.
    EXPECT_NEAR(chinese->getBox().height(), question->getBox().height(), 0.2 * question->getBox().height());
    EXPECT_GT(chinese->getBox().width(), 4 * 10 * 0.9);
    EXPECT_GT(chinese->getBox().width(), question->getBox().width());

    const TextInk ink = inkOfTextAndTwin(ws->widgets.get(), chinese, question, "chinese");
    EXPECT_GT(ink.text, 3 * ink.question);
    EXPECT_GT(ink.question, 0);
}

TEST_F(CompareWidgetsTest, IdenticalChineseTextsCompareUnchanged)
{
    if (!chineseFontInstalled())
        GTEST_SKIP() << kNoChineseFont;
    const QString a = cmpws::writeFile(dir, "zh-a.dxf", bigFontText("标高：中文图层", 3.5));
    const QString b = cmpws::writeFile(dir, "zh-b.dxf", bigFontText("标高：中文图层", 3.5));
    const QString changed = cmpws::writeFile(dir, "zh-c.dxf", bigFontText("标高：中文图纸", 3.5));
    ws->open(a, b, false);
    ws->widgets->compare(true);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), 1);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoSame), 1);
    ws->open(a, changed, false);
    ws->widgets->compare(true);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), 0);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoSame), 0);
}

TEST_F(CompareWidgetsTest, CorpusChineseDrawingShowsItsTextsAndComparesUnchanged)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    if (!chineseFontInstalled())
        GTEST_SKIP() << kNoChineseFont;
    const QString drawing = QDir(corpusDir()).filePath("dxf/cadviewer_block-color_zh-layouts.dxf");
    ws->open(drawing, drawing, false);
    ICadTextEdo* chinese = firstText(ws->model1(), QString::fromUtf8("图层"));
    ASSERT_NE(chinese, nullptr);
    // The same text with its Chinese characters as "?", at the same height.
    QString asQuestions = chinese->getText();
    for (QChar& c : asQuestions)
        c = c.unicode() < 0x80 ? c : QChar('?');
    const QString questionFile =
        cmpws::writeFile(dir, "q.dxf", bigFontText(asQuestions.toUtf8(), chinese->getHeight()));
    ws->widgets->getView2()->open(questionFile, false, QStringLiteral("Model"));
    ICadTextEdo* question = firstText(ws->model2());
    ASSERT_NE(question, nullptr);
    const TextInk ink = inkOfTextAndTwin(ws->widgets.get(), chinese, question, "corpus-chinese");
    EXPECT_GT(ink.text, 2 * ink.question);

    // The drawing against itself: every entity, its Chinese texts too, unchanged.
    ws->widgets->getView2()->open(drawing, false, QStringLiteral("Model"));
    ws->widgets->compare(true);
    const int count = cmpws::entities(ws->model1()).size();
    EXPECT_GT(count, 0);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), count);
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoSame), count);
}

TEST_F(CompareWidgetsTest, CorpusPairAlignedAndCompared)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString pair = QDir(corpusDir()).filePath("dxf-pairs/qcad_flange_lines");
    const QString a = pair + ".a.dxf";
    const QString b = pair + ".b.dxf";
    ws->open(a, b, false);
    QSignalSpy applied(ws->widgets.get(), &HDCompareWidgets::alignmentApplied);
    ASSERT_TRUE(ws->widgets->alignDrawings());
    ASSERT_TRUE(applied.wait(30000));
    ws->widgets->compare(true);
    const HDCompareInfo info = logWidget->getCurrent();
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info.getCompareRecord()->getName(), "[dwg]qcad_flange_lines.a.dxf<->qcad_flange_lines.b.dxf");
    EXPECT_EQ(info.getCompareRecord()->getFile1(), a);
    EXPECT_EQ(info.getCompareRecord()->getFile2(), b);
    EXPECT_EQ(storedCorners(info), QStringList({"1;-1", "-1;-3"}));
    EXPECT_GT(ws->differences->tree()->topLevelItemCount(), 0);
    // The lines taken out of drawing 2 lie among others: the list shows them as changed, never as same.
    const QList<int> states = listedStates(ws->differences.get());
    ASSERT_FALSE(states.isEmpty());
    for (int state : states)
        EXPECT_TRUE(state == EdoDeleted || state == EdoChanged || state == EdoAdded) << state;
    EXPECT_GT(cmpws::countState(ws->model1(), EdoChanged) + cmpws::countState(ws->model1(), EdoDeleted), 0);
}

// A table of texts on grid lines whose six circles drawing 2 replaced by four others 150 units to their left
// (tests/data/repro). Opened by the user, in either order, the pair is aligned: the circles alone would move
// drawing 2 by (-150, 0) and list nearly all of both drawings; unmoved, the list holds the circles and the
// texts that moved or changed, and nothing else.
TEST_F(CompareWidgetsTest, UserOpenOfAPairWithReplacedCirclesLeavesItUnmoved)
{
    const QString repro = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/align_circles_replaced.");
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? ".2 against .1" : ".1 against .2");
        QSignalSpy applied(ws->widgets.get(), &HDCompareWidgets::alignmentApplied);
        ws->open(repro + (swapped ? "2.dxf" : "1.dxf"), repro + (swapped ? "1.dxf" : "2.dxf"), true);
        ASSERT_TRUE(applied.count() > 0 || applied.wait(30000));
        EXPECT_EQ(ws->parameters->xOffsetBox()->value(), 0.0);
        EXPECT_EQ(ws->parameters->yOffsetBox()->value(), 0.0);
        EXPECT_EQ(ws->parameters->scaleBox()->value(), 1.0);
        EXPECT_EQ(ws->model2()->getOffset(), Point2d(0, 0));

        ws->widgets->compare(true);
        EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), 52);
        EXPECT_EQ(cmpws::countState(ws->model2(), EdoSame), 52);
        QSet<ICadEdo*> differing;
        for (ICadModel* model : {ws->model1(), ws->model2()})
            for (ICadEdo* edo : cmpws::entities(model))
                if (edo->getState() != EdoSame)
                    differing << edo;
        const QList<ICadEdo*> listed = listedEdos(ws->differences.get());
        EXPECT_EQ(differing.size(), 32 + 30);
        EXPECT_EQ(QSet<ICadEdo*>(listed.begin(), listed.end()), differing);
        for (ICadEdo* edo : listed)
            EXPECT_TRUE(edo->getType() == EdoCircle || edo->getType() == EdoText) << edo->getType();
        saveShot(ws->widgets->grab().toImage(),
                 swapped ? "replaced-circles-2-against-1.png" : "replaced-circles-1-against-2.png");
        saveShot(ws->parameters->grab().toImage(), swapped ? "replaced-circles-2-against-1-parameters.png"
                                                           : "replaced-circles-1-against-2-parameters.png");
    }
}

TEST_F(CompareWidgetsTest, UnreadableFileLeavesItsViewEmptyAndCompareDoesNothing)
{
    const QString garbage = cmpws::writeFile(dir, "garbage.dxf", "this is no drawing at all\n\x01\x02\x03");
    ws->open(garbage, fileB, false);
    EXPECT_FALSE(ws->widgets->getView1()->hasOpend());
    EXPECT_TRUE(ws->widgets->getView2()->hasOpend());
    ASSERT_FALSE(messages->texts.isEmpty());
    // The sentence, and on the next line what the reader found wrong with the file.
    const QStringList lines = messages->texts.first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << messages->texts.first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Open drawing file %1 failed.").arg(garbage));
    EXPECT_FALSE(lines[1].trimmed().isEmpty());
    ws->widgets->compare(true);
    EXPECT_EQ(ws->widgets->differItems(), nullptr);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 0);
}

TEST_F(CompareWidgetsTest, UnrelatedDrawingsCompareAsDeletedAndAdded)
{
    const QString far = cmpws::writeFile(
        dir, "far.dxf", dxfEntities(line(1000, 1000, 1100, 1000) + line(1000, 1000, 1000, 1100)));
    ws->open(fileA, far, false);
    ws->widgets->compare(true);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoDeleted), cmpws::entities(ws->model1()).size());
    EXPECT_EQ(cmpws::countState(ws->model2(), EdoAdded), cmpws::entities(ws->model2()).size());
    EXPECT_GT(ws->differences->tree()->topLevelItemCount(), 0);
}

TEST_F(CompareWidgetsTest, ComparedDrawingsCoincideInTheOverlay)
{
    // Drawing 2 is drawing 1 moved by (30, 10) and without the short line's partner moved alike.
    const QString shifted =
        cmpws::writeFile(dir, "shifted.dxf",
                         dxfEntities(line(30, 10, 130, 10) + line(130, 10, 130, 60) + line(130, 60, 30, 60) +
                                     line(30, 60, 30, 10) + line(50, 30, 70, 30)));
    ws->open(fileA, shifted, false);
    GDWGCompareOptions options = ws->parameters->getOptions();
    options.setOffset(Point2d(30, 10));
    ws->parameters->updateOptions(options);
    ws->widgets->compare(true);
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), 5);
    // Drawing 2 is placed back onto drawing 1 (world = drawing 2 - (30, 10)).
    EXPECT_EQ(ws->model2()->getOffset(), Point2d(-30, -10));
    EXPECT_DOUBLE_EQ(ws->model2()->getScale(), 1.0);
    // The overlay draws each drawing alone on the same pixels.
    ws->widgets->setOverlayVisible(true);
    ICombineSceneService* overlay = ws->widgets->getView3()->sceneService();
    DWGViewer* viewer = ws->widgets->getView3()->viewer();
    overlay->getCamera()->zoomToBox(Box2d(-10, -10, 110, 60));
    auto alone = [&](bool first) {
        overlay->setModel1Visible(first);
        overlay->setModel2Visible(!first);
        viewer->refresh();
        return viewer->grab().toImage();
    };
    const QImage only1 = alone(true);
    const QImage only2 = alone(false);
    int drawn = 0;
    for (int y = 0; y < only1.height(); ++y)
        for (int x = 0; x < only1.width(); ++x)
            drawn += only1.pixel(x, y) != only1.pixel(0, 0) ? 1 : 0;
    EXPECT_GT(drawn, 100);
    EXPECT_TRUE(only1 == only2);
    // View 2 now shows drawing 2 where drawing 1 is: it follows view 1 one to one.
    ISceneCamera* c1 = ws->widgets->getView1()->sceneService()->getCamera();
    ISceneCamera* c2 = ws->widgets->getView2()->sceneService()->getCamera();
    c1->zoomAt(0.5, 40, 20);
    EXPECT_NEAR(c2->getScale(), c1->getScale(), 1e-12);
    const Point2d p1 = c1->screenToWorld(Point2d(10, 10));
    const Point2d p2 = c2->screenToWorld(Point2d(10, 10));
    EXPECT_NEAR(p1.x, p2.x, c1->getScale());
    EXPECT_NEAR(p1.y, p2.y, c1->getScale());
}

TEST_F(CompareWidgetsTest, WorkspaceGoingDuringAComparisonIsSafe)
{
    ws->open(fileA, fileB, false);
    HDCompareWidgets* widgets = ws->widgets.get();
    QPointer<HDCompareWidgets> guard(widgets);
    // The window closes while the progress dialog runs: the thread is waited for, its items freed.
    QTimer::singleShot(0, [this]() {
        ws->differences->clear();
        ws->layers->clear();
        ws->widgets.reset();
    });
    widgets->compare(true);
    EXPECT_TRUE(guard.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drawings opened in turn in one compare window: each view keeps the drawing it shows, and one that an
// alignment still reads until that ends. Nothing points into a freed drawing meanwhile: the difference
// list of the last comparison is emptied and the overlay shows the drawings of the views.
TEST_F(CompareWidgetsTest, DrawingsNoLongerShownAreFreed)
{
    ws->open(fileA, fileB, false);
    ws->widgets->compare(true);
    ASSERT_GT(ws->differences->tree()->topLevelItemCount(), 0);
    CalcParamsThread::setCalcFunction([](ICadModel*, ICadModel*) {
        waitAtTheAlignmentGate();
        return GDWGCompareOptions();
    });
    HDFileViewWidget* view1 = ws->widgets->getView1();
    const QString third = cmpws::writeFile(dir, "c.dxf", cmpws::drawingA());
    const QString drawings[] = {fileB, third, fileA};
    for (const QString& file : drawings) {
        // Opened by the user: an alignment starts, and reads both drawings until it ends.
        view1->open(file, true, QStringLiteral("Model"));
        ASSERT_TRUE(view1->hasOpend()) << file.toStdString();
        EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
        EXPECT_EQ(ws->widgets->differItems(), nullptr);
        ICombineSceneService* overlay = ws->widgets->getView3()->sceneService();
        EXPECT_EQ(overlay->getModel1(), ws->model1());
        EXPECT_EQ(overlay->getModel2(), ws->model2());
    }
    // Each alignment held the drawing it read: the first two of view 1 (the last one is shown).
    EXPECT_EQ(view1->modelCount(), 3);
    s_alignmentGate.release(3);
    ASSERT_TRUE(waitForAlignment(ws->widgets.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view1->modelCount() == 1; }, 30000));
    EXPECT_EQ(ws->widgets->getView2()->modelCount(), 1);
    ws->widgets->compare(true);
    EXPECT_GT(ws->differences->tree()->topLevelItemCount(), 0);
}

namespace {

// n short lines 10 apart in rows of 100; the second drawing has each one moved by a fraction of its length,
// so that every line differs and makes a difference group of its own with its twin.
QByteArray lineGrid(int n, double shift)
{
    QByteArray entities;
    entities.reserve(n * 120);
    for (int i = 0; i < n; ++i) {
        const double x = (i % 100) * 10.0 + shift;
        const double y = (i / 100) * 10.0;
        entities += line(x, y, x + 4.0, y);
    }
    return dxfEntities(entities);
}

// Large enough that its list fills in many slices, small enough to load within seconds in a sanitizer build.
constexpr int kLargeGrid = 30000;

class LargeComparisonTest : public CompareWidgetsTest
{
protected:
    void SetUp() override
    {
        CompareWidgetsTest::SetUp();
        gridA = cmpws::writeFile(dir, "grid-a.dxf", lineGrid(kLargeGrid, 0.0));
        gridB = cmpws::writeFile(dir, "grid-b.dxf", lineGrid(kLargeGrid, 1.5));
        openGrids();
    }

    void openGrids()
    {
        ws->open(gridA, gridB, false);
        ASSERT_TRUE(ws->widgets->getView1()->hasOpend());
        ASSERT_TRUE(ws->widgets->getView2()->hasOpend());
    }

    QPushButton* cancelButton() const
    {
        const QString text = QCoreApplication::translate("KVXProgressDialog", "取消");
        for (QPushButton* button : dialog()->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Records and their runs in the log panel.
    int loggedRuns() const
    {
        QTreeWidget* tree = logWidget->treeWidget();
        int runs = tree->topLevelItemCount();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            runs += tree->topLevelItem(i)->childCount();
        return runs;
    }

    QString gridA;
    QString gridB;

    HDCompareProgressDialog* dialog() const
    {
        const auto dialogs = ws->widgets->findChildren<HDCompareProgressDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.first();
    }
};

} // namespace

// The window thread answers throughout a large comparison: the comparison, the grouping and the making of
// the list's rows run on the thread, the rows reach the list a slice at a time. The progress dialog stays
// until the list is full, and then the result is complete. (How long the window goes without answering
// depends on the machine's load: bench_bigcompare measures it.)
TEST_F(LargeComparisonTest, WindowKeepsAnswering)
{
    ws->widgets->setProgressDialogDelay(0);
    bool dialogAtTheEnd = false;
    QList<int> shownRows;
    QObject::connect(ws->differences.get(), &GDiffItemForm::fillProgress,
                     [&](int shown, int) { shownRows << shown; });
    QObject::connect(ws->differences.get(), &GDiffItemForm::filled,
                     [&]() { dialogAtTheEnd = dialog() && dialog()->isVisible(); });
    ws->widgets->compare(true);
    EXPECT_TRUE(dialogAtTheEnd);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_GT(shownRows.size(), 1);
    EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), kLargeGrid);
    EXPECT_EQ(logWidget->treeWidget()->topLevelItemCount(), 1);
    ASSERT_NE(ws->widgets->differItems(), nullptr);
}

// Cancel gives the window back at once, also while the comparison's thread has not yet looked at its stop
// (held before it compares): the window does not wait for it. Compare pressed again starts once that thread
// has ended, and gives the whole result.
TEST_F(LargeComparisonTest, CancelDoesNotWaitForTheThread)
{
    ws->widgets->show();
    ws->widgets->setProgressDialogDelay(0);
    QSemaphore go;
    std::atomic<bool> heldTooLong{false};
    ws->widgets->setBeforeComparing([&]() {
        // A bound only so that a window that waits fails instead of hanging.
        if (!go.tryAcquire(1, 60000))
            heldTooLong = true;
    });
    QTimer::singleShot(0, [&]() {
        QPushButton* cancel = dialog() ? cancelButton() : nullptr;
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    ws->widgets->compare(true);
    EXPECT_FALSE(heldTooLong.load());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
    EXPECT_EQ(ws->widgets->differItems(), nullptr);

    // The next comparison waits for the cancelled thread, let go while it waits.
    ws->widgets->setBeforeComparing(nullptr);
    QTimer::singleShot(0, [&]() { go.release(); });
    ws->widgets->compare(false);
    EXPECT_FALSE(heldTooLong.load());
    EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), kLargeGrid);
}

// Cancel (its button or Escape) at any moment, or the window going, ends the comparison at once: no result
// is shown or logged, the thread ends, nothing is left pointing into the drawings. The user closing the
// window is not held up by the comparison either.
TEST_F(LargeComparisonTest, CancelOrCloseAtAnyMoment)
{
    enum How
    {
        CancelButton,
        Escape,
        CloseWindow,
        WindowSystemClose
    };
    enum When
    {
        AtTheStart,
        WhileTheListFills
    };
    const struct
    {
        How how;
        When when;
    } cases[] = {{CancelButton, AtTheStart},      {Escape, AtTheStart},
                 {CloseWindow, AtTheStart},       {CancelButton, WhileTheListFills},
                 {Escape, WhileTheListFills},     {CloseWindow, WhileTheListFills},
                 {WindowSystemClose, AtTheStart}, {WindowSystemClose, WhileTheListFills}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "how " << c.how << ", when " << c.when);
        if (!ws->widgets) {
            ws = std::make_unique<Workspace>(logWidget.get());
            openGrids();
            if (HasFatalFailure())
                return;
        }
        ws->widgets->show();
        ws->widgets->setProgressDialogDelay(0);
        QPointer<HDCompareWidgets> widgets(ws->widgets.get());
        bool acted = false;
        auto act = [&]() {
            if (acted)
                return;
            acted = true;
            if (c.how == CloseWindow) {
                ws->differences->clear();
                ws->layers->clear();
                ws->widgets.reset();
                return;
            }
            if (c.how == WindowSystemClose) {
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                    ws->widgets->windowHandle());
                return;
            }
            HDCompareProgressDialog* shown = dialog();
            ASSERT_NE(shown, nullptr);
            if (c.how == CancelButton) {
                QPushButton* cancel = cancelButton();
                ASSERT_NE(cancel, nullptr);
                ASSERT_TRUE(cancel->isVisible());
                QTest::mouseClick(cancel, Qt::LeftButton);
            } else {
                QTest::keyClick(shown, Qt::Key_Escape);
            }
        };
        QMetaObject::Connection atFill;
        if (c.when == AtTheStart)
            QTimer::singleShot(0, act);
        else
            atFill = QObject::connect(ws->differences.get(), &GDiffItemForm::fillProgress, act);
        QElapsedTimer clock;
        clock.start();
        ws->widgets->compare(true);
        QObject::disconnect(atFill);
        EXPECT_TRUE(acted);
        EXPECT_LT(clock.elapsed(), 60000);
        if (c.how == CloseWindow) {
            EXPECT_TRUE(widgets.isNull());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        if (c.how == WindowSystemClose) {
            // The window closed (it hides) while the comparison ran on to its result.
            EXPECT_FALSE(ws->widgets->isVisible());
            EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), kLargeGrid);
            EXPECT_GT(loggedRuns(), 0);
            continue;
        }
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), 0);
        EXPECT_EQ(ws->widgets->differItems(), nullptr);
        // The cases that log (closes by the window system) come last: nothing is logged before them.
        EXPECT_EQ(loggedRuns(), 0);
        // The window takes input again, and compares again.
        ws->widgets->compare(false);
        EXPECT_EQ(ws->differences->tree()->topLevelItemCount(), kLargeGrid);
    }
}

namespace {

// Whether the pixels around a world point show anything but the viewer's background.
bool inkAt(DWGViewer* viewer, const QImage& shot, double x, double y)
{
    const Point2d s = viewer->getSceneService()->getCamera()->worldToScreen(Point2d(x, y));
    const QRgb background = qRgb(25, 30, 36);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(int(std::floor(s.x)) + dx, int(std::floor(s.y)) + dy);
            if (shot.rect().contains(p) && shot.pixel(p) != background)
                return true;
        }
    return false;
}

} // namespace

// The drawing carried with the tests that holds line types, widths, clipped blocks (one by an inverted clip),
// a frozen and an off layer: both compare views leave the hidden layers out of the picture and out of
// AutoFit, list them as off in the layer panel, and still compare their entities.
TEST_F(CompareWidgetsTest, HiddenLayersStayOutOfThePictureAndTheFit)
{
    const QString file = viewparts::testDataFile(QStringLiteral("dxf/contrava_drawing_styles.dxf"));
    ws->open(file, file, false);
    ASSERT_TRUE(ws->widgets->getView2()->hasOpend());
    ws->widgets->compare(true);
    ASSERT_TRUE(ws->widgets->lastCompareError().isEmpty());
    for (ICadModel* model : {ws->model1(), ws->model2()}) {
        ICadLayers* layers = model->getLayers();
        ASSERT_NE(layers->findByName(QStringLiteral("FROZEN")), nullptr);
        EXPECT_FALSE(layers->findByName(QStringLiteral("FROZEN"))->isVisible());
        EXPECT_FALSE(layers->findByName(QStringLiteral("OFF"))->isVisible());
        EXPECT_TRUE(layers->findByName(QStringLiteral("DASHED"))->isVisible());
    }
    // Their entities are compared as every other.
    EXPECT_EQ(cmpws::countState(ws->model1(), EdoSame), cmpws::entities(ws->model1()).size());

    const Box2d shown(0, 10, 100, 90);
    DWGViewer* side = ws->widgets->getView1()->viewer();
    DWGViewer* overlay = ws->widgets->getView3()->viewer();
    for (DWGViewer* viewer : {side, overlay}) {
        ISceneCamera* camera = viewer->getSceneService()->getCamera();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(camera, shown); }, 30000))
            << shareOfView(camera, shown).first << " " << shareOfView(camera, shown).second;
    }
    saveShot(ws->widgets->grab().toImage(), "compare_drawing_styles.png");
    saveShot(side->grab().toImage(), "compare_side_by_side_drawing_styles.png");
    saveShot(overlay->grab().toImage(), "compare_overlay_drawing_styles.png");
    for (DWGViewer* viewer : {side, overlay}) {
        const QImage shot = viewer->grab().toImage();
        EXPECT_FALSE(inkAt(viewer, shot, 90, 0)) << "the frozen line";
        EXPECT_TRUE(inkAt(viewer, shot, 20, 22.5));
        EXPECT_FALSE(inkAt(viewer, shot, 12.5, 20)) << "grid line left of the clip rectangle";
        EXPECT_FALSE(inkAt(viewer, shot, 67.5, 27.5)) << "grid line beside the clip triangle";
        // The inverted clip rectangle (40..50, 20..30) hides the grid inside it and shows it around.
        EXPECT_FALSE(inkAt(viewer, shot, 43.75, 27.5)) << "grid line inside the inverted clip";
        EXPECT_FALSE(inkAt(viewer, shot, 46.25, 22.5));
        EXPECT_TRUE(inkAt(viewer, shot, 36.25, 27.5)) << "grid line left of the inverted clip";
        EXPECT_TRUE(inkAt(viewer, shot, 45, 32.5)) << "grid line above the inverted clip";
        // The dashed line has gaps.
        int gaps = 0;
        const Point2d from = viewer->getSceneService()->getCamera()->worldToScreen(Point2d(10, 80));
        const Point2d to = viewer->getSceneService()->getCamera()->worldToScreen(Point2d(90, 80));
        for (int x = int(from.x); x < int(to.x); ++x) {
            bool column = false;
            for (int dy = -1; dy <= 1; ++dy)
                column = column || shot.pixel(x, int(std::floor(from.y)) + dy) != qRgb(25, 30, 36);
            gaps += column ? 0 : 1;
        }
        EXPECT_GT(gaps, 20);
    }
    // Turned on in the panel, the frozen layer is drawn and AutoFit takes it in.
    QTableWidget* table = ws->layers->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        row = table->item(r, 1) && table->item(r, 1)->text() == "FROZEN" ? r : row;
    ASSERT_GE(row, 0) << "the frozen layer is listed";
    ws->layers->onCellClicked(row, 0);
    EXPECT_TRUE(ws->model1()->getLayers()->findByName(QStringLiteral("FROZEN"))->isVisible());
    // As the compare frame does on the panel's layerChanged.
    ws->model1()->notifyListeners(1);
    ws->model2()->notifyListeners(1);
    ws->widgets->zoomToFit();
    ISceneCamera* camera = side->getSceneService()->getCamera();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fitsView(camera, Box2d(0, 0, 2000, 90)); }, 30000));
}

namespace {

// A pair whose entities of the same number are different things in the two drawings: drawing 1 lost the
// lines D (number 0) and E (6), drawing 2 gained A (5) and F (6); number 0 of drawing 2 is a frame line
// and number 5 of drawing 1 the line S, both unchanged.
QByteArray drawing1WithMarks()
{
    return dxfEntities(line(20, 20, 40, 20) + cmpws::frameLines() + line(20, 35, 40, 35) +
                       line(20, 10, 40, 10));
}

QByteArray drawing2WithMarks()
{
    return dxfEntities(cmpws::frameLines() + line(20, 35, 40, 35) + line(60, 30, 80, 30) +
                       line(60, 10, 80, 10));
}

enum class MarkedOn
{
    Drawing1,
    Drawing2,
    Both,
    EqualNumbers, // a tick and a remark on E, another remark on F: both number 6
    None          // the pair only logged: the viewer's Compare takes its latest run's options
};

struct MarkCase
{
    const char* name;
    MarkedOn marks;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

// One difference of the pair and the mark it is given: a tick, a remark, or both.
struct Mark
{
    const char* name;
    int drawing;
    double x;
    double y;
    bool ticked;
    const char* remark;
};

QList<Mark> marksOf(MarkedOn on)
{
    const Mark d{"D", 1, 20, 20, true, ""}, e{"E", 1, 20, 10, false, "left"};
    const Mark a{"A", 2, 60, 30, true, ""}, f{"F", 2, 60, 10, false, "right"};
    switch (on) {
    case MarkedOn::Drawing1:
        return {d, e};
    case MarkedOn::Drawing2:
        return {a, f};
    case MarkedOn::Both:
        return {d, e, a, f};
    case MarkedOn::EqualNumbers:
        return {{"E", 1, 20, 10, true, "left"}, f};
    case MarkedOn::None:
        break;
    }
    return {};
}

// What the list shows: one line per listed entity ("<drawing>:<name> <tick> <remark>", the four differences
// by name, any other entity by number), then the marks of entities that are not listed.
QString listedMarks(HDCompareWidgets* widgets, GDiffItemForm* form)
{
    ICadModel* m1 = widgets->getView1()->model();
    ICadModel* m2 = widgets->getView2()->model();
    const std::pair<const char*, QPointF> named[] = {
        {"D", {20, 20}}, {"E", {20, 10}}, {"A", {60, 30}}, {"F", {60, 10}}};
    auto nameOf = [&](ICadEdo* edo) {
        const bool first = edo->getModel() == m1;
        for (const auto& [name, at] : named) {
            const bool ofDrawing1 = at.x() < 50;
            if (ofDrawing1 == first && lineFrom(first ? m1 : m2, at.x(), at.y()) == edo)
                return QStringLiteral("%1:%2").arg(first ? 1 : 2).arg(name);
        }
        return QStringLiteral("%1:#%2").arg(first ? 1 : 2).arg(edo->getId());
    };
    QStringList lines;
    QSet<ICadEdo*> listed;
    GDifferItemTree* tree = form->tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        for (int e = 0; e < tree->topLevelItem(g)->childCount(); ++e) {
            QTreeWidgetItem* row = tree->topLevelItem(g)->child(e);
            ICadEdo* edo = GDiffItemForm::getItemEdoData(row);
            listed.insert(edo);
            lines << QStringLiteral("%1 %2 %3")
                         .arg(nameOf(edo))
                         .arg(row->checkState(GDiffItemForm::CheckedColumn) == Qt::Checked ? "ticked" : "-")
                         .arg(row->text(GDiffItemForm::RemarkColumn))
                         .trimmed();
        }
    }
    std::sort(lines.begin(), lines.end());
    for (ICadModel* model : {m1, m2}) {
        for (ICadEdo* edo : cmpws::entities(model)) {
            if (!listed.contains(edo) && (edo->isChecked() || !edo->getRemark().isEmpty()))
                lines << QStringLiteral("unlisted %1 %2 %3")
                             .arg(nameOf(edo), edo->isChecked() ? "ticked" : "-", edo->getRemark());
        }
    }
    return lines.join("; ");
}

QString expectedMarks(MarkedOn on)
{
    QStringList lines;
    for (const char* name : {"1:D", "1:E", "2:A", "2:F"}) {
        QString text = QStringLiteral("%1 -").arg(name);
        for (const Mark& m : marksOf(on)) {
            if (QStringLiteral("%1:%2").arg(m.drawing).arg(m.name) == name)
                text = QStringLiteral("%1 %2 %3").arg(name, m.ticked ? "ticked" : "-", m.remark).trimmed();
        }
        lines << text;
    }
    std::sort(lines.begin(), lines.end());
    return lines.join("; ");
}

// Gives the difference its mark in the list, as the user does: the tick and the remark in its row.
void markInList(HDDifferFrame* frame, const Mark& m)
{
    ICadModel* model = m.drawing == 1 ? frame->getView1()->model() : frame->getView2()->model();
    QTreeWidgetItem* row = rowOf(frame->diffItemForm(), lineFrom(model, m.x, m.y));
    ASSERT_NE(row, nullptr) << m.name;
    if (m.ticked)
        row->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    if (*m.remark)
        row->setText(GDiffItemForm::RemarkColumn, QString::fromLatin1(m.remark));
}

// The marked pair (ma, mb) and another pair (mc, md) in the folder.
struct MarkedPairs
{
    QString a, b, c, d;
};

MarkedPairs writeMarkedPairs(const QTemporaryDir& dir)
{
    return {cmpws::writeFile(dir, "ma.dxf", drawing1WithMarks()),
            cmpws::writeFile(dir, "mb.dxf", drawing2WithMarks()),
            cmpws::writeFile(dir, "mc.dxf", cmpws::drawingA()),
            cmpws::writeFile(dir, "md.dxf", cmpws::drawingB())};
}

class CheckMarkRoadTest : public CompareWidgetsTest, public ::testing::WithParamInterface<MarkCase>
{
};

} // namespace

// A mark belongs to one entity of one drawing: it never ticks the other drawing's entity of the same number,
// and every road back to the pair (its row in the compare list, a restart, another tab and back, then Apply
// and Compare) shows every mark of the pair, each ticked entity listed once. A pair the viewer hands over
// for comparison takes its latest run's options, as from its row.
TEST_P(CheckMarkRoadTest, EveryRoadShowsTheMarksOfTheirOwnDrawing)
{
    const MarkedOn on = GetParam().marks;
    ws.reset();
    logWidget->resize(300, 300);
    logWidget->show();
    const MarkedPairs pairs = writeMarkedPairs(dir);
    const QString a = pairs.a, b = pairs.b, c = pairs.c, d = pairs.d;
    auto tabs = std::make_unique<Tab[]>(2);
    auto bindReplay = [&]() {
        QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, tabs[0].widgets(),
                         &HDCompareWidgets::onLogRecordChanged);
    };
    bindReplay();
    HDDifferFrame* frame = tabs[0].frame.get();
    auto show = [&](int tab) {
        tabs[1 - tab].frame->deactivate();
        tabs[tab].frame->activate();
    };
    show(1);
    tabs[1].open(c, d);
    tabs[1].widgets()->compare(true);
    show(0);
    tabs[0].open(a, b);
    // The pair's run at a tolerance of its own, not the one the alignment finds.
    GDWGCompareOptions options = frame->parameterWidget()->getOptions();
    options.setDistTolerance(2.0);
    frame->parameterWidget()->updateOptions(options);
    frame->compareWidgets()->compare(true);

    // The review: drawing 1's marks, Compare, then drawing 2's, each made in the list.
    const QList<Mark> marks = marksOf(on);
    for (int drawing : {1, 2}) {
        for (const Mark& m : marks) {
            if (m.drawing == drawing)
                markInList(frame, m);
        }
        ASSERT_FALSE(HasFatalFailure());
        frame->compareWidgets()->compare(true);
    }
    const std::string expected = expectedMarks(on).toStdString();
    ASSERT_EQ(listedMarks(frame->compareWidgets(), frame->diffItemForm()).toStdString(), expected);

    auto expectMarks = [&](const char* road) {
        EXPECT_EQ(listedMarks(tabs[0].widgets(), tabs[0].frame->diffItemForm()).toStdString(), expected)
            << road;
    };
    // Another tab and back, then Compare; again, then Apply; then Compare.
    show(1);
    show(0);
    frame->compareWidgets()->compare(true);
    expectMarks("another tab and back, Compare");
    show(1);
    show(0);
    frame->parameterWidget()->applyButton()->click();
    expectMarks("another tab and back, Apply");
    frame->compareWidgets()->compare(true);
    expectMarks("then Compare");

    // The run opened from its row in the compare list, then Apply and Compare.
    chooseRunRow(logWidget.get(), a, b);
    ASSERT_EQ(frame->getView2()->fileName(), b);
    expectMarks("reopened from its run's row");
    saveShotOf({logWidget.get(), frame->diffItemForm()},
               QStringLiteral("marks-reopened-%1.png").arg(GetParam().name));
    frame->parameterWidget()->applyButton()->click();
    expectMarks("reopened, Apply");
    frame->compareWidgets()->compare(true);
    expectMarks("reopened, Compare");

    // A restart, the pair handed over by the viewer's Compare: its latest run's tolerance, its marks.
    tabs.reset();
    restartTheLog();
    logWidget->resize(300, 300);
    logWidget->show();
    tabs = std::make_unique<Tab[]>(1);
    frame = tabs[0].frame.get();
    tabs[0].open(a, b);
    EXPECT_TRUE(hdDifferFrameAlign(frame));
    waitForAlignment(frame->compareWidgets());
    EXPECT_DOUBLE_EQ(frame->parameterWidget()->getOptions().getDistTolerance(), 2.0)
        << "the viewer's Compare";
    frame->compareWidgets()->compare(true);
    expectMarks("restarted, the viewer's Compare");
    HDCompareRecord record = logWidget->loggedRecord(QStringLiteral("dwg"), a, b);
    ASSERT_FALSE(record.isNull());
    EXPECT_DOUBLE_EQ(record.latestCompareInfo().getOptions().getDistTolerance(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckMarkRoadTest,
                         ::testing::Values(MarkCase{"Drawing1Only", MarkedOn::Drawing1},
                                           MarkCase{"Drawing2Only", MarkedOn::Drawing2},
                                           MarkCase{"BothDrawings", MarkedOn::Both},
                                           MarkCase{"EqualNumbersOnBothSides", MarkedOn::EqualNumbers},
                                           MarkCase{"NoMarks", MarkedOn::None}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             return std::string(info.param.name);
                         });

// A run chosen again in the compare list while its drawings are still read (a second double-click, say) is
// still compared: the list shows the run's differences with their marks, not an empty list as of a pair row.
TEST_F(CompareWidgetsTest, ARunChosenAgainWhileItsDrawingsAreReadIsCompared)
{
    ws.reset();
    logWidget->resize(300, 300);
    logWidget->show();
    const MarkedPairs pairs = writeMarkedPairs(dir);
    const QString a = pairs.a, b = pairs.b, c = pairs.c, d = pairs.d;
    Tab tab;
    QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, tab.widgets(),
                     &HDCompareWidgets::onLogRecordChanged);
    HDDifferFrame* frame = tab.frame.get();
    tab.open(a, b);
    frame->compareWidgets()->compare(true);
    for (const Mark& m : marksOf(MarkedOn::Both))
        markInList(frame, m);
    ASSERT_FALSE(HasFatalFailure());
    tab.open(c, d);
    frame->compareWidgets()->compare(true);

    // The second choice comes while drawing 1 is read.
    auto chooseRun = [&]() { chooseRunRow(logWidget.get(), a, b); };
    bool chosenAgain = false;
    QTimer again;
    again.setInterval(0);
    QObject::connect(&again, &QTimer::timeout, [&]() {
        if (chosenAgain || !frame->getView1()->isLoading())
            return;
        chosenAgain = true;
        chooseRun();
    });
    again.start();
    chooseRun();
    again.stop();
    ASSERT_TRUE(chosenAgain);
    ASSERT_EQ(frame->getView2()->fileName(), b);
    EXPECT_EQ(listedMarks(frame->compareWidgets(), frame->diffItemForm()).toStdString(),
              expectedMarks(MarkedOn::Both).toStdString());
}

// A run of another pair chosen while a chosen run's drawing is read is the one the window shows once the
// reading is done: its two drawings, its marks, compared. Neither a pair of one drawing of each nor the
// first run's marks on such a pair.
TEST_F(CompareWidgetsTest, ARunOfAnotherPairChosenWhileADrawingIsReadIsTheOneShown)
{
    ws.reset();
    logWidget->resize(300, 300);
    logWidget->show();
    const MarkedPairs pairs = writeMarkedPairs(dir);
    const QString a = pairs.a, b = pairs.b, c = pairs.c;
    Tab tab;
    QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, tab.widgets(),
                     &HDCompareWidgets::onLogRecordChanged);
    HDDifferFrame* frame = tab.frame.get();
    tab.open(b, a);
    frame->compareWidgets()->compare(true);
    tab.open(a, b);
    frame->compareWidgets()->compare(true);
    for (const Mark& m : marksOf(MarkedOn::Both))
        markInList(frame, m);
    ASSERT_FALSE(HasFatalFailure());
    tab.open(a, c);

    // The run of (b, a) is chosen while drawing 2 of (a, b) is read.
    bool chosen = false;
    QTimer other;
    other.setInterval(0);
    QObject::connect(&other, &QTimer::timeout, [&]() {
        if (chosen || !frame->getView2()->isLoading())
            return;
        chosen = true;
        chooseRunRow(logWidget.get(), b, a);
    });
    other.start();
    chooseRunRow(logWidget.get(), a, b);
    other.stop();
    ASSERT_TRUE(chosen);
    QTest::qWaitFor([&]() { return !frame->getView1()->isLoading() && !frame->getView2()->isLoading(); });
    EXPECT_EQ(frame->getView1()->fileName(), b);
    EXPECT_EQ(frame->getView2()->fileName(), a);
    saveShotOf({logWidget.get(), frame}, QStringLiteral("choice-while-reading.png"));
    // (b, a) is compared and has no marks: none of (a, b)'s is on its drawings.
    const QString listed = listedMarks(frame->compareWidgets(), frame->diffItemForm());
    EXPECT_GT(frame->diffItemForm()->tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(listed.contains("ticked") || listed.contains("unlisted")) << listed.toStdString();
}

namespace {

// A sheet whose own lines stand far apart, each a difference of its own: drawing 1 has them low, drawing 2
// high, in the order given.
QByteArray spreadLines(double y, const QList<double>& xs)
{
    QByteArray body =
        line(0, 0, 400, 0) + line(400, 0, 400, 100) + line(400, 100, 0, 100) + line(0, 100, 0, 0);
    for (double x : xs)
        body += line(x, y, x + 20, y);
    return dxfEntities(body);
}

// The marks the list shows, by drawing and position: "<drawing>:<x> <ticked> <remark>", the group rows as
// "group <text> <ticked>".
QStringList marksByPlace(HDDifferFrame* frame)
{
    QStringList marks;
    ICadModel* m1 = frame->getView1()->model();
    GDifferItemTree* tree = frame->diffItemForm()->tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int e = 0; e < group->childCount(); ++e) {
            QTreeWidgetItem* row = group->child(e);
            ICadEdo* edo = GDiffItemForm::getItemEdoData(row);
            const bool ticked = row->checkState(GDiffItemForm::CheckedColumn) == Qt::Checked;
            if (edo && (ticked || !row->text(GDiffItemForm::RemarkColumn).isEmpty()))
                marks << QStringLiteral("%1:%2 %3 %4")
                             .arg(edo->getModel() == m1 ? 1 : 2)
                             .arg(edo->getBox().minx)
                             .arg(ticked ? "ticked" : "-")
                             .arg(row->text(GDiffItemForm::RemarkColumn))
                             .trimmed();
        }
    }
    marks.sort();
    return marks;
}

// The list's row of an entity of drawing 2 that starts at x.
QTreeWidgetItem* drawing2Row(HDDifferFrame* frame, double x)
{
    for (ICadEdo* edo : cmpws::entities(frame->getView2()->model())) {
        if (std::fabs(edo->getBox().minx - x) < 1e-6 && edo->getBox().height() < 1e-6)
            return rowOf(frame->diffItemForm(), edo);
    }
    return nullptr;
}

} // namespace

// Marks belong to the version of a drawing they were made on. Drawing 2 replaced by a version of the same
// entities in another order shows none of them, and says they are kept; a tick on the new version keeps
// them; the earlier file put back shows them again, and the new version's tick shows again when it is back.
TEST_F(CompareWidgetsTest, MarksOfEachVersionOfADrawingShowAgainWithIt)
{
    ws.reset();
    logWidget->resize(300, 300);
    logWidget->show();
    const QList<double> xs{20, 120, 220, 320};
    const QString a = cmpws::writeFile(dir, "sheet-1.dxf", spreadLines(20, xs));
    const QString b = cmpws::writeFile(dir, "sheet-2.dxf", spreadLines(70, xs));
    const QByteArray earlier = spreadLines(70, xs);
    const QByteArray reordered = spreadLines(70, {320, 220, 120, 20});
    auto tab = std::make_unique<Tab>();
    auto bind = [&]() {
        QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, tab->widgets(),
                         &HDCompareWidgets::onLogRecordChanged);
    };
    bind();
    tab->open(a, b);
    tab->widgets()->compare(true);

    // Four groups ticked, two of each drawing (the list has drawing 1's first), and a remark on a row of
    // drawing 2.
    GDifferItemTree* tree = tab->frame->diffItemForm()->tree();
    const int groups = tree->topLevelItemCount();
    ASSERT_GE(groups, 4);
    for (int g : {0, 1, groups - 2, groups - 1})
        tree->topLevelItem(g)->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    QTreeWidgetItem* remarked = drawing2Row(tab->frame.get(), 320);
    ASSERT_NE(remarked, nullptr);
    remarked->setText(GDiffItemForm::RemarkColumn, QStringLiteral("see the door"));
    const QStringList reviewed = marksByPlace(tab->frame.get());
    ASSERT_EQ(reviewed.filter(QRegularExpression("^2:.* ticked")).size(), 2)
        << reviewed.join("; ").toStdString();
    ASSERT_TRUE(reviewed.join("; ").contains("see the door")) << reviewed.join("; ").toStdString();
    HDCompareRecord record = logWidget->loggedRecord(QStringLiteral("dwg"), a, b);
    const QStringList stored = checkInfoEntries(record.getCheckInfoFile());

    // The run reopened in a new session, as drawing 2 is now.
    auto reopen = [&](const QByteArray& drawing2) {
        tab.reset();
        cmpws::writeFile(dir, "sheet-2.dxf", drawing2);
        restartTheLog();
        logWidget->resize(300, 300);
        logWidget->show();
        messages->texts.clear();
        tab = std::make_unique<Tab>();
        bind();
        chooseRunRow(logWidget.get(), a, b);
        EXPECT_EQ(tab->widgets()->getView2()->fileName(), b);
    };
    auto drawing1Marks = [&]() {
        QStringList only1;
        for (const QString& mark : reviewed)
            if (mark.startsWith("1:"))
                only1 << mark;
        return only1;
    };
    reopen(reordered);
    EXPECT_EQ(marksByPlace(tab->frame.get()).join("; ").toStdString(),
              drawing1Marks().join("; ").toStdString());
    const QString note = tab->widgets()->checkMarksNote();
    EXPECT_EQ(note.toStdString(),
              "Drawing 2 has changed since its check marks were made. The marks are kept in "
              "the compare log but are not shown on the new version.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages->texts.contains(note); }, 30000));

    // A tick on the new version: the earlier marks stay in the file beside it.
    QTreeWidgetItem* newTick = drawing2Row(tab->frame.get(), 120);
    ASSERT_NE(newTick, nullptr);
    newTick->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    const QStringList onTheNewVersion = marksByPlace(tab->frame.get());
    record = logWidget->loggedRecord(QStringLiteral("dwg"), a, b);
    const QStringList kept = checkInfoEntries(record.getCheckInfoFile());
    for (const QString& entry : stored) {
        const QString asKept = entry.startsWith("model2") ? "superseded" + entry.mid(6) : entry;
        EXPECT_TRUE(kept.contains(asKept))
            << entry.toStdString() << " is gone: " << kept.join("; ").toStdString();
    }
    saveShotOf({logWidget.get(), tab->frame->diffItemForm()}, QStringLiteral("marks-new-version.png"));

    // The earlier file put back: its marks and its remark show again, and nothing is said.
    reopen(earlier);
    EXPECT_EQ(marksByPlace(tab->frame.get()).join("; ").toStdString(), reviewed.join("; ").toStdString());
    EXPECT_TRUE(tab->widgets()->checkMarksNote().isEmpty());
    saveShotOf({logWidget.get(), tab->frame->diffItemForm()},
               QStringLiteral("marks-earlier-version-back.png"));
    // And the new version again: its own tick.
    reopen(reordered);
    EXPECT_EQ(marksByPlace(tab->frame.get()).join("; ").toStdString(),
              onTheNewVersion.join("; ").toStdString());
    EXPECT_TRUE(tab->widgets()->checkMarksNote().isEmpty());
}

namespace {

// Picks a file in the open dialog that the view's open button brings up.
class OpenDialogAnswer : public QObject
{
public:
    explicit OpenDialogAnswer(const QString& file) : m_file(file)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &OpenDialogAnswer::poll);
        m_timer.start();
    }
    bool answered() const { return m_answered; }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (m_answered || !dialog || !dialog->isVisible())
            return;
        m_answered = true;
        dialog->selectFile(m_file);
        // Its own accept (through the base), which takes the selected file as Open does.
        static_cast<QDialog*>(dialog)->accept();
    }

    QString m_file;
    QTimer m_timer;
    bool m_answered = false;
};

} // namespace

// A run chosen in the compare list while a view reads a drawing the user opened with its own Open is taken
// whole once that reading ends: both views show the run's pair, the list selects the run, its marks show.
TEST_F(CompareWidgetsTest, ARunChosenWhileAViewReadsTheUsersFileIsTakenWhole)
{
    ws.reset();
    logWidget->resize(300, 300);
    logWidget->show();
    const MarkedPairs pairs = writeMarkedPairs(dir);
    const QString a = pairs.a, b = pairs.b, c = pairs.c, d = pairs.d;
    // The dialog is answered as a widget of ours, whatever dialogs the desktop offers.
    const bool nativeDialogs = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    const auto restore = qScopeGuard(
        [nativeDialogs] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !nativeDialogs); });
    for (int reading : {1, 2}) {
        SCOPED_TRACE(reading == 1 ? "view 1 reads" : "view 2 reads");
        Tab tab;
        QObject::connect(logWidget.get(), &HDCompareLogWidget::recordChanged, tab.widgets(),
                         &HDCompareWidgets::onLogRecordChanged);
        HDDifferFrame* frame = tab.frame.get();
        tab.open(a, b);
        frame->compareWidgets()->compare(true);
        if (reading == 1) {
            for (const Mark& m : marksOf(MarkedOn::Both))
                markInList(frame, m);
        }
        ASSERT_FALSE(HasFatalFailure());
        tab.open(c, d);
        frame->compareWidgets()->compare(true);

        // The user closes a view, opens another drawing with its Open, and chooses (a, b)'s run meanwhile.
        HDFileViewWidget* view = reading == 1 ? frame->getView1() : frame->getView2();
        pressClose(view);
        bool chosen = false;
        QTimer choose;
        choose.setInterval(0);
        QObject::connect(&choose, &QTimer::timeout, [&]() {
            if (chosen || !view->isLoading())
                return;
            chosen = true;
            chooseRunRow(logWidget.get(), a, b);
        });
        choose.start();
        OpenDialogAnswer answer(reading == 1 ? d : c);
        KVXPushButton* open = view->findChild<KVXPushButton*>(QStringLiteral("KVXPushButton_0"));
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        choose.stop();
        ASSERT_TRUE(answer.answered());
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(QTest::qWaitFor([&]() {
            return frame->getView1()->fileName() == a && frame->getView2()->fileName() == b &&
                   !frame->getView1()->isLoading() && !frame->getView2()->isLoading();
        })) << frame->getView1()->fileName().toStdString()
            << " " << frame->getView2()->fileName().toStdString();
        const QString run = rowOfPair(logWidget.get(), a, b, false)->text(0) + " / " +
                            rowOfPair(logWidget.get(), a, b, true)->text(0);
        EXPECT_EQ(selectedRow(logWidget.get()).toStdString(), run.toStdString());
        EXPECT_EQ(listedMarks(frame->compareWidgets(), frame->diffItemForm()).toStdString(),
                  expectedMarks(MarkedOn::Both).toStdString());
        EXPECT_EQ(viewsAgainstTheList(frame->compareWidgets(), frame->diffItemForm(), logWidget.get())
                      .toStdString(),
                  "");
        if (reading == 1)
            saveShotOf({logWidget.get(), frame}, QStringLiteral("choice-while-the-users-file-is-read.png"));
    }
}
