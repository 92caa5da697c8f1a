#pragma once

#include "hxDockPanelExport.h"

#include <QWidget>

class VNLDockItem;

// A floating window holding one dock item that was dragged out of the layout.
class HXDOCKPANEL_EXPORT GDockFrame : public QWidget
{
    Q_OBJECT
public:
    GDockFrame(VNLDockItem* item, QWidget* parent);
    ~GDockFrame() override;
    VNLDockItem* item() const { return m_item; }
    // Hands the item back to the caller; the frame is then empty.
    VNLDockItem* takeItem();

private:
    VNLDockItem* m_item;
};
