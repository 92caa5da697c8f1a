#pragma once

#include "ViewerActionForPDF.h"

class QIntValidator;
class QLabel;
class TPdfPageNoEdit;

// The page-number field with the page count as a widget command; typing goes to the parent's
// onPageNoEdited.
class VIEWDECK_EXPORT ViewActionForPDFNoEdit : public ViewerActionForPDF
{
    Q_OBJECT

public:
    ViewActionForPDFNoEdit(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                           QWidget* parent);
    ~ViewActionForPDFNoEdit() override;

    TPdfPageNoEdit* pageField() const { return m_pageField; }
    QLabel* pageCountLabel() const { return m_pageCountLabel; }

public slots:
    void slotReset();
    void slotCurrentPageNoChanged(int val);

private:
    QLabel* m_pageCountLabel = nullptr;
    TPdfPageNoEdit* m_pageField = nullptr;
    QIntValidator* m_validator = nullptr;
};
