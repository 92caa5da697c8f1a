#include "scene/GEdoSceneNode.h"

#include "model/ICadArcEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadLineEdo.h"
#include "scene/GEdoNodeGeometry.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GModelSceneData.h"

GEdoSceneNode::GEdoSceneNode(const GEdoStyle& style) : m_style(style) {}

GEdoSceneNode::~GEdoSceneNode() = default;

GSceneNodeRenderer* GEdoSceneNode::createRenderer()
{
    return new GEdoSceneNodeRenderer(this);
}

namespace {

// What a line or arc of a wide polyline covers: its filled outline reaches half the width past the centre
// line, and the view's fit and culling must hold all that is drawn.
const QVector<QPolygonF>* widthOutlineOf(ICadEdo* edo)
{
    if (edo->getType() == EdoLine) {
        if (auto* line = dynamic_cast<ICadLineEdo*>(edo))
            return &line->getWidthOutline();
    } else if (edo->getType() == EdoArc) {
        if (auto* arc = dynamic_cast<ICadArcEdo*>(edo))
            return &arc->getWidthOutline();
    }
    return nullptr;
}

} // namespace

bool GEdoSceneNode::acceptEntity(const GEdoStyle& style, ICadEdo* edo)
{
    if (!edo || style != m_style)
        return false;
    HarlDiffer::Box2d box = edo->getBox();
    if (const QVector<QPolygonF>* outline = widthOutlineOf(edo)) {
        for (const QPolygonF& loop : *outline) {
            const QRectF r = loop.boundingRect();
            box.MergeBox(HarlDiffer::Box2d(r.left(), r.top(), r.right(), r.bottom()));
        }
    }
    if (m_edos.empty())
        m_box = box;
    else
        m_box.MergeBox(box);
    m_edos.insert(edo);
    ++m_revision;
    return true;
}

std::shared_ptr<GEdoNodeGeometry> GEdoSceneNode::findGeometry()
{
    if (std::shared_ptr<GModelSceneData> shared = GModelSceneData::of(m_model))
        return shared->geometryFor(m_style.kind, m_edos);
    return std::make_shared<GEdoNodeGeometry>(GEdoNodeGeometry::identityOf(m_style.kind, m_edos), nullptr);
}
