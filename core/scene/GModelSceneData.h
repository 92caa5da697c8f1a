#pragma once

#include "HarlLibExport.h"
#include "model/ICadModelViewData.h"
#include "scene/GEdoNodeGeometry.h"

#include <QMutex>

#include <cstdint>
#include <memory>
#include <unordered_map>

class GEdoSet;
class GTextStrokeCache;
class ICadModel;

// What the views of one drawing share of it: the geometry of their scene nodes, one for the nodes of the
// same entities in any view (a drawing's file view and its group in the overlay hold the same nodes once
// both colour by compare state), and the SHX strokes of its texts. Held by the drawing's model, so it goes
// with the entities it was made from. Any thread.
class HARLLIB_EXPORT GModelSceneData : public ICadModelViewData
{
public:
    GModelSceneData();
    ~GModelSceneData() override;

    // The model's shared data, made on first use; null for a model that keeps none.
    static std::shared_ptr<GModelSceneData> of(ICadModel* model);

    // The geometry of a node of these entities of this kind: the one a view of the drawing holds already,
    // else a new one (not built yet) that the next node of the same entities will share.
    std::shared_ptr<GEdoNodeGeometry> geometryFor(int kind, const GEdoSet& edos);
    const std::shared_ptr<GTextStrokeCache>& textStrokes() const { return m_textStrokes; }
    // Geometries that some node still holds.
    int liveGeometries() const;

private:
    void dropExpired();

    mutable QMutex m_mutex;
    std::unordered_multimap<uint64_t, std::weak_ptr<GEdoNodeGeometry>> m_geometries;
    size_t m_madeSinceSweep = 0;
    std::shared_ptr<GTextStrokeCache> m_textStrokes;
};
