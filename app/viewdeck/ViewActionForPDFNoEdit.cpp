/*
 * Shows the current page number in an editable field beside the page count. Typing travels by
 * signal to the parent, and the two slots write the viewer's page back without raising that
 * signal.
 */
#include "ViewActionForPDFNoEdit.h"

#include "TPdfPageNoEdit.h"
#include "TPdfViewer.h"
#include "ViewerModuleGroupFrame.h"
#include "viewers/PDFViewer.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QSignalBlocker>

ViewActionForPDFNoEdit::ViewActionForPDFNoEdit(const QString& caption, const QString& iconFile,
                                               VNLActionContainer* container, QWidget* parent)
    : ViewerActionForPDF(caption, iconFile, container, parent)
{
    m_nActionType = SpacerAction; // shown as its widget
    auto* widget = new QWidget(parent);
    widget->setStyleSheet(QStringLiteral("font-family:Arial;"));
    widget->setObjectName(QStringLiteral("pdf"));
    m_pageField = new TPdfPageNoEdit(widget);
    m_pageField->setText(QStringLiteral("1"));
    // Made without a parent, so the destructor has to delete it.
    m_validator = new QIntValidator;
    m_pageField->setValidator(m_validator);
    m_pageField->setFixedWidth(35);
    m_pageCountLabel = new QLabel(QStringLiteral(" / 0"), widget);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(m_pageField);
    row->addWidget(m_pageCountLabel);
    // The slot is looked up by name at run time because the parent may be any QWidget; a failed
    // lookup only logs a warning.
    if (parent && !connect(m_pageField, SIGNAL(textChanged(QString)), parent, SLOT(onPageNoEdited(QString))))
        qWarning("ViewActionForPDFNoEdit: the parent has no onPageNoEdited(QString)");
    m_pWidget = widget;
}

ViewActionForPDFNoEdit::~ViewActionForPDFNoEdit()
{
    // The field may outlive the action inside its widget; it must not keep a validator that is gone.
    if (m_pWidget)
        m_pageField->setValidator(nullptr);
    delete m_validator;
}

void ViewActionForPDFNoEdit::slotReset()
{
    TPdfViewer* pdf = m_frame ? m_frame->currentPdfViewer() : nullptr;
    if (!pdf)
        return;
    // Without the blocker setText would send textChanged, and the parent would take the refresh
    // for a page typed by the user.
    const QSignalBlocker blocker(m_pageField);
    m_pageCountLabel->setText(QStringLiteral(" / %1").arg(pdf->viewer()->pageCount()));
    m_pageField->setText(QString::number(pdf->viewer()->currPageNo()));
}

void ViewActionForPDFNoEdit::slotCurrentPageNoChanged(int val)
{
    const QSignalBlocker blocker(m_pageField);
    m_pageField->setText(QString::number(val));
}
