#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVector>

class QAction;
class QMenu;
class QSignalMapper;
namespace HarloRibbon {
class RibbonGroup;
}

// A combo button made of a ribbon group's own button: the group action that opens the menu takes the
// icon and text of the entry chosen last and triggers it.
class VNLComboButton2 : public QObject
{
    Q_OBJECT

public:
    VNLComboButton2(HarloRibbon::RibbonGroup* group, int style);
    ~VNLComboButton2() override;

    QAction* addAction(const QIcon& icon, const QString& text, bool mapped);
    void addAction(QAction* action, const QIcon& icon, const QString& text, bool mapped);
    QAction* mainAction() const { return m_mainAction.data(); }
    QMenu* comboMenu() const { return m_menu.data(); }
    int currentIndex() const { return m_currentIndex; }
    HarloRibbon::RibbonGroup* ribbonGroup() const;

public slots:
    void doChangeName(QString strName);

private:
    void mapAction(QAction* action, const QString& text, bool mapped);
    void follow(QAction* action);

    QPointer<QAction> m_mainAction;
    QPointer<QMenu> m_menu;
    QSignalMapper* m_mapper = nullptr;
    int m_currentIndex = 0;
    QVector<QAction*> m_actions;
    // Guarded: the kit group may be deleted before the combo.
    QPointer<HarloRibbon::RibbonGroup> m_group;
    QMetaObject::Connection m_trigger;
};
