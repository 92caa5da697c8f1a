// Compare requests: one compare window, one more document window per request, each showing its own pair
// in a tab of its own that closes it.
#include "ContravaApp.h"
#include "ContravaMDIChild.h"
#include "ContravaUIFacade.h"
#include "ContravaWorkspaceFrame.h"
#include "CorpusData.h"
#include "MainFormTestSupport.h"
#include "VNLMdiArea.h"

#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using MainFormTest::PluginFile;
using MainFormTest::PluginFolder;

namespace {

QStringList pairShownBy(IVNLMDIChild* child)
{
    auto* document = dynamic_cast<ContravaMDIChild*>(child);
    QWidget* frame =
        document ? document->workSpaceFrame()->findChild<QWidget*>(QStringLiteral("TestModuleFrame_COMPARE"))
                 : nullptr;
    return frame ? frame->property("comparePair").toStringList() : QStringList();
}

QString pairFile(const QString& name, char side)
{
    return corpusFileIfPresent(QStringLiteral("dxf-pairs/%1.%2.dxf").arg(name).arg(QChar(side)));
}

// The drawings the document's compare frame shows, once both are open and aligned.
QStringList drawingsShownBy(IVNLMDIChild* child)
{
    auto* document = dynamic_cast<QWidget*>(child);
    auto* widgets = document ? document->findChild<HDCompareWidgets*>() : nullptr;
    if (!widgets || widgets->isAligning())
        return {};
    return {widgets->getView1()->fileName(), widgets->getView2()->fileName()};
}

QStringList tabTexts(QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Presses the close button of the tab at index, as a user does.
void clickTabClose(QTabBar* tabs, int index)
{
    QWidget* button = tabs->tabButton(index, QTabBar::RightSide);
    if (!button)
        button = tabs->tabButton(index, QTabBar::LeftSide);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Installs the built compare plug-in in the program folder.
class RealMatchDeck
{
public:
    RealMatchDeck()
    {
        QFile::remove(MainFormTest::PluginFolder::matchDeckPath());
        m_ok =
            QFile::copy(QStringLiteral(CONTRAVA_MATCHDECK_FILE), MainFormTest::PluginFolder::matchDeckPath());
    }
    ~RealMatchDeck() { QFile::remove(MainFormTest::PluginFolder::matchDeckPath()); }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// Two corpus drawing pairs, each compared in a document of its own.
struct TwoPairs
{
    QString a1 = pairFile(QStringLiteral("qcad_flange_lines"), 'a');
    QString b1 = pairFile(QStringLiteral("qcad_flange_lines"), 'b');
    QString a2 = pairFile(QStringLiteral("netdxf_sample_dims"), 'a');
    QString b2 = pairFile(QStringLiteral("netdxf_sample_dims"), 'b');

    // Why the pairs cannot be compared through the real plug-in here, or empty.
    QString missing() const
    {
        if (!QFileInfo::exists(QStringLiteral(CONTRAVA_MATCHDECK_FILE)))
            return QStringLiteral("the compare plug-in " CONTRAVA_MATCHDECK_FILE " is not built");
        if (a1.isEmpty() || a2.isEmpty() || b1.isEmpty() || b2.isEmpty())
            return QStringLiteral("the drawing pairs of ../shared/data/dxf-pairs are absent");
        return QString();
    }

    // Asks for both comparisons and waits until each document shows its own pair.
    void compareBoth(ContravaApp* app, ContravaMainForm*& form) const
    {
        app->slotRunCompare(a1, b1);
        app->slotRunCompare(a2, b2);
        form = app->currentCompareMainForm();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->mdiChildCount(), 2);
        const bool shown = QTest::qWaitFor(
            [&] {
                return drawingsShownBy(form->mdiChild(0)) == QStringList{a1, b1} &&
                       drawingsShownBy(form->mdiChild(1)) == QStringList{a2, b2};
            },
            60000);
        ASSERT_TRUE(shown) << drawingsShownBy(form->mdiChild(0)).join(", ").toStdString() << " / "
                           << drawingsShownBy(form->mdiChild(1)).join(", ").toStdString();
    }
};

} // namespace

// The test plug-in stands in for the compare plug-in: its "COMPARE" frame hosts the request that follows it.
TEST(ContravaCompareWindow, TwoRequestsOneWindowTwoDocumentsEachWithItsPair)
{
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    PluginFolder folder(PluginFile::None, PluginFile::Frames);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    QSignalSpy requests(app, &ContravaApp::sigCompare);

    app->slotRunCompare(QStringLiteral("/d/a1.dxf"), QStringLiteral("/d/b1.dxf"));
    ContravaMainForm* form = app->currentCompareMainForm();
    ASSERT_NE(form, nullptr);
    app->slotRunCompare(QStringLiteral("/d/a2.dxf"), QStringLiteral("/d/b2.dxf"));
    EXPECT_EQ(app->currentCompareMainForm(), form);
    EXPECT_EQ(requests.count(), 2);

    EXPECT_EQ(form->mode(), QStringLiteral("COMPARE"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Compare"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMaximized());
    ASSERT_EQ(form->mdiChildCount(), 2);
    EXPECT_EQ(pairShownBy(form->mdiChild(0)), (QStringList{"/d/a1.dxf", "/d/b1.dxf"}));
    EXPECT_EQ(pairShownBy(form->mdiChild(1)), (QStringList{"/d/a2.dxf", "/d/b2.dxf"}));
    EXPECT_EQ(form->contravaFacade()->getUIPluginFacades()->size(), 1);

    // Each document is a tab: the newest in front, the other one click away, and each closes with its
    // document and frames gone.
    VNLMdiArea* area = form->mdiArea();
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(area->activeSubWindow(), area->subWindowList().last());
    auto* first = dynamic_cast<ContravaMDIChild*>(form->mdiChild(0));
    auto* second = dynamic_cast<ContravaMDIChild*>(form->mdiChild(1));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->workSpaceFrame()->isActive());
    EXPECT_TRUE(second->workSpaceFrame()->isActive());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(area->activeSubWindow(), area->subWindowList().first());
    // The document in front is the active one.
    EXPECT_TRUE(first->workSpaceFrame()->isActive());
    EXPECT_FALSE(second->workSpaceFrame()->isActive());
    QPointer<QWidget> document(first);
    QPointer<QWidget> workspace(first->workSpaceFrame());
    clickTabClose(tabs, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document && !workspace; }, 30000));
    ASSERT_EQ(form->mdiChildCount(), 1);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(pairShownBy(form->mdiChild(0)), (QStringList{"/d/a2.dxf", "/d/b2.dxf"}));
}

// Through the real compare plug-in: each document window of the compare window hosts its own pair.
TEST(ContravaCompareWindow, EachDocumentHostsItsOwnPairThroughMatchDeck)
{
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const TwoPairs pairs;
    if (!pairs.missing().isEmpty())
        GTEST_SKIP() << pairs.missing().toStdString();
    if (MainFormTest::PluginFolder::isLoaded(MainFormTest::PluginFolder::matchDeckPath()))
        GTEST_SKIP() << "an earlier case of this process holds a compare plug-in";
    RealMatchDeck matchDeck;
    ASSERT_TRUE(matchDeck.ok());
    ContravaMainForm* form = nullptr;
    pairs.compareBoth(app, form);
}

// Through the real compare plug-in, in a process of its own (the plug-in stays loaded): each tab is named
// after its pair, and closing one frees its comparison while the other stays.
TEST(ContravaCompareTabs, EachTabNamesItsPairAndClosingItFreesTheComparison)
{
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const TwoPairs pairs;
    if (!pairs.missing().isEmpty())
        GTEST_SKIP() << pairs.missing().toStdString();
    RealMatchDeck matchDeck;
    ASSERT_TRUE(matchDeck.ok());
    ContravaMainForm* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(pairs.compareBoth(app, form));
    auto* tabs = form->mdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabTexts(tabs), (QStringList{"qcad_flange_lines.a.dxf <-> qcad_flange_lines.b.dxf",
                                           "netdxf_sample_dims.a.dxf <-> netdxf_sample_dims.b.dxf"}));
    // The window keeps its own name: the tabs name the comparisons.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Compare"));

    // Each tab shows its comparison with the compare list beside it.
    HDCompareLogWidget* list = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    ASSERT_NE(list, nullptr);
    for (int index : {0, 1, 0}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        auto* document = dynamic_cast<QWidget*>(form->mdiChild(index));
        EXPECT_TRUE(document->isAncestorOf(list)) << index;
        EXPECT_TRUE(list->isVisibleTo(document)) << index;
    }

    auto* first = dynamic_cast<QWidget*>(form->mdiChild(0));
    ASSERT_NE(first, nullptr);
    QPointer<HDCompareWidgets> comparison(first->findChild<HDCompareWidgets*>());
    QPointer<HDFileViewWidget> view(comparison->getView1());
    QPointer<QWidget> document(first);
    clickTabClose(tabs, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document && !comparison && !view; }, 30000));
    ASSERT_EQ(form->mdiChildCount(), 1);
    EXPECT_EQ(drawingsShownBy(form->mdiChild(0)), (QStringList{pairs.a2, pairs.b2}));
    EXPECT_EQ(tabTexts(tabs), QStringList{"netdxf_sample_dims.a.dxf <-> netdxf_sample_dims.b.dxf"});
}
