// Group records on a real kit group: double adds, positions, combo containers, menu paths, drop-down
// lookups, counting, clearing, the guarded drop-down menu and the layout options file.
#include "RibbonTestSupport.h"

#include "IVNLDropDownMenu.h"
#include "VNLComboButton.h"
#include "VNLDropDownMenu.h"
#include "VNLGroup.h"
#include "VNLPaths.h"

#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace RibbonTest;

namespace {

struct GroupFixture
{
    // The bar makes the page and the kit group first, and the record group under test is then laid
    // over that kit group.
    GroupFixture() : kitGroup(bar.addPage("Home")->addGroup("Draw")), group(false, kitGroup, nullptr) {}
    // Text and object name are the same string, so "Circle" can serve below as a position name and
    // in the expected lists. The parent is always owner, which gives the give-back test a known
    // parent to compare with.
    QAction* action(const QString& name)
    {
        auto* a = new QAction(name, &owner);
        a->setObjectName(name);
        return a;
    }
    // Reads the kit group itself and not the records of VNLGroup, so a test can check that the two
    // agree.
    QStringList kitActions() const
    {
        QStringList names;
        for (QAction* a : kitGroup->actions())
            names << describe(a);
        return names;
    }

    // Declaration order matters: bar must exist before kitGroup is taken from it, and group needs
    // kitGroup. Destruction runs the other way, so group goes while the ribbon and the actions are
    // still alive.
    QObject owner;
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonGroup* kitGroup;
    VNLGroup group;
};

} // namespace

TEST(VNLGroup, DoubleAddIsRefusedAndPositionsInsertBefore)
{
    GroupFixture f;
    QAction* line = f.action("Line");
    EXPECT_TRUE(f.group.addAction(line, "", Qt::ToolButtonTextUnderIcon, 0, "", false));
    // The repeat is refused by its return value and leaves no trace: four calls are made in this
    // test, yet three records remain.
    EXPECT_FALSE(f.group.addAction(line, "", Qt::ToolButtonTextUnderIcon, 0, "", false));
    EXPECT_TRUE(f.group.addAction(f.action("Circle"), "", Qt::ToolButtonTextBesideIcon, 0, "", false));
    EXPECT_TRUE(f.group.addAction(f.action("Arc"), "", Qt::ToolButtonTextBesideIcon, 0, "Circle", false));
    EXPECT_EQ(f.kitActions(), (QStringList{"Line", "Arc", "Circle"}));
    EXPECT_EQ(f.group.items().size(), 3);
    // Arc was added last but stands at index 1, so the records follow the kit order and not the
    // order of the calls.
    EXPECT_EQ(f.group.items().at(1)->object->objectName(), "Arc");
    EXPECT_EQ(f.group.count(), 3);
    EXPECT_NE(f.group.getActionWidget(line), nullptr);
}

TEST(VNLGroup, CountingOnlyWhatReachesTheKitGroup)
{
    GroupFixture f;
    f.group.addAction(f.action("Line"), "", 0, 0, "", false);
    f.group.addSeparator("", false, false);
    f.group.addSeparator("", true, false); // suppressed, still counted
    f.group.addAction(f.action("Open"), "File|Recent", 0, 0, "", false);
    f.group.addSeparator("File", false, false);
    f.group.addDropDownMenu("Shapes", Qt::ToolButtonTextUnderIcon, 1, true, "", -1, false);
    // Counted are Line, the two separators without a path and the drop-down, which makes 4. Open
    // and the separator under File live inside a menu, so they have records, 6 in all, but do not
    // count.
    EXPECT_EQ(f.group.count(), 4);
    EXPECT_EQ(f.group.items().size(), 6);
    EXPECT_TRUE(f.group.removeAction(f.group.items().first()->object, ""));
    EXPECT_EQ(f.group.count(), 3);
}

TEST(VNLGroup, ContainerIsMadeFromModeThousandAndRefusedBelow)
{
    GroupFixture f;
    auto* refused = new QWidgetAction(&f.owner);
    refused->setObjectName("Shapes_Container");
    // 999 is one below the limit, so the call returns false and leaves no record behind.
    EXPECT_FALSE(f.group.addAction(refused, "Shapes_Container", 0, 999, "", false));
    EXPECT_TRUE(f.group.items().isEmpty());

    auto* container = new QWidgetAction(&f.owner);
    container->setObjectName("Shapes_Container");
    // The low 24 bits hold 1000 plus the popup mode, here 1001, and the change flags sit above
    // them. 1001 is far below 1 << 24, so the parts cannot overlap, and the flags come back as 1
    // from changeFlags().
    const int mode = (1000 + QToolButton::MenuButtonPopup) | (1 << 24);
    EXPECT_TRUE(
        f.group.addAction(container, "Shapes_Container", 100 + Qt::ToolButtonTextUnderIcon, mode, "", false));
    // The caller hands over an empty widget action; the group makes the combo and sets it as the
    // default widget. Its text is the object name without the "_Container" ending.
    auto* combo = qobject_cast<VNLComboButton*>(container->defaultWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->objectName(), "Shapes_Container");
    EXPECT_EQ(combo->text(), "Shapes");
    EXPECT_EQ(combo->changeFlags(), 1);
    // This path starts with the title of the kit group, unlike the menu paths passed to the
    // group's own methods.
    EXPECT_EQ(VNLGroup::findComboButton("Draw|Shapes_Container", f.kitGroup), combo);
    EXPECT_EQ(f.group.count(), 1);

    // Commands go into the container's menu through its path and leave it the same way.
    auto container2 = makeContainer({"Line"});
    VNLAction* line = vnlAction(container2.get(), "Line");
    // Taken before the insertion, so that the last check can tell whether the round trip left the
    // action with the same parent.
    QObject* lineParent = line->qAction()->parent();
    EXPECT_TRUE(f.group.insertAction(line, "Shapes_Container", reinterpret_cast<void*>(1)));
    EXPECT_EQ(combo->count(), 1);
    EXPECT_TRUE(f.group.removeAction(line->qAction(), "Shapes_Container"));
    EXPECT_FALSE(combo->comboMenu()->actions().contains(line->qAction()));
    EXPECT_EQ(line->qAction()->parent(), lineParent);
}

TEST(VNLGroup, ThreePartPathWithoutCreateSkipsTheMissingMiddle)
{
    GroupFixture f;
    QMenu* file = VNLGroup::findMenuByPath("File|Export", f.kitGroup, true);
    ASSERT_NE(file, nullptr);
    QMenu* root = VNLGroup::findMenuByPath("File", f.kitGroup, false);
    ASSERT_NE(root, nullptr);
    QMenu* pdf = root->addMenu("Pdf");
    // Missing is not found and is passed over, so Pdf is looked up directly in File. When the last
    // part is missing too, the deepest menu found is returned, while a two-part path with an
    // unknown first part gives null.
    EXPECT_EQ(VNLGroup::findMenuByPath("File|Missing|Pdf", f.kitGroup, false), pdf);
    EXPECT_EQ(VNLGroup::findMenuByPath("File|Missing|Nothing", f.kitGroup, false), root);
    EXPECT_EQ(VNLGroup::findMenuByPath("Nothing|Pdf", f.kitGroup, false), nullptr);
}

TEST(VNLGroup, DropDownLookupsTakeTheFirstNameMatch)
{
    GroupFixture f;
    IVNLDropDownMenu* shapes = f.group.addDropDownMenu("Shapes", 0, 1, false, "", -1, false);
    ASSERT_NE(shapes, nullptr);
    // Adding a name again gives back the existing menu and not a second one, which is why two kit
    // actions are found once Colours is added.
    EXPECT_EQ(f.group.addDropDownMenu("Shapes", 0, 1, false, "", -1, false), shapes);
    EXPECT_EQ(f.group.getActionMenu("Shapes"), shapes);
    EXPECT_EQ(f.group.getActionMenu("Other"), nullptr);
    EXPECT_EQ(f.group.getActionMenu(""), nullptr);

    // A drop-down placed before a named item.
    IVNLDropDownMenu* first = f.group.addDropDownMenu("Colours", 0, 1, false, "Shapes", -1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f.group.items().first()->name, "Colours");
    EXPECT_EQ(f.kitActions().size(), 2);

    // The menu deleted elsewhere reads as null through the record.
    delete static_cast<VNLDropDownMenu*>(shapes);
    EXPECT_EQ(f.group.getActionMenu("Shapes"), nullptr);
    // The record outlives its menu: the first removal still finds it by name, the second finds
    // nothing. Only Colours is left to count.
    EXPECT_TRUE(f.group.removeActionMenu("Shapes"));
    EXPECT_FALSE(f.group.removeActionMenu("Shapes"));
    EXPECT_EQ(f.group.count(), 1);
}

TEST(VNLGroup, ClearItemsGivesObjectsBack)
{
    GroupFixture f;
    QAction* line = f.action("Line");
    f.group.addAction(line, "", 0, 0, "", false);
    line->setParent(f.kitGroup); // moved meanwhile: clearing gives it back to its recorded parent
    f.group.addWidget(new QWidget);
    f.group.addDropDownMenu("Shapes", 0, 1, false, "", -1, false);
    f.group.clearItems();
    EXPECT_EQ(line->parent(), &f.owner);
    EXPECT_TRUE(f.kitGroup->actions().isEmpty());
    EXPECT_EQ(f.group.count(), 0);
    EXPECT_TRUE(f.group.items().isEmpty());
}

TEST(VNLGroup, LayoutOptionsFileIsReadOnly)
{
    const QString path = exePath() + "BxocSetting.ini";
    // A file left by an earlier run would decide the first check, which needs the file to be
    // absent and expects the default, true.
    QFile::remove(path);
    HarloRibbon::RibbonBar bar;
    HarloRibbon::RibbonGroup* kitGroup = bar.addPage("Home")->addGroup("Draw");
    EXPECT_TRUE(VNLGroup(false, kitGroup, nullptr).addSeparatorSetting());
    struct Case
    {
        QByteArray content;
        bool expected;
    };
    // Only an explicit false turns the setting off. A true value, a file without the key and
    // unreadable content all give true.
    for (const Case& c : {Case{"[add_separator]\nadd_separator=false\n", false},
                          Case{"[add_separator]\nadd_separator=true\n", true}, Case{"[other]\nx=1\n", true},
                          Case{"\x01\x02garbage[[[", true}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // A new group is made for each case, so no answer can come from a value that an earlier
        // group read.
        EXPECT_EQ(VNLGroup(false, kitGroup, nullptr).addSeparatorSetting(), c.expected)
            << c.content.constData();
        // The bytes are compared after the lookup, so a lookup that rewrote or normalised the file
        // would fail here, even for the garbage content.
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), c.content);
    }
    QFile::remove(path);
}
