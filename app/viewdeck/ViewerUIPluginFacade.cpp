/*
 * Hands out plug-ins that are already initialized, so the caller need not do it.
 */
#include "ViewerUIPluginFacade.h"

#include "ViewerUIPlugin.h"

void ViewerUIPluginFacade::releaseHook() {}

IVNLUIPlugin* ViewerUIPluginFacade::createUIPlugin(IVNLUIService* service)
{
    auto* plugin = new ViewerUIPlugin(service);
    plugin->initialize();
    return plugin;
}
