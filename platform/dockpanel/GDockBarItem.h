#pragma once

#include "hxDockPanelExport.h"

#include <QFrame>
#include <QPointer>

#include <QToolButton>
class VNLDockItem;

// A pinned dock item: a button in the area's side bar and the overlay that shows the item beside it. The
// overlay (this widget) is the item's parent while it is pinned.
class HXDOCKPANEL_EXPORT GDockBarItem : public QFrame
{
    Q_OBJECT
public:
    GDockBarItem(VNLDockItem* item, QWidget* sideBar, QWidget* overlayParent);
    ~GDockBarItem() override;
    VNLDockItem* item() const { return m_item; }
    QToolButton* button() const { return m_button; }
    VNLDockItem* takeItem();
    // Shows or hides the side-bar button; hiding also closes the overlay.
    void setBarVisible(bool visible);
    bool isBarVisible() const;
    // Opens or closes the overlay beside the side bar.
    void setOverlayOpen(bool open);

private:
    VNLDockItem* m_item;
    QPointer<QToolButton> m_button;
};
