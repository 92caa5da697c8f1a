/*
 * Maps frame URLs to extensions and deletes those still stored when the plug-in goes.
 */
#include "VNLUIPlugin.h"

#include "VNLFrameExtension.h"

VNLUIPlugin::VNLUIPlugin(IVNLUIService* owner) : m_owner(owner) {}

VNLUIPlugin::~VNLUIPlugin()
{
    // Each stored value is deleted once per entry, so one extension must not be registered under
    // two URLs.
    qDeleteAll(m_extensions);
}

IVNLFrameExtension* VNLUIPlugin::getFrameExtension(const QString& frameURL)
{
    VNLFrameExtension* extension = m_extensions.value(frameURL, nullptr);
    return extension ? static_cast<IVNLFrameExtension*>(extension) : nullptr;
}

void VNLUIPlugin::registerFrameExtension(const QString& frameURL, VNLFrameExtension* extension)
{
    m_extensions.insert(frameURL, extension);
}
