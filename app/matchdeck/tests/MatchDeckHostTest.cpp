// The compare plug-in in a workspace frame: its "COMPARE" item, the compare-log panel, the compare
// requests of the application and the drawing frame it makes for a pair.
#include "CompareRequestApp.h"
#include "IVNLFrameExtension.h"
#include "IVNLFrameFactory.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIPluginFacade.h"
#include "MatchDeckWorkspace.h"
#include "VNLModuleGroupFrame.h"
#include "results/GDifferItems.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "scene/ICombineSceneService.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"
#include "workspaces/tests/RasterTestSupport.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace MatchDeckTest;

namespace {

CompareRequestApp* app()
{
    return static_cast<CompareRequestApp*>(QCoreApplication::instance());
}

class NamedFactory : public IVNLFrameFactory
{
public:
    explicit NamedFactory(const QString& name) : m_name(name) {}
    IVNLFrame* createFrame() override { return nullptr; }
    const QString& frameName() override { return m_name; }

private:
    QString m_name;
};

// A new compare window: its workspace frame is made, then the application emits the request for it.
std::unique_ptr<Workspace> requestCompare(const QString& file1, const QString& file2)
{
    auto workspace = std::make_unique<Workspace>();
    workspace->start();
    app()->request(file1, file2);
    return workspace;
}

// Loading and aligning a pair takes a few seconds; far more only on a machine under heavy load.
constexpr int kLoadLimitMs = 60000;

bool waitForPair(Workspace& workspace, const QString& file1, const QString& file2)
{
    return QTest::qWaitFor(
        [&] {
            HDCompareWidgets* widgets = workspace.compareWidgets();
            return widgets && widgets->getView1()->fileName() == file1 &&
                   widgets->getView2()->fileName() == file2 && !widgets->isAligning();
        },
        kLoadLimitMs);
}

QAction* toolBarAction(Workspace& workspace, const QString& text)
{
    QToolBar* bar = workspace.plainToolBar();
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList topLevelTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// The two real revision pairs of the corpus.
struct CorpusPairs
{
    QString a1 = pairFile("qcad_flange_lines", 'a');
    QString b1 = pairFile("qcad_flange_lines", 'b');
    QString a2 = pairFile("netdxf_sample_dims", 'a');
    QString b2 = pairFile("netdxf_sample_dims", 'b');
    bool present() const { return !a1.isEmpty() && !b1.isEmpty() && !a2.isEmpty() && !b2.isEmpty(); }
};

#define SKIP_WITHOUT_CORPUS(pairs)                                                                           \
    if (!(pairs).present())                                                                                  \
    GTEST_SKIP() << "the drawing pairs of ../shared/data/dxf-pairs are absent"

} // namespace

TEST(MatchDeckPlugin, FacadeIsOneAndExtendsTheWorkspaceOnly)
{
    QString error;
    IVNLUIPluginFacade* facade = MatchDeckTest::facade(&error);
    ASSERT_NE(facade, nullptr) << error.toStdString();
    EXPECT_EQ(MatchDeckTest::facade(), facade);

    std::unique_ptr<IVNLUIPlugin> plugin(facade->createUIPlugin(nullptr));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getFrameExtension(QStringLiteral("KVXUtilityWorkSpaceFrame")), nullptr);
    EXPECT_EQ(plugin->getFrameExtension(QStringLiteral("workspace|COMPARE")), nullptr);
    IVNLFrameExtension* extension = plugin->getFrameExtension(QStringLiteral("workspace"));
    ASSERT_NE(extension, nullptr);

    // The factory comes after the frame's own.
    std::vector<IVNLFrameFactory*> factories{new NamedFactory(QStringLiteral("VIEW"))};
    extension->registerFrameFactory(factories);
    ASSERT_EQ(factories.size(), 2u);
    EXPECT_EQ(factories[0]->frameName(), "VIEW");
    EXPECT_EQ(factories[1]->frameName(), "COMPARE");
    for (IVNLFrameFactory* factory : factories)
        delete factory;
}

TEST(MatchDeckHost, LogPanelExistsBeforeAnyFrameAndTheActiveContainerDocksIt)
{
    ASSERT_EQ(logWidget(), nullptr);
    Workspace workspace;
    workspace.start();
    QWidget* container = workspace.container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(workspace.getCurrentItemName(), "COMPARE");
    EXPECT_TRUE(VNLModuleGroupFrame::isModuleGroupFrame(container));

    // No request yet: the panel is there, no compare frame is.
    ASSERT_NE(logWidget(), nullptr);
    EXPECT_EQ(workspace.compareWidgets(), nullptr);
    EXPECT_TRUE(container->isAncestorOf(logWidget()));
    EXPECT_NE(workspace.plainToolBar(), nullptr);
}

// A new session's compare window lists the runs the compare log holds from earlier sessions.
TEST(MatchDeckHost, LogPanelListsTheRunsOfEarlierSessions)
{
    ASSERT_EQ(logWidget(), nullptr);
    HDCompareLog* log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    const QString name = QStringLiteral("[dwg]earlier.a.dxf<->earlier.b.dxf");
    HDCompareRecord record = log->getOrCreateRecord(name);
    record.setFile1(QStringLiteral("/d/earlier.a.dxf"));
    record.setFile2(QStringLiteral("/d/earlier.b.dxf"));

    Workspace workspace;
    workspace.start();
    ASSERT_NE(logWidget(), nullptr);
    EXPECT_TRUE(topLevelTexts(logWidget()->treeWidget()).contains(name));
}

TEST(MatchDeckHost, PairsWithoutADrawingFrameGetAMessageAndNoFrame)
{
    struct Case
    {
        const char* file1;
        const char* file2;
        const char* message;
    };
    const Case cases[] = {
        {"/tmp/a.txt", "/tmp/b.txt", "cannot be compared"},
        {"/tmp/a.dxf", "/tmp/b.png", "cannot be compared"},
        {"/tmp/a.dwg", "/tmp/b.pdf", "cannot be compared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file1) + " " + c.file2);
        auto workspace = requestCompare(QString::fromUtf8(c.file1), QString::fromUtf8(c.file2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->message() != nullptr; }, 30000));
        EXPECT_TRUE(workspace->message()->text().contains(QString::fromUtf8(c.message)))
            << workspace->message()->text().toStdString();
        EXPECT_TRUE(workspace->message()->text().contains(QString::fromUtf8(c.file2)));
        EXPECT_EQ(workspace->compareWidgets(), nullptr);
    }
}

TEST(MatchDeckHost, PicturePairsGetThePictureCompareFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath("a.png"), b = dir.filePath("b.PNG");
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(a, "PNG") && picture.save(b, "PNG"));
    auto workspace = requestCompare(a, b);
    const auto pictures = [&] { return workspace->container()->findChild<ImageCompareWidgets*>(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures() && pictures()->getView2()->hasOpend(); }, 30000));
    EXPECT_EQ(pictures()->getView1()->fileName(), a);
    EXPECT_EQ(pictures()->getView2()->fileName(), b);
    EXPECT_EQ(workspace->message(), nullptr);
    EXPECT_EQ(workspace->compareWidgets(), nullptr);
}

// The PDF pair through the host, as the program's compare window shows it: compared from the plain tool
// bar, rendered again at 3000 pixels from the parameters, compared again; the log lists the pair.
TEST(MatchDeckHost, PdfPairComparedAgainAtANewRenderSizeIsLoggedUnderItsImgRecord)
{
    const QString a = QStringLiteral(CONTRAVA_DATA_DIR "/pdf/qcad_flange_pdf_2016.a.pdf");
    const QString b = QStringLiteral(CONTRAVA_DATA_DIR "/pdf/qcad_flange_pdf_2016.b.pdf");
    if (!QFileInfo::exists(a) || !QFileInfo::exists(b))
        GTEST_SKIP() << "the PDF pair of ../shared/data/pdf is absent";
    auto workspace = std::make_unique<Workspace>();
    workspace->start();
    workspace->resize(1280, 800);
    workspace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    app()->request(a, b);
    const auto pictures = [&] { return workspace->container()->findChild<ImageCompareWidgets*>(); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return pictures() && pictures()->getView1()->hasOpend() && pictures()->getView2()->hasOpend();
        },
        kLoadLimitMs));
    auto* frame = workspace->container()->findChild<ImageDifferFrame*>();
    ASSERT_NE(frame, nullptr);
    QAction* compare = toolBarAction(*workspace, QStringLiteral("Compare"));
    ASSERT_NE(compare, nullptr);
    EXPECT_NE(toolBarAction(*workspace, QStringLiteral("Coincide")), nullptr);
    compare->trigger();
    ASSERT_TRUE(rastertest::settled(pictures()));
    const QString name = QStringLiteral("[img]qcad_flange_pdf_2016.a.pdf<->qcad_flange_pdf_2016.b.pdf");
    EXPECT_TRUE(topLevelTexts(logWidget()->treeWidget()).contains(name));

    frame->parameterWidget()->renderSizeBox()->setValue(3000);
    // The pages are rendered again off the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pictures()->isRenderPending(); }, kLoadLimitMs));
    EXPECT_EQ(pictures()->getView1()->image().totalWidth(), 3000);
    EXPECT_EQ(pictures()->getView2()->image().totalWidth(), 3000);
    EXPECT_EQ(pictures()->getView3()->sourceImage1().totalWidth(), 3000);
    compare->trigger();
    ASSERT_TRUE(rastertest::settled(pictures()));
    const rastertest::Marks marks =
        rastertest::findMarks(pictures()->getView3()->shownImage1(), pictures()->getView3()->shownImage2());
    EXPECT_GT(marks.count, 0);
    EXPECT_TRUE(rastertest::flangePdfChangedArea(3000, 12).contains(rastertest::bounds(marks)));
    EXPECT_EQ(topLevelTexts(logWidget()->treeWidget()).count(name), 1);
    bool logged = false;
    for (HDCompareRecord& record : HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord()) {
        if (record.getName() != name)
            continue;
        logged = true;
        EXPECT_EQ(record.getFile1(), a);
        EXPECT_EQ(record.getFile2(), b);
        ASSERT_FALSE(record.getCompareInfo().isEmpty());
        EXPECT_EQ(record.getCompareInfo().last().getOptions().getRenderSize(), 3000);
    }
    EXPECT_TRUE(logged);
}

// The runs the compare log holds for a record name.
int loggedRuns(const QString& name)
{
    int runs = 0;
    for (HDCompareRecord& record : HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord())
        if (record.getName() == name)
            runs += record.getCompareInfo().size();
    return runs;
}

// A picture comparison in a shown window of the program's size.
std::unique_ptr<Workspace> shownWorkspace()
{
    auto workspace = std::make_unique<Workspace>();
    workspace->start();
    workspace->resize(1280, 800);
    workspace->show();
    return workspace;
}

// A picture pair and a PDF page pair with one change, written into dir as early.a.<suffix> and
// early.b.<suffix>.
bool writeEarlyPair(const QTemporaryDir& dir, const QString& suffix)
{
    const QString a = dir.filePath("early.a." + suffix), b = dir.filePath("early.b." + suffix);
    if (suffix == QLatin1String("png"))
        return rastertest::writePng(a, 300, 200, false) && rastertest::writePng(b, 300, 200, true);
    const auto sheet = [](bool added) {
        return [added](QPainter& painter) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRectF(20, 20, 260, 160));
            if (added)
                painter.drawLine(QPointF(40, 150), QPointF(260, 60));
        };
    };
    return rastertest::writePdf(a, QSizeF(300, 200), sheet(false)) &&
           rastertest::writePdf(b, QSizeF(300, 200), sheet(true));
}

// The window reads the pictures (or PDF pages) of a new comparison on its own thread: a Compare pressed
// meanwhile waits in the window system's queue, which the window then handles before anything else it has
// to do. The press reaches Compare, on a tool bar laid out before the pair was read, and compares it once
// read.
TEST(MatchDeckHost, ComparePressedWhileThePicturesAreReadComparesThemOnceRead)
{
    for (const QString& suffix : {QStringLiteral("png"), QStringLiteral("pdf")}) {
        SCOPED_TRACE(suffix.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeEarlyPair(dir, suffix));
        const QString a = dir.filePath("early.a." + suffix), b = dir.filePath("early.b." + suffix);
        const QString name = QStringLiteral("[img]early.a.%1<->early.b.%1").arg(suffix);
        // Where Compare lies in such a window once it is laid out.
        QPoint at;
        {
            auto settled = shownWorkspace();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(settled.get()));
            app()->request(a, b);
            QWidget* button = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QAction* compare = toolBarAction(*settled, QStringLiteral("Compare"));
                    button = compare ? settled->plainToolBar()->widgetForAction(compare) : nullptr;
                    return button && button->isVisible();
                },
                30000));
            at = button->mapTo(settled->window(), button->rect().center());
        }
        auto workspace = shownWorkspace();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        QWindow* window = workspace->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const int before = loggedRuns(name);
        bool pressed = false;
        app()->request(a, b);
        // Queued after the request's reading of the pair: the press and release that came meanwhile,
        // handled by the window at once (through the window system's path: the widget under the point
        // takes it).
        QTimer::singleShot(0, window, [&] {
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            pressed = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return pressed; }, kLoadLimitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return loggedRuns(name) == before + 1; }, 30000))
            << "Compare pressed while the pair was read was lost";
        const auto pictures = workspace->container()->findChild<ImageCompareWidgets*>();
        ASSERT_NE(pictures, nullptr);
        EXPECT_GT(rastertest::findMarks(pictures->getView3()->shownImage2()).count, 0);
    }
}

TEST(MatchDeckHost, EachRequestGoesToTheWindowMadeForIt)
{
    const CorpusPairs pairs;
    SKIP_WITHOUT_CORPUS(pairs);
    const QString &a1 = pairs.a1, &b1 = pairs.b1, &a2 = pairs.a2, &b2 = pairs.b2;

    auto first = requestCompare(a1, b1);
    auto second = requestCompare(a2, b2);
    ASSERT_TRUE(waitForPair(*first, a1, b1));
    ASSERT_TRUE(waitForPair(*second, a2, b2));
    // Neither window took the other's pair, and a later request reaches neither.
    app()->request(b2, a2);
    // A fixed wait on purpose: the request must reach neither window.
    QTest::qWait(100);
    for (Workspace* workspace : {first.get(), second.get()})
        EXPECT_FALSE(workspace->compareWidgets()->getView1()->isLoading());
    EXPECT_EQ(first->compareWidgets()->getView1()->fileName(), a1);
    EXPECT_EQ(second->compareWidgets()->getView1()->fileName(), a2);

    // One window goes: the other docks the panel when it is active again; the panel goes with the last.
    first.reset();
    ASSERT_NE(logWidget(), nullptr);
    second->deactivate();
    second->activate();
    EXPECT_TRUE(second->container()->isAncestorOf(logWidget()));
    second.reset();
    EXPECT_EQ(logWidget(), nullptr);
}

TEST(MatchDeckHost, RequestedDrawingsAreAlignedComparedAndReplayedInTheActiveWindowOnly)
{
    const CorpusPairs pairs;
    SKIP_WITHOUT_CORPUS(pairs);
    const QString &a = pairs.a1, &b = pairs.b1, &a2 = pairs.a2, &b2 = pairs.b2;

    auto workspace = std::make_unique<Workspace>();
    workspace->start();
    workspace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    // An earlier case may have compared the pair: the log is the process's.
    ASSERT_NE(logWidget(), nullptr);
    const HDCompareInfo latest = logWidget()->loggedRecord(QStringLiteral("dwg"), a, b).latestCompareInfo();
    app()->request(a, b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->compareWidgets() != nullptr; }, 30000));
    HDCompareWidgets* widgets = workspace->compareWidgets();
    QSignalSpy aligned(widgets, &HDCompareWidgets::alignmentApplied);
    ASSERT_TRUE(waitForPair(*workspace, a, b));
    // The host's pair is aligned once both drawings are open; a pair compared before takes its latest run's
    // options instead.
    if (latest.isNull()) {
        ASSERT_TRUE(aligned.count() > 0 || aligned.wait(kLoadLimitMs));
    } else {
        auto* parameters = workspace->container()->findChild<HDCompareParameterWidget*>();
        ASSERT_NE(parameters, nullptr);
        EXPECT_DOUBLE_EQ(parameters->getOptions().getDistTolerance(), latest.getOptions().getDistTolerance());
        EXPECT_EQ(aligned.count(), 0);
    }

    // Compare on the plain tool bar: list, overlay and a log record.
    QAction* compare = toolBarAction(*workspace, QStringLiteral("Compare"));
    ASSERT_NE(compare, nullptr);
    for (const char* text : {"Select", "Pan"})
        EXPECT_NE(toolBarAction(*workspace, QString::fromUtf8(text)), nullptr) << text;
    QSignalSpy finished(widgets, &HDCompareWidgets::compareFinished);
    compare->trigger();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kLoadLimitMs));
    EXPECT_TRUE(widgets->lastCompareError().isEmpty()) << widgets->lastCompareError().toStdString();

    auto* differences = workspace->container()->findChild<GDiffItemForm*>();
    ASSERT_NE(differences, nullptr);
    EXPECT_GT(differences->tree()->topLevelItemCount(), 0);
    ASSERT_NE(widgets->differItems(), nullptr);
    EXPECT_GT(widgets->differItems()->size(), 0);
    ICombineSceneService* overlay = widgets->getView3()->sceneService();
    EXPECT_EQ(overlay->getModel1(), widgets->getView1()->model());
    EXPECT_EQ(overlay->getModel2(), widgets->getView2()->model());
    EXPECT_TRUE(topLevelTexts(logWidget()->treeWidget())
                    .contains(QStringLiteral("[dwg]qcad_flange_lines.a.dxf<->qcad_flange_lines.b.dxf")));

    QTest::qWait(50); // for the pictures only: nothing is checked after them
    const QString png =
        QDir(QStringLiteral(MATCHDECK_PNG_DIR)).filePath(QStringLiteral("matchdeck_compared.png"));
    EXPECT_TRUE(workspace->grab().save(png)) << png.toStdString();
    widgets->setOverlayVisible(true);
    QTest::qWait(50); // for the picture
    const QString overlayPng =
        QDir(QStringLiteral(MATCHDECK_PNG_DIR)).filePath(QStringLiteral("matchdeck_compared_overlay.png"));
    EXPECT_TRUE(workspace->grab().save(overlayPng)) << overlayPng.toStdString();

    // A second window with another pair becomes the active one; a replay of the logged run reaches it
    // only.
    QTreeWidgetItem* run = logWidget()->currentItem();
    ASSERT_TRUE(run && run->parent());
    HDCompareRecord record = logWidget()->recordOfItem(run->parent());
    HDCompareInfo info = logWidget()->infoOfItem(run);
    ASSERT_FALSE(record.getName().isEmpty());
    ASSERT_FALSE(info.getId().isEmpty());
    auto second = requestCompare(a2, b2);
    ASSERT_TRUE(waitForPair(*second, a2, b2));
    workspace->deactivate();
    second->activate();
    EXPECT_TRUE(second->container()->isAncestorOf(logWidget()));
    QSignalSpy firstFinished(widgets, &HDCompareWidgets::compareFinished);
    QSignalSpy secondFinished(second->compareWidgets(), &HDCompareWidgets::compareFinished);
    emit logWidget()->recordChanged(record, info);
    ASSERT_TRUE(secondFinished.count() > 0 || secondFinished.wait(kLoadLimitMs));
    EXPECT_EQ(second->compareWidgets()->getView1()->fileName(), a);
    EXPECT_EQ(firstFinished.count(), 0);
    EXPECT_EQ(widgets->getView1()->fileName(), a);
    EXPECT_EQ(widgets->getView2()->fileName(), b);
}

namespace {
// Runs whenModal once a modal box is up (the failure box of a view that could not open its file).
void onModalBox(QObject* context, std::function<void(QWidget*)> whenModal)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, whenModal] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            whenModal(modal);
        }
    });
    poll->start(20);
}
} // namespace

TEST(MatchDeckHost, AFileThatFailsToOpenLeavesItsViewEmptyAndStartsNoAlignment)
{
    const CorpusPairs pairs;
    SKIP_WITHOUT_CORPUS(pairs);
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.dxf"));

    auto workspace = requestCompare(missing, pairs.b1);
    QObject guard;
    bool boxSeen = false;
    onModalBox(&guard, [&](QWidget* box) {
        boxSeen = true;
        box->close();
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace->compareWidgets() && workspace->compareWidgets()->getView2()->hasOpend(); },
        kLoadLimitMs));
    HDCompareWidgets* widgets = workspace->compareWidgets();
    QSignalSpy aligned(widgets, &HDCompareWidgets::alignmentApplied);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSeen; }, kLoadLimitMs));
    // A fixed wait on purpose: no alignment may start without the first drawing.
    QTest::qWait(200);
    EXPECT_FALSE(widgets->getView1()->hasOpend());
    EXPECT_FALSE(widgets->isAligning());
    EXPECT_EQ(aligned.count(), 0);
}

TEST(MatchDeckHost, TheWindowMayCloseWhileAFileFailsToOpen)
{
    const CorpusPairs pairs;
    SKIP_WITHOUT_CORPUS(pairs);
    QTemporaryDir folder;
    auto workspace = requestCompare(folder.filePath(QStringLiteral("missing.dxf")), pairs.b1);
    QObject guard;
    onModalBox(&guard, [&](QWidget*) { workspace.reset(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace; }, kLoadLimitMs));
    // A fixed wait on purpose: the failed open must not bring the log panel back.
    QTest::qWait(200);
    EXPECT_EQ(logWidget(), nullptr);
}
