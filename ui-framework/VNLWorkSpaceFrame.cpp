/*
 * Runs the top of a frame tree and hands out the context, desktop, tool-bar builder, status bar
 * and plug-ins. The objects given to the setters are not owned. The facade manager has to be set
 * before initialize, which builds the plug-in list from it and then starts the frame. openFrameURL
 * walks down the tree by URL, selecting one child per segment.
 */
#include "VNLWorkSpaceFrame.h"

#include "IVNLMainForm.h"
#include "IVNLToolBarBuilder.h"
#include "IVNLUIPluginFacadeManager.h"
#include "VNLException.h"
#include "VNLFrameworkConsts.h"
#include "VNLStrings.h"
#include "VNLUIPluginList.h"

#include <QCoreApplication>

VNLWorkSpaceFrame::VNLWorkSpaceFrame() = default;

VNLWorkSpaceFrame::~VNLWorkSpaceFrame()
{
    qDeleteAll(m_ownedObjects);
    m_ownedObjects.clear();
    // The plug-ins go with their list; the frame part (and the extensions it holds) after.
    delete m_pluginList;
    m_pluginList = nullptr;
}

void* VNLWorkSpaceFrame::getContext()
{
    return m_context;
}

IVNLUIPlugin* VNLWorkSpaceFrame::getUIPlugin()
{
    return m_facadeManager ? m_pluginList : nullptr;
}

IVNLAppDesktop* VNLWorkSpaceFrame::getDesktop()
{
    return m_desktop;
}

IVNLToolBarBuilder* VNLWorkSpaceFrame::getToolBarBuilder()
{
    return m_builder;
}

IVNLStatusBar* VNLWorkSpaceFrame::getStatusBar()
{
    return m_statusBar;
}

int VNLWorkSpaceFrame::getTag()
{
    return m_tag;
}

void VNLWorkSpaceFrame::openFrameURL(const QString& url, const QString& param)
{
    m_urlToOpen = url;
    m_param = param;
    const QString base = getFrameURL();
    QString relative;
    // With a base of 4 characters the cut starts at index 5, past the separator. A URL that does
    // not start with the base leaves relative empty.
    if (url.startsWith(base, Qt::CaseInsensitive))
        relative = url.mid(base.size() + 1);
    const QStringList segments = split(relative, g_sUrlSeparator);
    VNLFrame* current = this;
    for (int i = 0; i < segments.size(); ++i) {
        // A missing child shows up one turn later: for A, B, C a missing B throws when C is
        // reached, while a missing C ends the loop without an exception.
        if (!current)
            throw VNLException(QCoreApplication::translate("VNLWorkSpaceFrame", "Frame URL Error"));
        const QString& segment = segments.at(i);
        VNLFrame* child = dynamic_cast<VNLFrame*>(current->getChildFrame(segment));
        current->selectItem(segment);
        // Selecting an item may bring its frame into being, so a child not found before is looked
        // up again.
        if (!child)
            child = dynamic_cast<VNLFrame*>(current->getChildFrame(segment));
        if (child && i == segments.size() - 1)
            child->setParams(param);
        current = child;
    }
}

void VNLWorkSpaceFrame::initialize(void* context)
{
    m_context = context;
    if (m_facadeManager) {
        // A repeated call replaces the old list. The new one is in place before init, so
        // getUIPlugin can already hand it out while the frame starts.
        delete m_pluginList;
        m_pluginList = new VNLUIPluginList(m_facadeManager->getUIPluginFacades(), this);
    }
    init(nullptr, this, QString());
    activate();
}

bool VNLWorkSpaceFrame::getFreeOnChange()
{
    return true;
}

bool VNLWorkSpaceFrame::changeItem(const QString& name)
{
    // Refused while the creating state is set, without reaching the base class.
    if (isCreating())
        return false;
    return VNLFrame::changeItem(name);
}

void VNLWorkSpaceFrame::activateFrame()
{
    activate();
}

void VNLWorkSpaceFrame::deactivateFrame()
{
    deactivate();
}

void VNLWorkSpaceFrame::setTag(int tag)
{
    m_tag = tag;
}

void VNLWorkSpaceFrame::getStatusBarItems(QStringList&) {}

void VNLWorkSpaceFrame::setCurrentPage(const QString& pageName)
{
    if (m_builder)
        m_builder->setCurrentPage(m_builder->pageIndex(pageName));
}

void VNLWorkSpaceFrame::setToolBarBuilder(IVNLToolBarBuilder* builder)
{
    m_builder = builder;
}

void VNLWorkSpaceFrame::setDesktop(IVNLAppDesktop* desktop)
{
    m_desktop = desktop;
}

void VNLWorkSpaceFrame::setUIPluginFacadeManager(IVNLUIPluginFacadeManager* manager)
{
    m_facadeManager = manager;
}

void VNLWorkSpaceFrame::setMainForm(IVNLMainForm* mainForm)
{
    // A null form leaves the earlier status bar in place.
    if (!mainForm)
        return;
    QStringList items;
    getStatusBarItems(items);
    mainForm->setStatusBarItems(items);
    m_statusBar = mainForm->getStatusBar();
}

void VNLWorkSpaceFrame::setCurrentPageIndex(int index)
{
    if (m_builder)
        m_builder->setCurrentPage(index);
}

bool VNLWorkSpaceFrame::isCreating() const
{
    return states().contains(g_sCreatingState);
}
