#pragma once

#include "HarlLibExport.h"
#include "results/IDifferItem.h"

#include <QString>

#include <vector>

class GDifferItems;

class HARLLIB_EXPORT GDifferItem : public IDifferItem
{
public:
    GDifferItem();
    // Detaches itself from its parent or collection, then destroys its children and region.
    ~GDifferItem() override;
    GDifferItem(const GDifferItem&) = delete;
    GDifferItem& operator=(const GDifferItem&) = delete;

    // Entities, texts, type, colour and checked flag; no parent, children or shapes,
    // and not selected.
    GDifferItem* clone() const override;

    IDifferItem* getParent() const override { return m_parent; }
    int getChildCount() const override { return static_cast<int>(m_children.size()); }
    IDifferItem* getChild(int index) const override;
    void addChild(IDifferItem* child) override;
    void removeChild(IDifferItem* child) override;
    int getType() const override { return m_type; }
    void setType(int type) override { m_type = type; }
    int getColor() const override { return m_color; }
    void setColor(int color) override { m_color = color; }
    QString& getRemark() override { return m_remark; }
    bool isSelected() const override { return m_selected; }
    void setSelected(bool selected) override { m_selected = selected; }
    bool isChecked() const override { return m_checked; }
    void setChecked(bool checked) override { m_checked = checked; }
    QString& getCreateTime() override { return m_createTime; }
    QString& getCreator() override { return m_creator; }
    void addEdo1(ICadEdo* edo) override;
    int getEdo1Count() const override { return static_cast<int>(m_edos1.size()); }
    ICadEdo* getEdo1(int index) const override;
    void addEdo2(ICadEdo* edo) override;
    int getEdo2Count() const override { return static_cast<int>(m_edos2.size()); }
    ICadEdo* getEdo2(int index) const override;
    GDifferRegion* getRegion() const override { return m_region; }

private:
    friend class GDifferItems;

    // Tells the collection that holds this item's tree that its entity index is stale.
    void treeChanged();
    bool isSelfOrAncestor(const GDifferItem* item) const;
    void takeChild(GDifferItem* child);

    int m_type = 0;
    int m_color = 0xFFFFFF;
    QString m_remark;
    bool m_selected = false;
    bool m_checked = false;
    QString m_createTime;
    QString m_creator;
    GDifferItem* m_parent = nullptr;
    std::vector<GDifferItem*> m_children;
    std::vector<ICadEdo*> m_edos1;
    std::vector<ICadEdo*> m_edos2;
    GDifferRegion* m_region;
    // The collection that holds this item at its top level, or null.
    GDifferItems* m_owner = nullptr;
};
