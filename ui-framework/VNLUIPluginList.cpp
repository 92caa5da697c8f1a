/*
 * Creates one UI plug-in per non-null facade and gathers their frame extensions for a URL into one
 * list object.
 */
#include "VNLUIPluginList.h"

#include "IVNLUIPluginFacade.h"
#include "VNLFrameExtensionList.h"

VNLUIPluginList::VNLUIPluginList(QList<IVNLUIPluginFacade*>* facades, IVNLUIService* service)
    : m_service(service)
{
    if (!facades)
        return;
    for (IVNLUIPluginFacade* facade : *facades) {
        if (facade)
            m_plugins.append(facade->createUIPlugin(service));
    }
}

VNLUIPluginList::~VNLUIPluginList()
{
    qDeleteAll(m_plugins);
}

IVNLFrameExtension* VNLUIPluginList::getFrameExtension(const QString& frameURL)
{
    auto* list = new VNLFrameExtensionList();
    for (IVNLUIPlugin* plugin : m_plugins) {
        // The constructor stores what createUIPlugin returns as it is, so an entry may be null.
        if (!plugin)
            continue;
        if (IVNLFrameExtension* extension = plugin->getFrameExtension(frameURL))
            list->append(extension);
    }
    // Returned even when empty, so the result is never null.
    return list;
}
