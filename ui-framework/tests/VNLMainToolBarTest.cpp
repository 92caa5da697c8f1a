// Frame tool bars on the real builder and kit ribbon: hide and show rebuild the same ribbon, unknown
// actions, clear, the combo encoding and same-named groups on two pages.
#include "RibbonTestSupport.h"

#include "IVNLDropDownMenu.h"
#include "VNLComboButton.h"
#include "VNLDropDownMenu.h"
#include "VNLMainToolBar.h"
#include "VNLRibbonBarBuilder.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace RibbonTest;

namespace {

// Remembers the popup mode of every action the builder is handed.
class RecordingBuilder : public VNLRibbonBarBuilder
{
public:
    using VNLRibbonBarBuilder::VNLRibbonBarBuilder;
    void addAction(const QString& page, const QString& group, QAction* action, const QString& menuPath,
                   int style, int popupMode, const QString& beforeName, bool inPopup) override
    {
        // Noted before the call is passed on, so the list holds the value exactly as the tool bar
        // encoded it, and the real ribbon is still built.
        popupModes << popupMode;
        VNLRibbonBarBuilder::addAction(page, group, action, menuPath, style, popupMode, beforeName, inPopup);
    }
    QList<int> popupModes;
};

struct ToolBarFixture
{
    ToolBarFixture()
        : container(makeContainer({"Line", "Arc", "Circle", "Copy", "Paste", "Zoom", "Pan", "Export"})),
          builder(&bar), toolBar(container.get(), &builder)
    {
    }
    // The tool bar is handed pointers to the container and the builder, and the builder one to the
    // bar. Members are built in this order and destroyed in reverse, so the tool bar goes first
    // and the container last.
    std::unique_ptr<VNLActionContainer> container;
    HarloRibbon::RibbonBar bar;
    RecordingBuilder builder;
    VNLMainToolBar toolBar;
};

// Lays out two pages that cover each kind of record: plain actions, a separator, a nested menu, a
// drop-down and a combo. It returns void because ASSERT_NE can only be used in such a function.
void buildFrame(VNLMainToolBar& t)
{
    t.addPage("Home", "");
    t.addGroup("Home", "Draw", "", true, false);
    t.addAction("Home", "Draw", "Line", "", Qt::ToolButtonTextUnderIcon, 0, "", false);
    t.addSeparator("Home", "Draw", "", false, false);
    t.addAction("Home", "Draw", "Arc", "", Qt::ToolButtonTextBesideIcon, 0, "", false);
    // Only More becomes visible in the group; Files and the action are nested inside it, which is
    // why the dump shows just "More".
    t.addAction("Home", "Draw", "Export", "More|Files", Qt::ToolButtonTextBesideIcon, 0, "", false);
    IVNLDropDownMenu* menu = t.addDropDownMenu("Home", "Draw", "Shapes", Qt::ToolButtonTextUnderIcon, 1, "",
                                               -1, nullptr, true, true, "", true);
    ASSERT_NE(menu, nullptr);
    // The drop-down takes the text of this action, so the dump lists it as Circle and not as
    // Shapes.
    EXPECT_TRUE(t.addMenuAction("Home", "Draw", "Shapes", "Circle", -1));
    auto* combo = new VNLComboButton;
    combo->setObjectName("Clip_Container");
    combo->setChangeFlags(3);
    // No addGroup call is made for Edit: adding the widget creates the group. It therefore has no
    // group record of its own, which matters after clear().
    t.addWidget("Home", "Edit", combo);
    t.addAction2Widget("Home", "Edit", "Copy", "Clip_Container", reinterpret_cast<void*>(1), 0);
    t.addAction2Widget("Home", "Edit", "Paste", "Clip_Container", reinterpret_cast<void*>(1), 0);
    t.addPage("View", "");
    t.addGroup("View", "Navigate", "", false, false);
    t.addAction("View", "Navigate", "Zoom", "", Qt::ToolButtonTextUnderIcon, 0, "", false);
    t.addAction("View", "Navigate", "Pan", "", Qt::ToolButtonTextUnderIcon, 0, "", false);
}

} // namespace

TEST(VNLMainToolBar, HideAndShowRebuildTheSameRibbon)
{
    ToolBarFixture f;
    buildFrame(f.toolBar);
    const QString before = dump(&f.bar);
    EXPECT_EQ(before, "Home{Draw(Line,|,Arc,More,Circle) Edit([Clip_Container])} View{Navigate(Zoom,Pan)}")
        << before.toStdString();
    // Several rounds, so that records that were lost or doubled by a rebuild would show up as a
    // growing or shrinking ribbon.
    for (int cycle = 0; cycle < 3; ++cycle) {
        f.toolBar.hideItems(true);
        EXPECT_EQ(dump(&f.bar), "");
        f.toolBar.showItems();
        EXPECT_EQ(dump(&f.bar), before);
    }
    // The drop-down menu and the combo are whole again, and the frame's actions still live.
    IVNLDropDownMenu* menu = f.builder.getActionMenu("Home", "Draw", "Shapes");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getText(), "Circle");
    // Fetched again from the second group of the first page, because the ribbon has been rebuilt
    // and the combo made in buildFrame need not be the one shown now.
    auto* combo = qobject_cast<VNLComboButton*>(
        qobject_cast<QWidgetAction*>(f.bar.getPage(0)->getGroup(1)->actions().first())->defaultWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // All eight actions are still in the container: hiding takes them off the ribbon without
    // deleting them.
    EXPECT_EQ(f.container->count(), 8);
}

TEST(VNLMainToolBar, UnknownActionRecordsNothing)
{
    ToolBarFixture f;
    f.toolBar.addAction("Home", "Draw", "Nothing", "", 0, 0, "", false);
    f.toolBar.addAction2Widget("Home", "Draw", "Nothing", "X_Container", nullptr, 0);
    EXPECT_FALSE(f.toolBar.addMenuAction("Home", "Draw", "Shapes", "Nothing", -1));
    EXPECT_TRUE(f.toolBar.actionRecords().isEmpty());
    // The name is looked up before anything is built, so a failed add does not even leave an empty
    // Home page or Draw group.
    EXPECT_EQ(f.bar.getPageCount(), 0);
    EXPECT_EQ(f.toolBar.indexOfAction("", "Nothing"), -1);
    // The index is the position in the container, counted from 0: Line is 0 and Arc is 1.
    EXPECT_EQ(f.toolBar.indexOfAction("", "Arc"), 1);
}

TEST(VNLMainToolBar, ClearThenShowGivesEmptyPagesAndGroups)
{
    ToolBarFixture f;
    buildFrame(f.toolBar);
    f.toolBar.clear();
    EXPECT_EQ(dump(&f.bar), "");
    f.toolBar.showItems();
    // Clearing forgets the contents but keeps the page and group records. Edit does not come back,
    // since it was only created by adding a widget to it.
    EXPECT_EQ(dump(&f.bar), "Home{Draw()} View{Navigate()}");
}

TEST(VNLMainToolBar, ComboReachesTheBuilderAsModeThousandWithItsFlags)
{
    ToolBarFixture f;
    for (int flags : {1, 3}) {
        auto* combo = new VNLComboButton;
        combo->setObjectName(QStringLiteral("C%1_Container").arg(flags));
        combo->setChangeFlags(flags);
        f.builder.popupModes.clear();
        f.toolBar.addWidget("Home", "Draw", combo);
        ASSERT_EQ(f.builder.popupModes.size(), 1);
        // The low 24 bits carry the mode and the bits above them the flags. For flags 3 the value
        // is 3 * 16777216 + 1000, which splits back into 1000 and 3.
        EXPECT_EQ(f.builder.popupModes.first() & 0xFFFFFF, 1000);
        EXPECT_EQ(f.builder.popupModes.first() >> 24, flags);
    }
}

TEST(VNLMainToolBar, SameGroupOnTwoPagesSurvivesTheOthersRemoval)
{
    ToolBarFixture f;
    f.toolBar.addGroup("Home", "Edit", "", false, false);
    f.toolBar.addAction("Home", "Edit", "Copy", "", 0, 0, "", false);
    f.toolBar.addGroup("View", "Edit", "", false, false);
    f.toolBar.addAction("View", "Edit", "Paste", "", 0, 0, "", false);
    // Both groups are called Edit, so the removal has to go by page and title together; by title
    // alone it could take Copy away from Home.
    EXPECT_TRUE(f.toolBar.removeGroup("View", "Edit"));
    EXPECT_EQ(dump(&f.bar), "Home{Edit(Copy)} View{}");
    f.toolBar.hideItems(true);
    f.toolBar.showItems();
    // The page made for the group has no page record: it stays, empty.
    EXPECT_EQ(dump(&f.bar), "Home{Edit(Copy)} View{}");
}

TEST(VNLMainToolBar, RemovalsForgetTheirRecords)
{
    ToolBarFixture f;
    buildFrame(f.toolBar);
    f.toolBar.removeAction("Home", "Draw", "Arc", "");
    EXPECT_TRUE(f.toolBar.removeDropDownMenu("Home", "Draw", "Shapes"));
    EXPECT_TRUE(f.toolBar.removePage("View"));
    f.toolBar.hideItems(true);
    f.toolBar.showItems();
    // Arc, the drop-down and the View page stay away after the rebuild, so each removal dropped
    // its record as well as the visible item.
    EXPECT_EQ(dump(&f.bar), "Home{Draw(Line,|,More) Edit([Clip_Container])}");
}
