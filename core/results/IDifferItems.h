#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <functional>

class ICadEdo;
class IDifferItem;

// Visitor of IDifferItems::forEach: returns false to stop the walk.
using DifferItemVisitor = std::function<bool(IDifferItem*)>;

// The difference items of one comparison: a tree whose top-level items the
// collection owns.
class HARLLIB_EXPORT IDifferItems : public IObjectIntf
{
public:
    ~IDifferItems() override;

    // Number of top-level items.
    virtual int size() const = 0;
    // Top-level item; null when the index is out of range.
    virtual IDifferItem* get(int index) const = 0;
    // A new item with default values, not added: the caller adds or destroys it.
    virtual IDifferItem* createItem() = 0;
    // Appends a top-level item and takes ownership of it.
    virtual void addItem(IDifferItem* item) = 0;
    // Destroys a top-level item; an item that is not top level is ignored.
    virtual void removeItem(IDifferItem* item) = 0;
    // Destroys the top-level item at the index; out of range does nothing.
    virtual void removeAt(int index) = 0;
    // The first item, in walk order, that lists the entity in either drawing; null when none does.
    virtual IDifferItem* findItemOfEdo(ICadEdo* edo) = 0;
    // Destroys the whole tree.
    virtual void clear() = 0;
    virtual HarlDiffer::Point2d getOffset() const = 0;
    virtual double getScale() const = 0;
    // Depth-first walk, each item before its children, from `start` (null: every
    // top-level item). Stops and returns false at the first visitor call that
    // returns false.
    virtual bool forEach(IDifferItem* start, DifferItemVisitor visitor) = 0;
};
