// The workspace frame of a document window: the start state of the ribbon, the display choices, the
// quick-access commands, page switching and the saved state.
#include "ContravaWorkspaceFrame.h"
#include "ContravaMDIChild.h"
#include "ContravaTestEnv.h"
#include "IVNLAppDesktop.h"
#include "KVXAppInfo.h"
#include "MainFormTestSupport.h"
#include "VNLPaths.h"
#include "program/HDPermissionManager.h"

#include "RibbonBar.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"

#include "KVXUtilityAboutFrame.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using HarloRibbon::RibbonBar;
using MainFormTest::LogCapture;
using MainFormTest::PluginFile;
using MainFormTest::PluginFolder;

namespace {

int permissionStyle()
{
    return HDPermissionManager::getInstance()->getRibbonBarStyle();
}

ContravaWorkspaceFrame* frameOf(IVNLMDIChild* child)
{
    auto* document = dynamic_cast<ContravaMDIChild*>(child);
    return document ? dynamic_cast<ContravaWorkspaceFrame*>(document->workSpaceFrame()) : nullptr;
}

bool quickAccessShows(RibbonBar* bar, QAction* action)
{
    return bar->quickAccessBar()->actions().contains(action);
}

// Receives the URLs the frame asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class ContravaWorkspaceFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_form = MainFormTest::makeForm();
        // A page some frame put on the ribbon before the document opened.
        m_page = m_form->ribbonBar()->addPage(QStringLiteral("Home"));
        HDPermissionManager::getInstance()->setRibbonBarStyle(0);
        m_frame = frameOf(m_form->open());
        ASSERT_NE(m_frame, nullptr);
        m_bar = qobject_cast<RibbonBar*>(m_form->ribbonBar());
        ASSERT_EQ(m_frame->ribbonBar(), m_bar);
    }

    std::unique_ptr<ContravaMainForm> m_form;
    HarloRibbon::RibbonPage* m_page = nullptr;
    ContravaWorkspaceFrame* m_frame = nullptr;
    RibbonBar* m_bar = nullptr;
};

} // namespace

TEST_F(ContravaWorkspaceFrameTest, AFreshDocumentStartsMinimisedToAToolBar)
{
    EXPECT_EQ(m_frame->getFrameName(), QStringLiteral("workspace"));
    EXPECT_EQ(m_frame->ribbonState(), ContravaWorkspaceFrame::RibbonMinimizedToToolBar);
    EXPECT_EQ(permissionStyle(), 2);
    EXPECT_TRUE(m_bar->isMinimized());
    EXPECT_FALSE(m_bar->isTabBarVisible());
    EXPECT_TRUE(m_page->isTabHidden());
    EXPECT_TRUE(m_frame->minimizeToToolBarAction()->isChecked());

    bool allow = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame, "onPagePoping", Q_ARG(bool&, allow)));
    EXPECT_FALSE(allow);

    // Help, About and Login on the quick access bar; FeedBack only with the help-and-question service.
    const QList<QAction*> quick = m_frame->quickAccessActions();
    ASSERT_EQ(quick.size(), 4);
    EXPECT_EQ(quick.at(0)->text(), QStringLiteral("Help"));
    EXPECT_EQ(quick.at(3)->text(), QStringLiteral("FeedBack"));
    EXPECT_TRUE(quickAccessShows(m_bar, quick.at(0)));
    EXPECT_TRUE(quickAccessShows(m_bar, quick.at(1)));
    EXPECT_TRUE(quickAccessShows(m_bar, quick.at(2)));
    EXPECT_FALSE(quickAccessShows(m_bar, quick.at(3)));
}

// The quick access commands show pictures on the title row, not their captions.
TEST_F(ContravaWorkspaceFrameTest, QuickAccessCommandsHavePictures)
{
    for (QAction* action : m_frame->quickAccessActions()) {
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
        // The tool tip and the customise menu still name the command.
        EXPECT_FALSE(action->iconText().isEmpty());
    }
}

TEST_F(ContravaWorkspaceFrameTest, DisplayChoices)
{
    struct Case
    {
        QAction* choice;
        int state;
        bool minimized;
        bool tabs;
        bool quickAccess;
    };
    const QList<Case> cases{{m_frame->minimizeToTabAction(), 1, true, true, false},
                            {m_frame->maximizeAction(), 0, false, true, false},
                            {m_frame->minimizeToToolBarAction(), 2, true, false, true},
                            {m_frame->maximizeAction(), 0, false, true, false},
                            {m_frame->minimizeToTabAction(), 1, true, true, false}};
    for (const Case& c : cases) {
        c.choice->setChecked(true);
        SCOPED_TRACE(c.choice->objectName().toStdString());
        EXPECT_EQ(m_frame->ribbonState(), c.state);
        EXPECT_EQ(permissionStyle(), c.state);
        EXPECT_EQ(m_bar->isMinimized(), c.minimized);
        EXPECT_EQ(m_bar->isTabBarVisible(), c.tabs);
        EXPECT_EQ(quickAccessShows(m_bar, m_frame->quickAccessActions().first()), c.quickAccess);
    }
    // A display slot whose choice is not checked changes nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame, "onMaximizeRibbon"));
    EXPECT_EQ(m_frame->ribbonState(), 1);
    EXPECT_TRUE(m_bar->isMinimized());
}

TEST_F(ContravaWorkspaceFrameTest, MinimizationChangedCyclesWhateverItIsTold)
{
    // From 2: full ribbon, then tabs, then tool bar again; true and false alike.
    const QList<QPair<bool, int>> steps{{true, 0}, {false, 1}, {true, 2}, {false, 0}};
    for (const auto& step : steps) {
        ASSERT_TRUE(QMetaObject::invokeMethod(m_frame, "minimizationChanged", Q_ARG(bool, step.first)));
        EXPECT_EQ(m_frame->ribbonState(), step.second);
        EXPECT_EQ(permissionStyle(), step.second);
    }
    EXPECT_TRUE(m_frame->maximizeAction()->isChecked());
}

TEST_F(ContravaWorkspaceFrameTest, TheRibbonsOwnToggleKeepsTheStateTrue)
{
    m_frame->maximizeAction()->setChecked(true);
    m_bar->setMinimized(true); // the ribbon's button or a double click on a tab
    EXPECT_EQ(m_frame->ribbonState(), 1);
    EXPECT_TRUE(m_frame->minimizeToTabAction()->isChecked());
    m_bar->setMinimized(false);
    EXPECT_EQ(m_frame->ribbonState(), 0);
}

TEST_F(ContravaWorkspaceFrameTest, CustomiseMenuOffersTheThreeDisplayChoices)
{
    QMenu menu;
    menu.addAction(QStringLiteral("left over"));
    emit m_bar->quickAccessBar()->showCustomizeMenu(&menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0), m_frame->minimizeToTabAction());
    EXPECT_EQ(actions.at(1), m_frame->minimizeToToolBarAction());
    EXPECT_EQ(actions.at(2), m_frame->maximizeAction());
}

TEST_F(ContravaWorkspaceFrameTest, OnlyTheActiveDocumentOwnsTheQuickAccessBar)
{
    ContravaWorkspaceFrame* second = frameOf(m_form->open());
    ASSERT_NE(second, nullptr);
    const QList<QAction*> onBar = m_bar->quickAccessBar()->actions();
    int helps = 0;
    for (QAction* action : onBar)
        helps += action->text() == QStringLiteral("Help") ? 1 : 0;
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(onBar.contains(second->quickAccessActions().first()));
}

TEST_F(ContravaWorkspaceFrameTest, PagesSwitchTheRibbon)
{
    m_bar->addPage(QStringLiteral("P1"));
    m_bar->addPage(QStringLiteral("P2"));
    m_bar->addPage(QStringLiteral("P3"));
    const QList<QPair<const char*, int>> pageSlots{
        {"onHelpPage", 3}, {"onViewPage", 0}, {"onAccountPage", 2}, {"onComparePage", 1}};
    for (const auto& slot : pageSlots) {
        ASSERT_TRUE(QMetaObject::invokeMethod(m_frame, slot.first));
        EXPECT_EQ(m_bar->currentIndexPage(), slot.second) << slot.first;
    }
}

TEST_F(ContravaWorkspaceFrameTest, SaveStateWritesTheRibbonStyle)
{
    m_frame->minimizeToTabAction()->setChecked(true);
    m_frame->saveState();
    EXPECT_EQ(m_form->getDesktop()->readInteger(QStringLiteral("frame"), QStringLiteral("toolbar"), -1), 1);
}

// The quick-access Help shows its own document, or without it the program's "HELP.pdf"; with neither, or
// with nothing to show it, a message over the window says so.
TEST_F(ContravaWorkspaceFrameTest, HelpShowsTheHelpDocumentOrSaysWhyNot)
{
    const QString own = ContravaWorkspaceFrame::helpFilePath();
    const QString pdf = exePath() + QStringLiteral("HELP.pdf");
    EXPECT_EQ(own, exePath() + QStringLiteral("Contrava Help Document.chm"));
    struct Case
    {
        const char* name;
        bool ownPresent;
        bool pdfPresent;
        bool showable;
        QString expected;    // the file shown or named
        const char* message; // empty: no message
    };
    const Case cases[] = {
        {"neither", false, false, true, pdf, "is missing"},
        {"own", true, false, true, own, ""},
        {"own before the PDF", true, true, true, own, ""},
        {"the PDF without its own", false, true, true, pdf, ""},
        {"nothing shows it", true, false, false, own, "No program could show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, present] : {std::pair{own, c.ownPresent}, std::pair{pdf, c.pdfPresent}}) {
            QFile::remove(path);
            if (present) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        EXPECT_EQ(ContravaWorkspaceFrame::helpDocumentPath(), c.expected);
        UrlCatcher catcher;
        // A handler that cannot be called stands for a desktop with no program for the file.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, c.showable ? "open" : "missing");
        QString shown;
        QWidget* over = nullptr;
        QTimer closer; // reads and ends the message box once it is up
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                over = box->parentWidget();
                for (QLabel* label : box->findChildren<QLabel*>())
                    shown += label->text();
                box->close();
            }
        });
        closer.start(10);
        m_frame->quickAccessActions().at(0)->trigger();
        closer.stop();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const bool opened = !*c.message;
        ASSERT_EQ(catcher.urls.size(), opened ? 1 : 0);
        if (!catcher.urls.isEmpty())
            EXPECT_EQ(catcher.urls.first().toLocalFile(), c.expected);
        if (*c.message) {
            EXPECT_TRUE(shown.contains(QLatin1String(c.message))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(c.expected))) << shown.toStdString();
            EXPECT_EQ(over, m_frame->window());
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
    QFile::remove(own);
    QFile::remove(pdf);
}

TEST_F(ContravaWorkspaceFrameTest, AboutShowsTheFrameworksAboutBoxModally)
{
    bool shown = false;
    QTimer closer; // ends the modal box once it is up
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<KVXUtilityAboutFrame*>(widget);
            if (about && about->isVisible()) {
                shown = about->isModal();
                about->reject();
            }
        }
    });
    closer.start();
    m_frame->quickAccessActions().at(1)->trigger();
    closer.stop();
    EXPECT_TRUE(shown);
}

// The about box is a child of the document's frame: a document closed while the box runs (its window
// closed) takes the box with it, and the command that ran the box must not delete it again.
TEST_F(ContravaWorkspaceFrameTest, DocumentMayCloseWhileItsAboutBoxRuns)
{
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<KVXUtilityAboutFrame*>(widget);
            if (about && about->isVisible() && about->parentWidget() == m_frame) {
                boxSeen = true;
                poll.stop();
                m_form.reset();
                return;
            }
        }
    });
    poll.start(10);
    m_frame->quickAccessActions().at(1)->trigger();
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(m_form);
}

// The about box's picture is where the program looks for it: its images folder beside the built program.
TEST(ContravaWorkspaceFrame, AboutPictureLiesBesideTheBuiltProgram)
{
    if (ContravaTestEnv::programFile().isEmpty())
        GTEST_SKIP() << "the Contrava program is not built here";
    const QString program = KVXAppInfo::getInstance()->appInfoData(AppPath);
    const QString images = KVXAppInfo::getInstance()->appInfoData(ProductImagesPath);
    ASSERT_TRUE(images.startsWith(program)) << images.toStdString();
    const QString built = QFileInfo(ContravaTestEnv::programFile()).absolutePath() + QLatin1Char('/') +
                          images.mid(program.size()) + QStringLiteral("about.png");
    const QImage picture(built);
    ASSERT_FALSE(picture.isNull()) << built.toStdString();
    // Beside the texts in a box 500 pixels wide.
    EXPECT_LE(picture.width(), 250);
}

TEST(ContravaWorkspaceFrame, SetCurrentPageSwitchesModuleFramesAndLogsUnknownPages)
{
    PluginFolder folder(PluginFile::Frames, PluginFile::None);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    auto form = MainFormTest::makeForm();
    ContravaWorkspaceFrame* frame = frameOf(form->open());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getCurrentItemName(), QStringLiteral("VIEW"));

    frame->setCurrentPage(QStringLiteral("COMPARE"));
    EXPECT_EQ(frame->getCurrentItemName(), QStringLiteral("COMPARE"));

    LogCapture log;
    frame->setCurrentPage(QStringLiteral("NoSuchPage"));
    EXPECT_EQ(frame->getCurrentItemName(), QStringLiteral("COMPARE"));
    EXPECT_TRUE(log.contains(QStringLiteral("NoSuchPage"))) << log.lines().join('\n').toStdString();
}

#include "ContravaWorkspaceFrameTest.moc"
