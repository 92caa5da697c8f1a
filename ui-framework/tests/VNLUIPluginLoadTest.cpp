// A facade from a plug-in library with its own copy of the framework: its objects are found by interface
// name, and its VNLAction is recognised by the host's container.
#include "IVNLAction.h"
#include "IVNLFrameExtension.h"
#include "IVNLUIPlugin.h"
#include "IVNLUIPluginFacade.h"
#include "VNLActionContainer.h"

#include <QAction>
#include <QLibrary>

#include <gtest/gtest.h>

#include <memory>

TEST(VNLUIPluginLoad, FacadeObjectsFoundByInterfaceName)
{
    QLibrary library(QStringLiteral(UIFRAMEWORK_TEST_PLUGIN));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto getFacade = reinterpret_cast<GetUIPluginFacadeFunc>(library.resolve(VNL_UI_PLUGIN_FACADE_SYMBOL));
    ASSERT_NE(getFacade, nullptr);
    IVNLUIPluginFacade* facade = getFacade();
    ASSERT_NE(facade, nullptr);

    std::unique_ptr<IVNLUIPlugin> plugin(facade->createUIPlugin(nullptr));
    ASSERT_NE(plugin, nullptr);
    QObject* pluginObject = dynamic_cast<QObject*>(plugin.get());
    ASSERT_NE(pluginObject, nullptr);
    EXPECT_EQ(qobject_cast<IVNLUIPlugin*>(pluginObject), plugin.get());

    EXPECT_EQ(plugin->getFrameExtension("Other"), nullptr);
    IVNLFrameExtension* extension = plugin->getFrameExtension("Main");
    ASSERT_NE(extension, nullptr);
    QObject* extensionObject = dynamic_cast<QObject*>(extension);
    ASSERT_NE(extensionObject, nullptr);
    EXPECT_EQ(qobject_cast<IVNLFrameExtension*>(extensionObject), extension);
    EXPECT_EQ(qobject_cast<IVNLUIPlugin*>(extensionObject), nullptr);

    VNLActionContainer container;
    extension->initActions(&container);
    ASSERT_EQ(container.count(), 1);
    QAction* qAction = container.qAction(0);
    EXPECT_EQ(qAction->text(), "Plug-in command");
    // The plug-in's action took the QAction as its child: removing it takes both.
    EXPECT_EQ(qAction->parent(), dynamic_cast<QObject*>(container.action(0)));
    EXPECT_TRUE(container.removeAction("PluginCommand"));
    plugin.reset();
}
