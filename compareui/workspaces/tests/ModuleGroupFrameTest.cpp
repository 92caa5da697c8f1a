/*
 * Checks how module frames are told apart from plain frames: by the class names that qt_metacast
 * answers to, not by C++ type alone. The helpers isModuleGroupFrame and moduleGroupFrameCast are
 * tried on a module frame, a plain frame, a null pointer and frames made inside a separately
 * loaded library. The remaining test fixes what a module frame returns when nothing is overridden.
 */
#include "IVNLFrame.h"
#include "IVNLNavigatorChangePlugin.h"
#include "VNLModuleGroupFrame.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <memory>

TEST(ModuleGroupFrameTest, CastNamesOfAModuleFrame)
{
    VNLModuleGroupFrame frame;
    struct Case
    {
        const char* name;
        // Each base class may lie at its own offset in the object, so a cast name must return the
        // address of that very base. Returning the start of the frame for an interface would give
        // callers a pointer to the wrong part.
        void* expected;
    } cases[] = {{"VNLModuleGroupFrame", &frame},
                 {"IVNLModuleGroupFrame", static_cast<IVNLModuleGroupFrame*>(&frame)},
                 {"VNLFrame", static_cast<VNLFrame*>(&frame)},
                 {"IVNLFrame", static_cast<IVNLFrame*>(&frame)},
                 {"IVNLNavigatorChangePlugin", static_cast<IVNLNavigatorChangePlugin*>(&frame)},
                 {"QWidget", static_cast<QWidget*>(&frame)},
                 {"Unknown", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(frame.qt_metacast(c.name), c.expected) << c.name;
    EXPECT_STREQ(frame.metaObject()->className(), "VNLModuleGroupFrame");
    EXPECT_EQ(VNLModuleGroupFrame::moduleGroupFrameCast(&frame), static_cast<IVNLModuleGroupFrame*>(&frame));
}

TEST(ModuleGroupFrameTest, PlainFrameIsNoModuleFrame)
{
    VNLFrame frame;
    EXPECT_EQ(frame.qt_metacast("IVNLModuleGroupFrame"), nullptr);
    EXPECT_FALSE(VNLModuleGroupFrame::isModuleGroupFrame(&frame));
    EXPECT_FALSE(VNLModuleGroupFrame::isModuleGroupFrame(nullptr));
}

TEST(ModuleGroupFrameTest, FrameThatOverridesNothingHasTheFrameDefaults)
{
    VNLModuleGroupFrame frame;
    EXPECT_EQ(frame.sizeHint(), QSize(800, 600));
    // The create functions return null by default, so callers must expect a frame without layout,
    // navigator or tool bar.
    EXPECT_EQ(frame.createFrameLayout(), nullptr);
    EXPECT_EQ(frame.createFrameNavigator(), nullptr);
    EXPECT_EQ(frame.createToolBar(), nullptr);
    EXPECT_EQ(frame.getToolBar(), nullptr);
    EXPECT_EQ(frame.getFrameNavigator(), nullptr);
    EXPECT_TRUE(frame.canChangeItem());
    // The frame's two slots stay invocable through the module frame's meta-object.
    EXPECT_GE(frame.metaObject()->indexOfMethod("doAfterExecute(IVNLAction*)"), 0);
    EXPECT_GE(frame.metaObject()->indexOfMethod("doPopupMenu(QPoint)"), 0);
}

// A frame made by a library with its own copy of the classes is another C++ type: qobject_cast does not
// know it, its cast names do.
TEST(ModuleGroupFrameTest, FrameOfAnotherLibraryIsRecognisedByCastName)
{
    QLibrary plugin(QStringLiteral(MODULE_FRAME_TEST_PLUGIN));
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    using Make = QWidget* (*)();
    auto makeModule = reinterpret_cast<Make>(plugin.resolve("createPluginModuleFrame"));
    auto makePlain = reinterpret_cast<Make>(plugin.resolve("createPluginPlainFrame"));
    // resolve returns null for a name the library does not export, so both pointers are checked
    // before they are called.
    ASSERT_TRUE(makeModule && makePlain);
    std::unique_ptr<QWidget> module(makeModule());
    std::unique_ptr<QWidget> plain(makePlain());
    EXPECT_EQ(qobject_cast<VNLModuleGroupFrame*>(module.get()), nullptr);
    EXPECT_TRUE(VNLModuleGroupFrame::isModuleGroupFrame(module.get()));
    EXPECT_NE(module->qt_metacast("VNLModuleGroupFrame"), nullptr);
    EXPECT_NE(module->qt_metacast("IVNLFrame"), nullptr);
    EXPECT_FALSE(VNLModuleGroupFrame::isModuleGroupFrame(plain.get()));
    // The frames' destructors are code in the library, so both are deleted while it is loaded.
    module.reset();
    plain.reset();
}
