/*
 * Supplies empty hooks for a frame extension and answers context and child-frame queries by asking
 * the owner.
 */
#include "VNLFrameExtension.h"

#include "IVNLUIService.h"

#include <QWidget>

// Without a QObject parent, no object tree deletes the extension; whoever holds it must.
VNLFrameExtension::VNLFrameExtension(IVNLUIService* owner) : QObject(nullptr), m_owner(owner) {}

VNLFrameExtension::~VNLFrameExtension() = default;

void VNLFrameExtension::registerFrameFactory(std::vector<IVNLFrameFactory*>&) {}
void VNLFrameExtension::initActions(IVNLActionContainer*) {}
void VNLFrameExtension::initToolBar(IVNLToolBar*) {}
void VNLFrameExtension::initPopupMenu(IVNLMenuBar*) {}
void VNLFrameExtension::activate() {}
void VNLFrameExtension::deactivate() {}

void* VNLFrameExtension::getContext()
{
    return m_owner ? m_owner->getContext() : nullptr;
}

QWidget* VNLFrameExtension::getChildFrame(const QString& name)
{
    IVNLFrame* child = m_owner ? m_owner->getChildFrame(name) : nullptr;
    // The frame interface need not be a widget: the cast checks at run time and gives null when it
    // is not.
    return child ? dynamic_cast<QWidget*>(child) : nullptr;
}
