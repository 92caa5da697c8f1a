/*
 * Puts a combo box with a drawing's layouts into the widget of a command. A choice made by the
 * user goes straight to the frame, while slotReset refills the box from the drawing in the current
 * tab.
 */
#include "ViewActionForDwgLayout.h"

#include "ViewerModuleGroupFrame.h"
#include "viewers/TCADViewer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

ViewActionForDwgLayout::ViewActionForDwgLayout(const QString& caption, const QString& iconFile,
                                               VNLActionContainer* container, QWidget* parent)
    : ViewActionForDWG(caption, iconFile, container, parent)
{
    m_nActionType = SpacerAction; // shown as its widget
    auto* widget = new QWidget(m_frame);
    widget->setStyleSheet(QStringLiteral("font-family:Arial;"));
    widget->setObjectName(QStringLiteral("dwg"));
    m_layoutChooser = new QComboBox(widget);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 30, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Layout "), widget));
    row->addWidget(m_layoutChooser);
    // textActivated is sent only for a choice by the user, so the refill in slotReset does not
    // switch the layout.
    if (m_frame)
        connect(m_layoutChooser, &QComboBox::textActivated, m_frame,
                &ViewerModuleGroupFrame::dwgLayoutActivated);
    m_pWidget = widget;
}

void ViewActionForDwgLayout::slotReset()
{
    // Cleared before the check, so the box ends up empty when the current tab shows no drawing.
    m_layoutChooser->clear();
    TCADViewer* cad = m_frame ? m_frame->currentCadViewer() : nullptr;
    if (!cad)
        return;
    m_layoutChooser->addItems(cad->getLayoutNames(cad->fileName(), false));
    m_layoutChooser->setCurrentText(cad->getCurrentLayoutName());
}
