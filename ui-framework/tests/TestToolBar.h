/*
 * Stands in for both tool bar interfaces at once, so code under test can hold one object and reach
 * it as either. Calls that build or change pages, groups, actions and menus are accepted and
 * dropped, and nothing shows up in the QToolBar. Questions about content get the answer of an
 * empty tool bar: false, -1 or null. The two refresh calls each raise a public counter, which
 * starts at zero and which clear() does not reset. The widget is made with the double and goes
 * with it.
 */
#pragma once

// A frame tool bar double that is a widget tool bar (the compare workspaces' kind): it counts the calls
// the frames make and carries a real QToolBar.
#include "IVNLToolBar.h"
#include "IVNLToolBarWidget.h"

#include <QToolBar>

class TestToolBar : public IVNLToolBar, public IVNLToolBarWidget
{
public:
    TestToolBar() : m_widget(new QToolBar()) {}
    // Deleting a child widget also takes it out of its parent, so the double may go before a
    // window that has adopted the tool bar.
    ~TestToolBar() override { delete m_widget; }
    QToolBar* toolBarWidget() override { return m_widget; }

    void updateActionWidgets() override { ++updates; }
    void apply() override { ++applies; }
    int updates = 0;
    int applies = 0;

    // Gives -1 even after addAction, which stores nothing.
    int indexOfAction(const QString&, const QString&) override { return -1; }
    void addPage(const QString&, const QString&) override {}
    void insertPage(const QString&, int) override {}
    bool removePage(const QString&) override { return false; }
    void addGroup(const QString&, const QString&, const QString&, const QIcon&, bool, bool) override {}
    void addGroup(const QString&, const QString&, const QString&, bool, bool) override {}
    void insertGroup(const QString&, const QString&, const QString&, const QIcon&, int, bool, bool) override
    {
    }
    void insertGroup(const QString&, const QString&, const QString&, int, bool, bool) override {}
    bool hasGroup(const QString&, const QString&) override { return false; }
    bool removeGroup(const QString&, const QString&) override { return false; }
    void addAction(const QString&, const QString&, const QString&, const QString&, int, int, const QString&,
                   bool) override
    {
    }
    void removeAction(const QString&, const QString&, const QString&, const QString&) override {}
    void clear() override {}
    // The widget passed in is not adopted, so its ownership stays with the caller.
    QWidgetAction* addWidget(const QString&, const QString&, QWidget*) override { return nullptr; }
    void addAction2Widget(const QString&, const QString&, const QString&, const QString&, void*, int) override
    {
    }
    void addSeparator(const QString&, const QString&, const QString&, bool, bool) override {}
    void addMenuSeparator(const QString&, const QString&, const QString&) override {}
    // Callers get no menu and must cope with null.
    IVNLDropDownMenu* addDropDownMenu(const QString&, const QString&, const QString&, int, int,
                                      const QString&, int, void*, bool, bool, const QString&, bool) override
    {
        return nullptr;
    }
    bool removeDropDownMenu(const QString&, const QString&, const QString&) override { return false; }
    bool addMenuAction(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return false;
    }
    bool insertMenuAction(const QString&, const QString&, const QString&, int) override { return false; }
    bool removeMenuAction(const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    void movePage(const QString&, const QString&) override {}
    void moveGroup(const QString&, const QString&, const QString&) override {}

private:
    QToolBar* m_widget;
};
