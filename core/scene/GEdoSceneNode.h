#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "scene/GEdoStyle.h"
#include "scene/GSceneNode.h"

#include <set>

class ICadEdo;

// Entities of one drawing style, ordered by address, not owned; with the union of their boxes.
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
    bool isFull() const { return int(m_edos.size()) > kFillLimit; }

    GEdoStyle& getStyle() { return m_style; }
    const GEdoStyle& getStyle() const { return m_style; }
    const std::set<ICadEdo*>& getEdos() const { return m_edos; }
    int getEdoCount() const { return int(m_edos.size()); }
    const HarlDiffer::Box2d& getBox() const { return m_box; }

private:
    GEdoStyle m_style;
    std::set<ICadEdo*> m_edos;
    HarlDiffer::Box2d m_box;
};
