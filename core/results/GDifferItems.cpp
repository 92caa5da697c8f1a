#include "results/GDifferItems.h"

#include "results/GDifferItem.h"

#include <algorithm>

namespace {

// Depth first, each item before its children; the counts are read again at each
// step because a visitor may change the tree. Every call takes its own copy of the
// visitor, so state kept inside a visitor does not flow back from a subtree.
bool walk(IDifferItem* item, DifferItemVisitor visitor)
{
    if (!visitor(item))
        return false;
    for (int i = 0; i < item->getChildCount(); ++i) {
        IDifferItem* child = item->getChild(i);
        if (child && !walk(child, visitor))
            return false;
    }
    return true;
}

} // namespace

GDifferItems::GDifferItems(double offsetX, double offsetY, double scale)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_scale(scale)
{
}

GDifferItems::~GDifferItems()
{
    clear();
}

void GDifferItems::assign(const IObjectIntf* other)
{
    auto* source = dynamic_cast<const GDifferItems*>(other);
    if (!source)
        return;
    // Take the walk order first, so that copying a collection into itself does not
    // walk its own copies.
    std::vector<IDifferItem*> order;
    const_cast<GDifferItems*>(source)->forEach(nullptr, [&order](IDifferItem* item) {
        order.push_back(item);
        return true;
    });
    std::map<const IDifferItem*, IDifferItem*> copies;
    for (IDifferItem* item : order) {
        auto* copy = dynamic_cast<IDifferItem*>(item->clone());
        if (!copy)
            continue;
        copies[item] = copy;
        // A parent is visited before its children, so its copy exists already.
        auto parent = item->getParent() ? copies.find(item->getParent()) : copies.end();
        if (parent != copies.end())
            parent->second->addChild(copy);
        else
            addItem(copy);
    }
}

IDifferItem* GDifferItems::get(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

IDifferItem* GDifferItems::createItem()
{
    return new GDifferItem();
}

void GDifferItems::addItem(IDifferItem* item)
{
    // Null would restart the walk of forEach; a second entry would be destroyed twice.
    if (!item || m_listed.count(item))
        return;
    if (auto* own = dynamic_cast<GDifferItem*>(item)) {
        if (own->m_parent)
            own->m_parent->removeChild(own);
        if (own->m_owner)
            own->m_owner->detach(own);
        own->m_owner = this;
    }
    m_items.push_back(item);
    m_listed.insert(item);
    m_indexValid = false;
}

void GDifferItems::removeItem(IDifferItem* item)
{
    if (!m_listed.count(item))
        return;
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    removeAt(static_cast<int>(it - m_items.begin()));
}

void GDifferItems::removeAt(int index)
{
    IDifferItem* item = get(index);
    if (!item)
        return;
    detach(item);
    delete item;
}

IDifferItem* GDifferItems::findItemOfEdo(ICadEdo* edo)
{
    if (!m_indexValid) {
        m_edoIndex.clear();
        forEach(nullptr, [this](IDifferItem* item) {
            // emplace keeps an existing key: the first item in walk order wins.
            for (int i = 0; i < item->getEdo1Count(); ++i)
                m_edoIndex.emplace(item->getEdo1(i), item);
            for (int i = 0; i < item->getEdo2Count(); ++i)
                m_edoIndex.emplace(item->getEdo2(i), item);
            return true;
        });
        m_indexValid = true;
    }
    auto it = m_edoIndex.find(edo);
    return it == m_edoIndex.end() ? nullptr : it->second;
}

void GDifferItems::clear()
{
    std::vector<IDifferItem*> items;
    items.swap(m_items);
    m_listed.clear();
    m_indexValid = false;
    m_edoIndex.clear();
    for (IDifferItem* item : items) {
        if (auto* own = dynamic_cast<GDifferItem*>(item))
            own->m_owner = nullptr;
        delete item;
    }
}

bool GDifferItems::forEach(IDifferItem* start, DifferItemVisitor visitor)
{
    if (start)
        return walk(start, visitor);
    for (int i = 0; i < size(); ++i) {
        if (!walk(m_items[static_cast<size_t>(i)], visitor))
            return false;
    }
    return true;
}

void GDifferItems::detach(IDifferItem* item)
{
    if (!m_listed.erase(item))
        return;
    m_items.erase(std::find(m_items.begin(), m_items.end(), item));
    if (auto* own = dynamic_cast<GDifferItem*>(item))
        own->m_owner = nullptr;
    m_indexValid = false;
}
