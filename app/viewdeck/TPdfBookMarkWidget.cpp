/*
 * Shows page and bookmark lists on two tabs and passes their current-item changes straight on as
 * its own signals. The page list is filled by setPages and then follows the shown page through
 * selectPage; the bookmark tree is rebuilt whole by setBookMarks. These three block the signals of
 * the list they touch, so that listeners hear of user choices and not of the program's own
 * updates.
 */
#include "TPdfBookMarkWidget.h"

#include "VNLPdfBookMark.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

TPdfBookMarkWidget::TPdfBookMarkWidget(QWidget* parent) : QWidget(parent)
{
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->tabBar()->setExpanding(true);
    m_tabWidget->tabBar()->setObjectName(QStringLiteral("PDFTabBar"));
    setContextMenuPolicy(Qt::NoContextMenu);

    m_pageList = new QTreeWidget(this);
    m_pageList->setHeaderHidden(true);
    m_tabWidget->addTab(m_pageList, tr("Pages"));
    connect(m_pageList, &QTreeWidget::currentItemChanged, this,
            &TPdfBookMarkWidget::pdfPageCurrentItemChanged);

    m_bookMarkTree = new QTreeWidget(this);
    m_bookMarkTree->setHeaderHidden(true);
    m_tabWidget->addTab(m_bookMarkTree, tr("Book Marks"));
    connect(m_bookMarkTree, &QTreeWidget::currentItemChanged, this,
            &TPdfBookMarkWidget::pdfBookMarkCurrentItemChanged);

    m_tabWidget->setCurrentIndex(0);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &TPdfBookMarkWidget::onTabChanged);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_tabWidget);
}

void TPdfBookMarkWidget::onTabChanged(int index)
{
    // When the tab widget's currentChanged leads here, the index is already current, so this call
    // changes nothing and does not loop.
    m_tabWidget->setCurrentIndex(index);
    emit tabChanged(m_tabWidget->tabText(m_tabWidget->currentIndex()));
}

QTreeWidgetItem* TPdfBookMarkWidget::addBookMark(VNLPdfBookMark* bookMark, QTreeWidgetItem* parent,
                                                 VNLPdfBookMark* current)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_bookMarkTree);
    item->setText(0, bookMark->title());
    // The address travels as a plain number, so whoever reads the item must cast it back and must
    // not use it after the bookmark is gone.
    item->setData(0, Qt::UserRole, QVariant::fromValue<qint64>(reinterpret_cast<qint64>(bookMark)));
    if (bookMark == current)
        m_currentBookMarkItem = item;
    for (VNLPdfBookMark* child : bookMark->child())
        if (child)
            addBookMark(child, item, current);
    return item;
}

void TPdfBookMarkWidget::setBookMarks(const QList<VNLPdfBookMark*>& bookMarks, VNLPdfBookMark* current)
{
    const QSignalBlocker blocker(m_bookMarkTree);
    m_bookMarkTree->clear();
    // clear() has deleted the old items, so the remembered one must be dropped; otherwise a refill
    // without the current bookmark would select a dangling pointer.
    m_currentBookMarkItem = nullptr;
    for (VNLPdfBookMark* bookMark : bookMarks)
        if (bookMark)
            addBookMark(bookMark, nullptr, current);
    m_bookMarkTree->expandAll();
    m_bookMarkTree->setContentsMargins(0, 0, 0, 0);
    if (m_currentBookMarkItem)
        m_bookMarkTree->setCurrentItem(m_currentBookMarkItem);
}

void TPdfBookMarkWidget::setPages(int pageCount, int currentPage)
{
    const QSignalBlocker blocker(m_pageList);
    m_pageList->clear();
    auto* all = new QTreeWidgetItem(m_pageList, QStringList{QStringLiteral("All")});
    for (int page = 1; page <= pageCount; ++page)
        new QTreeWidgetItem(all, QStringList{QStringLiteral("P-%1").arg(page)});
    m_pageList->expandAll();
    m_pageList->setContentsMargins(0, 0, 0, 0);
    // Pages count from 1 and children from 0: page 3 is child 2, "P-3". A page outside the range
    // gives null, and then no item is made current here.
    if (QTreeWidgetItem* item = all->child(currentPage - 1))
        m_pageList->setCurrentItem(item);
}

void TPdfBookMarkWidget::selectPage(int page)
{
    const QSignalBlocker blocker(m_pageList);
    m_pageList->clearSelection();
    QTreeWidgetItem* all = m_pageList->topLevelItem(0);
    // Before the first setPages there is no "All" item; then, as for a page out of range, the null
    // item clears the current one.
    QTreeWidgetItem* item = all ? all->child(page - 1) : nullptr;
    // The current item follows the page shown, not the last click: a click on the page clicked before
    // is then a change again and turns back to it.
    m_pageList->setCurrentItem(item);
    if (item)
        item->setSelected(true);
}
