/*
 * Ties a command's visibility to the current tab, while leaving it enabled at all times.
 */
#include "ViewActionForDWG.h"

#include "ViewerModuleGroupFrame.h"
#include "model/GUtilFunc.h"

ViewActionForDWG::ViewActionForDWG(const QString& caption, const QString& iconFile,
                                   VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent),
      m_frame(qobject_cast<ViewerModuleGroupFrame*>(parent))
{
}

bool ViewActionForDWG::QueryEnable()
{
    return true;
}

bool ViewActionForDWG::QueryVisible()
{
    // The tab's text decides, not the viewer in it; without a frame the command stays hidden.
    return m_frame && GUtilFunc::IsCADFile(m_frame->currentTabText());
}
