/*
 * Shows two models overlaid in one scene and answers queries for snap points, bounds and the joint
 * selection across both. Attaching a model or invalidating only marks the scene dirty; the build
 * waits for the next draw, bounding box request or visibility change. Each slot listens to its own
 * model, passes ordinary changes on to the service and deals with the end of its model itself. A
 * scene prepared elsewhere can be swapped in instead, which also clears the dirty flag.
 */
#include "scene/GCombineSceneService.h"

#include "model/ICadEdo.h"
#include "model/ICadModel.h"
#include "scene/DrawScene.h"
#include "scene/GCombineSelSet.h"
#include "scene/GSceneCamera.h"

#include <QPainter>

#include <algorithm>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCombineSceneService::GCombineSceneService() : m_camera(new GSceneCamera()), m_selSet(new GCombineSelSet())
{
    // The slots reach the service through this pointer without a null check, so it is set before a
    // model can be attached.
    m_slot1.owner = this;
    m_slot2.owner = this;
}

GCombineSceneService::~GCombineSceneService()
{
    // The models may outlive the service: they must not call back into a destroyed listener.
    for (ModelSlot* slot : {&m_slot1, &m_slot2})
        if (slot->model)
            slot->model->removeListener(slot);
    m_scene.clearSceneAside();
    delete m_selSet;
    delete m_camera;
}

ISceneCamera* GCombineSceneService::getCamera()
{
    return m_camera;
}

void GCombineSceneService::rebuildIfDirty()
{
    if (!m_dirty)
        return;
    m_scene.buildTwoModels(m_slot1.model, m_slot2.model);
    m_dirty = false;
}

void GCombineSceneService::draw(QPainter* painter)
{
    // The build runs before the call whose result is kept, so its cost is not part of the last
    // draw time.
    rebuildIfDirty();
    m_lastDrawTime = drawSceneInView(&m_scene, m_camera, painter, m_drawFlags);
}

Box2d GCombineSceneService::getBoundingBox()
{
    rebuildIfDirty();
    return m_scene.sceneBoundingBox();
}

void GCombineSceneService::setTempEdo(ICadEdo* edo)
{
    m_tempEdo = edo;
    m_scene.setTempEntity(edo);
}

ICadSelSet* GCombineSceneService::getSelSet()
{
    // The same set is refilled at each call, so a pointer from an earlier call shows the new
    // content.
    m_selSet->clear();
    for (ICadModel* model : {m_slot1.model, m_slot2.model}) {
        ICadSelSet* set = model ? model->getSelSet() : nullptr;
        if (!set)
            continue;
        for (ICadEdo* edo : set->getItems())
            m_selSet->add(edo);
    }
    return m_selSet;
}

void GCombineSceneService::snapPointsOf(ICadModel* model, const Box2d& box, bool nearestFirst,
                                        QList<GSnapPoint>& points)
{
    if (!model)
        return;
    // World = model x scale + offset: the query box goes into model coordinates, the key points come back.
    const Point2d offset = model->getOffset();
    // A scale of 0 counts as 1, which keeps the division below defined. With scale 2 and offset
    // 10, world x 30 becomes model x (30 - 10) / 2 = 10, and 10 * 2 + 10 gives 30 again.
    const double scale = model->getScale() != 0.0 ? model->getScale() : 1.0;
    auto toModel = [&](const Point2d& p) {
        return Point2d((p.x - offset.x) / scale, (p.y - offset.y) / scale);
    };
    auto toWorld = [&](const Point2d& p) { return Point2d(p.x * scale + offset.x, p.y * scale + offset.y); };
    // The hits are read from the model's selection set below, so the query has to come first.
    model->queryEdos(Box2d(toModel(Point2d(box.minx, box.miny)), toModel(Point2d(box.maxx, box.maxy))));
    ICadSelSet* set = model->getSelSet();
    if (!set)
        return;
    QList<ICadEdo*> edos = set->getItems().values();
    if (nearestFirst) {
        const Point2d centre = box.centerPt();
        auto distance = [&](ICadEdo* edo) {
            const Point2d c = toWorld(edo->getBox().centerPt());
            return (c.x - centre.x) * (c.x - centre.x) + (c.y - centre.y) * (c.y - centre.y);
        };
        // Squared distances give the same order as true ones, and the stable sort leaves equally
        // distant entities in the order of their keys.
        std::stable_sort(edos.begin(), edos.end(),
                         [&](ICadEdo* a, ICadEdo* b) { return distance(a) < distance(b); });
    }
    // The limit applies after the sort: with nearestFirst these are the entities whose box centres
    // lie closest, otherwise the first ones by key.
    for (int i = 0; i < edos.size() && i < kSnapEntities; ++i) {
        QList<Point2d> keys;
        edos[i]->getKeyPoints(keys, 0, 15);
        for (const Point2d& p : keys)
            points.append(GSnapPoint(toWorld(p), edos[i]));
    }
}

void GCombineSceneService::queryEdos(const Box2d& box, QList<GSnapPoint>& points)
{
    points.clear();
    snapPointsOf(m_slot1.model, box, true, points);
    snapPointsOf(m_slot2.model, box, false, points);
}

void GCombineSceneService::attach(ModelSlot& slot, ICadModel* model)
{
    // The old model keeps no pointer to a service that no longer shows it.
    if (slot.model && slot.model != model)
        slot.model->removeListener(&slot);
    slot.model = model;
    if (model) {
        // Removing before adding keeps the slot from being registered twice when the same model is
        // set again.
        model->removeListener(&slot);
        model->addListener(&slot);
    }
    m_dirty = true;
}

void GCombineSceneService::setModel1(ICadModel* model)
{
    attach(m_slot1, model);
}

void GCombineSceneService::setModel2(ICadModel* model)
{
    attach(m_slot2, model);
}

void GCombineSceneService::setModels(ICadModel* model1, ICadModel* model2)
{
    attach(m_slot1, model1);
    attach(m_slot2, model2);
}

void GCombineSceneService::ModelSlot::onModelChanged(int code)
{
    if (code != ModelDestroyed) {
        owner->onModelChanged(code);
        return;
    }
    // The nodes point at the model's entities: drop them now, rebuild the other group at the next draw.
    model = nullptr;
    // The slot is emptied first, so neither the next build nor the destructor touches the
    // destroyed model.
    owner->m_scene.clearScene();
    owner->m_dirty = true;
}

bool GCombineSceneService::adoptScene(GScene& prepared, ICadModel* model1, ICadModel* model2)
{
    // The models may have been exchanged while the scene was prepared; it is taken only if both
    // slots still hold the models it is offered for.
    if (!model1 || !model2 || model1 != m_slot1.model || model2 != m_slot2.model)
        return false;
    m_scene.swapContent(prepared);
    // Placing follows the swap because it must act on the groups just taken over.
    m_scene.placeGroup(model1, false);
    m_scene.placeGroup(model2, true);
    m_dirty = false;
    return true;
}

void GCombineSceneService::onModelChanged(int code)
{
    switch (code) {
    case ModelRepaint:
        refreshCombined(0);
        break;
    case ModelVisibilityChanged:
        refreshCombined(1);
        break;
    default:
        break;
    }
}

void GCombineSceneService::refreshCombined(int code)
{
    if (code == 0) {
        invalidate();
        return;
    }
    if (code == 1) {
        // Visibility is re-read on the scene's nodes, so these must first belong to the current
        // models.
        rebuildIfDirty();
        m_scene.refreshLayerVisibility(m_slot1.model, m_slot2.model);
    }
}
