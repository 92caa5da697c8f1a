/*
 * Implements a named command over an optional QAction. Name, caption, hint, icon, shortcut and
 * visibility are kept here and passed on to the QAction when there is one, so they can be read
 * without it; checked state, data and menu live only in the QAction. Running the command means
 * emitting triggered(), which listeners handle.
 */
#include "VNLAction.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

VNLAction::VNLAction(const QString& name, const QString& caption, const QString& iconName)
    : QObject(nullptr), m_sName(name), m_sCaption(caption), m_sIconName(iconName)
{
    // Makes the signal without an argument raise the one with a bool too, so listeners of
    // triggered(bool) hear both forms.
    connect(this, qOverload<>(&VNLAction::triggered), this, [this] { emit triggered(false); });
}

VNLAction::~VNLAction()
{
    if (m_pAction) {
        // The link is cut first so that the dying QAction does not call back into this object. An
        // action that is still a child is deleted by the QObject destructor, before its deferred
        // deletion comes due.
        disconnect(m_pAction, &QObject::destroyed, this, &VNLAction::onQActionDestroy);
        m_pAction->deleteLater();
        m_pAction = nullptr;
    }
}

QString VNLAction::getName() const
{
    return m_sName;
}

QString VNLAction::getCaption() const
{
    return m_sCaption.isEmpty() ? m_sName : m_sCaption;
}

QString VNLAction::getHint() const
{
    // The fallback runs in two steps: with name "Zoom" and both caption and hint empty, the hint
    // is "Zoom".
    return m_sHint.isEmpty() ? getCaption() : m_sHint;
}

QIcon VNLAction::getIcon(IconType) const
{
    // The QAction's icon wins, so a change made directly on it shows here; the requested type
    // plays no part.
    return m_pAction ? m_pAction->icon() : m_icon;
}

QString VNLAction::getShortCut() const
{
    return m_sShortcut;
}

bool VNLAction::isVisible() const
{
    return m_bVisible;
}

bool VNLAction::isEnabled() const
{
    return m_bEnabled;
}

bool VNLAction::execute()
{
    // Directly connected slots have finished when this returns; the result is true even if nothing
    // is connected.
    emit triggered(false);
    return true;
}

bool VNLAction::isChecked() const
{
    return m_pAction && m_pAction->isChecked();
}

QAction* VNLAction::qAction() const
{
    return m_pAction;
}

void VNLAction::attachQAction(QAction* action)
{
    // A replaced action is no longer watched but stays a child of this object. Null just detaches.
    // Of the values kept here, only the icon is copied to the new action, so the other setters
    // must be called after attaching to reach it.
    if (m_pAction)
        disconnect(m_pAction, &QObject::destroyed, this, &VNLAction::onQActionDestroy);
    m_pAction = action;
    if (!action)
        return;
    action->setParent(this);
    connect(action, &QObject::destroyed, this, &VNLAction::onQActionDestroy);
    // An icon set before the QAction existed is not lost.
    if (!m_icon.isNull())
        action->setIcon(m_icon);
}

void VNLAction::setCaption(const QString& caption)
{
    m_sCaption = caption;
    if (m_pAction) {
        // An empty caption reaches the QAction as empty text; the fallback to the name exists only
        // in getCaption().
        m_pAction->setText(caption);
        m_pAction->setIconText(caption);
    }
}

void VNLAction::setVisible(bool visible)
{
    m_bVisible = visible;
    if (m_pAction)
        m_pAction->setVisible(visible);
}

void VNLAction::setHint(const QString& hint)
{
    m_sHint = hint;
    if (m_pAction)
        m_pAction->setToolTip(hint);
}

void VNLAction::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_pAction)
        m_pAction->setIcon(icon);
}

void VNLAction::setShortcut(const QString& text)
{
    m_sShortcut = text;
    if (m_pAction) {
        m_pAction->setShortcut(QKeySequence(text));
        // Resets the context on each call, so setShortcutContext() must come after setShortcut()
        // to last.
        m_pAction->setShortcutContext(Qt::ApplicationShortcut);
    }
}

void VNLAction::setData(const QVariant& data)
{
    // Nothing is stored without a QAction, and data() then returns an invalid QVariant. The
    // checkable, checked and shortcut context setters drop their values in the same way.
    if (m_pAction)
        m_pAction->setData(data);
}

QVariant VNLAction::data() const
{
    return m_pAction ? m_pAction->data() : QVariant();
}

void VNLAction::setCheckable(bool checkable)
{
    if (m_pAction)
        m_pAction->setCheckable(checkable);
}

void VNLAction::setChecked(bool checked)
{
    if (m_pAction)
        m_pAction->setChecked(checked);
}

void VNLAction::setShortcutContext(int context)
{
    if (m_pAction)
        m_pAction->setShortcutContext(Qt::ShortcutContext(context));
}

QMenu* VNLAction::getMenu(QWidget* parent, bool create)
{
    if (!m_pAction)
        return nullptr;
    // An existing menu is returned whatever the other arguments are; a new one needs both create
    // and a parent.
    if (m_pAction->menu() || !create || !parent)
        return m_pAction->menu();
    // The parent widget owns the menu, because QAction::setMenu() takes no ownership.
    auto* menu = new QMenu(parent);
    menu->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click in the menu is passed on as the parent's own signal; the position is still in
    // the menu's coordinates.
    connect(menu, &QWidget::customContextMenuRequested, parent, &QWidget::customContextMenuRequested);
    m_pAction->setMenu(menu);
    return menu;
}

void VNLAction::onQActionDestroy(QObject* obj)
{
    // Compares first, so a late signal from a replaced action cannot clear the current one.
    if (obj == m_pAction)
        m_pAction = nullptr;
}
