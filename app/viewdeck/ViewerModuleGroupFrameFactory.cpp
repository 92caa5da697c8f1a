/*
 * Builds a viewer frame in a set order: construct it, give it the factory's name, texts and index,
 * then call init with the owner, service and parent URL, and return the pointer.
 */
#include "ViewerModuleGroupFrameFactory.h"

#include "ViewerModuleGroupFrame.h"

ViewerModuleGroupFrameFactory::ViewerModuleGroupFrameFactory(IVNLUIService* service, const QString& parentURL)
    : m_service(service), m_parentURL(parentURL)
{
}

IVNLFrame* ViewerModuleGroupFrameFactory::createFrame()
{
    auto* frame = new ViewerModuleGroupFrame;
    VNLFrameInfo info;
    info.name = m_name;
    info.text2 = m_text2;
    info.text3 = m_text3;
    info.index = m_index;
    frame->setFrameInfo(info);
    frame->init(m_owner, m_service, m_parentURL);
    return frame;
}

const QString& ViewerModuleGroupFrameFactory::frameName()
{
    return m_name;
}
