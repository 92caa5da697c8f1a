// A pair opened from its row in the Compare List is shown with the options of its own last run (a pair
// never compared is aligned as files the user chose are), whatever another pair left in the panel; and a
// checked entity stays in the list on every comparison.

#include "workspaces/tests/CompareWorkspaceFixture.h"
#include "workspaces/tests/RasterTestSupport.h"

#include "compare/GDWGCompareOptions.h"
#include "model/GCadPolygonEdo.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "scene/ISingleSceneService.h"
#include "viewers/DWGViewer.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/drawing/CalcParamsThread.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/GLayerForm.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <ostream>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

enum class Kind
{
    Drawings,
    Pictures,
    PdfPages
};

enum class Road
{
    RowAfterAnotherPair, // the pair logged, another pair shown with other options, the pair's row opened
    RowWithoutARun,      // the same with a pair that was never compared
    TickAcrossTolerances // a ticked entity, compared at a larger tolerance and back
};

// Options as the panels keep them, the selection as the options' rectangle (left, top, width, height).
struct Settings
{
    double tolerance;
    Point2d offset;
    bool colour;
    int renderSize;
    QRectF selection;
};

struct RowCase
{
    const char* name;
    Kind kind;
    Road road;
    Settings own;   // the pair's logged run
    Settings other; // what the pair shown before left in the panel
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

const QRectF kNone;
// Around the whole frame of the drawings (0, 0)-(100, 50), and a part of the pictures.
const QRectF kAroundTheDrawings(-10, 60, 120, 80);
const QRectF kPartOfThePictures(20, -10, 60, 50);

GDWGCompareOptions optionsOf(const Settings& s)
{
    GDWGCompareOptions options;
    options.setDistTolerance(s.tolerance);
    options.setOffset(s.offset);
    options.setCompareColor(s.colour);
    options.setRenderSize(s.renderSize);
    Box2d rect;
    rect.minx = s.selection.left();
    rect.miny = s.selection.top();
    rect.maxx = s.selection.width();
    rect.maxy = s.selection.height();
    options.setSelectRect(rect);
    return options;
}

// The box whose rectangle the options keep.
Box2d boxOf(const QRectF& rect)
{
    if (rect.isNull())
        return Box2d();
    return Box2d(rect.left(), rect.top() - rect.height(), rect.left() + rect.width(), rect.top());
}

bool sameBox(const Box2d& a, const Box2d& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return std::fabs(a.minx - b.minx) < 1e-6 && std::fabs(a.miny - b.miny) < 1e-6 &&
           std::fabs(a.maxx - b.maxx) < 1e-6 && std::fabs(a.maxy - b.maxy) < 1e-6;
}

// The drawings' frame, and a line that drawing 2 has half a unit higher: changed below tolerance 0.5,
// unchanged above.
QByteArray drawingWithLineAt(double y)
{
    return dxfEntities(cmpws::frameLines() + line(20, y, 40, y));
}

// The drawing window's panels and workspace, wired as the frame and the host wire them.
struct DrawingWindow
{
    explicit DrawingWindow(HDCompareLogWidget* log)
        : widgets(log, &parameters, &properties, &differences, &layers)
    {
        QObject::connect(&differences, &GDiffItemForm::checkedChanged, &widgets,
                         &HDCompareWidgets::checkedChanged);
        QObject::connect(log, &HDCompareLogWidget::recordChanged, &widgets,
                         &HDCompareWidgets::onLogRecordChanged);
        QObject::connect(&parameters, &HDCompareParameterWidget::applyButtonClicked, &widgets,
                         [this] { widgets.compare(true); });
        widgets.resize(800, 600);
        widgets.show();
    }
    ~DrawingWindow()
    {
        // The panels point into the drawings, which go with the workspace.
        differences.clear();
        layers.clear();
        properties.setCurrent(nullptr);
    }

    void open(const QString& a, const QString& b)
    {
        widgets.getView1()->open(a, false, QStringLiteral("Model"));
        widgets.getView2()->open(b, false, QStringLiteral("Model"));
    }
    // The shape the user drags in view 1 (none for a null rectangle).
    void select(const QRectF& rect)
    {
        DWGViewer* viewer = widgets.getView1()->viewer();
        if (rect.isNull()) {
            viewer->syncTempEdo(nullptr);
            emit viewer->syncTempEdo(viewer, nullptr);
            return;
        }
        const Box2d b = boxOf(rect);
        GCadPolygonEdo shape;
        shape.setPoints(new HarlDiffer::PointList{Point2d(b.minx, b.miny), Point2d(b.maxx, b.miny),
                                                  Point2d(b.maxx, b.maxy), Point2d(b.minx, b.maxy)});
        viewer->syncTempEdo(&shape);
        emit viewer->syncTempEdo(viewer, viewer->getSceneService()->getTempEdo());
    }
    // The pair shown with these settings, compared and logged.
    void compareWith(const Settings& s)
    {
        parameters.updateOptions(optionsOf(s));
        select(s.selection);
        widgets.compare(true);
    }
    ICadModel* model1() const { return widgets.getView1()->model(); }
    ICadModel* model2() const { return widgets.getView2()->model(); }

    HDCompareParameterWidget parameters;
    HDPropertyWidget properties;
    GDiffItemForm differences;
    GLayerForm layers;
    HDCompareWidgets widgets;
};

// The picture window's panels and workspace, wired as the frame and the host wire them.
struct PictureWindow
{
    explicit PictureWindow(HDCompareLogWidget* log)
        : widgets(log, &parameters, &properties, &differences, &layers)
    {
        QObject::connect(&parameters, &ImageCompareParameterWidget::imageSizeChanged, &widgets,
                         &ImageCompareWidgets::onImageSizeChanged);
        QObject::connect(log, &HDCompareLogWidget::recordChanged, &widgets,
                         &ImageCompareWidgets::onLogRecordChanged);
        widgets.resize(800, 600);
        widgets.show();
    }

    void open(const QString& a, const QString& b)
    {
        widgets.getView1()->open(a, false);
        widgets.getView2()->open(b, false);
        EXPECT_TRUE(rastertest::settled(&widgets));
    }
    // The pair shown with these settings, compared and logged: the pages rendered at the size as the
    // panel's slider renders them, the selection drawn in view 1.
    void compareWith(const Settings& s)
    {
        widgets.onImageSizeChanged(s.renderSize);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !widgets.isRenderPending(); }, 30000));
        parameters.updateOptions(optionsOf(s));
        QMultiImageViewer* viewer = widgets.getView1()->viewer();
        Box2d box = boxOf(s.selection);
        viewer->syncTempEdo(box, Point2d(), 0);
        emit viewer->syncTempEdo(viewer, box);
        widgets.compare(true);
        EXPECT_TRUE(rastertest::settled(&widgets));
    }

    ImageCompareParameterWidget parameters;
    ImagePropertyWidget properties;
    GDiffItemForm differences;
    GLayerForm layers;
    ImageCompareWidgets widgets;
};

class PairRowTest : public cmpws::LogFixture, public ::testing::WithParamInterface<RowCase>
{
protected:
    void SetUp() override
    {
        cmpws::LogFixture::SetUp();
        logWidget->resize(300, 240);
        logWidget->show();
    }
    void TearDown() override
    {
        CalcParamsThread::setCalcFunction(nullptr);
        cmpws::LogFixture::TearDown();
    }

    // The row of the pair's record in the Compare List, double-clicked as the user does it.
    void doubleClickRow(const QString& file1, const QString& file2)
    {
        rastertest::doubleClickPairRow(logWidget.get(), file1, file2);
    }

    // The pair's record as it stands in the log (null when it has none).
    HDCompareRecord recordOf(const QString& kind, const QString& file1, const QString& file2)
    {
        return logWidget->loggedRecord(kind, file1, file2);
    }

    // The Compare List, the parameter panel, the views and the difference list side by side, for the
    // developer to look at: as the user sees them once the window has handled what the open posted.
    void saveWindowShot(QWidget* parameters, QWidget* views, QWidget* differences, const QString& name)
    {
        QCoreApplication::processEvents();
        QList<QImage> parts{logWidget->grab().toImage(), parameters->grab().toImage(),
                            views->grab().toImage()};
        if (differences) {
            differences->resize(420, views->height());
            parts << differences->grab().toImage();
        }
        rastertest::saveShot(rastertest::sideBySide(parts), name);
    }

    void drawingRow(const RowCase& c);
    void pictureRow(const RowCase& c);
    void tickAcrossTolerances(const RowCase& c);
};

// Whether the difference list lists the entity, and with its tick.
enum class Listed
{
    No,
    Unticked,
    Ticked
};

Listed listing(GDiffItemForm& form, ICadEdo* edo)
{
    GDifferItemTree* tree = form.tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int e = 0; e < group->childCount(); ++e) {
            QTreeWidgetItem* row = group->child(e);
            if (GDiffItemForm::getItemEdoData(row) == edo)
                return row->checkState(GDiffItemForm::CheckedColumn) == Qt::Checked ? Listed::Ticked
                                                                                    : Listed::Unticked;
        }
    }
    return Listed::No;
}

QTreeWidgetItem* rowOf(GDiffItemForm& form, ICadEdo* edo)
{
    GDifferItemTree* tree = form.tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        for (int e = 0; e < tree->topLevelItem(g)->childCount(); ++e) {
            if (GDiffItemForm::getItemEdoData(tree->topLevelItem(g)->child(e)) == edo)
                return tree->topLevelItem(g)->child(e);
        }
    }
    return nullptr;
}

// The line of the drawing that starts at (20, y).
ICadEdo* lineAt(ICadModel* model, double y)
{
    for (ICadEdo* edo : cmpws::entities(model)) {
        const Box2d box = edo->getBox();
        if (std::fabs(box.minx - 20) < 1e-6 && std::fabs(box.miny - y) < 1e-6 &&
            std::fabs(box.maxy - y) < 1e-6)
            return edo;
    }
    return nullptr;
}

void PairRowTest::drawingRow(const RowCase& c)
{
    const QString a = cmpws::writeFile(dir, "pa.dxf", drawingWithLineAt(20));
    const QString b = cmpws::writeFile(dir, "pb.dxf", drawingWithLineAt(20.5));
    const QString other = cmpws::writeFile(dir, "pc.dxf", drawingWithLineAt(35));
    DrawingWindow window(logWidget.get());
    if (c.road == Road::RowAfterAnotherPair) {
        window.open(a, b);
        window.compareWith(c.own);
    } else {
        // A pair in the list that was never compared (its runs deleted, or the log written so elsewhere).
        HDCompareRecord record = logWidget->log()->getOrCreateRecord(QStringLiteral("[dwg]pa.dxf<->pb.dxf"));
        record.setFile1(a);
        record.setFile2(b);
        logWidget->rebuild();
    }
    window.open(a, other);
    window.compareWith(c.other);
    ASSERT_DOUBLE_EQ(window.parameters.getOptions().getDistTolerance(), c.other.tolerance);

    QSignalSpy aligned(&window.widgets, &HDCompareWidgets::alignmentApplied);
    doubleClickRow(a, b);
    ASSERT_EQ(window.widgets.getView2()->fileName(), b);
    Settings expected = c.own;
    if (c.road == Road::RowWithoutARun) {
        // As files the user chose: the alignment's options, no selection.
        ASSERT_TRUE(aligned.count() > 0 || aligned.wait(30000)) << "no alignment";
        const GDWGCompareOptions found = CalcParamsThread::calcParams(window.model1(), window.model2());
        expected = {found.getDistTolerance(), found.getOffset(), false, 2000, kNone};
    }
    saveWindowShot(&window.parameters, &window.widgets, &window.differences,
                   QStringLiteral("pair-row-%1.png").arg(c.name));
    const GDWGCompareOptions shown = window.parameters.getOptions();
    EXPECT_NEAR(shown.getDistTolerance(), expected.tolerance, 0.0005);
    EXPECT_NEAR(shown.getOffset().x, expected.offset.x, 1e-5);
    EXPECT_NEAR(shown.getOffset().y, expected.offset.y, 1e-5);
    EXPECT_EQ(shown.getCompareColor(), expected.colour);
    // Drawing 2 = drawing 1 + offset: drawn back by the opposite.
    EXPECT_NEAR(window.model2()->getOffset().x, -expected.offset.x, 1e-5);
    EXPECT_NEAR(window.model2()->getOffset().y, -expected.offset.y, 1e-5);
    EXPECT_TRUE(sameBox(window.widgets.selectionBox(), boxOf(expected.selection)));
    if (c.road == Road::RowWithoutARun)
        return;

    // Compared as its run was: the line half a unit off is a change below tolerance 0.5 only, and the run
    // keeps its options.
    window.widgets.compare(true);
    const Listed expectedListing = c.own.tolerance < 0.5 ? Listed::Unticked : Listed::No;
    EXPECT_EQ(listing(window.differences, lineAt(window.model1(), 20)), expectedListing);
    HDCompareRecord record = recordOf(QStringLiteral("dwg"), a, b);
    ASSERT_EQ(record.getCompareInfo().size(), 1);
    const GDWGCompareOptions logged = record.getCompareInfo().first().getOptions();
    EXPECT_DOUBLE_EQ(logged.getDistTolerance(), c.own.tolerance);
    EXPECT_EQ(logged.getCompareColor(), c.own.colour);
    EXPECT_EQ(logged.getOffset(), c.own.offset);
}

void PairRowTest::pictureRow(const RowCase& c)
{
    const bool pages = c.kind == Kind::PdfPages;
    const QString a = dir.filePath(pages ? "pa.pdf" : "pa.png");
    const QString b = dir.filePath(pages ? "pb.pdf" : "pb.png");
    const QString other = dir.filePath(pages ? "pc.pdf" : "pc.png");
    for (const QString& file : {a, b, other}) {
        ASSERT_TRUE(pages ? rastertest::writePdf(file, QSizeF(842, 595))
                          : rastertest::writePng(file, 200, 100, file != a));
    }
    PictureWindow window(logWidget.get());
    if (c.road == Road::RowAfterAnotherPair) {
        window.open(a, b);
        window.compareWith(c.own);
    } else {
        HDCompareRecord record = logWidget->log()->getOrCreateRecord(QStringLiteral("[img]pa<->pb"));
        record.setFile1(a);
        record.setFile2(b);
        logWidget->rebuild();
    }
    window.open(a, other);
    window.compareWith(c.other);
    ASSERT_EQ(window.parameters.getOptions().getOffset(), c.other.offset);

    doubleClickRow(a, b);
    ASSERT_TRUE(rastertest::settled(&window.widgets));
    ASSERT_EQ(window.widgets.getView2()->fileName(), b);
    saveWindowShot(&window.parameters, &window.widgets, nullptr,
                   QStringLiteral("pair-row-%1.png").arg(c.name));
    const GDWGCompareOptions shown = window.parameters.getOptions();
    QMultiImageViewer* viewer1 = window.widgets.getView1()->viewer();
    if (c.road == Road::RowWithoutARun) {
        // As files the user chose: no selection.
        EXPECT_TRUE(viewer1->selectionBox().IsEmpty());
        EXPECT_TRUE(shown.getSelectRect().maxx == 0 && shown.getSelectRect().maxy == 0);
        return;
    }
    EXPECT_EQ(shown.getOffset(), c.own.offset);
    EXPECT_EQ(window.widgets.getView3()->offset(), c.own.offset.toQPointF().toPoint());
    EXPECT_EQ(shown.getRenderSize(), c.own.renderSize);
    EXPECT_TRUE(sameBox(viewer1->selectionBox(), boxOf(c.own.selection)));
    if (pages) {
        EXPECT_EQ(window.widgets.getView1()->renderSize(), c.own.renderSize);
        EXPECT_EQ(window.widgets.getView2()->renderSize(), c.own.renderSize);
    }
    // Compared as its run was: the run keeps its options.
    window.widgets.compare(true);
    ASSERT_TRUE(rastertest::settled(&window.widgets));
    HDCompareRecord record = recordOf(QStringLiteral("img"), a, b);
    ASSERT_EQ(record.getCompareInfo().size(), 1);
    const GDWGCompareOptions logged = record.getCompareInfo().first().getOptions();
    EXPECT_EQ(logged.getOffset(), c.own.offset);
    EXPECT_EQ(logged.getRenderSize(), c.own.renderSize);
}

void PairRowTest::tickAcrossTolerances(const RowCase& c)
{
    const QString a = cmpws::writeFile(dir, "ta.dxf", drawingWithLineAt(20));
    const QString b = cmpws::writeFile(dir, "tb.dxf", drawingWithLineAt(20.5));
    DrawingWindow window(logWidget.get());
    window.open(a, b);
    window.compareWith(c.own);
    ICadEdo* line1 = lineAt(window.model1(), 20);
    ICadEdo* line2 = lineAt(window.model2(), 20.5);
    ASSERT_TRUE(line1 && line2);
    QTreeWidgetItem* row = rowOf(window.differences, line1);
    ASSERT_NE(row, nullptr);
    row->setCheckState(GDiffItemForm::CheckedColumn, Qt::Checked);
    ASSERT_TRUE(recordOf(QStringLiteral("dwg"), a, b).getCheckedInfo(true).contains(line1->getId()));

    // Compare at the larger tolerance, where the two lines are the same; then Apply at the first again.
    window.compareWith(c.other);
    EXPECT_EQ(listing(window.differences, line1), Listed::Ticked) << "compared at " << c.other.tolerance;
    EXPECT_EQ(listing(window.differences, line2), Listed::No) << "compared at " << c.other.tolerance;
    EXPECT_EQ(line1->getState(), EdoChanged);
    saveWindowShot(&window.parameters, &window.widgets, &window.differences,
                   QStringLiteral("pair-row-%1.png").arg(c.name));
    window.parameters.updateOptions(optionsOf(c.own));
    window.parameters.applyButton()->click();
    EXPECT_EQ(listing(window.differences, line1), Listed::Ticked) << "applied at " << c.own.tolerance;
    EXPECT_EQ(listing(window.differences, line2), Listed::Unticked) << "applied at " << c.own.tolerance;
}

TEST_P(PairRowTest, ComparesWithItsOwnOptions)
{
    const RowCase& c = GetParam();
    switch (c.road) {
    case Road::RowAfterAnotherPair:
    case Road::RowWithoutARun:
        if (c.kind == Kind::Drawings)
            drawingRow(c);
        else
            pictureRow(c);
        break;
    case Road::TickAcrossTolerances:
        tickAcrossTolerances(c);
        break;
    }
}

const Settings kFine{0.272, Point2d(0, 0), true, 2000, kAroundTheDrawings};
const Settings kCoarse{1.0, Point2d(4, -3), false, 2000, kNone};

INSTANTIATE_TEST_SUITE_P(Table, PairRowTest,
                         ::testing::Values(RowCase{"DrawingsLoggedFineAfterACoarsePair", Kind::Drawings,
                                                   Road::RowAfterAnotherPair, kFine, kCoarse},
                                           RowCase{"DrawingsLoggedCoarseAfterAFinePair",
                                                   Kind::Drawings,
                                                   Road::RowAfterAnotherPair,
                                                   {1.0, Point2d(0, 0), false, 2000, kNone},
                                                   {0.272, Point2d(-6, 2), true, 2000, kAroundTheDrawings}},
                                           RowCase{"PicturesAfterAnotherPair",
                                                   Kind::Pictures,
                                                   Road::RowAfterAnotherPair,
                                                   {1.0, Point2d(3, 4), false, 2000, kNone},
                                                   {1.0, Point2d(10, -6), false, 2000, kPartOfThePictures}},
                                           RowCase{"PdfPagesAfterAnotherPair",
                                                   Kind::PdfPages,
                                                   Road::RowAfterAnotherPair,
                                                   {1.0, Point2d(6, 8), false, 3000, kPartOfThePictures},
                                                   {1.0, Point2d(0, 0), false, 2000, kNone}},
                                           RowCase{"DrawingsNeverCompared",
                                                   Kind::Drawings,
                                                   Road::RowWithoutARun,
                                                   {},
                                                   {1.0, Point2d(4, -3), true, 2000, kAroundTheDrawings}},
                                           RowCase{"PicturesNeverCompared",
                                                   Kind::Pictures,
                                                   Road::RowWithoutARun,
                                                   {},
                                                   {1.0, Point2d(10, -6), false, 2000, kPartOfThePictures}},
                                           RowCase{"TickedEntityAcrossTolerances",
                                                   Kind::Drawings,
                                                   Road::TickAcrossTolerances,
                                                   kFine,
                                                   {1.0, Point2d(0, 0), true, 2000, kAroundTheDrawings}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
