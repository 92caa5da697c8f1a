#pragma once

#include "ViewActionForDWG.h"

class QComboBox;

// The layout chooser as a widget command; a chosen layout goes to the frame's dwgLayoutActivated.
class VIEWDECK_EXPORT ViewActionForDwgLayout : public ViewActionForDWG
{
    Q_OBJECT

public:
    ViewActionForDwgLayout(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                           QWidget* parent);

    QComboBox* layoutChooser() const { return m_layoutChooser; }

public slots:
    void slotReset();

private:
    QComboBox* m_layoutChooser = nullptr;
};
