// The workspace frame: plug-ins in facade order, opening frames by URL, and refusing item changes while
// it is being created.
#include "FrameTestSupport.h"

#include "VNLException.h"
#include "VNLFrameExtensionList.h"
#include "VNLUIPluginList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <memory>

using namespace FrameTest;

// Builds a workspace frame over a small tree of item names and reads back what happened from the
// frames' state and from a log kept in that tree. The items, and the facade manager if there is
// one, are set before initialize(), which creates the plug-ins and selects the first item. Later
// changes go through changeItem() or openFrameURL(), which walks the names separated by "|" down
// from the workspace.
TEST(VNLWorkSpaceFrame, TwoPluginsAreToldInFacadeOrder)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A"};
    FacadeManager manager;
    LogFacade first(&tree, "P1", "WS|A");
    LogFacade second(&tree, "P2", "WS|A");
    // The null entry stands for a gap in the list; it is skipped, and two plug-ins remain.
    manager.facades = {&first, nullptr, &second};
    TestWorkSpace ws(&tree);
    ws.setUIPluginFacadeManager(&manager);
    ws.initialize(nullptr);
    // The filter drops the lines not written by a plug-in. Each step reaches both plug-ins before
    // the next step begins.
    EXPECT_EQ(tree.log.filter(QRegExp("^P\\d:")),
              (QStringList{"P1:plugin", "P2:plugin", "P1:register", "P2:register", "P1:initActions",
                           "P2:initActions", "P1:initPopupMenu", "P2:initPopupMenu", "P1:activate",
                           "P2:activate"}));
    // The workspace itself got an extension list too, empty: no plug-in answers its URL.
    auto* list = dynamic_cast<VNLFrameExtensionList*>(ws.getFrameExtension());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0);
    ASSERT_NE(ws.getUIPlugin(), nullptr);
    EXPECT_EQ(dynamic_cast<VNLUIPluginList*>(ws.getUIPlugin())->plugins().size(), 2);
}

TEST(VNLWorkSpaceFrame, NoFacadeManagerMeansNoPlugins)
{
    Tree tree;
    TestWorkSpace ws(&tree);
    int context = 7;
    ws.initialize(&context);
    EXPECT_EQ(ws.getUIPlugin(), nullptr);
    EXPECT_EQ(ws.getFrameExtension(), nullptr);
    EXPECT_EQ(ws.getContext(), &context);
    EXPECT_TRUE(ws.isActive());
    EXPECT_TRUE(ws.getFreeOnChange());
}

// wsItem and aItem are the current items of the workspace and of frame A after the call, aItem
// being empty if A has no frame; params is the logged delivery of the parameter, empty if there
// was none.
struct OpenCase
{
    const char* url;
    bool throws;
    const char* wsItem;
    const char* aItem;
    const char* params;
};

// GoogleTest finds this by argument-dependent lookup and prints the URL in place of the raw bytes
// of the struct.
void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << '"' << c.url << '"';
}

class OpenFrameURL : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(OpenFrameURL, Table)
{
    const OpenCase c = GetParam();
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    tree.items["A"] = QStringList{"A1", "A2"};
    tree.items["B"] = QStringList{"B1"};
    TestWorkSpace ws(&tree);
    ws.initialize(nullptr);
    // Starting from B tells a URL that was refused or ignored from one that led to A.
    ws.changeItem("B");
    bool threw = false;
    try {
        ws.openFrameURL(c.url, "p");
    } catch (const VNLException& e) {
        threw = true;
        EXPECT_EQ(e.message(), "Frame URL Error");
        EXPECT_EQ(e.code(), -1);
    }
    EXPECT_EQ(threw, c.throws) << c.url;
    // The URL is kept as given, even when opening it threw.
    EXPECT_EQ(ws.urlToOpen(), QString(c.url));
    EXPECT_EQ(ws.getCurrentItemName(), QString(c.wsItem)) << c.url;
    auto* a = dynamic_cast<VNLFrame*>(ws.getChildFrame("A"));
    EXPECT_EQ(a ? a->getCurrentItemName() : QString(), QString(c.aItem)) << c.url;
    EXPECT_EQ(tree.log.filter("params:").join(","), QString(c.params)) << c.url;
}

// The workspace name is matched ignoring case, and a URL for another workspace is ignored without
// an exception. A wrong item directly below the workspace throws, and there case counts: "a" fails
// like "Zed". A wrong item one level deeper does not throw: WS|A|Zed leaves A on its first item,
// A1, and delivers no parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFrameURL,
    ::testing::Values(OpenCase{"WS|A|A2", false, "A", "A2", "params:A2=p"},
                      OpenCase{"ws|A|A2", false, "A", "A2", "params:A2=p"},
                      OpenCase{"WS|A", false, "A", "A1", "params:A=p"},
                      OpenCase{"WS|A|Zed", false, "A", "A1", ""}, OpenCase{"WS|a|A2", true, "B", "", ""},
                      OpenCase{"WS|Zed|A1", true, "B", "", ""}, OpenCase{"Other|A|A2", false, "B", "", ""},
                      OpenCase{"WS", false, "B", "", ""}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return "Url" + std::to_string(info.index); });

TEST(VNLWorkSpaceFrame, CreatingRefusesEveryItemChange)
{
    Tree tree;
    tree.items["WS"] = QStringList{"A", "B"};
    TestWorkSpace ws(&tree);
    ws.initialize(nullptr);
    // The state is set by hand because initialize() has already returned; once it is cleared, the
    // same change succeeds.
    ws.states() << "Creating";
    EXPECT_TRUE(ws.isCreating());
    EXPECT_FALSE(ws.changeItem("B"));
    EXPECT_FALSE(ws.navigatorChanged("B", ""));
    EXPECT_EQ(ws.getCurrentItemName(), "A");
    ws.states().clear();
    EXPECT_TRUE(ws.changeItem("B"));
}
