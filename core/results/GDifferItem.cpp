/*
 * Keeps a tree of difference items in which a parent owns its children and a top-level item may
 * belong to a collection. Adding a child first takes it from its former parent or collection, so
 * it has one owner at a time. Changes to children or entities climb to the root and invalidate the
 * index of the collection there.
 */
#include "results/GDifferItem.h"

#include "geometry/GDifferRegion.h"
#include "results/GDifferItems.h"

#include <algorithm>

GDifferItem::GDifferItem() : m_region(new GDifferRegion()) {}

GDifferItem::~GDifferItem()
{
    // A caller may destroy an item that is still attached: leave no dangling pointer behind.
    if (m_parent)
        m_parent->takeChild(this);
    if (m_owner)
        m_owner->detach(this);
    for (GDifferItem* child : m_children) {
        // Without this the child's destructor would call takeChild on this item and erase from
        // m_children while the loop walks it.
        child->m_parent = nullptr;
        delete child;
    }
    m_children.clear();
    delete m_region;
}

GDifferItem* GDifferItem::clone() const
{
    auto* copy = new GDifferItem();
    copy->m_type = m_type;
    copy->m_color = m_color;
    copy->m_remark = m_remark;
    copy->m_checked = m_checked;
    copy->m_createTime = m_createTime;
    copy->m_creator = m_creator;
    // Only the pointers are copied: both items refer to the same entities.
    copy->m_edos1 = m_edos1;
    copy->m_edos2 = m_edos2;
    return copy;
}

IDifferItem* GDifferItem::getChild(int index) const
{
    if (index < 0 || index >= getChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

void GDifferItem::addChild(IDifferItem* child)
{
    // Only our own items carry a parent link; a cycle would make the tree endless.
    auto* item = dynamic_cast<GDifferItem*>(child);
    // Adding an existing child again does nothing, so m_children holds no duplicates.
    if (!item || item->m_parent == this || isSelfOrAncestor(item))
        return;
    // Runs while the item still has its old parent, so the old tree's index is invalidated too.
    if (item->m_parent)
        item->m_parent->removeChild(item);
    // A top-level item of a collection changes owner: the collection must not destroy it too.
    if (item->m_owner)
        item->m_owner->detach(item);
    m_children.push_back(item);
    item->m_parent = this;
    treeChanged();
}

void GDifferItem::removeChild(IDifferItem* child)
{
    auto* item = dynamic_cast<GDifferItem*>(child);
    if (!item || item->m_parent != this)
        return;
    takeChild(item);
}

void GDifferItem::takeChild(GDifferItem* child)
{
    treeChanged();
    child->m_parent = nullptr;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
}

void GDifferItem::addEdo1(ICadEdo* edo)
{
    m_edos1.push_back(edo);
    treeChanged();
}

ICadEdo* GDifferItem::getEdo1(int index) const
{
    if (index < 0 || index >= getEdo1Count())
        return nullptr;
    return m_edos1[static_cast<size_t>(index)];
}

void GDifferItem::addEdo2(ICadEdo* edo)
{
    m_edos2.push_back(edo);
    treeChanged();
}

ICadEdo* GDifferItem::getEdo2(int index) const
{
    if (index < 0 || index >= getEdo2Count())
        return nullptr;
    return m_edos2[static_cast<size_t>(index)];
}

void GDifferItem::treeChanged()
{
    // Only the root is asked for its collection, since addChild detaches an item from its own.
    const GDifferItem* root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (root->m_owner)
        root->m_owner->invalidateIndex();
}

bool GDifferItem::isSelfOrAncestor(const GDifferItem* item) const
{
    for (const GDifferItem* p = this; p; p = p->m_parent) {
        if (p == item)
            return true;
    }
    return false;
}
