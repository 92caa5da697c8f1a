#include "geometry/GBoxTreeNode2d.h"

GBoxTreeNode2d::GBoxTreeNode2d(const HarlDiffer::Box2d& box, void* item) : m_box(box), m_item(item) {}

GBoxTreeNode2d::~GBoxTreeNode2d() = default;
