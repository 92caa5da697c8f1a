/*
 * Builds a compare container on request and gives it the same name that frameName() reports.
 */
#include "CompareModuleGroupFrameFactory.h"

#include "CompareModuleGroupFrame.h"
#include "IVNLUIService.h"

CompareModuleGroupFrameFactory::CompareModuleGroupFrameFactory(IVNLUIService* service) : m_service(service) {}

IVNLFrame* CompareModuleGroupFrameFactory::createFrame()
{
    auto* frame = new CompareModuleGroupFrame();
    VNLFrameInfo info;
    info.name = itemName();
    frame->setFrameInfo(info);
    // Without a service the frame is still initialised, with null pointers and an empty URL.
    frame->init(m_service, m_service, m_service ? m_service->getFrameURL() : QString());
    return frame;
}

const QString& CompareModuleGroupFrameFactory::frameName()
{
    return itemName();
}

const QString& CompareModuleGroupFrameFactory::itemName()
{
    // Static because callers receive a reference to it.
    static const QString name = QStringLiteral("COMPARE");
    return name;
}
