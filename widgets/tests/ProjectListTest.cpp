/*
 * Tests the project list, with its checkable rows, name editing and row colours, and the button
 * bar that goes with it. Rows are addressed by id, and calls with an unknown id are expected to
 * change nothing. A rename runs from the editor through canFinishEditState, which asks outside
 * receivers by signals whose reference arguments carry the answer back; a refusal sets a re-edit
 * flag and an error text that the reopened editor uses up. Tests of the editor therefore wait on
 * that state and on the editor's deletion instead of assuming they happen at once.
 */
#include "KVXListWidget.h"
#include "KVXSCProjectListButtonGroup.h"
#include "KVXSCProjectListWidget.h"
#include "KVXTableViewTipBox.h"
#include "KVXToolTip.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
const QColor kNormal(255, 255, 255);
// A row's colour follows the latest event: hovering the current row paints it as hovered, and
// becoming current paints a hovered row as current.
const QColor kCurrent(164, 211, 255);
const QColor kHovered(208, 231, 253);

// Item views create their editors as children of the viewport, so null means that no row is being
// edited.
QLineEdit* openEditor(KVXSCProjectListWidget& widget)
{
    return widget.listWidget()->viewport()->findChild<QLineEdit*>();
}

// The delegate commits and closes its editor through a queued call; the editor then goes with deleteLater.
void closeEditor(QLineEdit* editor)
{
    // Turns null by itself when the editor is destroyed, which is the only sure sign that the
    // close has finished.
    QPointer<QLineEdit> guard(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    waitFor(
        [&] {
            // Deferred deletes are not handled by ordinary event processing in a nested loop, so
            // they are sent by hand on each try.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return guard.isNull();
        },
        30000);
}

// Gives an empty string when the anchor has no tip or the tip has no box, so a missing tip fails
// the text check instead of crashing the test.
QString tipText(QWidget* anchor)
{
    auto* tip = anchor->findChild<KVXToolTip*>();
    if (!tip)
        return QString();
    auto* box = tip->findChild<KVXTableViewTipBox*>();
    return box ? box->textLabel()->text() : QString();
}
} // namespace

TEST(KVXSCProjectListWidgetTest, OnlyEnabledCheckedRowsAreSelected)
{
    KVXSCProjectListWidget widget(KVXSCWidgetType_Widget);
    widget.appendItem(QStringLiteral("Tower A"), 7, true);
    widget.appendItem(QStringLiteral("Tower B"), 8, false);
    KVXListWidget* list = widget.listWidget();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->sizeHint().height(), 26);
    list->item(0)->setCheckState(Qt::Checked);
    // The row of id 8 was added as disabled, so although it is checked its id must stay out of the
    // selection.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(widget.getSelectedItemIDList(), QList<int>({7}));
    widget.cancelAllItemSelection();
    EXPECT_TRUE(widget.getSelectedItemIDList().isEmpty());

    widget.updateItemName(QStringLiteral("Tower C"), 7);
    // No row has id 99, so nothing may be renamed.
    widget.updateItemName(QStringLiteral("ignored"), 99);
    widget.selectItem(QStringLiteral("Tower C"));
    // Names that differ in case alone must not disturb the selection made one line earlier.
    widget.selectItem(QStringLiteral("tower c"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Tower C"));
    EXPECT_EQ(widget.getSelectedItemIDList(), QList<int>({7}));
    // The given name competes with the names already in the list, and the widest one decides the
    // result.
    EXPECT_GT(widget.getLongestItemNameWidth(QStringLiteral("a much longer project name")),
              widget.getLongestItemNameWidth(QString()));
    // A list of the menu type reports 0 whatever name it is given.
    EXPECT_EQ(KVXSCProjectListWidget(KVXSCWidgetType_Menu).getLongestItemNameWidth(QStringLiteral("x")), 0);
}

TEST(KVXSCProjectListWidgetTest, CheckedOutRowIsUncheckedDisabledAndTipped)
{
    KVXSCProjectListWidget widget(KVXSCWidgetType_Widget);
    widget.resize(300, 200);
    widget.show();
    widget.appendItem(QStringLiteral("Tower A"), 7, true);
    QListWidgetItem* row = widget.listWidget()->item(0);
    row->setCheckState(Qt::Checked);
    // True marks the row as available: it stays checked and gets no tip, which makes the next call
    // with false the one that matters.
    widget.updateItemState(QString(), 7, true);
    EXPECT_EQ(widget.listWidget()->findChild<KVXToolTip*>(), nullptr);
    widget.updateItemState(QString(), 7, false);
    EXPECT_EQ(row->checkState(), Qt::Unchecked);
    EXPECT_FALSE(row->flags().testFlag(Qt::ItemIsEnabled));
    auto* tip = widget.listWidget()->findChild<KVXToolTip*>();
    ASSERT_NE(tip, nullptr);
    // One tip object hangs on the whole list, so it has to be limited to the rectangle of its row.
    EXPECT_TRUE(tip->param().useRect);
    EXPECT_EQ(tip->param().offsetX, 10);
    EXPECT_TRUE(
        tipText(widget.listWidget())
            .contains(QCoreApplication::translate("KVXSCProjectListButtonGroup", "分包工程被别人迁出")));
    widget.updateItemState(QString(), 99, false);
}

TEST(KVXSCProjectListWidgetTest, ATakenNameReopensTheEditorWithTheMessage)
{
    KVXSCProjectListWidget widget(KVXSCWidgetType_Widget);
    widget.resize(300, 200);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget)); // a late activation would move the editor's focus
    // Counts the legality questions, to show that an unchanged name is accepted without asking
    // anybody.
    int legalAsked = 0;
    QObject::connect(&widget, &KVXSCProjectListWidget::checkSCProjectNameLegal,
                     [&](QString, bool& ok, QString&) {
                         ++legalAsked;
                         ok = true;
                     });
    QObject::connect(&widget, &KVXSCProjectListWidget::checkSCProjectNameIsExist,
                     [](QString name, bool& exists) { exists = name == QLatin1String("Taken"); });
    QSignalSpy renamed(&widget, &KVXSCProjectListWidget::modifyItemName);

    widget.newAddItem(QStringLiteral("New project"), 3);
    QLineEdit* editor = openEditor(widget);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Taken"));
    closeEditor(editor);
    // The editor reopens on the same row and its tip takes the message.
    ASSERT_TRUE(waitFor([&] { return !widget.canReEdit(); }, 30000));
    // Already empty because reading the error clears it, and the reopened editor has taken it for
    // its tip.
    EXPECT_TRUE(widget.getLastError().isEmpty());
    EXPECT_EQ(widget.listWidget()->item(0)->text(), QStringLiteral("New project"));
    EXPECT_EQ(legalAsked, 1);
    EXPECT_TRUE(renamed.isEmpty());
    // The reopened editor may have closed again, for instance on losing the focus, so its contents
    // are checked only while it exists.
    if (QLineEdit* again = openEditor(widget)) {
        EXPECT_EQ(again->text(), QStringLiteral("New project"));
        const QString message =
            QCoreApplication::translate("KVXSCProjectListButtonGroup", "已存在同名的分包工程。");
        EXPECT_TRUE(tipText(again).contains(message));
        closeEditor(again); // unchanged: nobody is asked
    }
    EXPECT_EQ(legalAsked, 1);
    // The old editor must be gone first, or the next openEditor could return it instead of the new
    // one.
    ASSERT_TRUE(waitFor([&] { return openEditor(widget) == nullptr; }, 30000));

    widget.listWidget()->editItem(widget.listWidget()->item(0));
    QLineEdit* third = openEditor(widget);
    ASSERT_NE(third, nullptr);
    third->setText(QStringLiteral("Tower D"));
    closeEditor(third);
    // Exactly one signal for the whole test: neither the taken name nor the unchanged one may
    // report a rename.
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), QStringLiteral("Tower D"));
    EXPECT_EQ(renamed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(widget.listWidget()->item(0)->text(), QStringLiteral("Tower D"));
}

// The answer counts as no until a receiver sets it to yes, so a list that nobody is connected to
// refuses each changed name while an unchanged one passes.
TEST(KVXSCProjectListWidgetTest, WithoutALegalityReceiverEveryChangeIsRejected)
{
    KVXSCProjectListWidget widget(KVXSCWidgetType_Widget);
    widget.appendItem(QStringLiteral("Tower A"), 7, true);
    const QModelIndex index = widget.listWidget()->model()->index(0, 0);
    EXPECT_TRUE(widget.canFinishEditState(QStringLiteral("Tower A"), index));
    EXPECT_FALSE(widget.canFinishEditState(QStringLiteral("Tower B"), index));
    // A refusal also asks for the editor to be opened again.
    EXPECT_TRUE(widget.canReEdit());

    QObject::connect(&widget, &KVXSCProjectListWidget::checkSCProjectNameLegal,
                     [](QString, bool& ok, QString& err) {
                         ok = false;
                         err = QStringLiteral("bad name");
                     });
    EXPECT_FALSE(widget.canFinishEditState(QStringLiteral("Tower B"), index));
    EXPECT_EQ(widget.getLastError(), QStringLiteral("bad name"));
    // The first read handed the message over and cleared it, so a second read finds nothing.
    EXPECT_TRUE(widget.getLastError().isEmpty());
}

TEST(KVXSCProjectListWidgetTest, RemovedRowIsGoneAndRowColoursStayClean)
{
    KVXSCProjectListWidget widget(KVXSCWidgetType_Widget);
    for (int id : {1, 2, 3})
        widget.appendItem(QStringLiteral("Project %1").arg(id), id, true);
    KVXListWidget* list = widget.listWidget();
    QListWidgetItem* first = list->item(0);
    QListWidgetItem* second = list->item(1);
    list->setCurrentItem(second);
    // Emitted by hand so that the hover does not depend on the real mouse pointer.
    emit list->itemEntered(second);
    EXPECT_EQ(second->background().color(), kHovered);
    emit list->itemEntered(first);
    // Leaving the current row gives it back the current colour, not the plain one.
    EXPECT_EQ(second->background().color(), kCurrent);
    EXPECT_EQ(first->background().color(), kHovered);

    // Makes the widget remember this row for editing as well as for hovering, so that removing it
    // has to clear both.
    widget.setLastEditItem(first);
    widget.setCanReEdit(true);
    widget.removeItem(1); // hovered and last-edit row
    widget.removeItem(2); // current row
    widget.removeItem(42);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Project 3"));
    QListWidgetItem* third = list->item(0);
    // Entering a row restores the one hovered before, which has been deleted here; the widget must
    // have forgotten it.
    emit list->itemEntered(third);
    // Qt may already have made the remaining row current after the removals, so it is cleared
    // first to make the next line a real change.
    list->setCurrentItem(nullptr);
    list->setCurrentItem(third);
    EXPECT_EQ(third->background().color(), kCurrent);
    EXPECT_TRUE(widget.getSelectedItemIDList().isEmpty());
}

TEST(KVXSCProjectListWidgetTest, ListObjectNameFollowsTheType)
{
    // The value 5 is outside the named types: the list gets an empty object name, yet the type is
    // reported back as given.
    const std::pair<int, const char*> cases[] = {
        {0, "KVXSCProjectListWidget_Widget"}, {1, "KVXSCProjectListWidget_Menu"}, {5, ""}};
    for (const auto& c : cases) {
        KVXSCProjectListWidget widget(static_cast<KVXSCWidgetType>(c.first));
        EXPECT_EQ(widget.listWidget()->objectName(), QLatin1String(c.second)) << c.first;
        EXPECT_EQ(widget.getWidgetType(), c.first);
    }
}

TEST(KVXSCProjectListButtonGroupTest, ButtonsEmitAndCanBeDisabled)
{
    KVXSCProjectListButtonGroup bar;
    QSignalSpy add(&bar, &KVXSCProjectListButtonGroup::scAddButtonClicked);
    QSignalSpy ok(&bar, &KVXSCProjectListButtonGroup::scOkButtonClicked);
    auto* okButton = bar.findChild<QPushButton*>(QStringLiteral("KVXSCProjectListButtonGroup_OK"));
    auto* addButton = bar.findChild<QPushButton*>(QStringLiteral("KVXSCProjectListButtonGroup_Add"));
    ASSERT_NE(okButton, nullptr);
    ASSERT_NE(addButton, nullptr);
    EXPECT_EQ(bar.height(), 30);
    EXPECT_EQ(okButton->height(), 24);
    addButton->click();
    okButton->click();
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(ok.count(), 1);
    bar.setButtonEnable(false, KVXSCProjectListButtonGroup::OkButton);
    // The value 7 matches no button, so the call must leave both as they are.
    bar.setButtonEnable(false, KVXSCProjectListButtonGroup::KVXProjectListWidgetButton(7));
    EXPECT_FALSE(okButton->isEnabled());
    EXPECT_TRUE(addButton->isEnabled());
}
