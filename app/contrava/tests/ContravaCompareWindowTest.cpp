// Compare requests: one compare window, one more document window per request, each showing its own pair.
#include "ContravaApp.h"
#include "ContravaMDIChild.h"
#include "ContravaUIFacade.h"
#include "ContravaWorkspaceFrame.h"
#include "MainFormTestSupport.h"

#include "workspaces/HDCompareWidgets.h"
#include "workspaces/HDFileViewWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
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
    const QString path = QStringLiteral(CONTRAVA_DATA_DIR "/dxf-pairs/%1.%2.dxf").arg(name).arg(QChar(side));
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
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
}

// Through the real compare plug-in: each document window of the compare window hosts its own pair.
TEST(ContravaCompareWindow, EachDocumentHostsItsOwnPairThroughMatchDeck)
{
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    if (!QFileInfo::exists(QStringLiteral(CONTRAVA_MATCHDECK_FILE)))
        GTEST_SKIP() << "the compare plug-in " CONTRAVA_MATCHDECK_FILE " is not built";
    const QString a1 = pairFile(QStringLiteral("qcad_flange_lines"), 'a');
    const QString b1 = pairFile(QStringLiteral("qcad_flange_lines"), 'b');
    const QString a2 = pairFile(QStringLiteral("netdxf_sample_dims"), 'a');
    const QString b2 = pairFile(QStringLiteral("netdxf_sample_dims"), 'b');
    if (a1.isEmpty() || a2.isEmpty() || b1.isEmpty() || b2.isEmpty())
        GTEST_SKIP() << "the drawing pairs of ../shared/data/dxf-pairs are absent";
    if (MainFormTest::PluginFolder::isLoaded(MainFormTest::PluginFolder::matchDeckPath()))
        GTEST_SKIP() << "an earlier case of this process holds a compare plug-in";
    RealMatchDeck matchDeck;
    ASSERT_TRUE(matchDeck.ok());

    app->slotRunCompare(a1, b1);
    app->slotRunCompare(a2, b2);
    ContravaMainForm* form = app->currentCompareMainForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->mdiChildCount(), 2);
    const bool shown = QTest::qWaitFor(
        [&] {
            return drawingsShownBy(form->mdiChild(0)) == QStringList{a1, b1} &&
                   drawingsShownBy(form->mdiChild(1)) == QStringList{a2, b2};
        },
        60000);
    EXPECT_TRUE(shown) << drawingsShownBy(form->mdiChild(0)).join(", ").toStdString() << " / "
                       << drawingsShownBy(form->mdiChild(1)).join(", ").toStdString();
}
