/*
 * Hosts one document's workspace frame in a layout without margins and passes the main window's
 * calls on to it. initialize creates the frame through the subclass's createWorkSpaceFrame, and
 * from then on the forwarding methods go straight to that frame. The frame is held in a QPointer,
 * so before initialize, after a failed one or once the frame has been destroyed those calls do
 * nothing and getUIService returns null. Closing saves the frame states first and then asks
 * canCloseDocument.
 */
#include "VNLMDIChild.h"

#include "IVNLDocumentContext.h"
#include "IVNLMainForm.h"
#include "VNLWorkSpaceFrame.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>

namespace {
const QString kCustomMainFormCommand = QStringLiteral("TXF_CustomMainForm");
} // namespace

VNLMDIChild::VNLMDIChild(IVNLMainForm* mainForm, IVNLUIPluginFacadeManager* facadeManager)
    : QWidget(nullptr), m_mainForm(mainForm), m_facadeManager(facadeManager), m_layout(new QHBoxLayout())
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_layout);
}

VNLMDIChild::~VNLMDIChild() = default;

QString VNLMDIChild::getTitle()
{
    if (m_workSpace && m_context)
        return m_context->getTitle();
    return QStringLiteral("unnamed");
}

void VNLMDIChild::spare1() {}

void VNLMDIChild::spare2() {}

void VNLMDIChild::spare3() {}

void VNLMDIChild::customMainForm()
{
    if (!m_workSpace)
        return;
    bool handled = false;
    m_workSpace->execute(kCustomMainFormCommand, handled, -1, -1);
}

void VNLMDIChild::refreshActions()
{
    if (m_workSpace)
        m_workSpace->refreshActions();
}

void VNLMDIChild::activate()
{
    if (m_workSpace)
        m_workSpace->activateFrame();
}

void VNLMDIChild::deactivate()
{
    if (m_workSpace)
        m_workSpace->deactivateFrame();
}

void VNLMDIChild::setCurrentPage(const QString& pageName)
{
    if (m_workSpace)
        m_workSpace->setCurrentPage(pageName);
}

IVNLUIService* VNLMDIChild::getUIService()
{
    return m_workSpace.data();
}

void VNLMDIChild::initialize(IVNLDocumentContext* context, IVNLUIFacade*)
{
    try {
        setUpWorkSpace(context);
    } catch (...) {
        // A step may throw before or after the frame exists; deleting a null pointer is harmless.
        // Clearing both members puts getTitle back to "unnamed" and makes the forwarding methods
        // idle again.
        delete m_workSpace;
        m_workSpace = nullptr;
        m_context = nullptr;
        throw;
    }
}

void VNLMDIChild::setUpWorkSpace(IVNLDocumentContext* context)
{
    m_context = context;
    m_workSpace = createWorkSpaceFrame();
    // A subclass may return no frame. The document then stays empty, and getTitle reports
    // "unnamed" although the context is set.
    if (!m_workSpace)
        return;
    m_workSpace->setParent(this);
    // Builder, main form and desktop are handed over before the frame's initialize, so it can
    // already use them there.
    if (m_mainForm) {
        m_workSpace->setToolBarBuilder(m_mainForm->getToolBarBuilder());
        m_workSpace->setMainForm(m_mainForm);
        m_workSpace->setDesktop(m_mainForm->getDesktop());
    }
    // The workspace sees the context only as the document's opaque pointer.
    m_workSpace->initialize(static_cast<void*>(context));
    m_layout->addWidget(m_workSpace);
}

void VNLMDIChild::getStatusBarItems(QStringList& items)
{
    if (m_workSpace)
        m_workSpace->getStatusBarItems(items);
}

void VNLMDIChild::updateActionStates()
{
    if (m_workSpace)
        m_workSpace->updateActionStates();
}

void VNLMDIChild::rebuildToolBars()
{
    if (m_workSpace)
        m_workSpace->rebuildToolBars();
}

bool VNLMDIChild::canCloseDocument()
{
    spare1();
    return true;
}

void VNLMDIChild::loadState()
{
    if (m_workSpace)
        m_workSpace->loadStateAll();
}

void VNLMDIChild::saveState()
{
    if (m_workSpace)
        m_workSpace->saveStateAll();
}

bool VNLMDIChild::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // A drag inside the document may have left another cursor: the arrow comes back on release.
    if (event->type() == QEvent::MouseButtonRelease && rect().contains(mapFromGlobal(QCursor::pos())))
        setCursor(Qt::ArrowCursor);
    return result;
}

void VNLMDIChild::closeEvent(QCloseEvent* event)
{
    if (m_workSpace)
        m_workSpace->saveStateAll();
    // A subclass refuses the close by overriding canCloseDocument; ignoring the event keeps the
    // window open.
    if (canCloseDocument())
        event->accept();
    else
        event->ignore();
}
