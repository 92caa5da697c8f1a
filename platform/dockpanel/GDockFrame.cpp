/*
 * Wraps one dock item in a tool window.
 */
#include "GDockFrame.h"

#include "VNLDockItem.h"

#include <QVBoxLayout>

GDockFrame::GDockFrame(VNLDockItem* item, QWidget* parent) : QWidget(parent, Qt::Tool), m_item(item)
{
    setObjectName("dock_floatframe");
    setWindowTitle(item->title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(item);
}

GDockFrame::~GDockFrame() = default;

// The item leaves the layout but stays a child of the frame, so the caller must reparent it before
// deleting the frame.
VNLDockItem* GDockFrame::takeItem()
{
    VNLDockItem* item = m_item;
    m_item = nullptr;
    if (item)
        layout()->removeWidget(item);
    return item;
}
