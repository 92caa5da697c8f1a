#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "scene/GEdoSet.h"
#include "scene/GEdoStyle.h"
#include "scene/GSceneNode.h"

#include <memory>

class GEdoNodeGeometry;
class ICadEdo;
class ICadModel;

// Entities of one drawing style, ordered by address, not owned; with the union of their boxes. The geometry
// they are drawn from is shared with the nodes of the same entities in the drawing's other views.
class HARLLIB_EXPORT GEdoSceneNode : public GSceneNode
{
public:
    // A node takes further entities while it holds this many or fewer (so at most one more).
    static constexpr int kFillLimit = 50000;

    explicit GEdoSceneNode(const GEdoStyle& style);
    ~GEdoSceneNode() override;

    GSceneNodeRenderer* createRenderer() override;

    // Takes the entity when the style equals the key; the box grows by the entity's box.
    bool acceptEntity(const GEdoStyle& style, ICadEdo* edo);
    bool isFull() const { return int(m_edos.appended()) > kFillLimit; }

    GEdoStyle& getStyle() { return m_style; }
    const GEdoStyle& getStyle() const { return m_style; }
    const GEdoSet& getEdos() const { return m_edos; }
    int getEdoCount() const { return int(m_edos.size()); }
    const HarlDiffer::Box2d& getBox() const { return m_box; }

    // The drawing the entities belong to (null for a node of no drawing): its views share the geometry.
    void setModel(ICadModel* model) { m_model = model; }
    ICadModel* getModel() const { return m_model; }
    // The geometry of the entities that the drawing's views share: the one a node of the same entities holds
    // already, else a new one, not built yet. A node of no drawing gets one of its own each time. Any thread,
    // one node at a time.
    std::shared_ptr<GEdoNodeGeometry> findGeometry();
    // Counts the entities taken: a geometry found before the last one is of other entities.
    unsigned revision() const { return m_revision; }

private:
    GEdoStyle m_style;
    GEdoSet m_edos;
    HarlDiffer::Box2d m_box;
    ICadModel* m_model = nullptr;
    unsigned m_revision = 0;
};
