/*
 * Each call allocates a new plug-in and keeps no pointer to it.
 */
#include "MatchDeckUIPluginFacade.h"

#include "MatchDeckUIPlugin.h"

IVNLUIPlugin* MatchDeckUIPluginFacade::createUIPlugin(IVNLUIService* service)
{
    return new MatchDeckUIPlugin(service);
}
