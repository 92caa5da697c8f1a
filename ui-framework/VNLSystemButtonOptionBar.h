#pragma once

#include "VNLOptionBarEntry.h"

#include <QList>
#include <QPointer>

class QWidget;
namespace HarloRibbon {
class RibbonSystemButton;
}

// The actions the builder puts in the system button's menu, or its backstage view when it has one
// (page "MenuFile").
class VNLSystemButtonOptionBar
{
public:
    explicit VNLSystemButtonOptionBar(HarloRibbon::RibbonSystemButton* systemButton);
    ~VNLSystemButtonOptionBar();

    void insertAction(QAction* action, const QString& menuPath, const QString& beforeName);
    void removeAction(QAction* action, const QString& menuPath);
    void clear();

private:
    // The backstage view, else the menu of the button's default action; computed on every call.
    QWidget* target() const;
    void removeFrom(QWidget* root, QAction* action, const QString& menuPath);

    QPointer<HarloRibbon::RibbonSystemButton> m_systemButton;
    QList<VNLOptionBarEntry*> m_entries;
};
