#include "workspaces/shared/HDCompareLogWidget.h"

#include "results/HDCompareLog.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString DefaultKind = QStringLiteral("dwg");

// The name, or else the first of name-1, name-2, ... that no record holds.
QString freeName(const QString& name, const QSet<QString>& taken)
{
    if (!taken.contains(name))
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = name + "-" + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// The rectangles' four fields (left, top, width, height) are compared as they are. A comparison without a
// selection logs (1, -1, -2, -2), which reads back as (0, 0, 0, 0): it stays one run however often the
// whole drawings are compared again.
bool sameArea(const HarlDiffer::Box2d& a, const HarlDiffer::Box2d& b)
{
    const double t = HDCompareLogWidget::SameAreaTolerance;
    return std::fabs(a.minx - b.minx) <= t && std::fabs(a.miny - b.miny) <= t &&
           std::fabs(a.maxx - b.maxx) <= t && std::fabs(a.maxy - b.maxy) <= t;
}
} // namespace

HDCompareLogWidget::HDCompareLogWidget(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                                       VNLAbstractNavigator::NaviPosition position)
    : VNLTreeNavigator(items, plugin, position)
{
    auto* title = new QLabel(tr("Compare List"), this);
    title->setStyleSheet(QStringLiteral("font-size:12px;font-family:Arial;background: rgb(230, 230, 230);"
                                        "border: 1px solid rgb(130, 135, 144);padding:4px;"));
    navigatorLayout()->insertWidget(0, title);
    // A choice here is told through recordChanged, not as a navigator change of a frame.
    disconnect(this, &VNLTreeNavigator::currentChanged, this,
               qOverload<GString, GString>(&VNLAbstractNavigator::doCurrentChanged));
}

// The navigator holds the panel through a guarded pointer: nothing to undo here.
HDCompareLogWidget::~HDCompareLogWidget()
{
    // A comparison's record may still be on its way to the disk: it is there when the panel has closed.
    HDCompareLogTreeNavigator::flushInstance();
}

QString HDCompareLogWidget::kindOf(const QString& recordName)
{
    return recordName.mid(1, 3);
}

QString HDCompareLogWidget::displayText(const HDCompareInfo& info)
{
    const QString name = info.getName();
    return name.trimmed().isEmpty() ? tr("Custom Area %1").arg(info.getId()) : name;
}

void HDCompareLogWidget::initTreeWidget(QTreeWidget* tree)
{
    m_tree = tree;
    // The tree was emptied: the maps would point at deleted items.
    m_infoItems.clear();
    m_recordItems.clear();
    m_currentItem = nullptr;

    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QTreeWidget::itemActivated, this, &HDCompareLogWidget::onItemActivated,
            Qt::UniqueConnection);
    connect(tree, &QTreeWidget::itemChanged, this, &HDCompareLogWidget::onItemChanged, Qt::UniqueConnection);
    connect(tree, &QWidget::customContextMenuRequested, this, &HDCompareLogWidget::popMenu,
            Qt::UniqueConnection);
    tree->setColumnCount(1);
    tree->header()->hide();
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setContentsMargins(0, 0, 0, 0);

    m_log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    QList<HDCompareRecord> records = m_log->getAllRecord();
    for (HDCompareRecord& record : records) {
        QTreeWidgetItem* recordItem = createRecordItem(record);
        for (const HDCompareInfo& info : record.getCompareInfo())
            createInfoItem(recordItem, record, info);
    }
    // The first row takes the keyboard, unselected: a selected row says which pair the window shows, and it
    // shows none of them yet.
    tree->setCurrentItem(tree->itemAt(0, 0), 0, QItemSelectionModel::NoUpdate);
    m_currentItem = nullptr;
}

QTreeWidgetItem* HDCompareLogWidget::createRecordItem(HDCompareRecord& record)
{
    auto* item = new QTreeWidgetItem(tree());
    item->setText(0, record.getName());
    item->setData(0, Qt::UserRole, kindOf(record.getName()));
    m_recordItems.insert(item, record);
    return item;
}

QTreeWidgetItem* HDCompareLogWidget::createInfoItem(QTreeWidgetItem* recordItem,
                                                    const HDCompareRecord& record, const HDCompareInfo& info)
{
    if (!recordItem)
        return nullptr;
    auto* item = new QTreeWidgetItem(recordItem);
    item->setText(0, displayText(info));
    item->setData(0, Qt::UserRole, kindOf(record.getName()));
    m_infoItems.insert(item, info);
    return item;
}

void HDCompareLogWidget::getTreeNodeInfo(QTreeWidgetItem* item, QTreeWidgetItem*, QString& name, QString&)
{
    const QString kind = item ? item->data(0, Qt::UserRole).toString() : QString();
    name = kind.isEmpty() ? DefaultKind : kind;
}

void HDCompareLogWidget::add(const QString& name, const QString& file1, const QString& file2,
                             GDWGCompareOptions& options, bool activate)
{
    if (!m_log)
        m_log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    HDCompareRecord record = m_log->getOrCreateRecord(name);
    // The paths stay as first written when these name the same files.
    if (!HDCompareLog::sameFile(record.getFile1(), file1))
        record.setFile1(file1);
    if (!HDCompareLog::sameFile(record.getFile2(), file2))
        record.setFile2(file2);

    const HarlDiffer::Box2d area = options.getSelectRect();
    bool reused = false;
    for (HDCompareInfo& info : record.getCompareInfo()) {
        if (sameArea(info.getOptions().getSelectRect(), area)) {
            info.setOptions(options);
            info.updateDateTime();
            m_currentInfo = info;
            reused = true;
            break;
        }
    }
    if (!reused)
        m_currentInfo = record.addCompareInfo(options);
    // Written on a worker: a comparison's result never waits on the disk.
    HDCompareLogTreeNavigator::getInstance()->saveInBackground();

    QTreeWidgetItem* recordItem = nullptr;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        if (tree()->topLevelItem(i)->text(0) == name) {
            recordItem = tree()->topLevelItem(i);
            break;
        }
    }
    if (!recordItem)
        recordItem = createRecordItem(record);
    QTreeWidgetItem* runItem = nullptr;
    for (int i = 0; i < recordItem->childCount(); ++i) {
        QTreeWidgetItem* child = recordItem->child(i);
        if (m_infoItems.value(child).getId() == m_currentInfo.getId()) {
            runItem = child;
            break;
        }
    }
    if (!runItem)
        runItem = createInfoItem(recordItem, record, m_currentInfo);
    else
        runItem->setText(0, displayText(m_currentInfo));

    m_currentItem = runItem;
    // The run selected is seen: its record opens.
    recordItem->setExpanded(true);
    tree()->clearSelection();
    runItem->setSelected(true);
    if (activate)
        onItemActivated(runItem, 0);
}

HDCompareRecord HDCompareLogWidget::loggedRecord(const QString& kind, const QString& file1,
                                                 const QString& file2) const
{
    const HDCompareRecord* record = m_currentInfo.getCompareRecord();
    if (!m_currentInfo.isNull() && !m_currentInfo.getId().isEmpty() && record && !record->isNull() &&
        HDCompareLog::sameFile(record->getFile1(), file1) &&
        HDCompareLog::sameFile(record->getFile2(), file2))
        return *record;
    // A pair compared before, however its paths were spelt then.
    if (HDCompareLog* log = m_log ? m_log : HDCompareLogTreeNavigator::getInstance()->compareLog()) {
        for (const HDCompareRecord& logged : log->getAllRecord()) {
            if (kindOf(logged.getName()) == kind && HDCompareLog::sameFile(logged.getFile1(), file1) &&
                HDCompareLog::sameFile(logged.getFile2(), file2))
                return logged;
        }
    }
    return HDCompareRecord();
}

QString HDCompareLogWidget::runRecordName(const QString& kind, const QString& file1,
                                          const QString& file2) const
{
    const HDCompareRecord logged = loggedRecord(kind, file1, file2);
    if (!logged.isNull())
        return logged.getName();
    QSet<QString> taken;
    if (HDCompareLog* log = m_log ? m_log : HDCompareLogTreeNavigator::getInstance()->compareLog()) {
        for (const HDCompareRecord& record : log->getAllRecord())
            taken.insert(record.getName());
    }
    // Files of the same names in other folders (revisions kept side by side) may hold the name already:
    // that record's runs and check marks are another pair's.
    const QString name =
        QStringLiteral("[%1]%2<->%3").arg(kind, QFileInfo(file1).fileName(), QFileInfo(file2).fileName());
    return freeName(name, taken);
}

void HDCompareLogWidget::add(HDCompareRecord& record)
{
    if (!m_log)
        m_log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    record.setName(getNewName(record.getName()));
    QTreeWidgetItem* recordItem = createRecordItem(record);
    for (const HDCompareInfo& info : record.getCompareInfo())
        createInfoItem(recordItem, record, info);
    save();

    QTreeWidgetItem* item = recordItem->childCount() > 0 ? recordItem->child(0) : recordItem;
    tree()->clearSelection();
    item->setSelected(true);
    onItemActivated(item, 0);
}

QString HDCompareLogWidget::getNewName(const QString& name)
{
    if (!m_log)
        m_log = HDCompareLogTreeNavigator::getInstance()->compareLog();
    QSet<QString> taken;
    for (const HDCompareRecord& record : m_log->getAllRecord())
        taken.insert(record.getName());
    return freeName(name, taken);
}

void HDCompareLogWidget::cancelSelect()
{
    m_currentItem = nullptr;
    tree()->clearSelection();
    m_currentInfo = HDCompareInfo();
    m_currentRecord = HDCompareRecord();
}

QTreeWidgetItem* HDCompareLogWidget::itemOfRun(const HDCompareInfo& run) const
{
    // Run ids repeat across records: the run is its very element.
    for (auto it = m_infoItems.cbegin(); it != m_infoItems.cend(); ++it) {
        if (!run.isNull() && it.value().element() == run.element())
            return it.key();
    }
    return nullptr;
}

QTreeWidgetItem* HDCompareLogWidget::itemOfRecord(const HDCompareRecord& record) const
{
    for (auto it = m_recordItems.cbegin(); it != m_recordItems.cend(); ++it) {
        if (!record.isNull() && it.value().element() == record.element())
            return it.key();
    }
    return nullptr;
}

void HDCompareLogWidget::selectCurrentRow()
{
    QTreeWidgetItem* row = m_currentItem ? m_currentItem : itemOfRecord(m_currentRecord);
    tree()->clearSelection();
    if (row)
        row->setSelected(true);
}

void HDCompareLogWidget::showEntryOfPair(const HDCompareRecord& record, const HDCompareInfo& run,
                                         const QString& file1, const QString& file2)
{
    const HDCompareRecord* runRecord = run.isNull() ? nullptr : run.getCompareRecord();
    const HDCompareRecord& pair = runRecord ? *runRecord : record;
    const bool ofPair =
        HDCompareLog::sameFile(pair.getFile1(), file1) && HDCompareLog::sameFile(pair.getFile2(), file2);
    QTreeWidgetItem* runItem = ofPair && runRecord ? itemOfRun(run) : nullptr;
    QTreeWidgetItem* recordItem = ofPair && !runRecord ? itemOfRecord(record) : nullptr;
    m_currentItem = runItem;
    m_currentInfo = runItem ? m_infoItems.value(runItem) : HDCompareInfo();
    m_currentRecord = recordItem ? m_recordItems.value(recordItem) : HDCompareRecord();
    if (runItem)
        runItem->parent()->setExpanded(true);
    selectCurrentRow();
}

void HDCompareLogWidget::keepOnlyEntryOfPair(const QString& file1, const QString& file2)
{
    // Copies: the call empties the fields it is given.
    const HDCompareRecord record = m_currentRecord;
    const HDCompareInfo run = m_currentInfo;
    showEntryOfPair(record, run, file1, file2);
}

HDCompareRecord HDCompareLogWidget::selectedRecord()
{
    const QList<QTreeWidgetItem*> selected = tree()->selectedItems();
    if (selected.size() != 1)
        return HDCompareRecord();
    QTreeWidgetItem* item = selected.first();
    if (item->parent())
        item = item->parent();
    return m_recordItems.value(item);
}

void HDCompareLogWidget::save()
{
    HDCompareLogTreeNavigator::getInstance()->save();
}

void HDCompareLogWidget::onItemActivated(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    if (QTreeWidgetItem* parent = item->parent()) {
        parent->setExpanded(true);
        m_currentItem = item;
        m_currentInfo = m_infoItems.value(item);
        m_currentRecord = HDCompareRecord();
        HDCompareRecord record = m_recordItems.value(parent);
        emit recordChanged(record, m_currentInfo);
        return;
    }
    m_currentItem = nullptr;
    m_currentInfo = HDCompareInfo();
    m_currentRecord = m_recordItems.value(item);
    HDCompareInfo none;
    emit recordChanged(m_currentRecord, none);
}

void HDCompareLogWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    if (item->parent())
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void HDCompareLogWidget::onItemChanged(QTreeWidgetItem* item, int)
{
    // What this handler changes on the item is no edit of the user's.
    if (m_changingItem)
        return;
    HDCompareInfo info = m_infoItems.value(item);
    if (info.getId().isEmpty())
        return;
    const QString text = item->text(0);
    if (text == displayText(info))
        return;
    QScopedValueRollback<bool> changing(m_changingItem, true);
    if (text.trimmed().isEmpty()) {
        // A run is known by its name in the list: a blank one is refused, and the run shows its own again.
        item->setText(0, displayText(info));
    } else {
        info.setName(text);
        save();
    }
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void HDCompareLogWidget::fillContextMenu(QMenu* menu)
{
    QTreeWidgetItem* item = tree()->currentItem();
    if (!item)
        return;
    menu->addAction(tr("Delete"), this, &HDCompareLogWidget::deleteItem);
    if (item->parent())
        menu->addAction(tr("Rename"), this, &HDCompareLogWidget::renameItem);
}

void HDCompareLogWidget::popMenu(QPoint)
{
    if (!tree()->currentItem())
        return;
    QMenu menu(tree());
    fillContextMenu(&menu);
    menu.exec(QCursor::pos());
    // The right click selected the row it was on: the list goes on selecting what the window shows.
    selectCurrentRow();
}

void HDCompareLogWidget::emitCleared()
{
    m_currentItem = nullptr;
    m_currentInfo = HDCompareInfo();
    m_currentRecord = HDCompareRecord();
    HDCompareRecord record;
    HDCompareInfo info;
    emit recordChanged(record, info);
}

void HDCompareLogWidget::deleteInfoItem(QTreeWidgetItem* item)
{
    HDCompareInfo info = m_infoItems.value(item);
    // The shown run is this one when it is the very element: run ids repeat across records.
    if (!m_currentInfo.getId().isEmpty() && m_currentInfo.element() == info.element())
        emitCleared();
    if (m_currentItem == item)
        m_currentItem = nullptr;
    m_infoItems.remove(item);
    info.remove();
    delete item;
}

void HDCompareLogWidget::deleteRecordItem(QTreeWidgetItem* item)
{
    const QString name = item->text(0);
    const HDCompareRecord* runRecord = m_currentInfo.getCompareRecord();
    const bool shown = (!m_currentRecord.getName().isEmpty() && m_currentRecord.getName() == name) ||
                       (!m_currentInfo.getId().isEmpty() && runRecord && runRecord->getName() == name);
    if (shown)
        emitCleared();
    for (int i = 0; i < item->childCount(); ++i) {
        if (m_currentItem == item->child(i))
            m_currentItem = nullptr;
        m_infoItems.remove(item->child(i));
    }
    HDCompareRecord record = m_recordItems.take(item);
    record.remove();
    delete item;
}

void HDCompareLogWidget::deleteItem()
{
    QTreeWidgetItem* item = tree()->currentItem();
    if (!item)
        return;
    if (item->parent())
        deleteInfoItem(item);
    else
        deleteRecordItem(item);
    // The tree moved the selection on to a neighbouring row with the one deleted: the list selects what the
    // window shows, which is nothing once its own entry went.
    selectCurrentRow();
    save();
}

void HDCompareLogWidget::renameItem()
{
    QTreeWidgetItem* item = tree()->currentItem();
    if (!item)
        return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree()->editItem(item, 0);
}
