#pragma once

#include "HarloRibbonExport.h"

#include <QToolButton>

namespace HarloRibbon {

// A command button inside a ribbon group. Large buttons (text under icon) take the full height
// of the group's control area and show their label on two lines; a large split button opens its
// menu from the label half.
class HARLORIBBON_EXPORT RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonButton(QWidget* parent = nullptr);

    bool isLarge() const { return toolButtonStyle() == Qt::ToolButtonTextUnderIcon; }
    // The popup mode to use whenever the button has a menu.
    void setRequestedPopupMode(QToolButton::ToolButtonPopupMode mode);
    void syncPopupMode();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool hasPopup() const;
    QRect labelRect() const;
    mutable QSize m_cachedHint;
    QToolButton::ToolButtonPopupMode m_requestedMode = QToolButton::MenuButtonPopup;
};

} // namespace HarloRibbon
