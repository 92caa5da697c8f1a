/*
 * Keeps a tool bar whose commands the user can hide and bring back. m_known remembers the commands
 * in the order they were first added and m_hidden those taken off by setActionVisible; both hold
 * guarded pointers, so a deleted action turns null instead of dangling. Hiding really removes the
 * action from the tool bar, which is why the order has to be kept separately. Additions and
 * removals pass through actionEvent, which updates the lists and asks a parent RibbonBar for a new
 * layout. The customise menu is rebuilt from the lists each time it opens.
 */
#include "RibbonQuickAccessBar.h"

#include "RibbonBar.h"
#include "RibbonQuickAccessButton.h"
#include "RibbonToolTipRequest.h"

#include <QActionEvent>
#include <QMenu>
#include <QToolButton>

namespace HarloRibbon {

namespace {
// Serves as both the right margin and the button's width, so the commands end where the button
// begins.
constexpr int kCustomizeWidth = 14;
} // namespace

RibbonQuickAccessBar::RibbonQuickAccessBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The customise button isn't in the tool bar's layout; this margin keeps its place free and
    // resizeEvent puts it there.
    setContentsMargins(0, 0, kCustomizeWidth, 0);
    m_customizeMenu = new QMenu(this);
    m_customizeMenu->setObjectName(QStringLiteral("RibbonQuickAccessBarCustomizeMenu"));
    m_customizeButton = new RibbonQuickAccessButton(this);
    m_customizeButton->setObjectName(QStringLiteral("RibbonQuickAccessBarCustomizeButton"));
    m_customizeButton->setAutoRaise(true);
    m_customizeButton->setToolTip(tr("Customize Quick Access Toolbar"));
    m_customizeButton->setArrowType(Qt::DownArrow);
    m_customizeButton->setPopupMode(QToolButton::InstantPopup);
    m_customizeButton->setMenu(m_customizeMenu);
    m_customizeButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    connect(m_customizeMenu, &QMenu::aboutToShow, this, &RibbonQuickAccessBar::fillCustomizeMenu);
}

QSize RibbonQuickAccessBar::sizeHint() const
{
    const QSize base = QToolBar::sizeHint();
    return QSize(base.width(), qMax(base.height(), 22));
}

void RibbonQuickAccessBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    m_customizeButton->setGeometry(width() - kCustomizeWidth, 0, kCustomizeWidth, height());
}

void RibbonQuickAccessBar::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    if (event->type() == QEvent::ActionAdded) {
        // setActionVisible adds a command again when showing it, so a known one must keep its old
        // position and not be listed twice.
        if (!m_known.contains(action))
            m_known.append(action);
        m_hidden.removeAll(action); // added again from outside: shown
    }
    QToolBar::actionEvent(event);
    // The button for the action exists only after the base class has handled the event, so the
    // tool tip filter can't be installed earlier.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
    }
    if (auto* bar = qobject_cast<RibbonBar*>(parentWidget()))
        bar->updateLayout();
}

void RibbonQuickAccessBar::deleteAction(QAction* action)
{
    if (!action)
        return;
    if (actions().contains(action))
        removeAction(action);
    // Done even when the action is not on the bar, so a hidden command is forgotten too. The
    // action itself is not deleted.
    m_known.removeAll(action);
    m_hidden.removeAll(action);
}

void RibbonQuickAccessBar::setActionVisible(QAction* action, bool visible)
{
    if (!action || !m_known.contains(action))
        return;
    // A hidden command leaves the bar (the tool bar shows whatever it holds) and comes back
    // in front of the next known command that is on it.
    if (!visible && !m_hidden.contains(action)) {
        m_hidden.append(action);
        removeAction(action);
    } else if (visible && m_hidden.contains(action)) {
        QAction* before = nullptr;
        // With A, B, C, D known and B and C hidden, showing B skips C and finds D, giving A, B, D.
        // If no later command is on the bar, before stays null and insertAction appends.
        for (int i = m_known.indexOf(action) + 1; i < m_known.size() && !before; ++i) {
            if (m_known.at(i) && actions().contains(m_known.at(i)))
                before = m_known.at(i);
        }
        m_hidden.removeAll(action);
        insertAction(before, action);
    }
    adjustSize();
    if (auto* bar = qobject_cast<RibbonBar*>(parentWidget()))
        bar->updateLayout();
}

bool RibbonQuickAccessBar::isActionVisible(QAction* action) const
{
    return action && m_known.contains(action) && !m_hidden.contains(action);
}

void RibbonQuickAccessBar::fillCustomizeMenu()
{
    m_customizeMenu->clear();
    QAction* caption = m_customizeMenu->addAction(tr("Customize Quick Access Toolbar"));
    caption->setEnabled(false);
    // Actions deleted since the last opening have become null; the loop below uses each pointer
    // unchecked, so they must go first.
    m_known.removeAll(nullptr);
    for (const QPointer<QAction>& known : qAsConst(m_known)) {
        QAction* action = known.data();
        if (action->isSeparator())
            continue;
        QAction* entry = m_customizeMenu->addAction(action->icon(), action->iconText());
        entry->setCheckable(true);
        // Set before toggled is connected, so filling the menu doesn't itself show or hide
        // anything.
        entry->setChecked(isActionVisible(action));
        connect(entry, &QAction::toggled, this, [this, known](bool on) {
            if (known)
                setActionVisible(known, on);
        });
    }
    if (auto* bar = qobject_cast<RibbonBar*>(parentWidget())) {
        m_customizeMenu->addSeparator();
        QAction* minimize = m_customizeMenu->addAction(tr("Minimize the Ribbon"));
        minimize->setCheckable(true);
        minimize->setChecked(bar->isMinimized());
        QPointer<RibbonBar> guarded(bar);
        connect(minimize, &QAction::toggled, this, [guarded](bool on) {
            if (guarded)
                guarded->setMinimized(on);
        });
    }
    // Comes last, so entries added by receivers follow the built-in ones; the clear at the next
    // opening removes them again.
    emit showCustomizeMenu(m_customizeMenu);
}

bool RibbonQuickAccessBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType() &&
        RibbonToolTipRequest::handle(static_cast<QWidget*>(watched), event))
        return true;
    return QToolBar::eventFilter(watched, event);
}

} // namespace HarloRibbon
