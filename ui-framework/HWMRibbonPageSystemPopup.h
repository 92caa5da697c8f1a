#pragma once

#include "RibbonPageSystemPopup.h"

#include <QPointer>

class HWMRibbonSystemPopupBar;

// A page of commands that a command of the system popup opens over the popup's page area: always at the
// bar's point (186, 4), 338 pixels wide.
class HWMRibbonPageSystemPopup : public HarloRibbon::RibbonPageSystemPopup
{
    Q_OBJECT
public:
    explicit HWMRibbonPageSystemPopup(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kLeft = 186;
    static constexpr int kTop = 4;
    static constexpr int kWidth = 338;

    HWMRibbonSystemPopupBar* popupBar() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOnBar();

    QPointer<HWMRibbonSystemPopupBar> m_bar;
};
