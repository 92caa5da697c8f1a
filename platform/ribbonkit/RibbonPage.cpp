/*
 * Keeps an ordered list of groups and lays them out from left to right, reducing groups from the
 * right when the page is too narrow. Changes to the list end in relayout(), at once or through a
 * posted layout request, unless an update block holds it back. Visibility has two paths: show and
 * hide calls on a page inside a bar mark its tab as hidden or not, while setShown() really shows
 * or hides the widget. The page can also become a popup window, which closes itself when a command
 * is chosen and tells the bar.
 */
#include "RibbonPage.h"

#include "RibbonBar.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroup.h"
#include "RibbonMetrics.h"
#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace HarloRibbon {

namespace {
constexpr int kPageMargin = 3;
constexpr int kGroupSpacing = 2;
} // namespace

RibbonPage::RibbonPage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

RibbonPage::RibbonPage(RibbonBar* bar, const QString& title) : QWidget(bar), m_title(title) {}

RibbonPage::~RibbonPage()
{
    // Children go with the page; stop listening before they do.
    for (RibbonGroup* group : qAsConst(m_groups))
        group->disconnect(this);
}

void RibbonPage::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

RibbonGroup* RibbonPage::getGroup(int index) const
{
    return index >= 0 && index < m_groups.size() ? m_groups.at(index) : nullptr;
}

int RibbonPage::groupIndex(RibbonGroup* group) const
{
    if (!group)
        return -1;
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i) == group)
            return i;
    }
    return -1;
}

QList<RibbonGroup*> RibbonPage::groups() const
{
    return m_groups;
}

RibbonGroup* RibbonPage::addGroup(const QString& title)
{
    return insertGroup(m_groups.size(), title);
}

RibbonGroup* RibbonPage::addGroup(const QIcon& icon, const QString& title)
{
    return insertGroup(m_groups.size(), icon, title);
}

RibbonGroup* RibbonPage::insertGroup(int index, const QString& title)
{
    return adopt(index, new RibbonGroup(this, title));
}

RibbonGroup* RibbonPage::insertGroup(int index, const QIcon& icon, const QString& title)
{
    RibbonGroup* group = insertGroup(index, title);
    group->setIcon(icon);
    return group;
}

// An index out of range appends. The connections made here are what detachGroup() and the
// destructor undo. A child added to a visible parent stays hidden in Qt until it is shown, hence
// the explicit show().
RibbonGroup* RibbonPage::adopt(int index, RibbonGroup* group)
{
    if (index < 0 || index > m_groups.size())
        index = m_groups.size();
    m_groups.insert(index, group);
    connect(group, SIGNAL(actionTriggered(QAction*)), this, SLOT(actionTriggered(QAction*)));
    connect(group, SIGNAL(released()), this, SLOT(released()));
    connect(group, &QObject::destroyed, this, &RibbonPage::forget);
    if (isVisible())
        group->show();
    relayout();
    return group;
}

void RibbonPage::forget(QObject* group)
{
    // The group is half destroyed: compare addresses only.
    for (int i = m_groups.size() - 1; i >= 0; --i) {
        if (static_cast<const void*>(m_groups.at(i)) == static_cast<const void*>(group))
            m_groups.removeAt(i);
    }
    // The layout waits for the event loop, when the group's destruction is over.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void RibbonPage::removeGroup(RibbonGroup* group)
{
    const int index = groupIndex(group);
    if (index < 0)
        return;
    // Detaching disconnects the group first, so the delete below does not come back through
    // forget().
    detachGroup(group);
    delete group;
}

void RibbonPage::removeGroup(int index)
{
    removeGroup(getGroup(index));
}

// Takes the group out of the list without deleting it. Disconnecting also ends the destroyed()
// link, so a later delete of the group no longer reaches this page.
void RibbonPage::detachGroup(RibbonGroup* group)
{
    const int index = groupIndex(group);
    if (index < 0)
        return;
    m_groups.removeAt(index);
    group->disconnect(this);
    group->setReduced(false);
    group->QWidget::setVisible(false); // not a hide by the user: it keeps no hidden mark
    relayout();
}

void RibbonPage::moveGroup(RibbonGroup* group, RibbonGroup* toGroup)
{
    // A null group or one of another page has index -1, which the other overload ignores.
    moveGroup(groupIndex(group), groupIndex(toGroup));
}

void RibbonPage::moveGroup(int from, int to)
{
    if (from < 0 || from >= m_groups.size() || to < 0 || to >= m_groups.size() || from == to)
        return;
    // The target is the index after the move: with A, B, C, moving 0 to 2 gives B, C, A.
    m_groups.move(from, to);
    relayout();
}

void RibbonPage::beginUpdate()
{
    ++m_updateCount;
}

// Blocks nest, and just the outermost end lays out. A call without a matching beginUpdate() does
// nothing.
void RibbonPage::endUpdate()
{
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0)
        relayout();
}

void RibbonPage::setVisible(bool visible)
{
    if (!m_internalVisibility && !isWindow()) {
        // Hiding a page from outside takes its tab away; the bar decides what is shown.
        if (auto* bar = qobject_cast<RibbonBar*>(parentWidget())) {
            m_tabHidden = !visible;
            bar->updateLayout();
            return;
        }
    }
    QWidget::setVisible(visible);
}

// Shows or hides the widget itself without touching the tab mark. The old flag is restored instead
// of cleared, so a call nested in another guarded one leaves the guard up.
void RibbonPage::setShown(bool shown)
{
    const bool guard = m_internalVisibility;
    m_internalVisibility = true;
    QWidget::setVisible(shown);
    m_internalVisibility = guard;
}

// Changing window flags or parent hides a widget in Qt, and that hide passes through setVisible();
// the guard keeps it from being taken for a request to hide the tab. A caller who wants the page
// visible must show it afterwards.
void RibbonPage::setPopupMode(bool popup, QWidget* bar)
{
    const bool guard = m_internalVisibility;
    m_internalVisibility = true;
    if (popup && windowType() != Qt::Popup)
        setWindowFlags(Qt::Popup);
    if (!popup && isWindow())
        setWindowFlags(Qt::Widget);
    if (!popup && bar && parentWidget() != bar)
        setParent(bar);
    m_internalVisibility = guard;
}

void RibbonPage::closePopup()
{
    // A page shown on its own (the minimised ribbon) closes when a command is chosen.
    if (windowType() == Qt::Popup && isVisible())
        hide();
}

void RibbonPage::actionTriggered(QAction*)
{
    closePopup();
}

void RibbonPage::released()
{
    closePopup();
}

QSize RibbonPage::sizeHint() const
{
    if (m_hint.isValid())
        return m_hint;
    int width = 2 * kPageMargin;
    int height = 0;
    for (RibbonGroup* group : m_groups) {
        if (group->m_hiddenOnPage)
            continue;
        const QSize hint = group->sizeHint();
        // The spacing is counted after the last group too, as in relayout(), so a page at its
        // hinted width reduces nothing: groups of 100 and 60 give 6 + 102 + 62 = 170.
        width += hint.width() + kGroupSpacing;
        height = qMax(height, hint.height());
    }
    if (height == 0) // an empty page is as tall as a page with groups
        height = RibbonGroup::heightFor(this);
    m_hint = QSize(width, height + 2 * kPageMargin);
    return m_hint;
}

QSize RibbonPage::minimumSizeHint() const
{
    // No minimum width, since groups can be reduced; the height does not give way.
    return QSize(0, sizeHint().height());
}

void RibbonPage::relayout()
{
    // Cleared before the early return, so sizeHint() measures afresh even inside an update block.
    // The m_layingOut flag stops calls made while groups are being moved from starting a second
    // layout.
    m_hint = QSize();
    if (m_updateCount > 0 || m_layingOut)
        return;
    m_layingOut = true;
    struct Place
    {
        RibbonGroup* group;
        int full;
        int reduced;
    };
    QVector<Place> places;
    int total = 0;
    for (RibbonGroup* group : qAsConst(m_groups)) {
        if (group->m_hiddenOnPage)
            continue;
        const int full = group->sizeHint().width();
        const int reduced = group->reducedWidth();
        places.append({group, full, reduced});
        total += full + kGroupSpacing;
    }
    // Reduce whole groups from the right until the rest fits.
    const int available = width() - 2 * kPageMargin;
    int firstReduced = places.size();
    // With full widths 100, 80 and 60, reduced widths of 40 and 200 available, the total of 246
    // drops to 226 and then 186, so the last two groups are reduced. If reducing every group is
    // not enough, the row runs past the edge.
    while (total > available && firstReduced > 0) {
        --firstReduced;
        total -= places[firstReduced].full - places[firstReduced].reduced;
    }
    const int height = this->height() - 2 * kPageMargin;
    int x = kPageMargin;
    for (int i = 0; i < places.size(); ++i) {
        RibbonGroup* group = places[i].group;
        const bool reduce = i >= firstReduced;
        // Must come before the placement: the reduced branch relies on m_reducedButton being set,
        // and the other on the group being back on the page.
        group->setReduced(reduce);
        if (reduce) {
            RibbonDefaultGroupButton* button = group->m_reducedButton;
            button->setGeometry(x, kPageMargin, places[i].reduced, height);
            button->show();
            x += places[i].reduced + kGroupSpacing;
        } else {
            group->setGeometry(x, kPageMargin, places[i].full, height);
            if (group->isHidden())
                group->QWidget::setVisible(true);
            x += places[i].full + kGroupSpacing;
        }
    }
    // Groups hidden on the page keep no page button.
    for (RibbonGroup* group : qAsConst(m_groups)) {
        if (group->m_hiddenOnPage)
            group->setReduced(false);
    }
    m_layingOut = false;
    update();
}

bool RibbonPage::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    if (event->type() == QEvent::LayoutRequest) {
        // Runs before the bar is told, because it drops the cached hint and the bar should not see
        // an old size.
        relayout();
        // The bar keeps the page area as tall as its pages.
        if (auto* bar = qobject_cast<RibbonBar*>(parentWidget()))
            bar->updateLayout();
    } else if (event->type() == QEvent::Hide && isWindow()) {
        // The bar stays the parent while the page is a popup window, so it can be told here that
        // the popup has closed.
        if (auto* bar = qobject_cast<RibbonBar*>(parentWidget()))
            bar->pagePopupClosed();
    }
    return QWidget::event(event);
}

void RibbonPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RibbonPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (RibbonStyle::styleOf(this)) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(StyleElement::PE_RibbonGroups, &option, &painter, this);
        return;
    }
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.rect = rect();
    if (isWindow()) {
        painter.fillRect(rect(), palette().window());
        // The frame starts two pixels above the popup, so its top edge is clipped away.
        frame.rect = rect().adjusted(0, -2, 0, 0);
    }
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace HarloRibbon
