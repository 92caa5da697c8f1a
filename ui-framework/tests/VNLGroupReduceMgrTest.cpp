// Reduced groups on a narrowed kit ribbon: the pinnable popup of the product's style (500 ms hide, re-entry,
// the swallowed page-button press, pinning, unpinning by a window move or a page change) and the reduced
// state signals without that style.
#include "PopupRibbonSupport.h"

#include "VNLGroupReduceMgr.h"
#include "VNLMainForm.h"
#include "VNLRibbonBarBuilder.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace PopupTest;

namespace {

constexpr char kReducedPopup[] = "VNLRibbonReducedPopup";
constexpr char kLocked[] = "VNLPopupRibbonGroupLocked";

bool flag(QObject* object, const char* name)
{
    return object->property(name).toBool();
}

// Opens the reduced group's popup through its page button.
void openPopup(ReducedRibbon& ribbon)
{
    QCursor::setPos(ribbon.pageButton()->mapToGlobal(QPoint(4, 4)));
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    QTest::mouseRelease(ribbon.pageButton(), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return ribbon.lastKit()->QWidget::isVisible(); }, 30000);
}

QPoint outsideBoth(ReducedRibbon& ribbon)
{
    return ribbon.window->mapToGlobal(QPoint(5, ribbon.window->height() - 5));
}

} // namespace

TEST(VNLGroupReduceMgr, ReducedGroupOpensAsPinnablePopupAndHidesHalfASecondAfterTheMouseLeft)
{
    StyleMarker style(true);
    ReducedRibbon ribbon;
    ribbon.reduceLast();
    ASSERT_TRUE(ribbon.lastKit()->isReduced());
    ASSERT_NE(ribbon.pageButton(), nullptr);
    ASSERT_EQ(ribbon.last()->reduceManager()->pageButton(), ribbon.pageButton());

    openPopup(ribbon);
    HarloRibbon::RibbonGroup* group = ribbon.lastKit();
    ASSERT_TRUE(group->QWidget::isVisible());
    EXPECT_EQ(group->windowType(), Qt::Window) << "a frameless window, not the kit's grabbing popup";
    EXPECT_TRUE(group->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(flag(group, kReducedPopup));
    EXPECT_TRUE(flag(group, "VNLReduedGroupWidget"));
    EXPECT_TRUE(group->isOptionButtonVisible());

    // Out, and back in before the half second is over: it stays.
    moveCursorAndSend(group, outsideBoth(ribbon), QEvent::Leave);
    moveCursorAndSend(group, group->mapToGlobal(QPoint(5, 5)), QEvent::Enter);
    // A fixed wait on purpose, beyond the half second: the popup must not hide.
    QTest::qWait(700);
    EXPECT_TRUE(group->QWidget::isVisible());

    // Out for good: it hides, not at once but after the half second.
    QElapsedTimer out;
    out.start();
    moveCursorAndSend(group, outsideBoth(ribbon), QEvent::Leave);
    EXPECT_TRUE(group->QWidget::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !group->QWidget::isVisible(); }, 30000));
    EXPECT_GE(out.elapsed(), 450);
    EXPECT_FALSE(flag(group, kReducedPopup));
    EXPECT_FALSE(group->isOptionButtonVisible());
    EXPECT_EQ(group->windowType(), Qt::Popup) << "back to the kit's popup until the next press";
}

TEST(VNLGroupReduceMgr, ActivationChangeOutsideHidesAtOnceAndPagePressIsSwallowed)
{
    StyleMarker style(true);
    ReducedRibbon ribbon;
    ribbon.reduceLast();
    openPopup(ribbon);
    HarloRibbon::RibbonGroup* group = ribbon.lastKit();
    ASSERT_TRUE(flag(group, kReducedPopup));

    // The press that would close the popup and open it again is swallowed.
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    QTest::mouseRelease(ribbon.pageButton(), Qt::LeftButton);
    EXPECT_TRUE(group->QWidget::isVisible());
    EXPECT_FALSE(ribbon.pageButton()->isDown());

    moveCursorAndSend(group, outsideBoth(ribbon), QEvent::ActivationChange);
    EXPECT_FALSE(group->QWidget::isVisible());
}

TEST(VNLGroupReduceMgr, PinSurvivesLeavingAndWindowMoveUnpins)
{
    StyleMarker style(true);
    ReducedRibbon ribbon;
    ribbon.reduceLast();
    openPopup(ribbon);
    HarloRibbon::RibbonGroup* group = ribbon.lastKit();
    QSignalSpy commands(group, &HarloRibbon::RibbonGroup::actionTriggered);

    QTest::mouseClick(VNLGroup::findOptionButton(group), Qt::LeftButton);
    EXPECT_TRUE(flag(group, kLocked));
    EXPECT_TRUE(group->QWidget::isVisible()) << "pinning keeps the popup open";
    EXPECT_EQ(commands.count(), 0) << "the option button is no command of the group while it pins";

    moveCursorAndSend(group, outsideBoth(ribbon), QEvent::Leave);
    // A fixed wait on purpose, beyond the half second: the pinned popup must not hide.
    QTest::qWait(700);
    EXPECT_TRUE(group->QWidget::isVisible());

    ribbon.window->move(40, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !group->QWidget::isVisible(); }, 30000));
    EXPECT_FALSE(flag(group, kLocked));

    // Pin, then the builder's call unpins and closes. A fixed wait on purpose: the kit ignores a press
    // within 150 ms of its popup closing, and a wait lasts at least as long as asked.
    QTest::qWait(200);
    openPopup(ribbon);
    ASSERT_TRUE(group->QWidget::isVisible());
    ribbon.last()->setReduceState(true);
    EXPECT_TRUE(flag(group, kLocked));
    ribbon.last()->setReduceState(false);
    EXPECT_FALSE(flag(group, kLocked));
    EXPECT_FALSE(group->QWidget::isVisible());
}

namespace {
class BuilderForm : public VNLMainForm
{
public:
    BuilderForm() { createToolBarBuilder(); }
};
} // namespace

TEST(VNLGroupReduceMgr, PageChangeUnpinsUnlessTheBuilderKeepsPinnedGroups)
{
    BuilderForm form; // installs the product's ribbon style, which sets the marker
    ASSERT_TRUE(QCoreApplication::instance()->property("VNLHWMRibbonStyle").toBool());
    ReducedRibbon ribbon(&form);
    HarloRibbon::RibbonBar* bar = form.ribbonBar();
    bar->setCurrentPage(bar->getPageCount() - 2);
    ribbon.reduceLast();
    ASSERT_TRUE(ribbon.lastKit()->isReduced());
    HarloRibbon::RibbonGroup* group = ribbon.lastKit();

    for (const bool keep : {false, true}) {
        form.getToolBarBuilder()->setOptionFlag(keep);
        QTest::qWait(200); // on purpose: past the kit's 150 ms guard against a press after a close
        openPopup(ribbon);
        ASSERT_TRUE(group->QWidget::isVisible()) << keep;
        ribbon.last()->setReduceState(true);
        bar->setCurrentPage(bar->getPageCount() - 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !group->QWidget::isVisible(); }, 30000)) << keep;
        EXPECT_EQ(flag(group, kLocked), keep);
        bar->setCurrentPage(bar->getPageCount() - 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return group->QWidget::isVisible() == keep; }, 30000))
            << "a kept pin shows the group again on its page";
        ribbon.last()->setReduceState(false);
        EXPECT_FALSE(group->QWidget::isVisible());
    }
}

TEST(VNLGroupReduceMgr, WithoutTheStyleOnlyTheReducedStateIsFollowed)
{
    StyleMarker style(false);
    ReducedRibbon ribbon;
    VNLGroupReduceMgr* manager = ribbon.last()->reduceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isStyleActive());
    QSignalSpy changed(manager, &VNLGroupReduceMgr::reducedChanged);
    QSignalSpy shown(manager, &VNLGroupReduceMgr::reducedGroupShow);
    QSignalSpy hidden(manager, &VNLGroupReduceMgr::reducedGroupHide);

    ribbon.reduceLast();
    ASSERT_EQ(changed.count(), 1) << "reducing hides the group, which tells the change";
    EXPECT_TRUE(changed.last().at(0).toBool());
    hidden.clear();
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    HarloRibbon::RibbonGroup* group = ribbon.lastKit();
    ASSERT_TRUE(group->QWidget::isVisible());
    EXPECT_EQ(group->windowType(), Qt::Popup) << "the kit's own popup";
    EXPECT_FALSE(flag(group, kReducedPopup));
    group->hide();

    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
}
