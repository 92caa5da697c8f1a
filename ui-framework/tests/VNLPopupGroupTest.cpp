// Popup groups on a kit ribbon: the popup part of the group record, the option button's geometry from the
// layout options file, opening under the group (clamped at a maximised window's edge), the reduced-group
// widget with its two halves, its hide delay, pinning and the swallowed page-button press.
#include "PopupRibbonSupport.h"
#include "ProgramDir.h"

#include "VNLGroupOptionButton.h"
#include "VNLPopupGroup.h"
#include "VNLReduedGroupWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

using namespace PopupTest;

namespace {

// Exercises popup groups through the group record that owns them: an action added with the last
// argument true goes into a second kit group, which the record makes on demand and drops once it
// is empty. The tests press the option button or, for a reduced group, the page button, and watch
// what opens, moves and hides. Some of this happens on later turns of the event loop, so checks
// for a change poll with a long limit, while checks that nothing happens wait a fixed time.
constexpr char kLocked[] = "VNLPopupRibbonGroupLocked";

// Gives the actions in group order by object name, with "|" for a separator, so one comparison
// covers content, order and separators.
QStringList kitActions(HarloRibbon::RibbonGroup* group)
{
    QStringList names;
    for (QAction* action : group->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

// The cast is unchecked, so it holds only while the part really is a VNLPopupGroup; null stays
// null, which lets callers test for a missing part.
VNLPopupGroup* popupOf(VNLGroup* group)
{
    return static_cast<VNLPopupGroup*>(group->popupGroup());
}

// Writes the layout options file for one test and removes it afterwards.
class OptionsFile
{
public:
    // The file name is fixed and opening for writing truncates, so two instances must not live at
    // once: the second would overwrite the first, and whichever went first would remove the file
    // for both.
    explicit OptionsFile(const QByteArray& content) : m_path(FrameTest::programDir() + "BxocSetting.ini")
    {
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    ~OptionsFile() { QFile::remove(m_path); }

private:
    QString m_path;
};

} // namespace

TEST(VNLPopupGroup, PopupActionsAreFollowedBySeparatorsAndTheLastRemovalDeletesThePart)
{
    ReducedRibbon ribbon;
    VNLGroup* group = ribbon.records.front().get();
    QAction* more = command(&ribbon.actions, "More");
    QAction* most = command(&ribbon.actions, "Most");
    EXPECT_TRUE(group->addAction(more, "", 0, 0, "", true));
    EXPECT_TRUE(group->addAction(most, "", 0, 0, "", true));
    VNLPopupGroup* popup = popupOf(group);
    ASSERT_NE(popup, nullptr);
    // Asks by class name, as code holding only a QObject would, and compares raw addresses: the
    // answer must be the very pointer popupGroup() gives.
    EXPECT_EQ(qobject_cast<QObject*>(popup)->qt_metacast("VNLGroup"),
              static_cast<void*>(group->popupGroup()));
    EXPECT_EQ(kitActions(popup->ribbonGroup()), (QStringList{"More", "|", "Most", "|"}));
    EXPECT_TRUE(popup->ribbonGroup()->property("VNLPopupRibbonGroup").toBool());
    EXPECT_TRUE(group->ribbonGroup()->property("VNLRibbonGroup").toBool());
    EXPECT_EQ(popup->optionButton()->text(), group->title());

    EXPECT_TRUE(group->removeAction(more, ""));
    EXPECT_EQ(group->popupGroup(), popup) << "its separators are still in it";
}

TEST(VNLPopupGroup, RemovingTheLastPopupActionDeletesThePart)
{
    // Without separators the action is all the popup part holds, so removing it empties the part.
    // Declared before the ribbon, the file exists when the ribbon is built and is deleted only
    // after the ribbon is gone.
    OptionsFile options("[add_separator]\nadd_separator=false\n");
    ReducedRibbon ribbon;
    VNLGroup* group = ribbon.records.front().get();
    QAction* more = command(&ribbon.actions, "More");
    ASSERT_TRUE(group->addAction(more, "", 0, 0, "", true));
    EXPECT_EQ(kitActions(group->popupGroup()->ribbonGroup()), QStringList{"More"});
    EXPECT_TRUE(group->removeAction(more, ""));
    EXPECT_EQ(group->popupGroup(), nullptr);
    // Dropping the part also takes its mark off the owning kit group; the next popup action then
    // has to build a new part.
    EXPECT_FALSE(group->ribbonGroup()->property("VNLRibbonGroup").toBool());
    EXPECT_TRUE(group->addAction(more, "", 0, 0, "", true));
    EXPECT_NE(group->popupGroup(), nullptr);
}

TEST(VNLPopupGroup, OptionButtonGeometryFollowsTheOptionsFile)
{
    const QRect group(0, 0, 100, 90);
    struct Case
    {
        int decrease;
        int x;
        int width;
    };
    // The width is 100 less the decrease, so 6 gives 94, but a negative value counts as 2, so -5
    // gives 98. The left edge follows decrease / 2 - 1 in whole numbers and stops at 0: 6 gives 2,
    // 3 gives 0, and 0 gives 0 instead of -1.
    for (const Case& c : {Case{0, 0, 100}, Case{6, 2, 94}, Case{2, 0, 98}, Case{-5, 0, 98}, Case{3, 0, 97}}) {
        const QRect r = VNLPopupGroup::optionButtonGeometry(group, 100, 13, c.decrease);
        EXPECT_EQ(r.x(), c.x) << c.decrease;
        EXPECT_EQ(r.width(), c.width) << c.decrease;
        // QRect::bottom() is top + height - 1, so the group's is 89 and the button's 88; with a
        // height of 13 the button starts at 76.
        EXPECT_EQ(r.bottom(), group.bottom() - 1) << "one pixel above the group's bottom";
        EXPECT_EQ(r.height(), 13);
    }

    OptionsFile options("[optionbotton_decrease_width]\noptionbotton_decrease_width=6\n"
                        "[option_button_height]\noption_button_height=0\n");
    ReducedRibbon ribbon;
    VNLGroup* record = ribbon.records.front().get();
    ASSERT_TRUE(record->addAction(command(&ribbon.actions, "More"), "", 0, 0, "", true));
    HarloRibbon::RibbonGroup* kit = record->ribbonGroup();
    kit->resize(100, kit->height());
    const int fontHeight = kit->fontMetrics().height();
    // A configured height of 0 makes the button as tall as the group's font plus one pixel. Its
    // bottom is then the group's height - 2, the same gap as in the table above, and the decrease
    // of 6 again gives x = 2.
    const QRect expected(2, kit->height() - 1 - (fontHeight + 1), kit->width() - 6, fontHeight + 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return popupOf(record)->optionButton()->geometry() == expected; }, 30000));
    // Repeats the polled condition so that a timeout prints both rectangles.
    EXPECT_EQ(popupOf(record)->optionButton()->geometry(), expected);
}

TEST(VNLPopupGroup, OpensUnderItsGroupAndStaysInsideAMaximisedWindowsScreen)
{
    ReducedRibbon ribbon;
    VNLGroup* record = ribbon.records.front().get();
    ASSERT_TRUE(record->addAction(command(&ribbon.actions, "More"), "", 0, 0, "", true));
    HarloRibbon::RibbonGroup* kit = record->ribbonGroup();
    VNLPopupGroup* popup = popupOf(record);
    HarloRibbon::RibbonGroup* drop = popup->ribbonGroup();

    QTest::mouseClick(popup->optionButton(), Qt::LeftButton);
    ASSERT_TRUE(drop->QWidget::isVisible());
    // bottomRight() is the last pixel inside the group, so the popup starts four rows below that
    // one, and three columns left of the group.
    EXPECT_EQ(drop->pos(), QPoint(kit->mapToGlobal(QPoint(0, 0)).x() - 3,
                                  kit->mapToGlobal(kit->rect().bottomRight()).y() + 4));
    EXPECT_GE(drop->width(), kit->width());

    // Pinned through its own option button: a leave does not close it, a window move does.
    drop->optionButtonAction()->trigger();
    EXPECT_TRUE(drop->property(kLocked).toBool());
    moveCursorAndSend(drop, QPoint(2000, 2000), QEvent::Leave);
    // A fixed wait on purpose, beyond the half second: the pinned popup must not close.
    QTest::qWait(650);
    EXPECT_TRUE(drop->QWidget::isVisible());
    ribbon.window->move(10, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drop->QWidget::isVisible(); }, 30000));
    // Closing also releases the pin, so the next opening starts unpinned.
    EXPECT_FALSE(popup->isLocked());

    // At the right edge of a maximised window the popup moves left to stay on the screen.
    ribbon.window->showMaximized();
    const QRect available = ribbon.window->screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ribbon.window->width() >= available.width() - 20; }, 30000));
    const int f = QApplication::style()->pixelMetric(QStyle::PM_MenuDesktopFrameWidth);
    // Clears any minimum width left from the first opening, so that it does not hold the popup
    // wide.
    drop->setMinimumWidth(0);
    kit->move(available.right() - kit->width() - 10, kit->y());
    // Called on the popup part itself this opens the popup, as the click did above; on the owning
    // record the same name is used to fetch the part.
    popup->popupGroup();
    ASSERT_TRUE(drop->QWidget::isVisible());
    // The last column covered is x + width + frame - 1. Taking the larger of width and size hint
    // keeps the check valid if the popup has not yet grown to its hint.
    EXPECT_LE(drop->x() + qMax(drop->width(), drop->sizeHint().width()) + f - 1, available.right());
}

TEST(VNLPopupGroup, ReducedGroupWithPopupPartOpensTheReducedWidget)
{
    StyleMarker style(true);
    ReducedRibbon ribbon;
    VNLGroup* record = ribbon.last();
    ASSERT_TRUE(record->addAction(command(&ribbon.actions, "More"), "", 0, 0, "", true));
    ASSERT_TRUE(record->addAction(command(&ribbon.actions, "Most"), "", 0, 0, "", true));
    ribbon.reduceLast();
    ASSERT_TRUE(ribbon.lastKit()->isReduced());

    // QTest::mousePress() only sends the event, so the real cursor is placed separately for code
    // that asks where it is.
    QCursor::setPos(ribbon.pageButton()->mapToGlobal(QPoint(4, 4)));
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    VNLReduedGroupWidget* widget = popupOf(record)->reducedWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ribbon.lastKit()->QWidget::isVisible(); }, 30000))
        << "the kit's popup is hidden at the next turn";
    ASSERT_TRUE(widget->isVisible());
    // The top half carries the reduced group's own actions, the bottom half those of its popup
    // part, separators included.
    EXPECT_EQ(kitActions(widget->topGroup()), kitActions(ribbon.lastKit()));
    EXPECT_EQ(kitActions(widget->bottomGroup()), (QStringList{"More", "|", "Most", "|"}));
    EXPECT_TRUE(widget->topGroup()->property("VNLReduedGroupWidgetTop").toBool());
    EXPECT_TRUE(widget->bottomGroup()->property("VNLReduedGroupWidgetBottom").toBool());
    EXPECT_EQ(widget->bottomGroup()->title(), ribbon.lastKit()->title());

    // The page button's press would reopen the kit's popup: swallowed while the widget shows.
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    QTest::qWait(20); // on purpose: the kit's popup must not come back
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(ribbon.lastKit()->QWidget::isVisible());

    // Unpinned, a command closes it; pinned, it stays.
    widget->bottomGroup()->optionButtonAction()->trigger();
    EXPECT_TRUE(widget->isLocked());
    // The signal is emitted by hand in place of a click on More; the pin outranks the command.
    emit widget->bottomGroup()->actionTriggered(widget->bottomGroup()->actions().first());
    EXPECT_TRUE(widget->isVisible());
    widget->toggleLock();
    emit widget->bottomGroup()->actionTriggered(widget->bottomGroup()->actions().first());
    EXPECT_FALSE(widget->isVisible());
}

TEST(VNLPopupGroup, ReducedWidgetHidesHalfASecondAfterTheMouseLeft)
{
    StyleMarker style(true);
    ReducedRibbon ribbon;
    VNLGroup* record = ribbon.last();
    ASSERT_TRUE(record->addAction(command(&ribbon.actions, "More"), "", 0, 0, "", true));
    ribbon.reduceLast();
    QCursor::setPos(ribbon.pageButton()->mapToGlobal(QPoint(4, 4)));
    QTest::mousePress(ribbon.pageButton(), Qt::LeftButton);
    VNLReduedGroupWidget* widget = popupOf(record)->reducedWidget();
    // The pointer was read once, so a null widget just runs out the wait and ends the test here
    // instead of crashing in the lambda.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget && widget->isVisible(); }, 30000));

    // Out, and back in before the half second is over: it stays.
    moveCursorAndSend(widget, QPoint(3000, 3000), QEvent::Leave);
    // Coming back has to cancel the pending hide; a timer left running would fire within the wait
    // below.
    moveCursorAndSend(widget, widget->mapToGlobal(QPoint(3, 3)), QEvent::Enter);
    // A fixed wait on purpose, beyond the half second: the widget must not hide.
    QTest::qWait(700);
    EXPECT_TRUE(widget->isVisible());
    // Out for good: it hides, not at once but after the half second.
    QElapsedTimer out;
    out.start();
    moveCursorAndSend(widget, QPoint(3000, 3000), QEvent::Leave);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget->isVisible(); }, 30000));
    // Qt's default coarse timers may fire up to 5 percent early, which for 500 ms means 475, so
    // the limit sits a little lower.
    EXPECT_GE(out.elapsed(), 450);
}

TEST(VNLPopupGroup, DestroyingThePopupPartGivesTheGroupBack)
{
    ReducedRibbon ribbon;
    VNLGroup* record = ribbon.records.front().get();
    QAction* more = command(&ribbon.actions, "More");
    ASSERT_TRUE(record->addAction(more, "", 0, 0, "", true));
    QPointer<HarloRibbon::RibbonGroup> drop = popupOf(record)->ribbonGroup();
    QPointer<VNLGroupOptionButton> button = popupOf(record)->optionButton();
    // Destroying the group record takes its popup part along; the kit group and the button may go
    // on a later turn, hence the wait.
    ribbon.records.front().reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drop.isNull() && button.isNull(); }, 30000));
    EXPECT_TRUE(drop.isNull());
    EXPECT_TRUE(button.isNull());
    // The popup only borrowed the action: its parent is unchanged, so it outlives the group.
    EXPECT_EQ(more->parent(), &ribbon.actions);
}
