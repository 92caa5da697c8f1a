/*
 * Keeps a scene in step with its model through a dirty flag. Changes mostly just set the flag, and
 * the next draw or bounding box query rebuilds the scene, so several changes in a row cost one
 * build. A scene prepared elsewhere can be swapped in instead, which clears the flag.
 */
#include "scene/GSceneService.h"

#include "model/ICadModel.h"
#include "scene/DrawScene.h"
#include "scene/GSceneCamera.h"

#include <QPainter>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GSceneService::GSceneService(bool colorByState) : m_colorByState(colorByState), m_camera(new GSceneCamera())
{
}

GSceneService::~GSceneService()
{
    // The model may outlive the service: it must not call back into a destroyed listener.
    if (m_model)
        m_model->removeListener(this);
    m_scene.clearSceneAside();
    delete m_camera;
}

void GSceneService::assign(const IObjectIntf*) {}

IObjectIntf* GSceneService::clone() const
{
    return nullptr;
}

ISceneCamera* GSceneService::getCamera()
{
    return m_camera;
}

void GSceneService::rebuildIfDirty()
{
    if (!m_dirty)
        return;
    if (m_colorByState)
        m_scene.buildByState(m_model);
    else
        m_scene.buildByEntityColour(m_model);
    m_dirty = false;
}

void GSceneService::draw(QPainter* painter)
{
    rebuildIfDirty();
    m_lastDrawTime = drawSceneInView(&m_scene, m_camera, painter, m_drawFlags);
}

Box2d GSceneService::getBoundingBox()
{
    rebuildIfDirty();
    return m_scene.sceneBoundingBox();
}

void GSceneService::setTempEdo(ICadEdo* edo)
{
    m_tempEdo = edo;
    m_scene.setTempEntity(edo);
}

ICadSelSet* GSceneService::getSelSet()
{
    return m_model ? m_model->getSelSet() : nullptr;
}

void GSceneService::queryEdos(const Box2d& box, QList<GSnapPoint>&)
{
    if (m_model)
        m_model->queryEdos(box);
}

void GSceneService::setModel(ICadModel* model)
{
    // The old model keeps no pointer to a service that no longer shows it.
    if (m_model && m_model != model)
        m_model->removeListener(this);
    m_model = model;
    if (m_model) {
        // Removing first keeps the service from being registered twice when the same model is set
        // again.
        m_model->removeListener(this);
        m_model->addListener(this);
    }
    invalidate();
}

void GSceneService::showCompareResult(int value)
{
    m_compareResult = value;
    m_dirty = true;
    // Colouring by state stays on after this call until setColorByState changes it.
    m_colorByState = true;
}

bool GSceneService::adoptScene(GScene& prepared, ICadModel* model)
{
    // A scene built from another model would hold nodes pointing at entities this service does not
    // show.
    if (!model || model != m_model)
        return false;
    m_scene.swapContent(prepared);
    // The swap also brought the placement from build time, and the model may have moved since.
    m_scene.placeGroup(model, false);
    m_dirty = false;
    return true;
}

void GSceneService::onModelChanged(int code)
{
    switch (code) {
    case ModelRepaint:
        invalidate();
        break;
    case ModelVisibilityChanged:
        // Rebuild first, so that the refresh works on the nodes of the current model state and not
        // on ones about to be replaced.
        rebuildIfDirty();
        m_scene.refreshLayerVisibility(m_model);
        break;
    case ModelEdosChanged:
        rebuildIfDirty();
        m_scene.refreshItemColours();
        break;
    case ModelDestroyed:
        // The nodes point at the model's entities: drop them with the model.
        m_model = nullptr;
        m_scene.clearScene();
        // The emptied scene already matches having no model, so the next draw has nothing to
        // rebuild.
        m_dirty = false;
        break;
    default:
        break;
    }
}
