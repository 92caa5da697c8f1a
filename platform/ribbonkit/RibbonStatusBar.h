#pragma once

#include "HarloRibbonExport.h"
#include "RibbonActionControls.h"

#include <QHash>
#include <QPointer>
#include <QStatusBar>

namespace HarloRibbon {

// A status bar that also shows actions: each becomes a flat button (or a line for a
// separator) among the permanent widgets at its right, in the order added.
class HARLORIBBON_EXPORT RibbonStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit RibbonStatusBar(QWidget* parent = nullptr);

    using QWidget::addAction;
    QAction* addAction(const QString& text);
    QAction* addSeparator();
    QWidget* widgetByAction(QAction* action) const;

protected:
    void actionEvent(QActionEvent* event) override;

private:
    RibbonActionControls m_controls{this};
};

} // namespace HarloRibbon
