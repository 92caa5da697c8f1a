#pragma once

#include <QHash>
#include <QPointer>

class QAction;
class QWidget;

namespace HarloRibbon {

// The controls that show a kit widget's actions, one per action, made and given up the same
// way by every kit widget that lays its actions out itself (bar, group, status bar).
class RibbonActionControls
{
public:
    explicit RibbonActionControls(QWidget* host) : m_host(host) {}

    static QAction* addWidgetAction(QWidget* host, QWidget* widget);
    static QAction* addSeparatorAction(QWidget* host);

    // The widget of a widget action (a placeholder when it gives none, so that every action
    // keeps a control) or a separator line; null for a command, whose button the host makes.
    QWidget* createStandard(QAction* action) const;
    void insert(QAction* action, QWidget* control) { m_controls.insert(action, control); }
    QWidget* control(QAction* action) const { return action ? m_controls.value(action).data() : nullptr; }
    // Forgets the action's control: a widget action takes its widget back, anything else is deleted.
    void remove(QAction* action);

private:
    QWidget* m_host;
    QHash<QAction*, QPointer<QWidget>> m_controls;
};

} // namespace HarloRibbon
