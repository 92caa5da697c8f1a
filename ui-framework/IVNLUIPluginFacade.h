#pragma once

#include <QObject>

class IVNLUIPlugin;
class IVNLUIService;

// What a UI plug-in library offers; obtained through the library's plain export getUIPluginFacade() and
// alive as long as the library.
class __attribute__((visibility("default"))) IVNLUIPluginFacade
{
public:
    virtual ~IVNLUIPluginFacade() {}
    // Never called by the framework.
    virtual void releaseHook() = 0;
    // A new plug-in for one document, owned by the caller.
    virtual IVNLUIPlugin* createUIPlugin(IVNLUIService* service) = 0;
};

Q_DECLARE_INTERFACE(IVNLUIPluginFacade, "IVNLUIPluginFacade")

// The symbol a UI plug-in library exports (extern "C", default visibility).
#define VNL_UI_PLUGIN_FACADE_SYMBOL "getUIPluginFacade"
using GetUIPluginFacadeFunc = IVNLUIPluginFacade* (*)();
