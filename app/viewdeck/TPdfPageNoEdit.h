#pragma once

#include "ViewDeckExport.h"

#include <QLineEdit>

// A page-number field that also steps the number with the mouse wheel: one notch away from the user
// lowers it by one, one notch toward the user raises it. It does not clamp; its owner does.
class VIEWDECK_EXPORT TPdfPageNoEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TPdfPageNoEdit(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
