// Page records: adoption of a kit page ignoring case, one record per kit page, removal of owned and
// adopted pages, group records found and adopted by title.
#include "RibbonTestSupport.h"

#include "VNLGroup.h"
#include "VNLPage.h"
#include "VNLPageManager.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace RibbonTest;
using HarloRibbon::RibbonPage;

// Drives page and group records against a real kit ribbon and checks both sides: the record handed
// back through the reference argument, and the pages and groups the bar then holds. The boolean
// result of an add says whether a new record was made, so a repeated add gives false and still
// hands out the existing record, while an empty name gives false and null. Ownership decides what
// removal does to the kit object, which is why the tests watch it through a QPointer or a dump of
// the bar.
TEST(VNLPageManager, AdoptsIgnoringCaseAndAddingAgainGivesTheSameRecord)
{
    HarloRibbon::RibbonBar bar;
    QPointer<RibbonPage> outside = bar.addPage("view");
    VNLPageManager manager(&bar);
    VNLPage* page = nullptr;
    EXPECT_TRUE(manager.addPage("View", "", page));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isOwned());
    EXPECT_EQ(page->page(), outside);
    VNLPage* again = nullptr;
    EXPECT_FALSE(manager.addPage("view", "", again));
    EXPECT_EQ(again, page);
    EXPECT_EQ(bar.getPageCount(), 1);
    // The record was made as "View", so removal ignores case too.
    EXPECT_TRUE(manager.removePage("view"));
    EXPECT_FALSE(outside.isNull());
    VNLPage* none = nullptr;
    EXPECT_FALSE(manager.addPage("", "", none));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(manager.removePage("Nothing"));
}

TEST(VNLPageManager, OneKitPageNeverHasTwoRecords)
{
    HarloRibbon::RibbonBar bar;
    VNLPageManager manager(&bar);
    VNLPage* upper = nullptr;
    EXPECT_TRUE(manager.addPage("VIEW", "", upper));
    EXPECT_TRUE(upper->isOwned());
    VNLPage* lower = nullptr;
    EXPECT_FALSE(manager.addPage("View", "", lower));
    EXPECT_EQ(lower, upper);
    VNLPage* inserted = nullptr;
    EXPECT_FALSE(manager.insertPage("view", 0, inserted));
    EXPECT_EQ(inserted, upper);
    EXPECT_EQ(manager.pages().size(), 1);
    EXPECT_TRUE(manager.removePage("VIEW"));
    EXPECT_EQ(bar.getPageCount(), 0);
}

TEST(VNLPageManager, PagesGoAfterTheirNeighbourAndClearKeepsAdoptedOnes)
{
    HarloRibbon::RibbonBar bar;
    bar.addPage("Outside");
    VNLPageManager manager(&bar);
    VNLPage* page = nullptr;
    manager.addPage("Home", "", page);
    manager.addPage("Edit", "Outside", page);
    manager.insertPage("First", 0, page);
    // Home was appended behind Outside, Edit went directly after its named neighbour and so before
    // Home, and index 0 put First in front.
    EXPECT_EQ(dump(&bar), "First{} Outside{} Edit{} Home{}");
    // This adopts Outside, so clear() meets both kinds of record: three owned pages and one
    // adopted.
    manager.addPage("outside", "", page);
    manager.clear();
    EXPECT_EQ(dump(&bar), "Outside{}");
}

TEST(VNLPage, GroupsAreFoundAdoptedAndPlaced)
{
    HarloRibbon::RibbonBar bar;
    RibbonPage* kitPage = bar.addPage("Home");
    QPointer<HarloRibbon::RibbonGroup> outside = kitPage->addGroup("Outside");
    VNLPage page(kitPage, false);
    VNLGroup* group = nullptr;
    EXPECT_TRUE(page.addGroup(group, "Outside", ""));
    EXPECT_FALSE(group->isCreated());
    VNLGroup* again = nullptr;
    EXPECT_FALSE(page.addGroup(again, "Outside", ""));
    EXPECT_EQ(again, group);
    EXPECT_TRUE(page.addGroup(group, "Last", ""));
    // With index -1 the neighbour decides, and the new group lands in front of it, whereas
    // addPage() puts a page after its neighbour.
    EXPECT_TRUE(page.insertGroup(group, "Before", "Last", -1));
    EXPECT_TRUE(page.insertGroup(group, "Front", "", 0));
    EXPECT_EQ(dump(&bar), "Home{Front() Outside() Before() Last()}");
    EXPECT_EQ(page.indexOfGroup("Last"), 3);
    EXPECT_EQ(page.indexOfGroup("Nothing"), -1);
    // A refused add also resets the reference, so the pointer from the call before does not
    // linger.
    EXPECT_FALSE(page.addGroup(group, "", ""));
    EXPECT_EQ(group, nullptr);
    EXPECT_TRUE(page.removeGroup("Outside"));
    EXPECT_FALSE(outside.isNull());
    EXPECT_TRUE(page.removeGroup("Last"));
    EXPECT_EQ(dump(&bar), "Home{Front() Outside() Before()}");
}
