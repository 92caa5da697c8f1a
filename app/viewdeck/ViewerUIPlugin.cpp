/*
 * Adds the viewer's extension to the workspace frame when initialize runs, not on construction.
 */
#include "ViewerUIPlugin.h"

#include "ViewerFrameExtension.h"

ViewerUIPlugin::ViewerUIPlugin(IVNLUIService* owner) : VNLUIPlugin(owner) {}

void ViewerUIPlugin::initialize()
{
    registerFrameExtension(QStringLiteral("workspace"), new ViewerFrameExtension(m_owner));
}
