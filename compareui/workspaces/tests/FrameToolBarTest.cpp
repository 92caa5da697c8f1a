// The frame tool bar: a compare frame shown without a ribbon puts its commands on a VNLToolBar, which the
// frame layouts place on top of the frame.
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "IVNLActionContainer.h"
#include "IVNLFrame.h"
#include "VNLAction.h"
#include "VNLFrame.h"
#include "VNLNormalFrameLayout.h"
#include "workspaces/caddb/TCADDifferFrameFactory.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/shared/VNLToolBar.h"

#include <QAction>
#include <QLayout>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FrameKind
{
    const char* name;
    IVNLFrame* (*make)(QWidget*, IVNLFrame*, IVNLUIService*, const QString&, const QString&);
};

class FrameToolBarTest : public ::testing::TestWithParam<FrameKind>
{
protected:
    void SetUp() override { viewparts::ensureApp(); }
};

// A frame that lays its items out in a stack and makes the frame tool bar a compare frame makes.
class StackFrame : public VNLFrame
{
public:
    IVNLFrameLayout* createFrameLayout() override
    {
        return new VNLNormalFrameLayout(this, nullptr, 1, false);
    }
    IVNLToolBar* createToolBar() override { return VNLToolBar::createFrameToolBar(this); }
};

} // namespace

TEST_P(FrameToolBarTest, FrameWithoutRibbonShowsItsCommandsOnTop)
{
    IVNLFrame* made = GetParam().make(nullptr, nullptr, nullptr, QString(), QString());
    auto* widget = dynamic_cast<QWidget*>(made);
    ASSERT_NE(widget, nullptr);
    std::unique_ptr<QWidget> owner(widget);
    auto* bar = dynamic_cast<VNLToolBar*>(made->getToolBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(widget->layout(), nullptr);
    EXPECT_EQ(widget->layout()->menuBar(), bar->toolBarWidget());

    IVNLActionContainer* container = made->getActionContainer();
    ASSERT_NE(container, nullptr);
    for (const char* name : {"acCompare", "acPan", "acOverlayView", "acSideBySide"}) {
        auto* action = dynamic_cast<VNLAction*>(container->findAction(QString::fromLatin1(name)));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(bar->toolBarWidget()->actions().contains(action->qAction())) << name;
    }

    widget->resize(1000, 700);
    widget->show();
    widget->layout()->activate();
    QToolBar* toolBar = bar->toolBarWidget();
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_EQ(toolBar->geometry().top(), 0);
    // The frame's content lies under the tool bar.
    QLayout* layout = widget->layout();
    ASSERT_GT(layout->count(), 0);
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* content = layout->itemAt(i)->widget()) {
            EXPECT_GT(content->geometry().top(), toolBar->geometry().bottom()) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameToolBarTest,
                         ::testing::Values(FrameKind{"Drawing", &createHDDifferFrame},
                                           FrameKind{"Picture", &createImageDifferFrame},
                                           FrameKind{"Database", &createTCADDifferFrame}),
                         [](const ::testing::TestParamInfo<FrameKind>& info) {
                             return std::string(info.param.name);
                         });

// The stack layout puts the tool bar on top too, and the tool bar offers what the frame placed on it.
TEST(FrameToolBar, StackLayoutShowsTheToolBarAboveTheItem)
{
    viewparts::ensureApp();
    StackFrame frame;
    frame.init(nullptr, nullptr, QString());
    auto* bar = dynamic_cast<VNLToolBar*>(frame.getToolBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(frame.layout(), nullptr);
    EXPECT_EQ(frame.layout()->menuBar(), bar->toolBarWidget());
    VNLAction* action =
        frame.addAction(QStringLiteral("acOpen"), QStringLiteral("Open"), QString(), QString());
    bar->addAction(QStringLiteral("PAGE"), QStringLiteral("Group"), QStringLiteral("acOpen"), QString(), 0, 0,
                   QString(), false);
    EXPECT_EQ(bar->toolBarWidget()->actions(), QList<QAction*>{action->qAction()});
}
