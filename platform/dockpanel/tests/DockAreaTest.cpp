/*
 * Drives a VNLDockArea with real widgets and checks where its panels end up, both in pixels and in
 * the widget tree. A test registers items with add(), describes a layout as nested nodes wrapped
 * by tree(), applies it and then calls show(), because rectangles and splitter sizes mean
 * something only once the area has been laid out. Later changes come from updateLayout(),
 * floating, the pin button or a saved state. Layout nodes refer to items by key, so the keys made
 * in add() must match those in the trees.
 */
#include "GDockBarItem.h"
#include "GDockFrame.h"
#include "GDockLayout.h"
#include "GDockManager.h"
#include "GHSplitLayout.h"
#include "GInsertTab.h"
#include "GRemoveItem.h"
#include "GTabLayout.h"
#include "GVSplitLayout.h"
#include "TestTitleBar.h"
#include "VNLDockArea.h"
#include "VNLDockItem.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees panels left by another.
class DockEngine : public ::testing::Test
{
protected:
    // Widgets need a QApplication, and m_area is built with the fixture, so the application must
    // exist before the first test object. QApplication keeps references to argc and argv, which is
    // why they are static.
    static void SetUpTestSuite()
    {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "hxDockPanel_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    // Registers a panel without placing it: it enters the layout only through a node or an insert
    // that names its key. The key is the name plus "KeyId", so "A" is found as "AKeyId".
    VNLDockItem* add(const QString& name)
    {
        auto* item = new VNLDockItem(new QLabel(name), m_area.get());
        item->setKey(name + "KeyId");
        item->setTitleBarWidget(new TestTitleBar);
        item->setTitle(name);
        m_area->addDockItem(item);
        return item;
    }

    // A split of the given items, the first two settings of every tab group 0 and 1.
    static GDockLayout* tree(GLayoutNode* child)
    {
        auto* area = new GAreaLayout;
        area->setChild(child);
        auto* root = new GDockLayout;
        root->setArea(area);
        return root;
    }

    void show(int w = 800, int h = 600)
    {
        m_area->resize(w, h);
        m_area->show();
        // Delivers the pending show and resize events, so that rectangles read afterwards are the
        // final ones.
        QApplication::processEvents();
    }

    // Area coordinates make panels at different splitter depths comparable. mapTo needs the area
    // to be an ancestor of the widget, so this does not work for a floating panel.
    QRect rectOf(QWidget* w) const { return QRect(w->mapTo(m_area.get(), QPoint(0, 0)), w->size()); }

    std::unique_ptr<VNLDockArea> m_area = std::make_unique<VNLDockArea>();
};

TEST_F(DockEngine, FrameTreeGivesSplitterSizesInProportion)
{
    // The frame dock area's tree: [1280, 640] over [650, 650], [265, 1300], [1050, 250], [645, 645].
    const QStringList names{"L", "LT", "CT", "CB", "R", "B", "WR"};
    for (const QString& n : names)
        add(n);
    auto* leftTab = new GTabLayout(0, 1);
    leftTab->addItem("LTKeyId");
    auto* left = new GHSplitLayout;
    left->addItem("LKeyId");
    auto* ct = new GVSplitLayout;
    ct->addItem("CTKeyId");
    auto* cb = new GTabLayout(0, 1);
    cb->addItem("CBKeyId");
    auto* right = new GVSplitLayout;
    right->addItem("RKeyId");
    auto* bottom = new GTabLayout(0, 1);
    bottom->addItem("BKeyId");
    auto* wr = new GVSplitLayout;
    wr->addItem("WRKeyId");
    auto* lefts = new GHSplitLayout;
    lefts->addNode(leftTab);
    lefts->addNode(left);
    lefts->setSizes({265, 265});
    auto* centre = new GVSplitLayout;
    centre->addNode(ct);
    centre->addNode(cb);
    centre->setSizes({645, 645});
    auto* centreRight = new GHSplitLayout;
    centreRight->addNode(centre);
    centreRight->addNode(right);
    centreRight->setSizes({1050, 250});
    auto* a1 = new GHSplitLayout;
    a1->addNode(lefts);
    a1->addNode(centreRight);
    // Sizes are proportions and need not add up to the window: 265 of 1565 becomes about 217 of
    // the roughly 1280 pixels this split receives.
    a1->setSizes({265, 1300});
    auto* a = new GVSplitLayout;
    a->addNode(a1);
    a->addNode(bottom);
    a->setSizes({650, 650});
    auto* outer = new GHSplitLayout;
    outer->addNode(a);
    outer->addNode(wr);
    outer->setSizes({1280, 640});
    m_area->applyLayout(tree(outer));
    show(1920, 1080);

    // Compares proportions rather than pixels, as the splitter handles take some of the width. The
    // lower bound of 1 avoids a division by zero when the second pane is collapsed.
    auto ratio = [](QWidget* w) {
        const QList<int> s = static_cast<QSplitter*>(w)->sizes();
        return double(s.value(0)) / qMax(1, s.value(1));
    };
    auto* root = qobject_cast<QSplitter*>(m_area->rootWidget());
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(ratio(root), 2.0, 0.05);
    // The walk follows the order of the addNode calls: child 0 of the root is a, its child 0 is
    // a1, and child 1 of that is centreRight.
    QWidget* va = root->widget(0);
    EXPECT_NEAR(ratio(va), 1.0, 0.05);
    QWidget* ha1 = static_cast<QSplitter*>(va)->widget(0);
    EXPECT_NEAR(ratio(ha1), 265.0 / 1300, 0.05);
    QWidget* hcr = static_cast<QSplitter*>(ha1)->widget(1);
    // The right pane is only about 200 pixels wide, so one pixel shifts this ratio of 4.2 by about
    // 0.025; hence the wider tolerance.
    EXPECT_NEAR(ratio(hcr), 1050.0 / 250, 0.2);
    // Every region's panel lies where the tree puts it.
    auto r = [&](const char* n) { return rectOf(m_area->item(QString(n) + "KeyId")); };
    EXPECT_LT(r("LT").left(), r("L").left());
    EXPECT_LT(r("L").right(), r("CT").left());
    EXPECT_LT(r("CT").bottom(), r("CB").top());
    EXPECT_LT(r("CT").right(), r("R").left());
    EXPECT_LT(r("R").bottom(), r("B").top());
    EXPECT_LT(r("R").right(), r("WR").left());
    // WR hangs on the outermost split and has the full height, while R shares its height with B.
    EXPECT_GT(r("WR").height(), r("R").height());
}

TEST_F(DockEngine, EachPlacementLandsOnItsSideOfTheTarget)
{
    struct Case
    {
        int placement;
        const char* side;
    };
    const Case cases[] = {{0, "left"}, {1, "above"}, {2, "right"}, {3, "below"}};
    for (const Case& c : cases) {
        // Each placement starts from an untouched two-panel layout, so one insert cannot shift the
        // next one's target.
        m_area = std::make_unique<VNLDockArea>();
        VNLDockItem* other = add("Other");
        VNLDockItem* target = add("Target");
        auto* split = new GHSplitLayout;
        split->addItem("OtherKeyId");
        split->addItem("TargetKeyId");
        m_area->applyLayout(tree(split));
        show();
        // Added after the layout was applied, so the panel is known to the area but has no place
        // until the insert below.
        VNLDockItem* item = add("New");
        ASSERT_TRUE(m_area->updateLayout({new GInsertItem(item, item->key(), target->key(), c.placement)}))
            << c.side;
        QApplication::processEvents();
        const QRect t = rectOf(target), n = rectOf(item);
        SCOPED_TRACE(c.side);
        EXPECT_TRUE(item->isVisible());
        switch (c.placement) {
        case 0:
            // QRect::right() is left + width - 1: a panel at 0 that is 100 wide ends at 99, so
            // neighbours that touch still pass.
            EXPECT_LE(n.right(), t.left());
            break;
        case 1:
            EXPECT_LE(n.bottom(), t.top());
            break;
        case 2:
            EXPECT_GE(n.left(), t.right());
            break;
        case 3:
            EXPECT_GE(n.top(), t.bottom());
            break;
        }
        // The other panel keeps its column left of both.
        EXPECT_LT(rectOf(other).right(), qMin(t.left(), n.left()));
    }
}

// One layout goes through a chain of edits, and each step relies on the state the step before it
// left.
TEST_F(DockEngine, TabInsertClampsTheIndexAndRemovalCollapses)
{
    VNLDockItem* a = add("A");
    VNLDockItem* b = add("B");
    VNLDockItem* c = add("C");
    auto* tabs = new GTabLayout(0, 1);
    tabs->addItem("AKeyId");
    tabs->addItem("BKeyId");
    auto* split = new GHSplitLayout;
    split->addNode(tabs);
    split->addItem("CKeyId");
    m_area->applyLayout(tree(split));
    show();
    VNLDockItem* d = add("D");
    // Index 99 is far past the two existing tabs, so D is expected at the end, as tab 2 of three.
    ASSERT_TRUE(m_area->updateLayout({new GInsertTab(d, d->key(), a->key(), 1, 99)}));
    QTabWidget* group = a->getContainerParentTabWidget();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->count(), 3);
    EXPECT_EQ(group->tabText(2), "D");
    EXPECT_EQ(d->getContainerParentTabWidget(), group);

    // Below C: a new vertical split; removing the new panel collapses it again.
    VNLDockItem* e = add("E");
    ASSERT_TRUE(m_area->updateLayout({new GInsertItem(e, e->key(), c->key(), 3)}));
    auto* root = qobject_cast<QSplitter*>(m_area->rootWidget());
    ASSERT_NE(qobject_cast<QSplitter*>(c->parentWidget()), root);
    ASSERT_TRUE(m_area->updateLayout({new GRemoveItem(e, e->key())}));
    // With E gone the vertical split would hold C alone, so C must be a direct child of the root
    // again.
    EXPECT_EQ(c->parentWidget(), root);
    EXPECT_FALSE(m_area->isPlaced(e));

    // Emptying the tab group removes it: the root keeps C alone, in its place.
    ASSERT_TRUE(m_area->updateLayout(
        {new GRemoveItem(a, a->key()), new GRemoveItem(b, b->key()), new GRemoveItem(d, d->key())}));
    EXPECT_EQ(m_area->rootWidget(), c);
    EXPECT_TRUE(c->isVisible());
    // A target that is not in the layout is refused.
    EXPECT_FALSE(m_area->updateLayout({new GInsertItem(a, a->key(), "NoneKeyId", 0)}));
}

TEST_F(DockEngine, FloatAndDockBackByDoubleClick)
{
    VNLDockItem* a = add("A");
    VNLDockItem* b = add("B");
    auto* split = new GHSplitLayout;
    split->addItem("AKeyId");
    split->addItem("BKeyId");
    m_area->applyLayout(tree(split));
    show();
    // Kept for comparison: docking back must return A to this same splitter, so the splitter has
    // to survive while A floats.
    auto* root = m_area->rootWidget();
    GDockFrame* frame = m_area->floatItem(a, QRect(100, 100, 300, 200));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(m_area->dockManager()->floating_frames(), QList<GDockFrame*>{frame});
    EXPECT_TRUE(m_area->isFloating(a));
    EXPECT_FALSE(m_area->isPlaced(a));
    EXPECT_TRUE(a->isVisibleWanted());
    EXPECT_TRUE(frame->isVisible());
    QApplication::processEvents();
    // The point is relative to the title bar and lies within its fixed height of 24 pixels.
    QTest::mouseDClick(a->titleBarWidget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(m_area->isFloating(a));
    EXPECT_TRUE(m_area->dockManager()->floating_frames().isEmpty());
    // Must hold before the cast below. Index 0 then shows that A regained its old place and was
    // not appended after B.
    ASSERT_EQ(a->parentWidget(), root);
    EXPECT_EQ(static_cast<QSplitter*>(root)->indexOf(a), 0);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(DockEngine, PinMovesToTheSideBarAndUnpinPutsBack)
{
    VNLDockItem* a = add("A");
    VNLDockItem* b = add("B");
    auto* tabs = new GTabLayout(0, 1);
    tabs->addItem("AKeyId");
    tabs->addItem("BKeyId");
    m_area->applyLayout(tree(tabs));
    show();
    auto* bar = static_cast<TestTitleBar*>(b->titleBarWidget());
    // Checking the button emits toggled, which the title bar passes on as pinButtonToggled; the
    // test never asks the area to pin anything directly.
    bar->pinButton()->setChecked(true);
    GDockBarItem* barItem = m_area->barItem(b);
    ASSERT_NE(barItem, nullptr);
    EXPECT_EQ(b->getDockContainer()->parentWidget(), barItem);
    EXPECT_TRUE(m_area->sideBar()->isVisible());
    // A pinned panel starts folded away, and the click on its side bar button opens it.
    EXPECT_FALSE(barItem->isVisible());
    barItem->button()->click();
    EXPECT_TRUE(barItem->isVisible());
    // The tab group stays in place with A as its only tab, which gives B a group to return to.
    EXPECT_EQ(a->getContainerParentTabWidget()->count(), 1);

    bar->pinButton()->setChecked(false);
    EXPECT_EQ(m_area->barItem(b), nullptr);
    QTabWidget* group = b->getContainerParentTabWidget();
    ASSERT_NE(group, nullptr);
    // The tab page is the item's parent widget, not the item, so the parent is what indexOf has to
    // look for.
    EXPECT_EQ(group->indexOf(b->parentWidget()), 1);
    EXPECT_FALSE(m_area->sideBar()->isVisible());
}

TEST_F(DockEngine, SavedStateRestoresIntoAFreshArea)
{
    // Runs once for each of the two areas, so both know the same five keys. E is registered but
    // appears in no node.
    auto build = [this] {
        for (const char* n : {"A", "B", "C", "D", "E"})
            add(n);
        auto* tabs = new GTabLayout(0, 1);
        tabs->addItem("BKeyId");
        tabs->addItem("CKeyId");
        auto* v = new GVSplitLayout;
        v->addItem("DKeyId");
        v->addNode(tabs);
        v->setSizes({100, 300});
        auto* h = new GHSplitLayout;
        h->addItem("AKeyId");
        h->addNode(v);
        h->setSizes({200, 600});
        m_area->applyLayout(tree(h));
        show();
    };
    build();
    m_area->item("CKeyId")->setCurrentTabTitle("C");
    m_area->item("DKeyId")->setVisible(false);
    auto* root = static_cast<QSplitter*>(m_area->rootWidget());
    root->setSizes({300, 500});
    m_area->floatItem(m_area->item("EKeyId"), QRect(50, 60, 200, 100));
    QApplication::processEvents();
    const QByteArray state = m_area->saveState();
    // Read back after the events have run: the handle takes part of the 800 pixels, so the real
    // sizes need not be the requested 300 and 500.
    const QList<int> sizes = root->sizes();

    // Destroys the first area, and root with it; only the saved bytes and the sizes carry over.
    // The rebuilt area starts from the 200 to 600 split, with D shown and E not floating, so the
    // checks below can pass only through the restore.
    m_area = std::make_unique<VNLDockArea>();
    build();
    ASSERT_TRUE(m_area->restoreState(state));
    QApplication::processEvents();
    auto* again = qobject_cast<QSplitter*>(m_area->rootWidget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sizes(), sizes);
    QTabWidget* group = m_area->item("BKeyId")->getContainerParentTabWidget();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->tabText(0), "B");
    EXPECT_EQ(group->tabText(1), "C");
    EXPECT_EQ(group->currentIndex(), 1);
    EXPECT_FALSE(m_area->item("DKeyId")->isVisibleWanted());
    EXPECT_TRUE(m_area->item("AKeyId")->isVisible());
    EXPECT_TRUE(m_area->isFloating(m_area->item("EKeyId")));
    // Saving again must give identical bytes, which also covers whatever the single checks above
    // do not look at.
    EXPECT_EQ(m_area->saveState(), state);
}

TEST_F(DockEngine, DamagedOrForeignStateLeavesTheLayoutAlone)
{
    add("A");
    add("B");
    auto* split = new GHSplitLayout;
    split->addItem("AKeyId");
    split->addItem("BKeyId");
    m_area->applyLayout(tree(split));
    show();
    const QByteArray good = m_area->saveState();
    QWidget* root = m_area->rootWidget();

    QByteArray unknown = good;
    // The bytes 00 42 are a "B" in big-endian UTF-16. The length is given because the literal
    // begins with a zero byte. Changing the 42 to "Z" leaves the size intact but names something
    // the area does not know.
    const int at = unknown.indexOf(QByteArray("\0B", 2));
    // With no match, at would be -1 and the write below would hit byte 0 instead.
    ASSERT_GE(at, 0);
    unknown[at + 1] = 'Z';
    QByteArray hugeLength = good;
    hugeLength.truncate(good.size() / 2);
    // Read as a big-endian 32-bit length, these bytes announce 4294967280 bytes that do not
    // follow.
    hugeLength.append("\xff\xff\xff\xf0", 4);
    const QByteArray cases[] = {QByteArray(),
                                QByteArray("not a layout"),
                                good.left(good.size() - 3),
                                good + QByteArray(1, '\0'),
                                unknown,
                                hugeLength};
    for (const QByteArray& bytes : cases) {
        EXPECT_FALSE(m_area->restoreState(bytes));
        // The same root pointer shows that a refused state did not even rebuild the layout, so it
        // has to be checked in full before anything is changed.
        EXPECT_EQ(m_area->rootWidget(), root);
        EXPECT_TRUE(m_area->item("AKeyId")->isVisible());
    }
    // The undamaged bytes still restore, so the refusals above came from the damage alone.
    EXPECT_TRUE(m_area->restoreState(good));
}

} // namespace
