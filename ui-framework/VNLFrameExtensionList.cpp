/*
 * Lets a frame drive several frame extensions as if they were one: whatever the frame asks of the
 * list, it asks of the appended extensions one after the other. The list keeps plain pointers and
 * no state of its own beyond them, so an extension must outlive its use here. One appended during
 * a call is first reached by the next call.
 */
#include "VNLFrameExtensionList.h"

VNLFrameExtensionList::VNLFrameExtensionList() = default;

VNLFrameExtensionList::~VNLFrameExtensionList() = default;

void VNLFrameExtensionList::append(IVNLFrameExtension* extension)
{
    // Nothing is filtered: an extension appended twice is called twice, and the pointer must not
    // be null, since the loops call through it unchecked.
    m_extensions.append(extension);
}

// Each call walks a copy taken at its start: an extension may change the list while it is told.

void VNLFrameExtensionList::registerFrameFactory(std::vector<IVNLFrameFactory*>& factories)
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->registerFrameFactory(factories);
}

void VNLFrameExtensionList::initActions(IVNLActionContainer* container)
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->initActions(container);
}

void VNLFrameExtensionList::initToolBar(IVNLToolBar* toolBar)
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->initToolBar(toolBar);
}

void VNLFrameExtensionList::initPopupMenu(IVNLMenuBar* menuBar)
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->initPopupMenu(menuBar);
}

void VNLFrameExtensionList::activate()
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->activate();
}

void VNLFrameExtensionList::deactivate()
{
    const QList<IVNLFrameExtension*> list = m_extensions;
    for (IVNLFrameExtension* extension : list)
        extension->deactivate();
}
