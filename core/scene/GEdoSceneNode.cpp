#include "scene/GEdoSceneNode.h"

#include "model/ICadEdo.h"
#include "scene/GEdoSceneNodeRenderer.h"

GEdoSceneNode::GEdoSceneNode(const GEdoStyle& style) : m_style(style) {}

GEdoSceneNode::~GEdoSceneNode() = default;

GSceneNodeRenderer* GEdoSceneNode::createRenderer()
{
    return new GEdoSceneNodeRenderer(this);
}

bool GEdoSceneNode::acceptEntity(const GEdoStyle& style, ICadEdo* edo)
{
    if (!edo || style != m_style)
        return false;
    const HarlDiffer::Box2d box = edo->getBox();
    if (m_edos.empty())
        m_box = box;
    else
        m_box.MergeBox(box);
    m_edos.insert(edo);
    return true;
}
