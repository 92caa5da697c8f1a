#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"
#include "scene/GSceneNode.h"

#include <vector>

// An outline in world coordinates, drawn with the pen already on the painter.
class HARLLIB_EXPORT GPolygonSceneNode : public GSceneNode
{
public:
    explicit GPolygonSceneNode(const std::vector<HarlDiffer::Point2d>& points);
    ~GPolygonSceneNode() override;

    GSceneNodeRenderer* createRenderer() override;

    const std::vector<HarlDiffer::Point2d>& getPoints() const { return m_points; }

private:
    std::vector<HarlDiffer::Point2d> m_points;
};
