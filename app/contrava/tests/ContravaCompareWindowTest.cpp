// Compare requests: one compare window, one more document window per request, each showing its own pair.
#include "ContravaApp.h"
#include "ContravaMDIChild.h"
#include "ContravaUIFacade.h"
#include "ContravaWorkspaceFrame.h"
#include "MainFormTestSupport.h"

#include <QSignalSpy>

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
