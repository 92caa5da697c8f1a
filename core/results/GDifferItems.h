#pragma once

#include "HarlLibExport.h"
#include "results/IDifferItems.h"

#include <map>
#include <unordered_set>
#include <vector>

class GDifferItem;

class HARLLIB_EXPORT GDifferItems : public IDifferItems
{
public:
    // The offset and scale of the comparison that produces the items.
    GDifferItems(double offsetX, double offsetY, double scale);
    ~GDifferItems() override;
    GDifferItems(const GDifferItems&) = delete;
    GDifferItems& operator=(const GDifferItems&) = delete;

    // Appends deep copies of another collection's tree; offset and scale stay.
    void assign(const IObjectIntf* other) override;

    int size() const override { return static_cast<int>(m_items.size()); }
    IDifferItem* get(int index) const override;
    IDifferItem* createItem() override;
    void addItem(IDifferItem* item) override;
    void removeItem(IDifferItem* item) override;
    void removeAt(int index) override;
    IDifferItem* findItemOfEdo(ICadEdo* edo) override;
    void clear() override;
    HarlDiffer::Point2d getOffset() const override { return HarlDiffer::Point2d(m_offsetX, m_offsetY); }
    double getScale() const override { return m_scale; }
    bool forEach(IDifferItem* start, DifferItemVisitor visitor) override;

    // Whether the entity index reflects the current tree.
    bool isIndexValid() const { return m_indexValid; }

private:
    friend class GDifferItem;

    void invalidateIndex() { m_indexValid = false; }
    // Takes a top-level item out of the list without destroying it.
    void detach(IDifferItem* item);

    double m_offsetX;
    double m_offsetY;
    double m_scale;
    std::vector<IDifferItem*> m_items;
    // The same items as m_items: whether an item is listed, without a scan of the list.
    std::unordered_set<const IDifferItem*> m_listed;
    bool m_indexValid = false;
    std::map<ICadEdo*, IDifferItem*> m_edoIndex;
};
