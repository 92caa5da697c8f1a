// The plug-in chain: export, facade, plug-in, frame extension, frame factory, and the resource tree.
#include "GPluginHelper.h"
#include "IVNLFrameFactory.h"
#include "IVNLUIPluginFacade.h"
#include "ViewDeckTestSupport.h"
#include "ViewerFrameExtension.h"
#include "ViewerModuleGroupFrameFactory.h"
#include "ViewerUIPlugin.h"

#include <QFile>
#include <QLibrary>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A factory that carries nothing but a name: createFrame() gives null, so it can fill a factory
// list but not build a frame.
class NamedFactory : public IVNLFrameFactory
{
public:
    explicit NamedFactory(const QString& name) : m_name(name) {}
    IVNLFrame* createFrame() override { return nullptr; }
    // The interface hands out a reference, so the name is kept in a member and the reference is
    // good only as long as the factory lives.
    const QString& frameName() override { return m_name; }

private:
    QString m_name;
};

class PluginEntryTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureUtilityTestApp(); }
};

TEST_F(PluginEntryTest, ExportAnswersOneFacade)
{
    QLibrary library(QStringLiteral(VIEWDECK_LIBRARY));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    // resolve() gives an untyped function pointer, null when the symbol is not exported, so it is
    // cast here and checked before the call.
    auto entry = reinterpret_cast<GetUIPluginFacadeFunc>(library.resolve(VNL_UI_PLUGIN_FACADE_SYMBOL));
    ASSERT_NE(entry, nullptr);
    IVNLUIPluginFacade* first = entry();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(entry(), first);
    // The direct call must reach the same object as the resolved export: the library loaded by
    // hand and the code this test calls share one facade.
    EXPECT_EQ(getUIPluginFacade(), first);
}

TEST_F(PluginEntryTest, EachDocumentGetsItsOwnPluginAndExtension)
{
    TestWorkspace one;
    TestWorkspace two;
    // The plug-ins are declared after the workspaces they were made for, so they are destroyed
    // before them.
    std::unique_ptr<IVNLUIPlugin> a(getUIPluginFacade()->createUIPlugin(&one));
    std::unique_ptr<IVNLUIPlugin> b(getUIPluginFacade()->createUIPlugin(&two));
    IVNLFrameExtension* extA = a->getFrameExtension(QStringLiteral("workspace"));
    IVNLFrameExtension* extB = b->getFrameExtension(QStringLiteral("workspace"));
    ASSERT_NE(extA, nullptr);
    ASSERT_NE(extB, nullptr);
    EXPECT_NE(extA, extB);
    // The URL is matched exactly: another letter case, an empty URL and the URL of a child frame
    // each give null.
    EXPECT_EQ(a->getFrameExtension(QStringLiteral("Workspace")), nullptr);
    EXPECT_EQ(a->getFrameExtension(QString()), nullptr);
    EXPECT_EQ(a->getFrameExtension(QStringLiteral("workspace|VIEW")), nullptr);
    a.reset();
    // The other document's extension is untouched.
    auto* object = dynamic_cast<QObject*>(extB);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->metaObject()->className(), "ViewerFrameExtension");
    // qt_metacast() returns a bare address. The interface part of the object may lie elsewhere
    // than its QObject part, so the result is compared with extB and not with object.
    EXPECT_EQ(object->qt_metacast("IVNLFrameExtension"), static_cast<void*>(extB));
    EXPECT_NE(object->qt_metacast("VNLFrameExtension"), nullptr);
    std::vector<IVNLFrameFactory*> factories;
    extB->registerFrameFactory(factories);
    ASSERT_EQ(factories.size(), 1u);
    // Registering hands the factory over to whoever owns the list, here the test.
    delete factories.front();
}

TEST_F(PluginEntryTest, ExtensionAppendsTheViewFactory)
{
    TestWorkspace ws;
    ViewerFrameExtension extension(&ws);
    // The list starts with two entries to show that registering appends: two become three, with
    // VIEW last.
    std::vector<IVNLFrameFactory*> factories{new NamedFactory("A"), new NamedFactory("B")};
    extension.registerFrameFactory(factories);
    ASSERT_EQ(factories.size(), 3u);
    EXPECT_EQ(factories.back()->frameName(), QStringLiteral("VIEW"));
    // Parent URL and name, joined by a bar, give the URL the finished frame reports: "workspace"
    // and "VIEW" make "workspace|VIEW".
    EXPECT_EQ(static_cast<ViewerModuleGroupFrameFactory*>(factories.back())->parentURL(),
              QStringLiteral("workspace"));
    for (IVNLFrameFactory* f : factories)
        delete f;
    EXPECT_EQ(extension.getContext(), nullptr);
    EXPECT_EQ(extension.getChildFrame(QStringLiteral("nothing")), nullptr);
    // An extension without a workspace answers both questions with null instead of reaching
    // through the missing pointer.
    VNLFrameExtension orphan(nullptr);
    EXPECT_EQ(orphan.getContext(), nullptr);
    EXPECT_EQ(orphan.getChildFrame(QStringLiteral("VIEW")), nullptr);
}

TEST_F(PluginEntryTest, ReplacedExtensionIsNoLongerTheAnswer)
{
    ViewerUIPlugin plugin(nullptr);
    plugin.initialize();
    // The pointer is kept because the plug-in gives no way back to this extension once another is
    // registered under the same URL, and the test has to delete it.
    auto* first = plugin.getFrameExtension(QStringLiteral("workspace"));
    auto* replacement = new ViewerFrameExtension(nullptr);
    plugin.registerFrameExtension(QStringLiteral("workspace"), replacement);
    EXPECT_EQ(plugin.getFrameExtension(QStringLiteral("workspace")),
              static_cast<IVNLFrameExtension*>(replacement));
    // The plug-in no longer deletes the one replaced.
    delete dynamic_cast<QObject*>(first);
}

TEST_F(PluginEntryTest, WorkspaceGetsTheViewerFrameThroughThePlugin)
{
    TestWorkspace ws;
    ws.initialize(nullptr);
    ViewerModuleGroupFrame* frame = ws.viewer();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameName(), QStringLiteral("VIEW"));
    EXPECT_EQ(frame->getFrameURL(), QStringLiteral("workspace|VIEW"));
    EXPECT_TRUE(VNLModuleGroupFrame::isModuleGroupFrame(frame));
    EXPECT_NE(frame->qt_metacast("ViewerModuleGroupFrame"), nullptr);
}

TEST_F(PluginEntryTest, ResourceTreeIsThereOnceLoaded)
{
    QLibrary library(QStringLiteral(VIEWDECK_LIBRARY));
    ASSERT_TRUE(library.load());
    for (const char* name : {"list.png", "fullscreen.png", "new.png", "close.png", "open.png", "about.png",
                             "app.png", "save.png", "dwg.png", "account.png", "aerial.png", "layer.png"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icon/images/") + name)) << name;
    // HarlLib serves these three.
    for (const char* name : {"waiting.gif", "lighton.png", "lightoff.png"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icon/images/") + name)) << name;
    EXPECT_FALSE(QIcon(QStringLiteral(":/icon/images/open.png")).isNull());
}

} // namespace
