/*
 * Exercises the owning collection of difference items: adding, removing and moving items, the
 * depth-first walk, copying by assign, and the search from an entity to its item. The fixture
 * supplies entities by number and items labelled by their type, so that a walk can be compared as
 * a list of integers. The search relies on an index that is built on demand and must be dropped
 * whenever the tree or an entity list changes. Many tests therefore search, change something and
 * search again.
 */
#include "results/GDifferItems.h"
#include "model/GCadLineEdo.h"
#include "results/GDifferItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class GDifferItemsTest : public ::testing::Test
{
protected:
    // Grows the pool until index i exists, so edo(2) on an empty pool makes three entities. The
    // same index gives the same pointer later on, since the vector moves its unique_ptrs when it
    // grows and not the entities behind them.
    ICadEdo* edo(size_t i)
    {
        while (m_edos.size() <= i)
            m_edos.push_back(std::make_unique<GCadLineEdo>());
        return m_edos[i].get();
    }

    // The item belongs to nobody yet: a test has to attach it or delete it.
    IDifferItem* newItem(int type = 0)
    {
        IDifferItem* item = items.createItem();
        item->setType(type);
        return item;
    }

    // The visitor returns true each time, so the walk covers the whole range, and the types serve
    // as labels for the order.
    std::vector<int> walkTypes(IDifferItem* start = nullptr)
    {
        std::vector<int> types;
        items.forEach(start, [&types](IDifferItem* item) {
            types.push_back(item->getType());
            return true;
        });
        return types;
    }

    // Top-level items 1 (children 11 (child 111) and 12), 2 and 3.
    void buildTree()
    {
        IDifferItem* i1 = newItem(1);
        IDifferItem* i11 = newItem(11);
        i11->addChild(newItem(111));
        i1->addChild(i11);
        i1->addChild(newItem(12));
        items.addItem(i1);
        items.addItem(newItem(2));
        items.addItem(newItem(3));
    }

    GDifferItems items{1.5, -2.5, 2.0};
    // Declared after the collection and so destroyed before it: destroying the items must not
    // touch their entities.
    std::vector<std::unique_ptr<GCadLineEdo>> m_edos;
};

} // namespace

TEST_F(GDifferItemsTest, NewCollection)
{
    EXPECT_EQ(items.size(), 0);
    EXPECT_EQ(items.getOffset(), HarlDiffer::Point2d(1.5, -2.5));
    EXPECT_EQ(items.getScale(), 2.0);
    // No index exists until the first search builds one.
    EXPECT_FALSE(items.isIndexValid());
    EXPECT_EQ(items.clone(), nullptr);
}

TEST_F(GDifferItemsTest, CreateItemDoesNotAdd)
{
    std::unique_ptr<IDifferItem> item(items.createItem());
    EXPECT_EQ(items.size(), 0);
    EXPECT_EQ(item->getType(), 0);
    EXPECT_EQ(item->getColor(), 0xFFFFFF);
}

TEST_F(GDifferItemsTest, OutOfRangeIndexesAreIgnored)
{
    buildTree();
    EXPECT_EQ(items.get(-1), nullptr);
    // Index 3 equals the size, the first position past the end.
    EXPECT_EQ(items.get(3), nullptr);
    items.removeAt(-1);
    items.removeAt(3);
    EXPECT_EQ(items.size(), 3);
    // Removing item 2 moves item 3 from index 2 to index 1.
    items.removeAt(1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.get(1)->getType(), 3);
}

TEST_F(GDifferItemsTest, AddItemIgnoresNullAndRepeats)
{
    IDifferItem* item = newItem(1);
    items.addItem(item);
    items.addItem(item);
    items.addItem(nullptr);
    EXPECT_EQ(items.size(), 1);
    EXPECT_TRUE(items.forEach(nullptr, [](IDifferItem* i) { return i != nullptr; }));
}

TEST_F(GDifferItemsTest, RemoveItemOfAChildDoesNothing)
{
    buildTree();
    IDifferItem* child = items.get(0)->getChild(0);
    // The child sits below the top level, so the call leaves both the collection and the child's
    // parent as they were.
    items.removeItem(child);
    items.removeItem(nullptr);
    EXPECT_EQ(items.size(), 3);
    EXPECT_EQ(items.get(0)->getChildCount(), 2);
    items.removeItem(items.get(0));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.get(0)->getType(), 2);
}

TEST_F(GDifferItemsTest, ItemsChangeOwnerWithoutDoubleOwnership)
{
    buildTree();
    IDifferItem* two = items.get(1);
    IDifferItem* three = items.get(2);
    // A top-level item that becomes a child leaves the top level.
    two->addChild(three);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(two->getChild(0), three);
    // A child added as a top-level item leaves its parent.
    items.addItem(three);
    EXPECT_EQ(two->getChildCount(), 0);
    EXPECT_EQ(three->getParent(), nullptr);
    // Item 3 was appended on its return, so it comes last again.
    EXPECT_EQ(walkTypes(), (std::vector<int>{1, 11, 111, 12, 2, 3}));
    // Another collection takes an item over.
    GDifferItems other(0, 0, 1);
    other.addItem(three);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(other.size(), 1);
    // Destroying a top-level item directly takes it out of its collection.
    delete two;
    EXPECT_EQ(walkTypes(), (std::vector<int>{1, 11, 111, 12}));
}

TEST_F(GDifferItemsTest, ForEachIsDepthFirst)
{
    buildTree();
    EXPECT_EQ(walkTypes(), (std::vector<int>{1, 11, 111, 12, 2, 3}));
    // A walk from item 11 covers it and its descendants but not its sibling 12.
    EXPECT_EQ(walkTypes(items.get(0)->getChild(0)), (std::vector<int>{11, 111}));
}

TEST_F(GDifferItemsTest, ForEachStopsAtTheFirstFalse)
{
    buildTree();
    std::vector<int> visited;
    const bool result = items.forEach(nullptr, [&visited](IDifferItem* item) {
        visited.push_back(item->getType());
        return item->getType() != 2;
    });
    EXPECT_FALSE(result);
    // The item that stops the walk is itself visited; item 3 after it is not.
    EXPECT_EQ(visited, (std::vector<int>{1, 11, 111, 12, 2}));

    visited.clear();
    EXPECT_FALSE(items.forEach(items.get(0), [&visited](IDifferItem* item) {
        visited.push_back(item->getType());
        return item->getType() != 11;
    }));
    // Stopping at 11 skips its child 111 as well as its sibling 12.
    EXPECT_EQ(visited, (std::vector<int>{1, 11}));
}

TEST_F(GDifferItemsTest, ForEachGivesEveryCallItsOwnCopyOfTheVisitor)
{
    buildTree();
    // A counter inside the visitor is copied down into each subtree and never flows back,
    // so it counts the depth of each item rather than the items visited so far.
    std::vector<std::pair<int, int>> seen;
    items.forEach(nullptr, [&seen, depth = 0](IDifferItem* item) mutable {
        seen.emplace_back(item->getType(), ++depth);
        return true;
    });
    // Item 1 counts to 1, its copy reaches 2 at item 11 and the next copy 3 at item 111. Item 12
    // starts from item 1's count and gets 2, while items 2 and 3 start afresh.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {11, 2}, {111, 3}, {12, 2}, {2, 1}, {3, 1}}));
}

TEST_F(GDifferItemsTest, ForEachWithoutCallable)
{
    // With no items the empty function is not called, so the walk succeeds; with items the first
    // call throws.
    EXPECT_TRUE(items.forEach(nullptr, DifferItemVisitor()));
    buildTree();
    EXPECT_THROW(items.forEach(nullptr, DifferItemVisitor()), std::bad_function_call);
}

TEST_F(GDifferItemsTest, FindItemOfEdoOnEmptyCollection)
{
    EXPECT_EQ(items.findItemOfEdo(edo(0)), nullptr);
    // Even a search that finds nothing leaves a valid index behind, which the addItem below has to
    // invalidate.
    EXPECT_TRUE(items.isIndexValid());
    IDifferItem* item = newItem();
    item->addEdo2(edo(0));
    items.addItem(item);
    EXPECT_FALSE(items.isIndexValid());
    EXPECT_EQ(items.findItemOfEdo(edo(0)), item);
}

TEST_F(GDifferItemsTest, FindItemOfEdoPrefersTheFirstItemInWalkOrder)
{
    IDifferItem* parent = newItem(1);
    IDifferItem* child = newItem(2);
    parent->addChild(child);
    child->addEdo1(edo(0));
    child->addEdo1(edo(1));
    parent->addEdo2(edo(0));
    items.addItem(parent);
    IDifferItem* later = newItem(3);
    later->addEdo1(edo(1));
    later->addEdo2(edo(2));
    items.addItem(later);

    // The parent lists the entity in drawing 2 and the child in drawing 1: the walk order decides,
    // not the drawing.
    EXPECT_EQ(items.findItemOfEdo(edo(0)), parent);
    EXPECT_EQ(items.findItemOfEdo(edo(1)), child);
    EXPECT_EQ(items.findItemOfEdo(edo(2)), later);
    EXPECT_EQ(items.findItemOfEdo(edo(3)), nullptr);
    EXPECT_EQ(items.findItemOfEdo(nullptr), nullptr);
}

// Every change anywhere in the tree must reach the index: a stale index hands out
// destroyed items (the sanitizer reports any use of one).
TEST_F(GDifferItemsTest, FindItemOfEdoFollowsChangesAtEveryLevel)
{
    buildTree();
    IDifferItem* i1 = items.get(0);
    IDifferItem* i11 = i1->getChild(0);
    IDifferItem* i111 = i11->getChild(0);
    IDifferItem* i12 = i1->getChild(1);
    i111->addEdo1(edo(0));
    EXPECT_EQ(items.findItemOfEdo(edo(0)), i111);

    // Third level: detached and destroyed by the caller.
    i11->removeChild(i111);
    // The index built by the search above still named this item, so removeChild had to invalidate
    // it before the item is destroyed.
    delete i111;
    EXPECT_EQ(items.findItemOfEdo(edo(0)), nullptr);

    // Entities added below the top level.
    i12->addEdo2(edo(1));
    EXPECT_EQ(items.findItemOfEdo(edo(1)), i12);
    i11->addEdo1(edo(1)); // earlier in walk order
    EXPECT_EQ(items.findItemOfEdo(edo(1)), i11);

    // A new grandchild.
    IDifferItem* added = newItem(112);
    // The entity is listed before the item is attached, so addChild itself has to invalidate the
    // index.
    added->addEdo1(edo(2));
    i11->addChild(added);
    EXPECT_EQ(items.findItemOfEdo(edo(2)), added);

    // A child destroyed while still attached.
    delete i12;
    EXPECT_EQ(items.findItemOfEdo(edo(1)), i11);
    // Deleting item 11 takes its child with it, so both entities lose their item.
    delete i11;
    EXPECT_EQ(items.findItemOfEdo(edo(1)), nullptr);
    EXPECT_EQ(items.findItemOfEdo(edo(2)), nullptr);

    // A subtree moved to another collection.
    IDifferItem* moved = newItem(4);
    moved->addEdo1(edo(3));
    i1->addChild(moved);
    EXPECT_EQ(items.findItemOfEdo(edo(3)), moved);
    GDifferItems other(0, 0, 1);
    // The move changes two collections, and the index of each has to follow.
    other.addItem(moved);
    EXPECT_EQ(items.findItemOfEdo(edo(3)), nullptr);
    EXPECT_EQ(other.findItemOfEdo(edo(3)), moved);

    // Top level.
    IDifferItem* two = items.get(1);
    two->addEdo2(edo(4));
    EXPECT_EQ(items.findItemOfEdo(edo(4)), two);
    items.removeItem(two);
    EXPECT_EQ(items.findItemOfEdo(edo(4)), nullptr);
    items.get(0)->addEdo1(edo(5));
    EXPECT_EQ(items.findItemOfEdo(edo(5)), items.get(0));
    items.removeAt(0);
    EXPECT_EQ(items.findItemOfEdo(edo(5)), nullptr);
    // With items 1 and 2 gone, index 0 is now the former item 3.
    items.get(0)->addEdo1(edo(6));
    EXPECT_NE(items.findItemOfEdo(edo(6)), nullptr);
    items.clear();
    EXPECT_EQ(items.size(), 0);
    EXPECT_EQ(items.findItemOfEdo(edo(6)), nullptr);
}

TEST_F(GDifferItemsTest, AssignCopiesAThreeLevelTree)
{
    GDifferItems source(7, 8, 3);
    {
        IDifferItem* a = source.createItem();
        a->setType(1);
        a->addEdo1(edo(0));
        IDifferItem* b = source.createItem();
        b->setType(11);
        b->addEdo2(edo(1));
        IDifferItem* c = source.createItem();
        c->setType(111);
        c->getRemark() = "deep";
        b->addChild(c);
        a->addChild(b);
        IDifferItem* d = source.createItem();
        d->setType(12);
        a->addChild(d);
        source.addItem(a);
        IDifferItem* e = source.createItem();
        e->setType(2);
        source.addItem(e);
    }
    // An item already present shows that assign appends and does not replace.
    items.addItem(newItem(99));

    items.assign(&source);
    // Assign copies items only: offset and scale stay those of the target, not the source's 7, 8
    // and 3.
    EXPECT_EQ(items.getOffset(), HarlDiffer::Point2d(1.5, -2.5));
    EXPECT_EQ(items.getScale(), 2.0);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(walkTypes(), (std::vector<int>{99, 1, 11, 111, 12, 2}));
    IDifferItem* a = items.get(1);
    EXPECT_NE(a, source.get(0));
    ASSERT_EQ(a->getChildCount(), 2);
    IDifferItem* b = a->getChild(0);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_NE(b, source.get(0)->getChild(0));
    ASSERT_EQ(b->getChildCount(), 1);
    EXPECT_EQ(b->getChild(0)->getRemark(), "deep");
    EXPECT_EQ(b->getChild(0)->getParent(), b);
    // The copied items are new, but they point at the same entities as the source.
    EXPECT_EQ(a->getEdo1(0), edo(0));
    EXPECT_EQ(items.findItemOfEdo(edo(1)), b);

    // The source is unchanged.
    ASSERT_EQ(source.size(), 2);
    EXPECT_EQ(source.get(0)->getChildCount(), 2);
    EXPECT_EQ(source.findItemOfEdo(edo(1)), source.get(0)->getChild(0));

    // Anything else is not assigned; a collection assigned to itself doubles once.
    GDifferItem notACollection;
    items.assign(&notACollection);
    items.assign(nullptr);
    EXPECT_EQ(items.size(), 3);
    // Self-assignment has to stop at the original count: two items become four, although the list
    // grows during the copying.
    source.assign(&source);
    EXPECT_EQ(source.size(), 4);
    EXPECT_EQ(source.get(2)->getChild(0)->getChild(0)->getRemark(), "deep");
}
