// The main form: mode, status bar, document windows, QA metrics, desktop and the hand-off receiver.
#include "ContravaMDIChild.h"
#include "ContravaRibbonStatusBar.h"
#include "ContravaWorkspaceFrame.h"
#include "IVNLAppDesktop.h"
#include "KVXUtilityApp.h"
#include "MainFormTestSupport.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLRibbonBarBuilder.h"
#include "hxBizEngine.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using MainFormTest::PluginFile;
using MainFormTest::PluginFolder;

namespace {

// Checks the main form from its default mode to the paths a second start hands over. Most cases
// take their form from MainFormTest::makeForm; a few construct ContravaMainForm directly. The
// desktop cases work on real files below ContravaMainForm::desktopFolder(), so each one removes or
// overwrites the files it depends on before it makes its form. The hand-off case listens to the
// engine of the running application object rather than to the form.
QString desktopFile(const QString& name)
{
    return ContravaMainForm::desktopFolder() + QStringLiteral("/DefaultDesktop/") + name;
}

// Makes the parent folder first, because QFile creates no directories. A failed open is a fatal
// failure only for this helper: ASSERT returns from here and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Refuses every close of the widget it watches.
class RefuseClose : public QObject
{
public:
    // Both steps are needed. A QCloseEvent starts out accepted, so ignore() is what makes
    // QWidget::close() report false, and returning true keeps the event from the widget, whose own
    // handler could accept it again.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

// Gives null when the application object is not a KVXUtilityApp, so callers check the result
// before use.
hxBizEngine* engine()
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    return app ? app->getBizEngine() : nullptr;
}

} // namespace

TEST(ContravaMainForm, ModeStatusBarAndBuilder)
{
    // Built without makeForm, so this is the mode a form has before anyone sets one.
    ContravaMainForm bare;
    EXPECT_EQ(bare.mode(), QStringLiteral("VIEW"));
    EXPECT_EQ(bare.getDefaultItem(), QStringLiteral("VIEW"));

    auto form = MainFormTest::makeForm(QStringLiteral("COMPARE"));
    EXPECT_EQ(form->getDefaultItem(), QStringLiteral("COMPARE"));
    auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(form->getStatusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->field(ContravaRibbonStatusBar::CompareLegendField), nullptr);
    auto* builder = dynamic_cast<VNLRibbonBarBuilder*>(form->getToolBarBuilder());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->ribbonBar(), form->ribbonBar());
}

TEST(ContravaMainForm, OpenMakesAFramelessSelfDeletingDocumentWindowInTheFormsMode)
{
    PluginFolder folder(PluginFile::Frames, PluginFile::None);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    auto form = MainFormTest::makeForm(QStringLiteral("COMPARE"));
    IVNLMDIChild* child = form->open();
    ASSERT_NE(child, nullptr);
    // Any file request of the framework opens a window the same way; so does showStartup.
    ASSERT_NE(static_cast<IVNLMainForm*>(form.get())->openFile(QStringLiteral("x.dxf"), false, {}, {}),
              nullptr);
    // Called by name, so this fails if showStartup stops being a slot or invokable method, which
    // the compiler would not notice.
    ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "showStartup"));
    // One window each from open(), openFile() and showStartup.
    ASSERT_EQ(form->mdiChildCount(), 3);

    QMdiSubWindow* window = form->mdiArea()->subWindowList().first();
    EXPECT_NE(qobject_cast<VNLMdiSubWindow*>(window), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    auto* document = dynamic_cast<ContravaMDIChild*>(window->widget());
    ASSERT_NE(document, nullptr);
    auto* frame = dynamic_cast<ContravaWorkspaceFrame*>(document->workSpaceFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameURL(), QStringLiteral("workspace"));
    // The form's mode becomes both the default and the current item of the workspace frame, and
    // that item selects the module frame looked up below.
    EXPECT_EQ(frame->getDefaultItemName(), QStringLiteral("COMPARE"));
    EXPECT_EQ(frame->getCurrentItemName(), QStringLiteral("COMPARE"));
    EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("TestModuleFrame_COMPARE")), nullptr);

    // Closing the sub-window deletes the document with it.
    QPointer<QWidget> gone(document);
    window->close();
    // WA_DeleteOnClose deletes through deleteLater(), and no event loop runs here, so the deferred
    // deletion has to be delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(form->mdiChildCount(), 2);
}

TEST(ContravaMainForm, QAAreaMetricsFollowTheScreenResolution)
{
    struct Case
    {
        qreal dpi;
        int left;
        int right;
    };
    // The left limit shrinks and the right one grows with the resolution, both cut to whole
    // numbers: at 120 dpi, 100 * 96 / 120 = 80 and 110 * 120 / 96 = 137.5, which gives 137. A
    // resolution of 0 counts as 96.
    for (const Case& c : {Case{96, 100, 110}, Case{120, 80, 137}, Case{144, 66, 165}, Case{0, 100, 110}}) {
        EXPECT_EQ(KVXUtilityMainForm::qaMinLeftForDpi(c.dpi), c.left) << c.dpi;
        EXPECT_EQ(ContravaMainForm::qaMaxRightForDpi110(c.dpi), c.right) << c.dpi;
    }
    ContravaMainForm form;
    // The expected values come from the screen the test runs on, so the check holds at any
    // resolution, but it must use the vertical logical one as the form does.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_EQ(form.getQAAppMinLeftLoc(), KVXUtilityMainForm::qaMinLeftForDpi(dpi));
    EXPECT_EQ(form.getQAAppMaxRightLoc(), ContravaMainForm::qaMaxRightForDpi110(dpi));
}

TEST(ContravaMainForm, DesktopIsSavedWhenADocumentRefusesTheClose)
{
    // With the old file gone, finding the key later proves that this form wrote it.
    QFile::remove(desktopFile(QStringLiteral("Desktop.ini")));
    auto form = MainFormTest::makeForm();
    form->show();
    form->open();
    RefuseClose refuse;
    // The filter sits on the sub-window, not on the document inside it, since the sub-window is
    // what receives the close.
    form->mdiArea()->subWindowList().first()->installEventFilter(&refuse);
    form->getDesktop()->writeInteger(QStringLiteral("test"), QStringLiteral("refusedClose"), 7);

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->mdiChildCount(), 1);
    // Read while the form still exists, so the entry must have been saved by the refused close and
    // not by the form's destruction.
    QFile ini(desktopFile(QStringLiteral("Desktop.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << ini.fileName().toStdString();
    EXPECT_TRUE(ini.readAll().contains("refusedClose"));
}

TEST(ContravaMainForm, CorruptDesktopFilesGiveDefaults)
{
    // All three files must be in place before makeForm, so that the form meets them when it sets
    // up its desktop.
    writeFile(desktopFile(QStringLiteral("Desktop.ini")),
              QByteArray::fromHex("00fffe5b5b5b6672616d650a3d0a01746f6f6c626172"));
    writeFile(desktopFile(QStringLiteral("WMTSetting.xml")), "<settings><unclosed");
    writeFile(desktopFile(QStringLiteral("ColorSetting.xml")), QByteArray(64, '\xff'));
    auto form = MainFormTest::makeForm();
    IVNLAppDesktop* desktop = form->getDesktop();
    ASSERT_NE(desktop, nullptr);
    // The fallback passed in is -5, so getting -5 back means that no value was taken from the
    // damaged file.
    EXPECT_EQ(desktop->readInteger(QStringLiteral("frame"), QStringLiteral("toolbar"), -5), -5);
    EXPECT_EQ(desktop->getName(), QStringLiteral("DefaultDesktop"));
    // And the window still works.
    form->open();
    EXPECT_EQ(form->mdiChildCount(), 1);
}

// Every absolute path reaches the engine, whose viewer opens it or says why it cannot (a missing file and
// a folder are told, not dropped); the engine hears of it after the slot returned, so that a message the
// viewer shows does not hold the second start's answer.
TEST(ContravaMainForm, HandOffPassesAbsolutePathsOnAndAlwaysRaises)
{
    hxBizEngine* bizEngine = engine();
    ASSERT_NE(bizEngine, nullptr);
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("plan.dxf"));
    writeFile(drawing, "0\nEOF\n");
    QSignalSpy opened(bizEngine, &hxBizEngine::sigOpenFile);

    auto form = MainFormTest::makeForm();
    // showMinimized() in the loop adds the minimised state and keeps the maximised one, so a form
    // that came back through showNormal() would fail the last check of each round.
    form->showMaximized();
    struct Case
    {
        QString path;
        bool reachesEngine;
    };
    const QList<Case> cases{{drawing, true},
                            {QString(), false},
                            {dir.path(), true},
                            {dir.filePath(QStringLiteral("missing.dxf")), true},
                            {QStringLiteral("relative/nothing.dxf"), false}};
    for (const Case& c : cases) {
        opened.clear();
        form->showMinimized();
        ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "receiveHandOff", Q_ARG(QString, c.path)));
        // The call runs directly in this thread, so the slot has already returned here; a count
        // above 0 would mean the engine was told from inside it.
        EXPECT_EQ(opened.count(), 0) << "not before the slot returned: " << c.path.toStdString();
        if (c.reachesEngine) {
            EXPECT_TRUE(QTest::qWaitFor([&]() { return opened.count() == 1; }, 30000))
                << c.path.toStdString();
            // EXPECT lets the test go on after a timeout, and first() on an empty spy would crash.
            if (!opened.isEmpty())
                EXPECT_EQ(opened.first().first().toString(), c.path);
        } else {
            // Gives a request that was wrongly queued the chance to arrive before the count is
            // checked.
            QCoreApplication::processEvents();
            EXPECT_EQ(opened.count(), 0) << c.path.toStdString();
        }
        // Holds for the empty and the relative path too: the window is raised even when nothing is
        // passed on.
        EXPECT_FALSE(form->isMinimized()) << c.path.toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isMaximized()) << "a maximised window comes back maximised";
    }
}
