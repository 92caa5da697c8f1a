#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

#include <QString>

class ICadEdo;
class GDifferRegion;

// One difference between the two drawings: the entities of both drawings that
// take part in it, the region it covers, its kind and review marks, and the
// items nested inside it. An item owns its children and its region; it never
// owns the entities.
class HARLLIB_EXPORT IDifferItem : public IObjectIntf
{
public:
    ~IDifferItem() override;

    virtual IDifferItem* getParent() const = 0;
    virtual int getChildCount() const = 0;
    // Null when the index is out of range.
    virtual IDifferItem* getChild(int index) const = 0;
    // Takes the child over, detaching it from its previous parent or collection.
    virtual void addChild(IDifferItem* child) = 0;
    // Detaches a child without destroying it; the caller then owns it.
    virtual void removeChild(IDifferItem* child) = 0;
    // 2 added, 3 deleted, 4 changed; 0 until the items are classified.
    virtual int getType() const = 0;
    virtual void setType(int type) = 0;
    // 0xRRGGBB.
    virtual int getColor() const = 0;
    virtual void setColor(int color) = 0;
    virtual QString& getRemark() = 0;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual QString& getCreateTime() = 0;
    virtual QString& getCreator() = 0;
    // Entities of drawing 1; no duplicate check, null is stored like any other.
    virtual void addEdo1(ICadEdo* edo) = 0;
    virtual int getEdo1Count() const = 0;
    // Null when the index is out of range.
    virtual ICadEdo* getEdo1(int index) const = 0;
    // Entities of drawing 2, as for drawing 1.
    virtual void addEdo2(ICadEdo* edo) = 0;
    virtual int getEdo2Count() const = 0;
    virtual ICadEdo* getEdo2(int index) const = 0;
    // The item's own region, never null.
    virtual GDifferRegion* getRegion() const = 0;
};
