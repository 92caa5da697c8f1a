/*
 * Joins a tab bar to a stack of page widgets by means of a map from tab id to page. Adding a tab
 * gets an id from the bar and files the page under it; a selection goes to the bar first and comes
 * back through its tabChanged signal, which hides one page and shows another. Page visibility
 * therefore follows the bar's signal and is not set by the selecting call itself.
 */
#include "KVXCustomUITabWidget.h"

#include "KVXCustomUITabBar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace customui {

KVXCustomUITabWidget::KVXCustomUITabWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initLayout();
    // Has to come after initView, which creates the bar.
    connect(m_tabBar, &KVXCustomUITabBar::tabChanged, this, &KVXCustomUITabWidget::onTabPageChanged);
}

void KVXCustomUITabWidget::initView()
{
    m_pageArea = new QWidget(this);
    m_tabBar = new KVXCustomUITabBar(this);
    m_tabBar->setFixedHeight(25);
}

void KVXCustomUITabWidget::initLayout()
{
    auto* pages = new QVBoxLayout(m_pageArea);
    pages->setContentsMargins(0, 0, 0, 0);
    auto* pageBox = new QVBoxLayout;
    pageBox->setContentsMargins(0, 0, 0, 0);
    pageBox->addWidget(m_pageArea);
    auto* barBox = new QVBoxLayout;
    barBox->setContentsMargins(5, 0, 0, 0);
    barBox->addWidget(m_tabBar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->addLayout(pageBox);
    outer->addLayout(barBox);
}

void KVXCustomUITabWidget::initSlot()
{
    connect(m_tabBar, &KVXCustomUITabBar::tabChanged, this, &KVXCustomUITabWidget::onTabPageChanged);
}

int KVXCustomUITabWidget::addTab(QWidget* page, const QString& title)
{
    const int id = m_tabBar->appendTab(title, false);
    m_pages.insert(id, page);
    if (page) {
        // The layout makes the page a child of m_pageArea. It stays hidden until the bar reports
        // its id as current.
        m_pageArea->layout()->addWidget(page);
        page->hide();
    }
    return id;
}

void KVXCustomUITabWidget::removeTab(QWidget* page)
{
    // The second argument is the result for an unknown page; 0 is free for this because tab ids
    // start at 1.
    const int id = m_pages.key(page, 0);
    if (id != 0)
        removeTab(id);
}

void KVXCustomUITabWidget::removeTab(int id)
{
    if (!m_pages.contains(id))
        return;
    m_pages.remove(id);
    m_tabBar->removeTab(id);
}

void KVXCustomUITabWidget::clear()
{
    m_pages.clear();
    m_tabBar->clear();
}

void KVXCustomUITabWidget::setCurrentWidget(QWidget* page)
{
    const int id = m_pages.key(page, 0);
    if (id != 0)
        m_tabBar->setCurrentTab(id);
}

void KVXCustomUITabWidget::setFont(const QFont& font)
{
    QWidget::setFont(font);
    m_tabBar->setFont(font);
}

void KVXCustomUITabWidget::onTabPageChanged(int pre, int current)
{
    // value() gives null both for an unknown id and for a tab added without a page, so either is
    // skipped.
    if (QWidget* page = m_pages.value(pre))
        page->hide();
    if (QWidget* page = m_pages.value(current))
        page->show();
}

void KVXCustomUITabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#ABABAB")));
    // A QRect made from two points includes both, and a one-pixel pen adds one more column and
    // row. At width 100 the right edge is drawn at x = 99, inside the one-pixel margin of the
    // outer layout.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
}

} // namespace customui
