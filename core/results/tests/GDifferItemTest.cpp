/*
 * Exercises one difference item on its own, without a collection around it: its defaults, entity
 * lists, place in a tree and cloning. Parents live on the stack while their children come from
 * new, because a parent destroys whatever is still attached to it. Entities are plain stack
 * objects that the items merely point at. Several tests therefore prove ownership simply by
 * ending: an item owned twice would be destroyed twice there.
 */
#include "results/GDifferItem.h"
#include "geometry/GDifferRegion.h"
#include "model/GCadLineEdo.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GDifferItem, NewItemHasDefaults)
{
    GDifferItem item;
    EXPECT_EQ(item.getType(), 0);
    EXPECT_EQ(item.getColor(), 0xFFFFFF);
    EXPECT_TRUE(item.getRemark().isEmpty());
    EXPECT_TRUE(item.getCreateTime().isEmpty());
    EXPECT_TRUE(item.getCreator().isEmpty());
    EXPECT_FALSE(item.isSelected());
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(item.getParent(), nullptr);
    EXPECT_EQ(item.getChildCount(), 0);
    EXPECT_EQ(item.getEdo1Count(), 0);
    EXPECT_EQ(item.getEdo2Count(), 0);
    // Asserted rather than expected, because the next line dereferences the region.
    ASSERT_NE(item.getRegion(), nullptr);
    EXPECT_EQ(item.getRegion()->size(), 0);
}

TEST(GDifferItem, OutOfRangeGetsReturnNull)
{
    GCadLineEdo edo;
    GDifferItem item;
    item.addEdo1(&edo);
    item.addEdo2(&edo);
    item.addChild(new GDifferItem());
    // With one entry in each list, -1 lies just below the range and 1 just past its end.
    for (int index : {-1, 1, 1000}) {
        EXPECT_EQ(item.getChild(index), nullptr) << index;
        EXPECT_EQ(item.getEdo1(index), nullptr) << index;
        EXPECT_EQ(item.getEdo2(index), nullptr) << index;
    }
    EXPECT_EQ(item.getEdo1(0), &edo);
    EXPECT_EQ(item.getEdo2(0), &edo);
    EXPECT_NE(item.getChild(0), nullptr);
}

TEST(GDifferItem, EntitiesAreListedAsGiven)
{
    GCadLineEdo a;
    GCadLineEdo b;
    GDifferItem item;
    item.addEdo1(&a);
    item.addEdo1(&a);
    // Null takes a slot of its own, so a, a and null make three entries.
    item.addEdo1(nullptr);
    item.addEdo2(&b);
    ASSERT_EQ(item.getEdo1Count(), 3);
    EXPECT_EQ(item.getEdo1(1), &a);
    EXPECT_EQ(item.getEdo1(2), nullptr);
    EXPECT_EQ(item.getEdo2Count(), 1);
}

TEST(GDifferItem, AddChildTwiceKeepsOneEntry)
{
    GDifferItem parent;
    auto* child = new GDifferItem();
    parent.addChild(child);
    // A second entry for the same child would make the parent destroy it twice.
    parent.addChild(child);
    EXPECT_EQ(parent.getChildCount(), 1);
    EXPECT_EQ(child->getParent(), &parent);
}

TEST(GDifferItem, AddChildMovesAChildBetweenParents)
{
    GDifferItem a;
    GDifferItem b;
    auto* x = new GDifferItem();
    auto* y = new GDifferItem();
    // Adding y first puts x at index 1, so the move has to take out the right entry and not simply
    // the first.
    a.addChild(y);
    a.addChild(x);
    b.addChild(x);
    ASSERT_EQ(a.getChildCount(), 1);
    EXPECT_EQ(a.getChild(0), y);
    ASSERT_EQ(b.getChildCount(), 1);
    EXPECT_EQ(b.getChild(0), x);
    EXPECT_EQ(x->getParent(), &b);
}

TEST(GDifferItem, AddChildRefusesNullAndCycles)
{
    GDifferItem root;
    auto* mid = new GDifferItem();
    auto* leaf = new GDifferItem();
    root.addChild(mid);
    mid->addChild(leaf);

    root.addChild(nullptr);
    root.addChild(&root);
    // Here mid is the leaf's parent and root its grandparent. Accepting either would close a loop
    // in the tree, and root, a stack object, would get an owner.
    leaf->addChild(mid);
    leaf->addChild(&root);
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(mid->getParent(), &root);
    EXPECT_EQ(mid->getChildCount(), 1);
    EXPECT_EQ(leaf->getChildCount(), 0);
    EXPECT_EQ(root.getParent(), nullptr);
}

TEST(GDifferItem, RemoveChildDetachesWithoutDestroying)
{
    GDifferItem a;
    GDifferItem other;
    auto* x = new GDifferItem();
    a.addChild(x);
    other.removeChild(x); // not its child
    EXPECT_EQ(a.getChildCount(), 1);
    a.removeChild(nullptr);

    a.removeChild(x);
    EXPECT_EQ(a.getChildCount(), 0);
    EXPECT_EQ(x->getParent(), nullptr);
    std::unique_ptr<GDifferItem> owned(x); // the caller owns it now
    // Using the item after its removal shows that it was detached and not destroyed.
    owned->addEdo1(nullptr);
    EXPECT_EQ(owned->getEdo1Count(), 1);
}

TEST(GDifferItem, DestroyingAnAttachedChildDetachesIt)
{
    GDifferItem a;
    auto* x = new GDifferItem();
    auto* y = new GDifferItem();
    a.addChild(x);
    a.addChild(y);
    // The dying child has to take itself off its parent's list, or the parent's destructor would
    // destroy it again.
    delete x;
    ASSERT_EQ(a.getChildCount(), 1);
    EXPECT_EQ(a.getChild(0), y);
}

TEST(GDifferItem, CloneCopiesContentsButNotTreeOrRegion)
{
    GCadLineEdo e1;
    GCadLineEdo e2;
    GDifferItem item;
    item.setType(4);
    item.setColor(0xFF0000);
    item.getRemark() = "moved door";
    item.getCreateTime() = "12345";
    item.getCreator() = "anna";
    item.setSelected(true);
    item.setChecked(true);
    item.addEdo1(&e1);
    item.addEdo2(&e2);
    item.addEdo2(&e1);
    // Filling the source's region gives meaning to the later check that the copy's region is
    // empty.
    item.getRegion()->addShape(GRegionShape(0, 0, 1, 1));
    item.addChild(new GDifferItem());
    GDifferItem parent;
    auto* inner = new GDifferItem();
    // This item gets a parent so that the null parent of its copy proves something.
    parent.addChild(inner);
    inner->setType(3);

    std::unique_ptr<GDifferItem> copy(item.clone());
    EXPECT_EQ(copy->getType(), 4);
    EXPECT_EQ(copy->getColor(), 0xFF0000);
    EXPECT_EQ(copy->getRemark(), "moved door");
    EXPECT_EQ(copy->getCreateTime(), "12345");
    EXPECT_EQ(copy->getCreator(), "anna");
    EXPECT_TRUE(copy->isChecked());
    // The checked mark is copied, but the selection is not.
    EXPECT_FALSE(copy->isSelected());
    ASSERT_EQ(copy->getEdo1Count(), 1);
    EXPECT_EQ(copy->getEdo1(0), &e1);
    ASSERT_EQ(copy->getEdo2Count(), 2);
    EXPECT_EQ(copy->getEdo2(0), &e2);
    EXPECT_EQ(copy->getEdo2(1), &e1);
    EXPECT_EQ(copy->getChildCount(), 0);
    EXPECT_EQ(copy->getRegion()->size(), 0);
    EXPECT_NE(copy->getRegion(), item.getRegion());

    std::unique_ptr<GDifferItem> innerCopy(inner->clone());
    EXPECT_EQ(innerCopy->getParent(), nullptr);
    EXPECT_EQ(innerCopy->getType(), 3);
}
