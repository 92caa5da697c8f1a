/*
 * Lets nodes of the same entities share one geometry, found through the digest of their identity.
 * The table holds weak pointers, so a geometry lives only as long as somebody outside holds it.
 * One mutex spans lookup and insertion, so two threads asking for the same identity get the same
 * object.
 */
#include "scene/GModelSceneData.h"

#include "model/GCadModel.h"
#include "scene/GEdoSet.h"
#include "scene/GTextStrokeCache.h"

#include <QMutexLocker>

namespace {

// Entries whose geometry went are swept after this many new ones.
constexpr size_t kSweepEvery = 256;

} // namespace

GModelSceneData::GModelSceneData() : m_textStrokes(std::make_shared<GTextStrokeCache>()) {}

GModelSceneData::~GModelSceneData() = default;

std::shared_ptr<GModelSceneData> GModelSceneData::of(ICadModel* model)
{
    auto* own = dynamic_cast<GCadModel*>(model);
    if (!own)
        return nullptr;
    return std::dynamic_pointer_cast<GModelSceneData>(
        own->viewData([]() { return std::make_shared<GModelSceneData>(); }));
}

std::shared_ptr<GEdoNodeGeometry> GModelSceneData::geometryFor(int kind, const GEdoSet& edos)
{
    const GEdoNodeGeometry::Identity id = GEdoNodeGeometry::identityOf(kind, edos);
    QMutexLocker lock(&m_mutex);
    auto range = m_geometries.equal_range(id.digest);
    for (auto it = range.first; it != range.second; ++it) {
        // Locking first takes a share, so the geometry cannot go between the test and the return.
        // The whole identity is compared because different ones may have the same digest.
        std::shared_ptr<GEdoNodeGeometry> held = it->second.lock();
        if (held && held->identity() == id)
            return held;
    }
    // Not make_shared: the entry's weak pointer would hold the geometry's memory until it is swept.
    std::shared_ptr<GEdoNodeGeometry> made(new GEdoNodeGeometry(id, m_textStrokes));
    m_geometries.emplace(id.digest, made);
    if (++m_madeSinceSweep >= kSweepEvery)
        dropExpired();
    return made;
}

// Expects m_mutex to be held, as geometryFor does; it takes no lock itself.
void GModelSceneData::dropExpired()
{
    m_madeSinceSweep = 0;
    for (auto it = m_geometries.begin(); it != m_geometries.end();) {
        if (it->second.expired())
            it = m_geometries.erase(it);
        else
            ++it;
    }
}

int GModelSceneData::liveGeometries() const
{
    QMutexLocker lock(&m_mutex);
    int live = 0;
    for (const auto& entry : m_geometries)
        live += !entry.second.expired();
    return live;
}
