#include "CorpusData.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GScene.h"
#include "scene/GSceneService.h"
#include "scene/ISingleSceneService.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDImportModelJob.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using viewparts::MessageCatcher;
using viewparts::testDataFile;

namespace {

int entityCount(ICadModel* model)
{
    if (!model)
        return -1;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    int n = 0;
    while (it->moveNext())
        ++n;
    return n;
}

QString corpusFile(const QString& relative)
{
    return QDir(corpusDir()).filePath(relative);
}

class FileViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        // A box nobody closes would hang the test: every case closes and records them.
        messages = std::make_unique<MessageCatcher>();
        view = std::make_unique<HDFileViewWidget>(nullptr, true);
        view->resize(400, 300);
        view->show();
    }

    const QString drawing = testDataFile(QStringLiteral("dxf/ezdxf_text_oblique_rotate.dxf"));
    std::unique_ptr<MessageCatcher> messages;
    std::unique_ptr<HDFileViewWidget> view;
};

} // namespace

TEST(ImportRouting, CadFilesGoToTheCadImporterOthersToThePdfImporter)
{
    const struct
    {
        const char* file;
        bool cad;
    } cases[] = {{"x.DWG", true},  {"x.dwg", true},  {"x.dxf", true},   {"x.DXF", true},
                 {"x.pdf", false}, {"x.PDF", false}, {"x.dwg ", false}, {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(HDImportModelJob::readsAsCad(QString::fromLatin1(c.file)), c.cad) << c.file;
    EXPECT_EQ(HDImportModelJob::pageIndexOf(QStringLiteral("Model")), 0);
    EXPECT_EQ(HDImportModelJob::pageIndexOf(QStringLiteral("2")), 2);
    EXPECT_TRUE(HDFileViewWidget::openFileFilter().contains("*.dxf"));
}

// What a view's open-file dialog offers is what it takes: a name typed past the filter is refused.
TEST_F(FileViewTest, OffersWhatItsFilterNames)
{
    const struct
    {
        const char* file;
        bool all, drawings;
    } cases[] = {{"/d/x.dwg", true, true},      {"/d/x.DXF", true, true},   {"/d/x.pdf", true, false},
                 {"/d/x.PDF", true, false},     {"/d/x.png", false, false}, {"/d/dwg", false, false},
                 {"/d/x.dxf.bak", false, false}};
    EXPECT_EQ(view->fileFilter(), HDFileViewWidget::openFileFilter());
    for (const auto& c : cases)
        EXPECT_EQ(view->offers(QString::fromLatin1(c.file)), c.all) << c.file;
    view->setFileFilter(HDFileViewWidget::drawingFileFilter());
    for (const auto& c : cases)
        EXPECT_EQ(view->offers(QString::fromLatin1(c.file)), c.drawings) << c.file;
}

TEST_F(FileViewTest, StartsOnTheEmptyPage)
{
    EXPECT_EQ(view->currentPage(), HDFileViewWidget::EmptyPage);
    EXPECT_FALSE(view->hasOpend());
    EXPECT_EQ(view->model(), nullptr);
    // The open button shows its image: the installation's, or the view's own.
    auto* button = view->findChild<QPushButton*>(QStringLiteral("KVXPushButton_0"));
    ASSERT_NE(button, nullptr);
    const QString sheet = button->styleSheet();
    const int start = sheet.indexOf("url(") + 4;
    EXPECT_FALSE(QImage(sheet.mid(start, sheet.indexOf(')', start) - start)).isNull()) << sheet.toStdString();
}

TEST_F(FileViewTest, OpensADrawingOnceForTheSameFileAndLayout)
{
    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    view->open(drawing, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend());
    EXPECT_EQ(view->currentPage(), HDFileViewWidget::DrawingPage);
    EXPECT_EQ(view->fileLabelText(), "[ezdxf_text_oblique_rotate.dxf]");
    EXPECT_EQ(view->fileName(), drawing);
    EXPECT_EQ(view->getCurrentLayoutName(), "Model");
    EXPECT_GT(entityCount(view->model()), 0);
    EXPECT_EQ(view->viewer()->getSceneService(), view->sceneService());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), drawing);
    EXPECT_TRUE(opened.at(0).at(1).toBool());

    ICadModel* first = view->model();
    view->open(drawing, false, QStringLiteral("Model"));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(view->model(), first);
}

// A scene built away from the window is shown only by the view of the drawing it was built of: a view that
// shows another drawing by now would draw entities that go with the drawing it let go of.
TEST_F(FileViewTest, TakesOnlyASceneBuiltOfTheDrawingItShows)
{
    view->open(drawing, true, QStringLiteral("Model"));
    HDFileViewWidget other(nullptr, true);
    other.open(drawing, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend() && other.hasOpend());
    ASSERT_NE(view->model(), other.model());
    GScene ofOther;
    ofOther.buildByEntityColour(other.model());
    EXPECT_FALSE(view->adoptScene(ofOther, other.model()));
    GScene own;
    own.buildByEntityColour(view->model());
    EXPECT_TRUE(view->adoptScene(own, view->model()));
    auto* service = dynamic_cast<GSceneService*>(view->sceneService());
    ASSERT_NE(service, nullptr);
    ASSERT_FALSE(service->getScene().nodes1.empty());
    for (GEdoSceneNode* node : service->getScene().nodes1)
        EXPECT_EQ(node->getModel(), view->model());
}

TEST_F(FileViewTest, CloseThenReopen)
{
    view->open(drawing, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend());
    view->close();
    EXPECT_EQ(view->currentPage(), HDFileViewWidget::EmptyPage);
    EXPECT_FALSE(view->hasOpend());
    EXPECT_TRUE(view->fileName().isEmpty());
    EXPECT_TRUE(view->fileLabelText().isEmpty());
    EXPECT_EQ(view->model(), nullptr);
    EXPECT_EQ(view->getCurrentLayoutName(), "Model");

    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    view->open(drawing, false, QStringLiteral("Model"));
    EXPECT_TRUE(view->hasOpend());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_GT(entityCount(view->model()), 0);
}

TEST_F(FileViewTest, LastFolderIsSharedByAllViews)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.dxf"));
    ASSERT_TRUE(QFile::copy(drawing, copy));
    HDFileViewWidget other(nullptr, false);
    other.open(copy, true, QStringLiteral("Model"));
    ASSERT_TRUE(other.hasOpend());
    EXPECT_EQ(HDFileViewWidget::s_lastDir, QFileInfo(copy).absolutePath());
    view->open(drawing, true, QStringLiteral("Model"));
    EXPECT_EQ(HDFileViewWidget::s_lastDir, QFileInfo(drawing).absolutePath());
}

// Unreadable files of every kind give the message and why: the file is gone, or what the reader found; the
// drawing shown before stays, not counted as open.
TEST_F(FileViewTest, BadFilesGiveTheMessageAndKeepTheOldDrawing)
{
    QTemporaryDir dir;
    const QString garbagePdf = dir.filePath(QStringLiteral("garbage.pdf"));
    const QString garbageDxf = dir.filePath(QStringLiteral("garbage.dxf"));
    for (const QString& path : {garbagePdf, garbageDxf}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no drawing at all\n\x01\x02\x03");
    }
    const QString emptyPdf = dir.filePath(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(QFile(emptyPdf).open(QIODevice::WriteOnly));
    const QString gone = QStringLiteral("\nThe file is missing.");
    // On the next line the reason: the reader's words for a damaged file.
    const std::pair<QString, QString> missing[] = {
        {garbagePdf, QStringLiteral("\nNot a PDF file or damaged.")},
        {garbageDxf, QStringLiteral("\nNot a DXF drawing.")},
        {emptyPdf, QStringLiteral("\nThe file is empty.")},
        {dir.filePath(QStringLiteral("missing.dwg")), gone},
        {dir.filePath(QStringLiteral("missing.pdf")), gone}};

    view->open(drawing, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend());
    ICadModel* shown = view->model();
    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    for (const auto& [bad, why] : missing) {
        messages->texts.clear();
        messages->titles.clear();
        view->open(bad, true, QStringLiteral("Model"));
        EXPECT_FALSE(view->hasOpend()) << bad.toStdString();
        ASSERT_EQ(messages->texts.size(), 1) << bad.toStdString();
        EXPECT_EQ(messages->texts[0], QStringLiteral("Open drawing file %1 failed.").arg(bad) + why);
        EXPECT_EQ(messages->titles[0], "Prompt");
        EXPECT_EQ(view->model(), shown);
        EXPECT_EQ(view->fileName(), drawing);
        EXPECT_EQ(view->currentPage(), HDFileViewWidget::DrawingPage);
    }
    EXPECT_EQ(opened.count(), 0);
}

// A view that shows no drawing (the compare dialog's right view, a closed view) and is given a file it
// cannot read: after the message it offers its open button again, not an empty drawing page.
TEST_F(FileViewTest, AnUnreadableFileInAnEmptyViewLeavesItsOpenButton)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.dxf"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no drawing at all\n");
    file.close();
    auto* openButton = view->findChild<QPushButton*>(QStringLiteral("KVXPushButton_0"));
    ASSERT_NE(openButton, nullptr);
    QSignalSpy stopped(view.get(), &HDFileViewWidget::openStopped);
    const auto tryGarbage = [&] {
        messages->texts.clear();
        view->open(garbage, true, QStringLiteral("Model"));
        ASSERT_EQ(messages->texts.size(), 1);
        EXPECT_FALSE(view->hasOpend());
        EXPECT_EQ(view->currentPage(), HDFileViewWidget::EmptyPage);
        EXPECT_TRUE(openButton->isVisible());
    };
    tryGarbage();
    // The same after a drawing was shown and its view closed.
    view->open(drawing, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend());
    view->close();
    tryGarbage();
    EXPECT_EQ(stopped.count(), 2);
}

TEST_F(FileViewTest, ASecondOpenDuringALoadIsRefused)
{
    const QString second = testDataFile(QStringLiteral("dxf/ezdxf_edgeminer_1_polylines.dxf"));
    bool loadingSeen = false;
    QTimer::singleShot(0, view.get(), [&] {
        loadingSeen = view->isLoading();
        view->open(second, true, QStringLiteral("Model"));
    });
    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    view->open(drawing, true, QStringLiteral("Model"));
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(view->fileName(), drawing);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), drawing);
    EXPECT_FALSE(view->isLoading());
}

// The view goes while its drawing loads: the load ends quietly and frees the model after its job.
TEST_F(FileViewTest, DeletedDuringALoad)
{
    HDFileViewWidget* doomed = view.release();
    bool wasLoading = false;
    // The first timer fires in the paint pass before the load, the second one in the wait for the job.
    QTimer::singleShot(0, doomed, [doomed, &wasLoading] {
        QTimer::singleShot(0, doomed, [doomed, &wasLoading] {
            wasLoading = doomed->isLoading();
            delete doomed;
        });
    });
    doomed->open(testDataFile(QStringLiteral("dxf/ceco_architecture_tm53.dxf")), true,
                 QStringLiteral("Model"));
    // Nothing to check on the dead view: the sanitizers watch the rest.
    EXPECT_TRUE(wasLoading);
}

TEST_F(FileViewTest, PdfPagesOpenThroughThePdfImporter)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString pdf = corpusFile(QStringLiteral("pdf/qcad_flange.pdf"));
    view->open(pdf, true, QStringLiteral("Model"));
    ASSERT_TRUE(view->hasOpend());
    EXPECT_GT(entityCount(view->model()), 0);
    EXPECT_EQ(view->model()->getLayoutName(), "Model");
}

TEST_F(FileViewTest, LayoutsAreListedAndAnotherLayoutReloads)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QString file = corpusFile(QStringLiteral("dxf/dxfjson_A_000217_plan_section.dxf"));
    EXPECT_TRUE(view->getLayoutNames(file, false).isEmpty());
    EXPECT_EQ(view->getLayoutNames(file, true), (QStringList{"Model", "PLAN", "SECTION"}));
    EXPECT_EQ(view->getLayoutNames(QString(), false), (QStringList{"Model", "PLAN", "SECTION"}));

    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    view->open(file, true, QStringLiteral("Model"));
    ICadModel* model = view->model();
    view->open(file, true, QStringLiteral("PLAN"));
    ASSERT_TRUE(view->hasOpend());
    EXPECT_EQ(opened.count(), 2);
    EXPECT_NE(view->model(), model);
    EXPECT_EQ(view->getCurrentLayoutName(), "PLAN");
    EXPECT_EQ(view->model()->getLayoutName(), "PLAN");
}

// A paper-space layout compares with what its viewports show: the three labels of the carried drawing's
// layout, and its four model texts through each of three viewports, but the layer each one freezes, and the
// three viewports' outlines of four lines each.
TEST_F(FileViewTest, LayoutOpensWithWhatItsViewportsShow)
{
    view->open(testDataFile(QStringLiteral("dxf/ezdxf_viewport_frozen_layers.dxf")), true,
               QStringLiteral("Layout1"));
    ASSERT_TRUE(view->hasOpend());
    EXPECT_EQ(view->model()->getLayoutName(), "Layout1");
    EXPECT_EQ(entityCount(view->model()), 3 + 4 + 3 + 3 + 3 * 4);
}

// Damaged drawings open as far as the importer reads them, or give the message; an empty one opens.
TEST_F(FileViewTest, DamagedDrawingsOpenOrGiveTheMessage)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    const QFileInfoList files = QDir(corpusFile(QStringLiteral("bad"))).entryInfoList({"*.dxf"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        HDFileViewWidget fresh(nullptr, false);
        messages->texts.clear();
        fresh.open(info.filePath(), true, QStringLiteral("Model"));
        EXPECT_NE(fresh.hasOpend(), !messages->texts.isEmpty()) << info.fileName().toStdString();
        if (info.fileName() == "cadviewer_empty.dxf") {
            EXPECT_TRUE(fresh.hasOpend());
            EXPECT_EQ(entityCount(fresh.model()), 0);
        }
    }
}

TEST_F(FileViewTest, DwgOpensThroughTheCadImporter)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    view->open(corpusFile(QStringLiteral("dwg/libredwg_example_2013.dwg")), true, QStringLiteral("Model"));
    EXPECT_TRUE(messages->texts.isEmpty());
    ASSERT_TRUE(view->hasOpend());
    EXPECT_GT(entityCount(view->model()), 0);
}

// The close button stays reachable while a drawing loads: closing wins over the load.
TEST_F(FileViewTest, ClosedWhileLoading)
{
    QTimer::singleShot(0, view.get(), [this] { view->close(); });
    QSignalSpy opened(view.get(), &HDFileViewWidget::opened);
    view->open(drawing, true, QStringLiteral("Model"));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_FALSE(view->hasOpend());
    EXPECT_EQ(view->currentPage(), HDFileViewWidget::EmptyPage);
    EXPECT_TRUE(view->fileName().isEmpty());
    view->open(drawing, true, QStringLiteral("Model"));
    EXPECT_TRUE(view->hasOpend());
    EXPECT_EQ(opened.count(), 1);
}

// Drawings opened one after another in one view: only the one shown stays in memory, and one still read by
// someone else (a thread holds it) goes when it is released.
TEST_F(FileViewTest, KeepsOnlyTheDrawingItShowsAndThoseHeld)
{
    const QString drawings[] = {drawing, testDataFile(QStringLiteral("dxf/ezdxf_hatches_1.dxf")),
                                testDataFile(QStringLiteral("dxf/skymakerolof_arrayed-holes.dxf"))};
    for (const QString& file : drawings) {
        view->open(file, true, QStringLiteral("Model"));
        ASSERT_TRUE(view->hasOpend()) << file.toStdString();
        EXPECT_GT(entityCount(view->model()), 0) << file.toStdString();
        EXPECT_EQ(view->modelCount(), 1) << file.toStdString();
    }

    ICadModel* held = view->model();
    view->holdModel(held);
    view->open(drawings[0], true, QStringLiteral("Model"));
    EXPECT_EQ(view->modelCount(), 2);
    // The holder still reads it whole.
    EXPECT_GT(entityCount(held), 0);
    view->releaseModel(held);
    EXPECT_EQ(view->modelCount(), 1);
    EXPECT_GT(entityCount(view->model()), 0);

    // A closed view keeps its last drawing until it shows another.
    view->close();
    EXPECT_EQ(view->modelCount(), 1);
    view->open(drawings[1], true, QStringLiteral("Model"));
    EXPECT_EQ(view->modelCount(), 1);
}
