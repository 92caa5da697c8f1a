#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"
#include "scene/GSceneNode.h"

#include <vector>

class IDifferItem;

// The outline of one difference item in world coordinates; the item is not owned.
class HARLLIB_EXPORT GDifferPolygonSceneNode : public GSceneNode
{
public:
    GDifferPolygonSceneNode(const std::vector<HarlDiffer::Point2d>& outline, IDifferItem* item);
    ~GDifferPolygonSceneNode() override;

    GSceneNodeRenderer* createRenderer() override;

    const std::vector<HarlDiffer::Point2d>& getPoints() const { return m_points; }
    IDifferItem* getItem() const { return m_item; }

private:
    std::vector<HarlDiffer::Point2d> m_points;
    IDifferItem* m_item;
};
