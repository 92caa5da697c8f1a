/*
 * Builds a split button over a menu: a mapped entry's trigger goes by its text through a signal
 * mapper to the slot that makes the entry the default action. Qt then copies that action's text
 * and icon onto the button, so the button's own are saved beforehand and put back unless the
 * change flags hand them over. An event filter on the menu notices entries leaving and drops them
 * from list and mapper. A choice whose text differs in length from the one shown asks the
 * enclosing ribbon group for a new layout.
 */
#include "VNLComboButton.h"

#include "RibbonGroup.h"
#include "RibbonMetrics.h"
#include "RibbonPage.h"

#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QSignalMapper>
#include <QStyleOptionToolButton>
#include <QWidgetAction>
#include <QtDebug>

using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonPage;

namespace {
constexpr int kChangeIcon = 1;
constexpr int kChangeText = 2;
} // namespace

VNLComboButton::VNLComboButton(QWidget* parent) : QToolButton(parent), m_mapper(new QSignalMapper(this))
{
    qDebug("VNLComboButton ctor: %llx", static_cast<unsigned long long>(reinterpret_cast<quintptr>(this)));
    // The menu lives with the button, so that a button released from its widget action takes it along.
    m_menu = new QMenu(this);
    m_menu->setContextMenuPolicy(Qt::CustomContextMenu);
    // A context menu request on the menu is passed on as the parent's own signal.
    if (parent)
        connect(m_menu, &QWidget::customContextMenuRequested, parent, &QWidget::customContextMenuRequested);
    setPopupMode(QToolButton::MenuButtonPopup);
    setAutoRepeat(true);
    setUpdatesEnabled(true);
    setMenu(m_menu);
    m_menu->installEventFilter(this);
    connect(m_mapper, &QSignalMapper::mappedString, this, &VNLComboButton::doChangeNameIcon);
}

VNLComboButton::~VNLComboButton()
{
    qDebug("VNLComboButton dtor: %llx", static_cast<unsigned long long>(reinterpret_cast<quintptr>(this)));
}

QAction* VNLComboButton::addAction(const QIcon& icon, const QString& text, bool mapped)
{
    QAction* action = m_menu->addAction(icon, text);
    action->setCheckable(m_checkable);
    mapAction(action, text, mapped);
    return action;
}

void VNLComboButton::addAction(QAction* action, const QIcon& icon, bool mapped)
{
    if (!action)
        return;
    // From here the menu owns the entry, so it is deleted with the button.
    action->setParent(m_menu);
    action->setIcon(icon);
    m_menu->addAction(action);
    action->setCheckable(m_checkable);
    mapAction(action, action->text(), mapped);
}

// An entry already listed is not mapped again. The mapping string is what doChangeNameIcon
// compares with the entries' texts, so it must still equal the text when the entry is triggered.
void VNLComboButton::mapAction(QAction* action, const QString& mapping, bool mapped)
{
    if (mapped && !m_actions.contains(action)) {
        m_actions.append(action);
        connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map),
                Qt::UniqueConnection);
        m_mapper->setMapping(action, mapping);
        if (m_actions.size() == 1)
            makeFirstDefault(action);
    }
    if (!m_page) {
        // Starts at the grandparent and does not stop at a hit, so the outermost page is kept.
        // While none is found, each later entry repeats the search.
        for (QWidget* w = parentWidget() ? parentWidget()->parentWidget() : nullptr; w; w = w->parentWidget())
            if (auto* page = qobject_cast<RibbonPage*>(w))
                m_page = page;
    }
}

RibbonPage* VNLComboButton::ribbonPage() const
{
    return m_page.data();
}

void VNLComboButton::makeFirstDefault(QAction* action)
{
    m_currentIndex = 0;
    // setDefaultAction overwrites text and icon, so they are saved first, and only while no
    // default action has replaced them.
    if (!defaultAction()) {
        m_ownText = text();
        m_ownIcon = icon();
    }
    // The default action runs on a click by itself; a second connection would run it twice.
    setDefaultAction(action);
    if (m_changeFlags & kChangeIcon)
        m_ownIcon = action->icon();
    restoreOwnLook();
}

void VNLComboButton::forgetAction(QAction* action)
{
    const int index = m_actions.indexOf(action);
    if (index < 0)
        return;
    m_actions.remove(index);
    disconnect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
    m_mapper->removeMappings(action);
    // Keeps pointing at the same entry: with entry 2 current, removing entry 0 makes it 1.
    if (index < m_currentIndex)
        --m_currentIndex;
    if (defaultAction() != action)
        return;
    // QToolButton clears its default action on this removal, so makeFirstDefault finds none and
    // saves the look afresh.
    QWidget::removeAction(action);
    m_currentIndex = -1;
    if (!m_actions.isEmpty())
        makeFirstDefault(m_actions.first());
}

bool VNLComboButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu && event->type() == QEvent::ActionRemoved)
        forgetAction(static_cast<QActionEvent*>(event)->action());
    return QToolButton::eventFilter(watched, event);
}

QAction* VNLComboButton::addSeparator()
{
    return m_menu->addSeparator();
}

int VNLComboButton::count() const
{
    return m_actions.size();
}

QList<QAction*> VNLComboButton::actions() const
{
    return QList<QAction*>(m_actions.begin(), m_actions.end());
}

void VNLComboButton::setChangeFlags(int flags)
{
    // Only stored: the look follows at the next restoreOwnLook.
    m_changeFlags = flags;
}

// With flags 1 the saved text returns and the icon follows the default action; with 2 the saved
// icon returns and the text stays as set. An empty saved text or null saved icon is not put back,
// which leaves the default action's showing.
void VNLComboButton::restoreOwnLook()
{
    if (m_restoring)
        return;
    m_restoring = true;
    if (!(m_changeFlags & kChangeText) && !m_ownText.isEmpty() && text() != m_ownText)
        setText(m_ownText);
    if (!(m_changeFlags & kChangeIcon) && !m_ownIcon.isNull())
        setIcon(m_ownIcon);
    else if ((m_changeFlags & kChangeIcon) && defaultAction())
        setIcon(defaultAction()->icon());
    m_restoring = false;
}

void VNLComboButton::doChangeNameIcon(QString strName)
{
    int index = -1;
    // Of entries with equal texts the first is chosen, whichever was triggered.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i)->text() == strName) {
            index = i;
            break;
        }
    }
    if (index < 0 || index == m_currentIndex)
        return;
    const QString previousText = text();
    QAction* chosen = m_actions.at(index);
    m_currentIndex = index;
    chosen->setCheckable(true);
    if (!(m_changeFlags & kChangeText))
        m_ownText = previousText;
    setDefaultAction(chosen);
    setToolTip(strName);
    if (m_actions.size() >= 2)
        for (int i = 0; i < index; ++i)
            m_actions.at(i)->setCheckable(false);
    if (m_changeFlags & kChangeText)
        setText(strName);
    restoreOwnLook();
    if (strName.size() != previousText.size())
        requestGroupLayout();
}

void VNLComboButton::requestGroupLayout()
{
    RibbonGroup* group = nullptr;
    for (QWidget* w = parentWidget(); w && !group; w = w->parentWidget())
        group = qobject_cast<RibbonGroup*>(w);
    if (!group)
        return;
    // The group's action for this button, so that the event names one of its own controls.
    QAction* carrier = defaultAction();
    for (QAction* action : group->actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (widgetAction && widgetAction->defaultWidget() == this)
            carrier = action;
    }
    // Posted rather than sent, so the group handles it after the choice has finished and the
    // button has its final look.
    if (carrier)
        QCoreApplication::postEvent(group, new QActionEvent(QEvent::ActionChanged, carrier));
}

void VNLComboButton::actionEvent(QActionEvent* event)
{
    // The base handler goes first: when the default action changes, it copies that action's text
    // and icon onto the button, which restoreOwnLook then undoes as the flags require.
    QToolButton::actionEvent(event);
    restoreOwnLook();
}

QSize VNLComboButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    int metric =
        style()->pixelMetric(static_cast<QStyle::PixelMetric>(QStyle::PM_CustomBase + 2), &option, this);
    if (metric <= 0)
        metric = HarloRibbon::RibbonMetrics::largeButtonHeight(this);
    const QFontMetrics fm = fontMetrics();
    int w = option.iconSize.width();
    if (defaultAction() && !defaultAction()->icon().isNull())
        w = defaultAction()->icon().actualSize(QSize(32, 32)).width();
    int h = 0;
    bool indicator = popupMode() == QToolButton::MenuButtonPopup || popupMode() == QToolButton::InstantPopup;
    const bool menuMode = indicator;
    switch (toolButtonStyle()) {
    case Qt::ToolButtonIconOnly:
        w = h = metric / 3;
        break;
    case Qt::ToolButtonTextUnderIcon: {
        QString first, second;
        HarloRibbon::RibbonMetrics::splitString(text(), first, second);
        const int textWidth = qMax(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
        h = metric;
        // An icon 32 wide over text 40 wide gives 44 in menu mode and 50 otherwise.
        w = qMax(w, textWidth) + (menuMode ? 4 : 10);
        // A one-line caption with a menu adds no indicator width.
        if (second.isEmpty() && menu())
            indicator = false;
        break;
    }
    case Qt::ToolButtonTextBesideIcon:
        h = qMax(metric / 3, fm.height());
        // Icon 16, text 50 and space 4 wide give 16 + 50 + 8 + 3 = 77, then 80 unless the popup is
        // instant.
        w += fm.horizontalAdvance(text()) + 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 3;
        if (popupMode() != QToolButton::InstantPopup)
            w += 3;
        break;
    default:
        h = metric / 3;
        w = fm.horizontalAdvance(text()) + 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 3;
        break;
    }
    if (indicator)
        w += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return QSize(w, h).expandedTo(QApplication::globalStrut());
}
