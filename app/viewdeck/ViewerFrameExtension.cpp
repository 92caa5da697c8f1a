/*
 * Contributes the viewer's frame factory, giving it the owner's frame URL, or an empty one when
 * there is no owner.
 */
#include "ViewerFrameExtension.h"

#include "IVNLUIService.h"
#include "ViewerModuleGroupFrameFactory.h"

ViewerFrameExtension::ViewerFrameExtension(IVNLUIService* owner) : VNLFrameExtension(owner) {}

void ViewerFrameExtension::registerFrameFactory(std::vector<IVNLFrameFactory*>& factories)
{
    const QString url = m_owner ? m_owner->getFrameURL() : QString();
    factories.push_back(new ViewerModuleGroupFrameFactory(m_owner, url));
}
