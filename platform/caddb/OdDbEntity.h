#pragma once

#include "ClipChain.h"
#include "EntityPart.h"
#include "OdCmColor.h"
#include "OdDbObject.h"
#include "OdGeExtents3d.h"
#include "OdString.h"
#include "TextRun.h"

#include <QString>

#include <atomic>
#include <vector>

namespace caddb {

class OdDbLayerTableRecord;

// An entity: one drawing entity of the file (a block reference, dimension or leader with everything it
// shows). It keeps the colour read from the file beside the colour set on it; views draw the set one.
class CADDB_EXPORT OdDbEntity : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbEntity)

public:
    // The colour shown: the set one, else the file's.
    OdCmColor color() const;
    void setColor(const OdCmColor& color);
    // The colour read from the file, and going back to it.
    OdCmColor ownColor() const { return OdCmColor::fromRgb(m_ownRgb); }
    bool hasSetColor() const { return m_setRgb.load(std::memory_order_acquire) >= 0; }
    void restoreColor();

    OdString layer() const;
    OdDbLayerTableRecord* layerRecord() const;
    // The entity's extents; eInvalidExtents when it has no finite geometry.
    OdResult getGeomExtents(OdGeExtents3d& extents) const;
    // The extents of what views show of it: its pieces on layers that are neither off nor frozen, cut by
    // its clip; eInvalidExtents when nothing of it is shown.
    OdResult getShownExtents(OdGeExtents3d& extents) const;
    // The extents of its pieces other than points, which a comparison of two drawings measures (points are
    // not compared); eInvalidExtents when it has no other finite geometry.
    OdResult getExtentsWithoutPoints(OdGeExtents3d& extents) const;

    // The picture as read: its pieces, their vertices and texts.
    const std::vector<EntityPart>& parts() const { return m_parts; }
    const std::vector<PartVertex>& vertices() const { return m_vertices; }
    const std::vector<QString>& strings() const { return m_strings; }
    // The runs of the text string i: empty when it is drawn in one height and colour.
    const TextRuns& runsOf(uint32_t i) const;
    // The clip chain that cuts a piece of a clipped block reference; null when the piece is not clipped.
    const ClipChain* clipOf(const EntityPart& part) const
    {
        return part.clip > 0 && part.clip <= m_clips.size() ? &m_clips[part.clip - 1u] : nullptr;
    }
    // Start and end widths of polyline segments (EntityPart::widths).
    const std::vector<float>& widths() const { return m_widths; }

protected:
    friend class DatabaseLoader;
    friend class EntityBuilder;
    std::vector<EntityPart> m_parts;
    std::vector<PartVertex> m_vertices;
    std::vector<QString> m_strings;
    // Indexed like the strings; empty while no string has runs.
    std::vector<TextRuns> m_runs;
    std::vector<ClipChain> m_clips;
    std::vector<float> m_widths;
    uint32_t m_ownRgb = 0xFFFFFF;

private:
    OdResult extentsOf(OdGeExtents3d& extents, bool shownOnly, bool withPoints = true) const;
    // -1 while none is set, else 0x00RRGGBB.
    std::atomic<int64_t> m_setRgb{-1};
};

using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

} // namespace caddb
