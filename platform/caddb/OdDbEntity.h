#pragma once

#include "EntityPart.h"
#include "OdCmColor.h"
#include "OdDbObject.h"
#include "OdGeExtents3d.h"
#include "OdString.h"

#include <QPainterPath>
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

    // The picture as read: its pieces, their vertices and texts.
    const std::vector<EntityPart>& parts() const { return m_parts; }
    const std::vector<PartVertex>& vertices() const { return m_vertices; }
    const std::vector<QString>& strings() const { return m_strings; }
    // The regions texts are cut at where they are drawn (a viewport's outline, a clipped reference's
    // boundary), in world coordinates; a text part names its own.
    const std::vector<QPainterPath>& clips() const { return m_clips; }
    // The clip of a text part; null when it is drawn whole.
    const QPainterPath* clipOf(const EntityPart& text) const
    {
        return text.count > 0 && text.count <= m_clips.size() ? &m_clips[text.count - 1] : nullptr;
    }

protected:
    friend class DatabaseLoader;
    friend class EntityBuilder;
    std::vector<EntityPart> m_parts;
    std::vector<PartVertex> m_vertices;
    std::vector<QString> m_strings;
    std::vector<QPainterPath> m_clips;
    uint32_t m_ownRgb = 0xFFFFFF;

private:
    // -1 while none is set, else 0x00RRGGBB.
    std::atomic<int64_t> m_setRgb{-1};
};

using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

} // namespace caddb
