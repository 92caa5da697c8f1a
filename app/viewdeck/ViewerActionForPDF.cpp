/*
 * Base for commands shown only while the current tab names a PDF.
 */
#include "ViewerActionForPDF.h"

#include "ViewerModuleGroupFrame.h"
#include "model/GUtilFunc.h"

ViewerActionForPDF::ViewerActionForPDF(const QString& caption, const QString& iconFile,
                                       VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent),
      m_frame(qobject_cast<ViewerModuleGroupFrame*>(parent))
{
}

bool ViewerActionForPDF::QueryEnable()
{
    return true;
}

bool ViewerActionForPDF::QueryVisible()
{
    // With a parent that is no ViewerModuleGroupFrame, m_frame is null and the command stays
    // hidden.
    return m_frame && GUtilFunc::IsPDFFile(m_frame->currentTabText());
}
