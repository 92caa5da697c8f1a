#pragma once

#include "IVNLStatusBar.h"

#include "RibbonStatusBar.h"

// The main window's default status bar, offered to documents and frames as IVNLStatusBar. A product
// status bar derives from it and builds its fields from the names given to setItems.
class VNLRibbonStatusBar : public HarloRibbon::RibbonStatusBar, public IVNLStatusBar
{
public:
    VNLRibbonStatusBar();

    void addWidget(QWidget* widget, int stretch) override;
    QAction* addSeparator() override;
    int insertWidget(int index, QWidget* widget, int stretch) override;
    void removeWidget(QWidget* widget) override;
    // The framework's status bar has no named fields.
    void setItems(const QStringList& items) override;

    // Removes every action of the bar, the last first.
    virtual void clearActions();
};
