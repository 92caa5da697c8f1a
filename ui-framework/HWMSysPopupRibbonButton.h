#pragma once

#include <QToolButton>

// A button of the system popup's bottom row: the style draws its face, and it shows no tool tip.
class HWMSysPopupRibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HWMSysPopupRibbonButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
