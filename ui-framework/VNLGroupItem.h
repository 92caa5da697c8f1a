#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

class VNLDropDownMenu;

// What a group record put somewhere on the ribbon.
enum VNLGroupItemKind
{
    gikAction = 0,
    gikSeparator = 1,
    gikWidget = 2,
    gikDropDownMenu = 3,
};

// One thing a group record put on the ribbon: an action, a separator, a widget or a drop-down menu.
// Deleting it gives the object back to the parent it had when it was recorded.
struct VNLGroupItem
{
    VNLGroupItem(VNLGroupItemKind itemKind, QAction* itemObject, QObject* recordedParent = nullptr)
        : parent(recordedParent), kind(itemKind), object(itemObject)
    {
    }
    ~VNLGroupItem()
    {
        if (parent && object)
            object->setParent(parent);
    }
    VNLGroupItem(const VNLGroupItem&) = delete;
    VNLGroupItem& operator=(const VNLGroupItem&) = delete;

    // The stored name, else the object's object name.
    QString itemName() const { return !name.isEmpty() || !object ? name : object->objectName(); }

    QPointer<QObject> parent;
    VNLGroupItemKind kind;
    QPointer<QAction> object;
    QString name;
    // The drop-down menu of a drop-down item; reads null once the menu is deleted.
    QPointer<VNLDropDownMenu> menu;
};
