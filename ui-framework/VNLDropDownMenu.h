#pragma once

#include "IVNLDropDownMenu.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>

class IVNLAction;
class VNLDropDownMenuSeparatorAction;

// A menu of framework actions behind one ribbon button (the main action). The entry chosen last is the
// current one: the main action shows its caption, hint, icon and check state, and triggering the main
// action triggers it. The entries belong to the frames' action containers; the menu only points at them
// and forgets an entry when its QAction is destroyed.
class VNLDropDownMenu : public QMenu, public IVNLDropDownMenu
{
    Q_OBJECT
    Q_INTERFACES(IVNLDropDownMenu)

public:
    explicit VNLDropDownMenu(QWidget* parent);
    ~VNLDropDownMenu() override;

    void setMainAction(QAction* action);
    QAction* mainAction() const;

    using QMenu::addAction;
    using QMenu::addSeparator;
    using QMenu::insertAction;
    using QMenu::removeAction;
    // Only VNLAction objects are taken (false otherwise).
    bool addAction(IVNLAction* action);
    // Before the index-th action of the menu; an index outside appends. A registered action only gets its
    // tool tip refreshed.
    bool insertAction(IVNLAction* action, int index);
    bool removeAction(IVNLAction* action);
    // Appended (index outside the menu's actions) or inserted before the index-th action; owned by the menu.
    VNLDropDownMenuSeparatorAction* addSeparator(int index);
    bool removeSeparator(IVNLAction* separator);
    bool hasAction(IVNLAction* action) const;
    // Ignored unless the action is an entry and option1 is on.
    void setCurrentAction(QAction* action);
    QAction* currentAction() const;
    QList<QAction*> history() const;

    bool setText(const QString& text) override;
    QString getText() override;
    void setOption1(bool value) override;
    bool getOption1() override;
    void setOption2(bool value) override;
    bool getOption2() override;
    void setClearTextWhenEmpty(bool value) override;
    bool getClearTextWhenEmpty() override;
    void setClearIconWhenEmpty(bool value) override;
    bool getClearIconWhenEmpty() override;
    void updateMainAction() override;

    // The main action takes the current entry's texts, icon and check state.
    virtual void refreshMainAction();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onSwitchAction(QAction* triggeredAction);
    void onMainActionTrigger();
    void onActionDestroy(QObject* obj);

private:
    bool registerAction(IVNLAction* action, int index);
    void makeCurrent(QAction* action);
    void refreshCheckState();
    void ensureCurrent();
    bool isEnabledEntry(QAction* action) const;

    bool m_option1 = false;
    bool m_option2 = true;
    bool m_clearTextWhenEmpty = true;
    bool m_clearIconWhenEmpty = true;
    QPointer<QAction> m_mainAction;
    struct Entry
    {
        IVNLAction* action = nullptr;
        // Cut when the entry leaves; forgets it when its framework action dies before its QAction.
        QMetaObject::Connection ownerGone;
    };
    IVNLAction* entryOf(QAction* action) const;
    void forget(QAction* action);

    QHash<QAction*, Entry> m_entries;
    QAction* m_current = nullptr;
    QList<VNLDropDownMenuSeparatorAction*> m_separators;
    QList<QAction*> m_history;
};
