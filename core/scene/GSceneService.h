#pragma once

#include "HarlLibExport.h"
#include "model/ICadModelListener.h"
#include "scene/GScene.h"
#include "scene/ISingleSceneService.h"

class GSceneCamera;

// The scene service of one drawing: owns a camera and a scene, rebuilds the scene lazily when the model
// changes and draws it synchronously with the painter renderers, timing each draw. Colours entities by
// compare state or by their own colour. Listens to its model (never owns it) from setModel until another
// model is set, the service is destroyed, or the model goes away first.
class HARLLIB_EXPORT GSceneService : public ISingleSceneService, public ICadModelListener
{
public:
    explicit GSceneService(bool colorByState);
    ~GSceneService() override;
    GSceneService(const GSceneService&) = delete;
    GSceneService& operator=(const GSceneService&) = delete;

    void assign(const IObjectIntf* other) override;
    IObjectIntf* clone() const override;

    void draw(QPainter* painter) override;
    bool isDrawing() override { return false; }
    void cancelDrawing() override {}
    double getLastDrawTime() override { return m_lastDrawTime; }
    ISceneCamera* getCamera() override;
    HarlDiffer::Box2d getBoundingBox() override;
    void invalidate() override { m_dirty = true; }
    void setColorByState(bool on) override { m_colorByState = on; }
    void setParam1(int value) override { m_scene.reserved1 = value; }
    void setParam2(int value) override { m_scene.reserved2 = value; }
    void setTempEdo(ICadEdo* edo) override;
    ICadEdo* getTempEdo() override { return m_tempEdo; }
    ICadSelSet* getSelSet() override;
    // Fills the model's selection set; the snap-point list is left as it is.
    void queryEdos(const HarlDiffer::Box2d& box, QList<GSnapPoint>& points) override;

    ICadModel* getModel() override { return m_model; }
    void setModel(ICadModel* model) override;
    void showCompareResult(int value) override;
    int* getDrawFlags() override { return &m_drawFlags; }

    void onModelChanged(int code) override;
    // Shows a scene that was built from `model` away from the window as this service builds it (by state
    // or by entity colour, as it colours now), instead of building one at the next draw; placed where the
    // model lies now. False, and nothing taken, when the service shows
    // another model.
    // `prepared` is left holding the scene shown before, nothing of which is drawn any more: the caller
    // may free it on any thread.
    bool adoptScene(GScene& prepared, ICadModel* model);

    bool isColorByState() const { return m_colorByState; }
    int getCompareResult() const { return m_compareResult; }
    GScene& getScene() { return m_scene; }

private:
    void rebuildIfDirty();

    int m_drawFlags = DrawSelectedDiffers;
    GScene m_scene;
    bool m_dirty = false;
    bool m_colorByState;
    GSceneCamera* m_camera;
    double m_lastDrawTime = 1.0;
    ICadModel* m_model = nullptr;
    int m_compareResult = 0;
    ICadEdo* m_tempEdo = nullptr;
};
