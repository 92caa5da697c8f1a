#include "MatchDeckFrameExtension.h"

#include "CompareModuleGroupFrameFactory.h"

MatchDeckFrameExtension::MatchDeckFrameExtension(IVNLUIService* service) : m_service(service) {}

void MatchDeckFrameExtension::registerFrameFactory(std::vector<IVNLFrameFactory*>& factories)
{
    // The frame owns (and deletes) the factories in its list.
    factories.push_back(new CompareModuleGroupFrameFactory(m_service));
}
