#pragma once

#include "HarlLibExport.h"
#include "model/ICadModelListener.h"
#include "scene/GScene.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISingleSceneService.h"

class GCombineSelSet;
class GSceneCamera;

// The overlay of both drawings of a comparison in one scene (group 1 and group 2).
class HARLLIB_EXPORT GCombineSceneService : public ICombineSceneService, public ICadModelListener
{
public:
    // Snap points come from at most this many entities of each model.
    static constexpr int kSnapEntities = 8;

    GCombineSceneService();
    ~GCombineSceneService() override;
    GCombineSceneService(const GCombineSceneService&) = delete;
    GCombineSceneService& operator=(const GCombineSceneService&) = delete;

    void draw(QPainter* painter) override;
    bool isDrawing() override { return false; }
    void cancelDrawing() override {}
    double getLastDrawTime() override { return m_lastDrawTime; }
    ISceneCamera* getCamera() override;
    // Rebuilds a dirty scene first, so a fit right after setModels shows the new drawings.
    HarlDiffer::Box2d getBoundingBox() override;
    void invalidate() override { m_dirty = true; }
    // Both models are always coloured by state.
    void setColorByState(bool) override {}
    void setParam1(int value) override { m_scene.reserved1 = value; }
    void setParam2(int value) override { m_scene.reserved2 = value; }
    void setTempEdo(ICadEdo* edo) override;
    ICadEdo* getTempEdo() override { return m_tempEdo; }
    // The union of both models' selections (model 1's first; an entity of each model even when their ids
    // are equal), rebuilt at each call; owned by the service.
    ICadSelSet* getSelSet() override;
    void queryEdos(const HarlDiffer::Box2d& box, QList<GSnapPoint>& points) override;
    int* getDrawFlags() override { return &m_drawFlags; }

    ICadModel* getModel1() override { return m_slot1.model; }
    ICadModel* getModel2() override { return m_slot2.model; }
    void setModel1(ICadModel* model) override;
    void setModel2(ICadModel* model) override;
    void setModels(ICadModel* model1, ICadModel* model2) override;
    void setModel1Visible(bool on) override { m_scene.showGroup1 = on; }
    void setModel2Visible(bool on) override { m_scene.showGroup2 = on; }
    void setMode(int value) override { m_mode = value; }

    void onModelChanged(int code) override;
    // Shows a scene that was built from the two models away from the window, instead of building one at
    // the next draw; each group placed where its model lies now. False, and nothing taken, when the
    // service shows other models.
    // `prepared` is left holding the scene shown before, nothing of which is drawn any more: the caller
    // may free it on any thread.
    bool adoptScene(GScene& prepared, ICadModel* model1, ICadModel* model2);
    // 0 invalidates; 1 rebuilds a dirty scene and re-reads each group's layer visibility from its own model.
    void refreshCombined(int code);

    GScene& getScene() { return m_scene; }

private:
    // Each model is watched through its own listener, so the service knows which of the two went away.
    struct ModelSlot : ICadModelListener
    {
        GCombineSceneService* owner = nullptr;
        ICadModel* model = nullptr;
        void onModelChanged(int code) override;
    };

    void rebuildIfDirty();
    void attach(ModelSlot& slot, ICadModel* model);
    void snapPointsOf(ICadModel* model, const HarlDiffer::Box2d& box, bool nearestFirst,
                      QList<GSnapPoint>& points);

    int m_drawFlags = DrawSelectedDiffers;
    ModelSlot m_slot1;
    ModelSlot m_slot2;
    int m_mode = 0;
    GScene m_scene;
    bool m_dirty = false;
    GSceneCamera* m_camera;
    double m_lastDrawTime = 1.0;
    ICadEdo* m_tempEdo = nullptr;
    GCombineSelSet* m_selSet;
};
