#pragma once

#include "IVNLMenuBar.h"

#include <QPointer>

class QMenu;
class QWidget;
class VNLActionContainer;

// A frame's context menu: actions of an action container shown by name at "|"-separated sub-menu paths.
class VNLMenuBar : public IVNLMenuBar
{
public:
    VNLMenuBar(VNLActionContainer* container, QWidget* parent);
    ~VNLMenuBar() override;

    void addAction(const QString& menuPath, const QString& actionName) override;
    void addAction(const QString& menuPath, const QString& actionName,
                   VNLActionContainer* container) override;
    QAction* addSeparator(const QString& menuPath) override;
    // Leaves the sub-menus, and the QAction on the parent widget.
    void removeAction(const QString& menuPath, const QString& actionName) override;
    void clear() override;

    QMenu* menu() const { return m_menu; }

private:
    VNLActionContainer* m_container = nullptr;
    QPointer<QMenu> m_menu;
};
