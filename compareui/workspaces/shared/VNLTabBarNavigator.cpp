/*
 * Keeps a tab bar in step with the navigator's items: rebuild refills it and shapes it for the
 * position, and fitTabBar, run again on each resize, limits its length to the room there is. A tab
 * change travels through currentChanged to doCurrentChanged, while undoChoice goes the other way
 * and sends mouse events to the bar.
 */
#include "workspaces/shared/VNLTabBarNavigator.h"

#include "workspaces/shared/VNLTabBar.h"

#include <QApplication>
#include <QMouseEvent>

VNLTabBarNavigator::VNLTabBarNavigator(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                                       NaviPosition position)
    : VNLAbstractNavigator(items, plugin, position), m_tabBar(new VNLTabBar(this))
{
    m_tabBar->setUsesScrollButtons(true);
    // Runs before the connection below, so the first fill reports nothing. Called from a
    // constructor, it is this class's rebuild even when a subclass overrides it.
    rebuild();
    connect(m_tabBar, &QTabBar::currentChanged, this,
            qOverload<int>(&VNLAbstractNavigator::doCurrentChanged));
}

VNLTabBarNavigator::~VNLTabBarNavigator() = default;

void VNLTabBarNavigator::setCurrentIndex(int index)
{
    m_currentIndex = index;
    // The frame chose this item itself: the tab bar's signal is not a user's choice to report.
    const bool changing = m_changing;
    m_changing = true;
    m_tabBar->setCurrentIndex(index);
    // Back to the earlier value, not to false, so a call made during another change leaves that
    // change's flag set.
    m_changing = changing;
}

void VNLTabBarNavigator::rebuild()
{
    // The first tab added to an empty bar becomes current and would emit currentChanged.
    const bool blocked = m_tabBar->blockSignals(true);
    // From the last tab down, so a removal does not shift the indexes still to come.
    for (int i = m_tabBar->count() - 1; i >= 0; --i)
        m_tabBar->removeTab(i);
    for (const VNLFrameInfo& item : qAsConst(m_items))
        m_tabBar->addTab(captionOf(item));
    m_tabBar->blockSignals(blocked);

    switch (m_position) {
    case Top:
        m_tabBar->setShape(QTabBar::RoundedNorth);
        setFixedHeight(m_navigatorSize);
        break;
    case Bottom:
        m_tabBar->setShape(QTabBar::RoundedSouth);
        setFixedHeight(m_navigatorSize);
        break;
    case Left:
        m_tabBar->setShape(QTabBar::RoundedWest);
        setFixedWidth(m_navigatorSize);
        break;
    case Right:
        m_tabBar->setShape(QTabBar::RoundedEast);
        setFixedWidth(m_navigatorSize);
        break;
    }
    fitTabBar();
}

// With minimumLengths 40, 60 and 120 and minTabLength 100, largestShort is 60 and the extent is 60
// + 60 + 120 = 240. An empty list gives 0.
int VNLTabBarNavigator::tabExtent(const QList<int>& minimumLengths, int minTabLength)
{
    int largestShort = 0;
    for (int length : minimumLengths) {
        if (length < minTabLength)
            largestShort = qMax(largestShort, length);
    }
    int extent = 0;
    for (int length : minimumLengths)
        extent += length < minTabLength ? largestShort : length;
    return extent;
}

void VNLTabBarNavigator::fitTabBar()
{
    QList<int> lengths;
    for (int i = 0; i < m_tabBar->count(); ++i)
        lengths.append(m_tabBar->minimumTabLength(i));
    const int extent = tabExtent(lengths, m_minTabLength);
    switch (m_position) {
    case Left:
    case Right:
        // Never longer than the navigator itself; the scroll buttons reach the tabs that do not
        // fit.
        m_tabBar->setFixedHeight(qMin(extent, height()));
        m_tabBar->setFixedWidth(m_navigatorSize);
        break;
    case Top:
    case Bottom:
        m_tabBar->setFixedWidth(qMin(extent, width()));
        m_tabBar->setFixedHeight(m_navigatorSize);
        break;
    }
}

void VNLTabBarNavigator::resizeEvent(QResizeEvent* event)
{
    fitTabBar();
    VNLAbstractNavigator::resizeEvent(event);
}

void VNLTabBarNavigator::undoChoice()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_tabBar->count())
        return;
    const QPoint centre = m_tabBar->tabRect(m_currentIndex).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_tabBar, &press);
    // The buttons argument is the state after the event, hence none on release.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_tabBar, &release);
}
