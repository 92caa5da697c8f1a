/*
 * Starts each node as a leaf whose subtree bounds are just its own box.
 */
#include "geometry/GBoxTreeNode2d.h"

GBoxTreeNode2d::GBoxTreeNode2d(const HarlDiffer::Box2d& box, void* item)
    : m_box(box), m_item(item), m_subMinX(box.minx), m_subMinY(box.miny), m_subMaxX(box.maxx),
      m_subMaxY(box.maxy)
{
}

GBoxTreeNode2d::~GBoxTreeNode2d() = default;
