/*
 * Keeps a ribbon button in step with the menu behind it. registerAction files each framework
 * action under its QAction; a click, setCurrentAction, updateMainAction or ensureCurrent may then
 * lead to makeCurrent, which moves the entry to the end of the history and repaints the main
 * action. Entries leave the tables through forget, which also looks for a new current entry when
 * the old one goes. A press on the main action is passed on to the current entry.
 */
#include "VNLDropDownMenu.h"

#include "VNLAction.h"
#include "VNLActionCast.h"
#include "VNLDropDownMenuSeparatorAction.h"

#include <QAction>
#include <QEvent>

VNLDropDownMenu::VNLDropDownMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::triggered, this, &VNLDropDownMenu::onSwitchAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    if (parent)
        connect(this, &QWidget::customContextMenuRequested, parent, &QWidget::customContextMenuRequested);
}

VNLDropDownMenu::~VNLDropDownMenu()
{
    // The wrappers live only in this list, and each one deletes its own separator QAction.
    qDeleteAll(m_separators);
    m_separators.clear();
}

void VNLDropDownMenu::setMainAction(QAction* action)
{
    // The former button must stop triggering the current entry once another has taken its place.
    if (m_mainAction)
        disconnect(m_mainAction, &QAction::triggered, this, &VNLDropDownMenu::onMainActionTrigger);
    m_mainAction = action;
    if (action)
        connect(action, &QAction::triggered, this, &VNLDropDownMenu::onMainActionTrigger);
}

QAction* VNLDropDownMenu::mainAction() const
{
    return m_mainAction.data();
}

// Returns false only if there is no QAction to show. An index of -2 moves a registered action to
// the end, while other values leave it where it is. With three actions present, a new one at index
// 1 goes before the second, and at index 3 or -1 it is appended.
bool VNLDropDownMenu::registerAction(IVNLAction* action, int index)
{
    VNLAction* vnlAction = asVNLAction(action);
    QAction* qAction = vnlAction ? vnlAction->qAction() : nullptr;
    if (!qAction)
        return false;
    qAction->setToolTip(action->getHint());
    if (m_entries.contains(qAction) && index != -2)
        return true;
    if (!m_entries.contains(qAction)) {
        // If the framework action dies first, its QAction leaves the menu, so no entry keeps a
        // dead pointer. If the QAction dies first, forget cuts this connection and the lambda
        // never runs on it.
        Entry entry{action, connect(vnlAction, &QObject::destroyed, this, [this, qAction] {
                        QMenu::removeAction(qAction);
                        forget(qAction);
                    })};
        m_entries.insert(qAction, entry);
    }
    const QList<QAction*> present = actions();
    if (index >= 0 && index < present.size())
        QMenu::insertAction(present.at(index), qAction);
    else
        QMenu::addAction(qAction);
    // A second registration with -2 reaches this line again; the unique connection keeps the slot
    // from being connected twice.
    connect(qAction, &QObject::destroyed, this, &VNLDropDownMenu::onActionDestroy, Qt::UniqueConnection);
    ensureCurrent();
    return true;
}

bool VNLDropDownMenu::addAction(IVNLAction* action)
{
    // -2: appended even when registered already (the menu moves it to the end).
    return registerAction(action, -2);
}

bool VNLDropDownMenu::insertAction(IVNLAction* action, int index)
{
    return registerAction(action, index < 0 ? -1 : index);
}

bool VNLDropDownMenu::removeAction(IVNLAction* action)
{
    VNLAction* vnlAction = asVNLAction(action);
    QAction* qAction = vnlAction ? vnlAction->qAction() : nullptr;
    if (!qAction || !m_entries.contains(qAction))
        return false;
    disconnect(qAction, &QObject::destroyed, this, &VNLDropDownMenu::onActionDestroy);
    QMenu::removeAction(qAction);
    forget(qAction);
    return true;
}

IVNLAction* VNLDropDownMenu::entryOf(QAction* action) const
{
    const auto it = m_entries.constFind(action);
    return it == m_entries.constEnd() ? nullptr : it->action;
}

// May be called with the address of a QAction that is being destroyed, so the pointer is only
// compared and looked up, never followed.
void VNLDropDownMenu::forget(QAction* action)
{
    const auto it = m_entries.find(action);
    if (it != m_entries.end()) {
        disconnect(it->ownerGone);
        m_entries.erase(it);
    }
    // Out of the history whether current or not, so that it never points at a forgotten entry.
    m_history.removeAll(action);
    if (action == m_current)
        m_current = nullptr;
    ensureCurrent();
}

VNLDropDownMenuSeparatorAction* VNLDropDownMenu::addSeparator(int index)
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    const QList<QAction*> present = actions();
    if (index >= 0 && index < present.size())
        QMenu::insertAction(present.at(index), separator);
    else
        QMenu::addAction(separator);
    auto* wrapper = new VNLDropDownMenuSeparatorAction(separator);
    m_separators.append(wrapper);
    return wrapper;
}

bool VNLDropDownMenu::removeSeparator(IVNLAction* separator)
{
    for (int i = 0; i < m_separators.size(); ++i) {
        if (m_separators.at(i) == separator) {
            // Deleting the wrapper deletes its QAction, and a QAction removes itself from the
            // menus that show it.
            delete m_separators.takeAt(i);
            return true;
        }
    }
    return false;
}

bool VNLDropDownMenu::hasAction(IVNLAction* action) const
{
    VNLAction* vnlAction = asVNLAction(action);
    return vnlAction && vnlAction->qAction() && m_entries.contains(vnlAction->qAction());
}

void VNLDropDownMenu::setCurrentAction(QAction* action)
{
    if (!action || !m_entries.contains(action) || !m_option1)
        return;
    // Choosing the current entry again changes neither the history nor the texts, only the check
    // state.
    if (action == m_current)
        refreshCheckState();
    else
        makeCurrent(action);
}

QAction* VNLDropDownMenu::currentAction() const
{
    return m_current;
}

QList<QAction*> VNLDropDownMenu::history() const
{
    return m_history;
}

bool VNLDropDownMenu::setText(const QString& text)
{
    if (!m_mainAction)
        return false;
    m_mainAction->setText(text);
    return true;
}

QString VNLDropDownMenu::getText()
{
    return m_mainAction ? m_mainAction->text() : QString();
}

void VNLDropDownMenu::setOption1(bool value)
{
    m_option1 = value;
}

bool VNLDropDownMenu::getOption1()
{
    return m_option1;
}

void VNLDropDownMenu::setOption2(bool value)
{
    m_option2 = value;
}

bool VNLDropDownMenu::getOption2()
{
    return m_option2;
}

void VNLDropDownMenu::setClearTextWhenEmpty(bool value)
{
    m_clearTextWhenEmpty = value;
}

bool VNLDropDownMenu::getClearTextWhenEmpty()
{
    return m_clearTextWhenEmpty;
}

void VNLDropDownMenu::setClearIconWhenEmpty(bool value)
{
    m_clearIconWhenEmpty = value;
}

bool VNLDropDownMenu::getClearIconWhenEmpty()
{
    return m_clearIconWhenEmpty;
}

bool VNLDropDownMenu::isEnabledEntry(QAction* action) const
{
    IVNLAction* entry = entryOf(action);
    return entry && entry->isEnabled();
}

void VNLDropDownMenu::updateMainAction()
{
    if (IVNLAction* entry = entryOf(m_current); entry && entry->isEnabled() && m_mainAction) {
        m_mainAction->setCheckable(entry->isChecked());
        m_mainAction->setChecked(entry->isChecked());
    }
    if (!isEnabledEntry(m_current)) {
        // The most recently used enabled entry, then the first enabled one of the menu.
        QAction* replacement = nullptr;
        // Starting at size - 2 skips the last element, where makeCurrent puts the current entry.
        // For a history of A, B, C with C disabled, B (index 1) is tried first and then A (index
        // 0); with fewer than two elements the loop does not run.
        for (int i = m_history.size() - 2; i >= 0 && !replacement; --i)
            if (isEnabledEntry(m_history.at(i)))
                replacement = m_history.at(i);
        const QList<QAction*> present = actions();
        for (int i = 0; i < present.size() && !replacement; ++i)
            if (isEnabledEntry(present.at(i)))
                replacement = present.at(i);
        // With option1 off the current entry stays, even though it is disabled.
        if (replacement && m_option1) {
            if (replacement == m_current)
                refreshCheckState();
            else
                makeCurrent(replacement);
        }
    }
    // One enabled entry is enough to keep the button usable; an empty menu disables it.
    bool anyEnabled = false;
    for (const Entry& entry : qAsConst(m_entries))
        anyEnabled = anyEnabled || entry.action->isEnabled();
    if (m_mainAction)
        m_mainAction->setEnabled(anyEnabled);
}

void VNLDropDownMenu::refreshMainAction()
{
    IVNLAction* entry = entryOf(m_current);
    if (!entry || !m_mainAction)
        return;
    // The flag decides both whether texts are copied here and whether ensureCurrent blanks them.
    // An empty caption is replaced by the name on the button, and an empty hint by the caption in
    // the tool tip.
    if (m_clearTextWhenEmpty) {
        const QString caption = entry->getCaption();
        m_mainAction->setText(caption.isEmpty() ? entry->getName() : caption);
        const QString hint = entry->getHint();
        m_mainAction->setToolTip(hint.isEmpty() ? caption : hint);
    }
    if (m_clearIconWhenEmpty)
        m_mainAction->setIcon(entry->getIcon(IVNLAction::LargeIcon));
    refreshCheckState();
}

void VNLDropDownMenu::refreshCheckState()
{
    if (!m_option2 || !m_mainAction)
        return;
    // Only a checkable action can be checked, so this comes before setChecked.
    m_mainAction->setCheckable(m_current && m_current->isCheckable());
    m_mainAction->setChecked(m_current && m_current->isChecked());
}

void VNLDropDownMenu::makeCurrent(QAction* action)
{
    m_current = action;
    m_history.removeAll(action);
    m_history.append(action);
    refreshMainAction();
}

// Runs after registrations and removals. An existing current entry is left alone; otherwise the
// first entry in menu order takes over, whatever option1 says, and with no entries left the main
// action loses its text and icon as far as the two flags allow.
void VNLDropDownMenu::ensureCurrent()
{
    if (m_current)
        return;
    // Separators never become current: the first entry of the menu does.
    QAction* first = nullptr;
    for (QAction* action : actions()) {
        if (m_entries.contains(action)) {
            first = action;
            break;
        }
    }
    if (first) {
        makeCurrent(first);
        return;
    }
    if (!m_mainAction)
        return;
    if (m_clearTextWhenEmpty)
        m_mainAction->setText(QString());
    if (m_clearIconWhenEmpty)
        m_mainAction->setIcon(QIcon());
}

void VNLDropDownMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_current)
        refreshMainAction();
    QMenu::changeEvent(event);
}

void VNLDropDownMenu::onSwitchAction(QAction* triggeredAction)
{
    // QMenu also reports actions triggered in its submenus, so anything not registered here is
    // ignored.
    if (!m_option1 || !m_entries.contains(triggeredAction))
        return;
    if (triggeredAction == m_current)
        refreshCheckState();
    else
        makeCurrent(triggeredAction);
}

void VNLDropDownMenu::onMainActionTrigger()
{
    if (m_current)
        m_current->activate(QAction::Trigger);
}

void VNLDropDownMenu::onActionDestroy(QObject* obj)
{
    // Only the address is used: the QAction part of obj is already gone.
    forget(static_cast<QAction*>(obj));
}
