#pragma once

#include "HarloRibbonExport.h"

#include <QToolButton>

namespace HarloRibbon {

// The customise button at the right end of the quick access bar.
class HARLORIBBON_EXPORT RibbonQuickAccessButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonQuickAccessButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace HarloRibbon
