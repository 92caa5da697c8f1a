#pragma once

#include "HarloRibbonExport.h"

#include <QToolButton>

namespace HarloRibbon {

// The small launcher button at the right of a group's caption band (opens the group's dialog).
class HARLORIBBON_EXPORT RibbonGroupOption : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonGroupOption(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace HarloRibbon
