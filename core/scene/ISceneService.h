#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/IObjectIntf.h"
#include "scene/GSnapPoint.h"

#include <QList>

class QPainter;
class ICadEdo;
class ICadSelSet;
class ISceneCamera;

// What a viewer widget paints and picks: a camera and a scene over one or more drawing models.
class HARLLIB_EXPORT ISceneService : public IObjectIntf
{
public:
    ~ISceneService() override;

    virtual void draw(QPainter* painter) = 0;
    // Hooks for a service that draws asynchronously; a viewer waits while isDrawing.
    virtual bool isDrawing() = 0;
    virtual void cancelDrawing() = 0;
    // Seconds the last draw took.
    virtual double getLastDrawTime() = 0;
    // Owned by the service.
    virtual ISceneCamera* getCamera() = 0;
    virtual HarlDiffer::Box2d getBoundingBox() = 0;
    // The scene is rebuilt at the next draw or bounding-box query.
    virtual void invalidate() = 0;
    virtual void setColorByState(bool on) = 0;
    virtual void setParam1(int value) = 0;
    virtual void setParam2(int value) = 0;
    // A temporary entity drawn over the scene (not owned; may be null).
    virtual void setTempEdo(ICadEdo* edo) = 0;
    virtual ICadEdo* getTempEdo() = 0;
    virtual ICadSelSet* getSelSet() = 0;
    // Fills the selection set with the entities that meet the box; a service may add snap points too.
    virtual void queryEdos(const HarlDiffer::Box2d& box, QList<GSnapPoint>& points) = 0;
    // The draw-flag word itself (SceneDrawFlag bits): the caller may change it.
    virtual int* getDrawFlags() = 0;
};
