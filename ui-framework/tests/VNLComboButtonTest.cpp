// Combo buttons: the chosen entry becomes the face and the command of the button, by its change flags;
// a longer text lays the ribbon group out again; the group-button form and its builder.
#include "RibbonTestSupport.h"

#include "VNLComboButton.h"
#include "VNLComboButton2.h"
#include "VNLComboButton2Builder.h"

#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace RibbonTest;

namespace {

// Each call makes a new icon with its own cache key, which lets a test tell which entry's icon a
// button shows.
QIcon colourIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Counts the action-changed events a widget receives.
class ActionChangedCounter : public QObject
{
public:
    int count = 0;
    // Returns false so that the event still reaches the watched widget; swallowing it would stop
    // the layout being tested.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionChanged)
            ++count;
        return false;
    }
};

} // namespace

// With flags 1 the icon follows the choice and the text stays "Shapes"; with flags 3 both follow.
// The tool tip follows in both cases.
TEST(VNLComboButton, ChangeFlagsDecideTextAndIcon)
{
    struct Case
    {
        int flags;
        bool textFollows;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        VNLComboButton button;
        // The flags come before the entries because the first mapped entry is taken over as soon
        // as it is added: with flags 3 the text is "Line" before anything is triggered.
        button.setChangeFlags(c.flags);
        button.setText("Shapes");
        button.addAction(colourIcon(Qt::red), "Line", true);
        QAction* arc = button.addAction(colourIcon(Qt::blue), "Arc", true);
        EXPECT_EQ(button.text(), c.textFollows ? "Line" : "Shapes");
        arc->trigger();
        EXPECT_EQ(button.currentIndex(), 1);
        EXPECT_EQ(button.defaultAction(), arc);
        EXPECT_EQ(button.text(), c.textFollows ? "Arc" : "Shapes") << c.flags;
        // QIcon has no equality operator, so the cache keys are compared.
        EXPECT_EQ(button.icon().cacheKey(), arc->icon().cacheKey()) << c.flags;
        EXPECT_EQ(button.toolTip(), "Arc");
    }
}

TEST(VNLComboButton, UnknownNameAndUnmappedEntriesChangeNothing)
{
    VNLComboButton button;
    QAction* line = button.addAction(QIcon(), "Line", true);
    // With false the entry stays outside the choice: triggering it changes nothing, and count()
    // and actions() leave it out.
    QAction* plain = button.addAction(QIcon(), "Plain", false);
    button.doChangeNameIcon("Nothing");
    plain->trigger();
    EXPECT_EQ(button.defaultAction(), line);
    EXPECT_EQ(button.count(), 1);
    EXPECT_EQ(button.actions(), QList<QAction*>{line});
}

TEST(VNLComboButton, OneClickRunsTheChosenCommandOnce)
{
    VNLComboButton button;
    QAction* line = button.addAction(QIcon(), "Line", true);
    QSignalSpy runs(line, &QAction::triggered);
    button.resize(80, 30);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 15));
    // The button and its current entry are linked, and a second path between them would show here
    // as two runs for one click.
    EXPECT_EQ(runs.count(), 1);
}

TEST(VNLComboButton, LongerChosenTextLaysTheGroupOutAgain)
{
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonGroup* group = bar.addPage("Home")->addGroup("Draw");
    auto* button = new VNLComboButton;
    button->addAction(QIcon(), "Arc", true);
    QAction* longer = button->addAction(QIcon(), "Polyline with bulges", true);
    group->addWidget(button);
    ActionChangedCounter counter;
    group->installEventFilter(&counter);
    // Delivers what building the group has queued, so that after the reset the counter sees just
    // the events caused by the new choice.
    QCoreApplication::sendPostedEvents();
    counter.count = 0;
    longer->trigger();
    QCoreApplication::sendPostedEvents(group, QEvent::ActionChanged);
    // More than one event is fine; none would mean the group keeps the width of the shorter text.
    EXPECT_GE(counter.count, 1);
}

TEST(VNLComboButton2, MainActionFollowsTheChoiceAndBuilderBuildsOnce)
{
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonGroup* group = bar.addPage("Home")->addGroup("Draw");
    VNLComboButton2Builder builder(Qt::ToolButtonTextUnderIcon);
    VNLComboButton2* combo = builder.comboButton(group);
    ASSERT_NE(combo, nullptr);
    // A second call for the same group returns the combo already built.
    EXPECT_EQ(builder.comboButton(group), combo);
    QAction* line = combo->addAction(colourIcon(Qt::red), "Line", true);
    QAction* arc = combo->addAction(colourIcon(Qt::blue), "Arc", true);
    ASSERT_TRUE(group->actions().contains(combo->mainAction()));
    EXPECT_EQ(combo->mainAction()->iconText(), "Line");
    QSignalSpy arcRuns(arc, &QAction::triggered);
    QSignalSpy lineRuns(line, &QAction::triggered);
    arc->trigger();
    EXPECT_EQ(combo->mainAction()->iconText(), "Arc");
    combo->mainAction()->trigger();
    // One run comes from triggering the entry itself and one through the main action, which now
    // stands for "Arc" and no longer for "Line".
    EXPECT_EQ(arcRuns.count(), 2);
    EXPECT_EQ(lineRuns.count(), 0);

    // The combo goes with the builder and takes its group action along.
    QAction* mainAction = combo->mainAction();
    // The pointer was fetched beforehand and is just compared from here on, as the action may be
    // gone.
    builder.deleteComboButton();
    EXPECT_FALSE(group->actions().contains(mainAction));
    EXPECT_EQ(builder.builtComboButton(), nullptr);
}
