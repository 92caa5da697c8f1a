/*
 * Draws a row of tabs and handles their selection, hovering and scrolling; only the four push
 * buttons are child widgets. The tabs are objects owned by the bar, with positions in the bar's
 * coordinates. updateLayout places them from m_scrollPos and derives the state of the buttons from
 * the result, and paintEvent copies their cached images. A mouse press sets a tab's status, whose
 * clicked signal leads through onClicked to makeCurrent and tabChanged. Scrolling runs on a timer,
 * and the button slots do nothing until it has ended.
 */
#include "KVXCustomUITabBar.h"

#include "KVXCustomUITabItem.h"
#include "KVXUIResource.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>

namespace customui {

namespace {
// Must match the button sizes in initView and the spacing in initLayout. The space stays reserved
// while m_selPre is hidden, so tabs do not jump when it appears.
constexpr int kAreaLeft = 50; // 9 + 8 + 9 + 24: the left button block
constexpr int kSelectWidth = 24;
constexpr int kScrollStep = 10;
constexpr int kScrollMs = 10;
const QColor kLine(QStringLiteral("#ABABAB"));

QString imagePath(const char* name)
{
    return QStringLiteral("%1/images/%2").arg(KVXUIResource::getAppAbsPath(), QLatin1String(name));
}
} // namespace

KVXCustomUITabBar::KVXCustomUITabBar(QWidget* parent)
    : QWidget(parent), m_seeMoreImage(imagePath("seeMore.png")), m_leftImage(imagePath("left.png")),
      m_leftGrayImage(imagePath("left_gray.png")), m_rightImage(imagePath("right.png")),
      m_rightGrayImage(imagePath("right_gray.png"))
{
    // The buttons must exist before they are laid out and connected.
    initView();
    initLayout();
    initSolt();
    m_scrollPos = kAreaLeft;
}

KVXCustomUITabBar::~KVXCustomUITabBar()
{
    // Runs while the child buttons still exist, since clear ends in updateLayout, which touches
    // them.
    clear();
}

void KVXCustomUITabBar::initView()
{
    m_movePre = new QPushButton(this);
    m_moveNext = new QPushButton(this);
    m_selPre = new QPushButton(this);
    m_selNext = new QPushButton(this);
    m_movePre->setFixedSize(9, 9);
    m_moveNext->setFixedSize(9, 9);
    m_selPre->setFixedSize(kSelectWidth, kSelectWidth);
    m_selNext->setFixedSize(kSelectWidth, kSelectWidth);
    setButtonImage(m_movePre, m_leftImage);
    setButtonImage(m_moveNext, m_rightImage);
    setButtonImage(m_selPre, m_seeMoreImage);
    setButtonImage(m_selNext, m_seeMoreImage);
}

void KVXCustomUITabBar::initLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_movePre);
    layout->addSpacing(8);
    layout->addWidget(m_moveNext);
    layout->addWidget(m_selPre);
    // The stretch leaves the middle free for the painted tabs and pushes m_selNext to the right
    // edge.
    layout->addStretch();
    layout->addWidget(m_selNext);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
    m_selPre->hide();
    m_selNext->hide();
}

void KVXCustomUITabBar::initSolt()
{
    connect(m_movePre, &QPushButton::clicked, this, &KVXCustomUITabBar::onMovePre);
    connect(m_moveNext, &QPushButton::clicked, this, &KVXCustomUITabBar::onMoveNext);
    connect(m_selPre, &QPushButton::clicked, this, &KVXCustomUITabBar::onSelPre);
    connect(m_selNext, &QPushButton::clicked, this, &KVXCustomUITabBar::onSelNext);
}

void KVXCustomUITabBar::setButtonImage(QPushButton* button, const QString& path)
{
    button->setStyleSheet(QStringLiteral("QPushButton{image:url(%1); border: none;}").arg(path));
}

// A bar 574 px wide leaves 574 - 50 - 24 = 500 px for tabs, from x = 50 up to 550.
int KVXCustomUITabBar::itemAreaWidth() const
{
    return width() - kAreaLeft - kSelectWidth;
}

int KVXCustomUITabBar::itemAreaLeftPos() const
{
    return kAreaLeft;
}

int KVXCustomUITabBar::itemAreaRight() const
{
    return width() - kSelectWidth;
}

bool KVXCustomUITabBar::isItemShown(KVXCustomUITabItem* item) const
{
    if (!item || !item->isVisible())
        return false;
    const int x = item->pos().x();
    const int right = x + item->width();
    return (x >= kAreaLeft && x < itemAreaRight()) || (right > kAreaLeft && right <= itemAreaRight());
}

// Stricter than isItemShown: both edges must lie inside the tab area. Null gives false.
bool KVXCustomUITabBar::isItemFullDisplay(KVXCustomUITabItem* item) const
{
    return item && item->pos().x() >= kAreaLeft && item->pos().x() + item->width() <= itemAreaRight();
}

bool KVXCustomUITabBar::hasVisbleItem() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](KVXCustomUITabItem* i) { return i->isVisible(); });
}

// Finds the first visible tab that reaches past the left edge, even if partly cut off. With tabs
// 100 px wide at -60, 40 and 140, the first ends at 40 and is passed over; the second ends at 140
// and is returned.
KVXCustomUITabItem* KVXCustomUITabBar::getFirstShowItem() const
{
    for (KVXCustomUITabItem* item : m_items) {
        if (item->isVisible() &&
            (item->pos().x() >= kAreaLeft || item->pos().x() + item->width() > kAreaLeft))
            return item;
    }
    return nullptr;
}

KVXCustomUITabItem* KVXCustomUITabBar::getLastShowItem() const
{
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if (isItemShown(*it))
            return *it;
    }
    return nullptr;
}

KVXCustomUITabItem* KVXCustomUITabBar::getNextShowItem(KVXCustomUITabItem* item) const
{
    const int at = m_items.indexOf(item);
    // Needed because an unknown or null tab has index -1, and the loop below would then start at 0
    // and return the first tab.
    if (at < 0)
        return nullptr;
    for (int i = at + 1; i < m_items.size(); ++i) {
        if (m_items[i]->isVisible())
            return m_items[i];
    }
    return nullptr;
}

KVXCustomUITabItem* KVXCustomUITabBar::getPreShowItem(KVXCustomUITabItem* item) const
{
    // An unknown or null tab gives -1, the loop does not run and the result is null, so callers
    // may pass the result of a search unchecked.
    const int at = m_items.indexOf(item);
    for (int i = at - 1; i >= 0; --i) {
        if (m_items[i]->isVisible())
            return m_items[i];
    }
    return nullptr;
}

// Tabs are not widgets and get no mouse events, so the bar looks them up by x alone; the y tested
// is fixed at 1.
KVXCustomUITabItem* KVXCustomUITabBar::getItemByPos(int x) const
{
    for (KVXCustomUITabItem* item : m_items) {
        const int right = std::min(item->pos().x() + item->width(), itemAreaRight());
        QRect r(item->pos().x(), 0, right - item->pos().x(), item->height());
        if (r.contains(x, 1))
            return item;
    }
    return nullptr;
}

KVXCustomUITabItem* KVXCustomUITabBar::itemById(int id) const
{
    for (KVXCustomUITabItem* item : m_items) {
        if (item->id() == id)
            return item;
    }
    return nullptr;
}

// Has to run after each change to the tabs, the scroll position or the bar's width. It does not
// repaint; callers that need it call update.
void KVXCustomUITabBar::updateLayout()
{
    if (!hasVisbleItem()) {
        setButtonImage(m_movePre, m_leftGrayImage);
        setButtonImage(m_moveNext, m_rightGrayImage);
        m_selPre->hide();
        m_selNext->hide();
        return;
    }
    if (itemAreaWidth() >= m_totalWidth)
        m_scrollPos = kAreaLeft;
    // Hidden tabs get a position too but take up no room. In a 574 px bar, three tabs 200 px wide
    // start at 50, 250 and 450.
    int x = m_scrollPos;
    for (KVXCustomUITabItem* item : m_items) {
        item->setPos(x, 0);
        if (item->isVisible())
            x += item->width();
    }
    // Uses the positions just set, so it must follow the loop.
    const bool morePrevious = getPreShowItem(getFirstShowItem()) != nullptr;
    setButtonImage(m_movePre, morePrevious ? m_leftImage : m_leftGrayImage);
    m_movePre->setEnabled(morePrevious);
    m_selPre->setVisible(morePrevious);

    KVXCustomUITabItem* last = getLastShowItem();
    // More follows if a later tab exists or the last shown one is cut off: in the example above
    // the third tab ends at 650, past 550, so the next buttons are on.
    const bool moreNext = last && (getNextShowItem(last) || last->pos().x() < kAreaLeft ||
                                   last->pos().x() + last->width() > itemAreaRight());
    setButtonImage(m_moveNext, moreNext ? m_rightImage : m_rightGrayImage);
    m_moveNext->setEnabled(moreNext);
    m_selNext->setVisible(moreNext);
}

int KVXCustomUITabBar::appendTab(const QString& title, bool selected)
{
    auto* item = new KVXCustomUITabItem;
    connect(item, &KVXCustomUIButton::clicked, this, &KVXCustomUITabBar::onClicked);
    // The height bound is taken from the bar at this moment; resizeEvent does not renew it.
    item->setMaxSize(500, height());
    item->setContentMargins(5, 5, 5, 5);
    item->setTitle(title);
    item->setSelected(selected);
    // Shown after the other setters, which paint nothing while the button is hidden, so the image
    // is drawn once.
    item->setVisible(true);
    if (selected) {
        // Appending a selected tab makes it current silently.
        if (m_current && m_current->isSelected())
            m_current->setSelected(false);
        m_current = item;
    }
    // Ids only count up and are not reused after a removal or clear. tabChanged uses 0 for "no
    // tab".
    item->setID(++m_idCounter);
    // Added after title, margins and bounds are set, because they decide the width. removeTab
    // subtracts it again.
    m_totalWidth += item->width();
    m_items.append(item);
    updateLayout();
    return item->id();
}

// An unknown id is ignored. When the current tab goes, the leftmost other tab reaching into the
// area takes over, not the neighbour: with tabs 1, 2 and 3 all in view, removing the current 3
// selects 1.
void KVXCustomUITabBar::removeTab(int id)
{
    KVXCustomUITabItem* item = itemById(id);
    if (!item)
        return;
    if (item == m_current) {
        KVXCustomUITabItem* next = nullptr;
        for (KVXCustomUITabItem* other : m_items) {
            if (other != item && other->isVisible() &&
                (other->pos().x() >= kAreaLeft || other->pos().x() + other->width() > kAreaLeft)) {
                next = other;
                break;
            }
        }
        m_current = next;
        if (next)
            next->setSelected(true);
        // Sent while the old tab is still in the list, so receivers can still look it up and the
        // page count still includes it.
        emit tabChanged(id, next ? next->id() : 0);
    }
    // Drop the pointers before the delete, or the next mouse event would use a deleted tab.
    if (item == m_hovered)
        m_hovered = nullptr;
    if (item == m_pressed)
        m_pressed = nullptr;
    m_totalWidth -= item->width();
    m_items.removeOne(item);
    delete item;
    updateLayout();
    update();
}

void KVXCustomUITabBar::setCurrentTab(int id)
{
    for (KVXCustomUITabItem* item : m_items) {
        if (item->id() == id && item != m_current) {
            makeCurrent(item);
            // Leaves at once: receivers of tabChanged may add or remove tabs, which would
            // invalidate this loop.
            return;
        }
    }
}

// Emits last, when selection, layout and current tab already agree. The first id sent is 0 if no
// tab was current.
void KVXCustomUITabBar::makeCurrent(KVXCustomUITabItem* item)
{
    int pre = 0;
    if (m_current) {
        m_current->setSelected(false);
        pre = m_current->id();
    }
    m_current = item;
    item->setSelected(true);
    updateLayout();
    update();
    emit tabChanged(pre, item->id());
}

void KVXCustomUITabBar::clear()
{
    // The members are emptied before the tabs are deleted, so nothing in the bar points to a
    // deleted tab. No tabChanged is sent.
    const QList<KVXCustomUITabItem*> items = m_items;
    m_items.clear();
    m_hovered = nullptr;
    m_pressed = nullptr;
    m_current = nullptr;
    qDeleteAll(items);
    m_totalWidth = 0;
    updateLayout();
}

int KVXCustomUITabBar::getPageCount()
{
    return m_items.size();
}

QString KVXCustomUITabBar::getPageText(int index)
{
    return index >= 1 && index <= m_items.size() ? m_items[index - 1]->title() : QString();
}

bool KVXCustomUITabBar::getPageVisible(int index)
{
    return index >= 1 && index <= m_items.size() && m_items[index - 1]->isVisible();
}

// Turns the list index into a page index counted from 1; 0 means no current tab.
int KVXCustomUITabBar::getCurrentPageIndex()
{
    return m_current ? m_items.indexOf(m_current) + 1 : 0;
}

void KVXCustomUITabBar::selectPage(int index)
{
    if (index >= 1 && index <= m_items.size())
        setCurrentTab(m_items[index - 1]->id());
}

QPoint KVXCustomUITabBar::getTabCenterPos(int index)
{
    if (index < 1 || index > m_items.size())
        return QPoint(0, 0);
    const KVXCustomUITabItem* item = m_items[index - 1];
    // Works on inclusive pixels: a tab at x = 50 with width 52 covers 50 to 101, and (100 + 52 -
    // 1) / 2 gives 75. The point is not limited to the visible area, so a scrolled-away tab gives
    // a place outside it.
    const QPoint centre((2 * item->pos().x() + item->width() - 1) / 2,
                        (2 * item->pos().y() + item->height() - 1) / 2);
    return mapToGlobal(centre);
}

void KVXCustomUITabBar::onClicked(const QString&, KVXCustomUIButton* node)
{
    auto* item = qobject_cast<KVXCustomUITabItem*>(node);
    // Pressing the current tab again sends no tabChanged.
    if (!item || item == m_current)
        return;
    makeCurrent(item);
}

// Callers check first that m_timerId is 0; a second start would overwrite the id of a running
// timer, which could then no longer be stopped.
void KVXCustomUITabBar::startScroll(int distance, bool towardsPrevious)
{
    m_remaining = distance;
    m_towardsPrevious = towardsPrevious;
    m_timerId = startTimer(kScrollMs);
}

void KVXCustomUITabBar::onMovePre()
{
    if (m_timerId != 0 || !hasVisbleItem())
        return;
    KVXCustomUITabItem* previous = getPreShowItem(getFirstShowItem());
    // Scrolls by the width of the tab coming in. With the first tab at -150 and 200 px wide,
    // m_scrollPos goes from -150 back to 50 and that tab is fully in view.
    if (previous)
        startScroll(previous->width(), true);
}

void KVXCustomUITabBar::onMoveNext()
{
    if (m_timerId != 0 || !hasVisbleItem())
        return;
    KVXCustomUITabItem* first = getFirstShowItem();
    KVXCustomUITabItem* last = getLastShowItem();
    if (!first || !last)
        return;
    if (!getNextShowItem(last) && last->pos().x() + last->width() <= width() - kAreaLeft - kSelectWidth)
        return;
    // Scrolls by the width of the tab leaving on the left, so a tab that was aligned there is
    // replaced by its successor.
    startScroll(first->width(), false);
}

// Selects the first shown tab; if that one is already current, selects the tab before it and
// scrolls it into view.
void KVXCustomUITabBar::onSelPre()
{
    if (m_timerId != 0 || !hasVisbleItem())
        return;
    KVXCustomUITabItem* target = getFirstShowItem();
    if (target && target == m_current) {
        target = getPreShowItem(target);
        if (!target)
            return;
        // Starts before the selection changes, so the distance is read before receivers of
        // tabChanged can alter the tabs.
        onMovePre();
    }
    if (target)
        setCurrentTab(target->id());
}

// Selects the last tab that is fully shown, or, if it is already current, the one after it. With
// 200 px tabs at 50, 250 and 450 and the edge at 550, the third is cut off, so the second is the
// target; if that is current, the bar scrolls and selects the third.
void KVXCustomUITabBar::onSelNext()
{
    if (m_timerId != 0 || !hasVisbleItem())
        return;
    KVXCustomUITabItem* target = getLastShowItem();
    if (!target || !isItemFullDisplay(target))
        target = getPreShowItem(target);
    if (target && target == m_current) {
        KVXCustomUITabItem* next = getNextShowItem(target);
        if (next) {
            onMoveNext();
            setCurrentTab(next->id());
        }
        return;
    }
    if (target)
        setCurrentTab(target->id());
}

void KVXCustomUITabBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || m_timerId == 0)
        return;
    // The last step takes just the rest: 52 px run as five steps of 10 and one of 2, so the scroll
    // ends exactly on the distance.
    const int step = std::min(m_remaining, kScrollStep);
    m_remaining -= step;
    // A larger m_scrollPos moves the tabs right and brings earlier ones into view.
    m_scrollPos += m_towardsPrevious ? step : -step;
    updateLayout();
    if (m_remaining == 0) {
        killTimer(m_timerId);
        // Zero marks the bar as idle and lets the button slots work again.
        m_timerId = 0;
        updateLayout();
    }
    update();
}

void KVXCustomUITabBar::mousePressEvent(QMouseEvent* event)
{
    KVXCustomUITabItem* item = getItemByPos(event->pos().x());
    if (!item)
        return;
    // Setting press emits the item's clicked: the tab becomes current at press time.
    if (item->status() != Press)
        item->setStatus(Press);
    // The earlier pressed tab is reset only when the press moved to another one, so the tab just
    // pressed keeps its status.
    if (item != m_pressed) {
        if (m_pressed)
            m_pressed->setStatus(Normal);
        m_pressed = item;
    }
    update();
}

// Moves the hover mark to the tab at x and resets the one marked before. Where there is no tab,
// nothing changes.
void KVXCustomUITabBar::hoverAt(int x)
{
    KVXCustomUITabItem* item = getItemByPos(x);
    if (!item)
        return;
    if (item->status() != Hover)
        item->setStatus(Hover);
    if (item != m_hovered) {
        if (m_hovered)
            m_hovered->setStatus(Normal);
        m_hovered = item;
    }
    update();
}

void KVXCustomUITabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing over a tab turns Press into Hover, so the next press is a change of status again
    // and emits clicked.
    hoverAt(event->pos().x());
}

void KVXCustomUITabBar::mouseMoveEvent(QMouseEvent* event)
{
    // Without mouse tracking, Qt sends move events only while a button is held.
    hoverAt(event->pos().x());
}

void KVXCustomUITabBar::paintEvent(QPaintEvent*)
{
    const int areaWidth = itemAreaWidth();
    // A bar of 74 px or less has no tab area, and a pixmap without a size cannot be painted on.
    if (areaWidth <= 0 || height() <= 0)
        return;
    // Tabs are collected in a pixmap the size of the tab area, which cuts off whatever sticks out
    // and keeps it from the buttons.
    QPixmap area(areaWidth, height());
    area.fill(Qt::transparent);
    QPainter painter(this);
    painter.setPen(kLine);
    painter.drawLine(0, 0, width(), 0);

    QPainter onArea(&area);
    onArea.setPen(kLine);
    KVXCustomUITabItem* first = getFirstShowItem();
    int shownWidth = 0;
    for (KVXCustomUITabItem* item : m_items) {
        if (!isItemShown(item))
            continue;
        // Changes from bar to area coordinates: a tab at 50 is drawn at 0, one scrolled to 20 at
        // -30, losing its first 30 px.
        const int x = item->pos().x() - kAreaLeft;
        const int w = item->width();
        const int h = item->height();
        if (QPixmap* image = item->getPixMap())
            onArea.drawPixmap(x, 0, *image);
        if (item == first) {
            // Lines beside the selected tab run the full height; others stop 3 px short at both
            // ends, from 3 to 27 at a height of 30.
            const int s = item->isSelected() ? 0 : 3;
            onArea.drawLine(x, s, x, h - s);
        }
        if (item->isSelected()) {
            onArea.drawLine(x + w - 1, 0, x + w - 1, h);
        } else {
            // The right line also borders the next tab, so it is full height when that one is
            // selected.
            KVXCustomUITabItem* next = getNextShowItem(item);
            const int t = next && next->isSelected() ? 0 : 3;
            onArea.drawLine(x + w - 1, t, x + w - 1, h - t);
            // The tab's image lies over the line drawn along the top of the bar, so unselected
            // tabs draw it again; the selected tab leaves it out.
            onArea.drawLine(x, 0, x + w, 0);
        }
        shownWidth += w;
    }
    // The painter has to finish before the pixmap is used as a source.
    onArea.end();
    painter.drawPixmap(kAreaLeft, 0, area, 0, 0, shownWidth, height());
}

void KVXCustomUITabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Which tabs fit depends on the width, so positions and buttons are worked out anew; once all
    // fit, the scroll position returns to the start.
    updateLayout();
}

} // namespace customui
