#include "workspaces/shared/GDiffItemForm.h"

#include "geometry/GBoxTree2d.h"
#include "model/GUtilFunc.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"
#include "scene/GScene.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/QColorItemDelegate.h"

#include "KVXStyleHelper.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace {

// The panel docks about 200 pixels wide: the number, colour and check columns leave the rest to Remark.
// The number column starts as wide as a group number and grows to the longest entity id of a result.
constexpr int GroupWidth = 36;
constexpr int UserWidth = 80;
constexpr int MinimumRemarkWidth = 80;
// Entity rows indent under their group: a narrow step keeps the ids in a narrow column.
constexpr int RowIndentation = 8;
constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;

QList<ICadEdo*> edosOf(ICadModel* model)
{
    QList<ICadEdo*> edos;
    if (!model)
        return edos;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it && it->moveNext())
        edos.append(it->current());
    return edos;
}

// A box that holds at least a point: a horizontal or vertical line has one, though it has no area.
bool hasBox(const ICadEdo* edo)
{
    return !edo->getBox().IsNull();
}

// The entities of a difference item and all items beneath it: depth first, drawing 1's before drawing 2's.
QList<ICadEdo*> edosOf(IDifferItem* top)
{
    QList<ICadEdo*> edos;
    QList<IDifferItem*> stack{top};
    while (!stack.isEmpty()) {
        IDifferItem* node = stack.takeLast();
        for (int i = 0; i < node->getChildCount(); ++i) {
            if (IDifferItem* child = node->getChild(i))
                stack.append(child);
        }
        for (int i = 0; i < node->getEdo1Count(); ++i) {
            if (ICadEdo* edo = node->getEdo1(i))
                edos.append(edo);
        }
        for (int i = 0; i < node->getEdo2Count(); ++i) {
            if (ICadEdo* edo = node->getEdo2(i))
                edos.append(edo);
        }
    }
    return edos;
}

const char* const TopStyle = "QWidget{font-size:12px;font-family:Arial;background:rgb(213, 223, 227);}"
                             "QCheckBox{color:rgb(51,51,51);padding-left:4px;}"
                             "QTreeView::item{padding-right:1px;border:1px solid #D2D2D2;}";
const char* const TreeStyle = "QCheckBox{color:rgb(51,51,51);padding-left:4px;}"
                              "QTreeView::item{font-size:12px;font-family:Arial;color:rgb(51,51,51);"
                              "padding-right:4px;border-right:1px solid #D2D2D2;}";

} // namespace

GDiffItemForm::GDiffItemForm(QWidget* parent)
    : QWidget(parent), m_highlight(new QCheckBox(tr("Highlight selected elements"))),
      m_checkAll(new QCheckBox(tr("Check All"))), m_tree(makeTree())
{
    m_highlight->setChecked(true);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(5, 5, 5, 5);
    topLayout->setSpacing(3);
    topLayout->addWidget(m_highlight);
    topLayout->addWidget(m_checkAll);
    topLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(m_tree, 1);
    setWindowTitle(tr("Difference List"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    top->setStyleSheet(QString::fromLatin1(TopStyle));

    connect(m_highlight, &QCheckBox::stateChanged, this, &GDiffItemForm::onHighlightChanged);
    connect(m_checkAll, &QCheckBox::stateChanged, this, &GDiffItemForm::onCheckAllChanged);
    m_retire.setSingleShot(true);
    m_retire.setInterval(0);
    connect(&m_retire, &QTimer::timeout, this, &GDiffItemForm::deleteRetiredRowsAside);
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &GDiffItemForm::fillSlice);
    m_emptyTimer.setInterval(0);
    connect(&m_emptyTimer, &QTimer::timeout, this, &GDiffItemForm::emptyOldTreesSlice);
}

GDifferItemTree* GDiffItemForm::makeTree()
{
    auto* tree = new GDifferItemTree(this);
    tree->setColumnCount(ColumnCount);
    tree->setHeaderLabels({QString(), tr("ID"), tr("Color"), tr("Checked"), tr("Checked by"),
                           tr("Date Checked"), tr("Remark")});
    for (int c = 0; c < ColumnCount; ++c)
        tree->headerItem()->setTextAlignment(c, Centred);
    tree->setFrameStyle(QFrame::StyledPanel);
    tree->setItemDelegateForColumn(ColorColumn, new QColorItemDelegate(tree));
    tree->setIndentation(RowIndentation);
    // Every row is one line high: the tree need not ask each row for its height when it lays them out.
    tree->setUniformRowHeights(true);
    for (int c = GroupColumn; c < RemarkColumn; ++c)
        adjustColumnWidth(tree, c);
    // Remark takes the rest, and at least its least width however wide the ids grow.
    tree->setLeastLastColumnWidth(MinimumRemarkWidth);
    tree->setColumnHidden(IdColumn, true);
    tree->setColumnHidden(CheckUserColumn, true);
    tree->setColumnHidden(CheckDateColumn, true);
    tree->setStyleSheet(QString::fromLatin1(TreeStyle));
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &GDiffItemForm::onItemDoubleClicked);
    connect(tree, &QTreeWidget::itemChanged, this, &GDiffItemForm::onItemChanged);
    return tree;
}

GDiffItemForm::~GDiffItemForm()
{
    stopFilling();
    // A panel closed over a long list: its rows are freed on a worker, not by the tree in the window's time.
    m_emptyTimer.stop();
    m_oldTrees.append(m_tree);
    for (GDifferItemTree* tree : qAsConst(m_oldTrees)) {
        tree->blockSignals(true);
        retireRows(tree->invisibleRootItem()->takeChildren());
    }
    deleteRetiredRowsAside();
}

int GDiffItemForm::stateColor(int state)
{
    // The same colours as the drawings show.
    return GScene::stateColour(state);
}

QString GDiffItemForm::checkDateText(const QDateTime& at)
{
    // The stored check-info files carry this text as it is.
    return at.toString(QStringLiteral("yyyy/MM/dd hh::mm::ss"));
}

bool GDiffItemForm::getHighlighted() const
{
    return m_highlight->isChecked();
}

ICadEdo* GDiffItemForm::getItemEdoData(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<ICadEdo*>(item->data(IdColumn, Qt::UserRole).toLongLong()) : nullptr;
}

QList<QList<ICadEdo*>> GDiffItemForm::buildGroup(ICadModel* model)
{
    return buildGroup(edosOf(model));
}

QList<QList<ICadEdo*>> GDiffItemForm::buildGroup(const QList<ICadEdo*>& edos)
{
    GBoxTree2d boxes;
    for (ICadEdo* edo : edos) {
        if (!edo || edo->getState() != EdoChanged)
            continue;
        // Every changed entity starts unmarked, also one without a box (which forms a group alone).
        edo->setGroup(0);
        if (hasBox(edo))
            boxes.add(edo->getBox(), edo);
    }
    QList<QList<ICadEdo*>> groups;
    for (ICadEdo* edo : edos) {
        if (!edo || edo->getState() != EdoChanged || edo->getGroup() != 0)
            continue;
        const int mark = groups.size() + 1;
        QList<ICadEdo*> group{edo};
        edo->setGroup(mark);
        QList<ICadEdo*> stack{edo};
        while (!stack.isEmpty()) {
            ICadEdo* next = stack.takeLast();
            if (!hasBox(next))
                continue;
            for (void* found : boxes.search(next->getBox(), GroupTolerance)) {
                auto* other = static_cast<ICadEdo*>(found);
                if (other->getGroup() != 0)
                    continue;
                other->setGroup(mark);
                group.append(other);
                stack.append(other);
            }
        }
        groups.append(group);
    }
    return groups;
}

QTreeWidgetItem* GDiffItemForm::createItem(ICadEdo* edo, const QString& user)
{
    if (edo->getCheckUser().isEmpty())
        edo->setCheckUser(user);
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    const QString id = QString::number(edo->getId());
    item->setText(GroupColumn, id);
    item->setToolTip(GroupColumn, id);
    item->setText(IdColumn, id);
    item->setData(IdColumn, Qt::UserRole, QVariant::fromValue(reinterpret_cast<qint64>(edo)));
    item->setTextAlignment(IdColumn, Centred);
    item->setData(ColorColumn, Qt::UserRole, static_cast<uint>(stateColor(edo->getState())));
    item->setCheckState(CheckedColumn, edo->isChecked() ? Qt::Checked : Qt::Unchecked);
    item->setText(CheckUserColumn, edo->getCheckUser());
    item->setTextAlignment(CheckUserColumn, Centred);
    item->setText(CheckDateColumn, edo->getCheckDate());
    item->setText(RemarkColumn, edo->getRemark());
    return item;
}

QTreeWidgetItem* GDiffItemForm::makeGroupRows(const QList<ICadEdo*>& group, int groupNumber,
                                              const QString& user)
{
    QTreeWidgetItem* groupRow = createItem(group.first(), user);
    groupRow->setText(GroupColumn, QString::number(groupNumber));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(group.size());
    for (ICadEdo* edo : group)
        rows.append(createItem(edo, user));
    groupRow->addChildren(rows);
    groupRow->setCheckState(CheckedColumn, aggregate(rows));
    return groupRow;
}

QTreeWidgetItem* GDiffItemForm::addGroupRows(const QList<ICadEdo*>& group, int& groupNumber)
{
    // The user's name is read once per build: reading it costs a look into the system's user table.
    if (m_user.isEmpty())
        m_user = GUtilFunc::GetCurrentUser();
    QTreeWidgetItem* groupRow = makeGroupRows(group, ++groupNumber, m_user);
    // The rows reach the tree in one insertion, at the end of the build.
    m_pendingRows.append(groupRow);
    return groupRow;
}

GDiffItemForm::PreparedRows::~PreparedRows()
{
    qDeleteAll(groups);
}

std::unique_ptr<GDiffItemForm::PreparedRows>
GDiffItemForm::prepareRows(IDifferItems* items, const std::function<bool(int, int)>& goOn)
{
    auto rows = std::make_unique<PreparedRows>();
    const int count = items ? items->size() : 0;
    const QString user = count > 0 ? GUtilFunc::GetCurrentUser() : QString();
    int checked = 0;
    int partly = 0;
    for (int i = 0; i < count; ++i) {
        if (goOn && i % 256 == 0 && !goOn(i, count))
            return nullptr;
        IDifferItem* item = items->get(i);
        const QList<ICadEdo*> edos = item ? edosOf(item) : QList<ICadEdo*>();
        if (edos.isEmpty())
            continue;
        QTreeWidgetItem* group = makeGroupRows(edos, rows->groups.size() + 1, user);
        rows->groups.append(group);
        rows->rowCount += 1 + group->childCount();
        rows->widest.considerGroup(group);
        const Qt::CheckState state = group->checkState(CheckedColumn);
        checked += state == Qt::Checked;
        partly += state == Qt::PartiallyChecked;
    }
    // As groupsState tells it once the rows are in the tree.
    const int groups = rows->groups.size();
    if (partly > 0)
        rows->checkAll = Qt::PartiallyChecked;
    else if (checked == groups)
        rows->checkAll = Qt::Checked;
    else
        rows->checkAll = checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
    return rows;
}

Qt::CheckState GDiffItemForm::aggregate(const QList<QTreeWidgetItem*>& rows)
{
    int checked = 0;
    for (const QTreeWidgetItem* row : rows)
        checked += row->checkState(CheckedColumn) == Qt::Checked;
    if (checked == 0)
        return Qt::Unchecked;
    return checked == rows.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QList<QTreeWidgetItem*> GDiffItemForm::entityRows(QTreeWidgetItem* item)
{
    if (item->parent())
        return {item};
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < item->childCount(); ++i)
        rows.append(item->child(i));
    return rows;
}

Qt::CheckState GDiffItemForm::groupsState() const
{
    int checked = 0;
    int partly = 0;
    const int count = m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const Qt::CheckState state = m_tree->topLevelItem(i)->checkState(CheckedColumn);
        checked += state == Qt::Checked;
        partly += state == Qt::PartiallyChecked;
    }
    if (partly > 0)
        return Qt::PartiallyChecked;
    if (checked == count)
        return Qt::Checked;
    return checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

void GDiffItemForm::setCheckAllState(Qt::CheckState state)
{
    beginUpdate();
    m_checkAll->setCheckState(state);
    // Only the panel shows "partly": a click always goes to checked or unchecked.
    m_checkAll->setTristate(state == Qt::PartiallyChecked);
    endUpdate();
}

void GDiffItemForm::clear()
{
    stopFilling();
    m_tree->setEmptyText(QString());
    beginUpdate();
    m_tree->setCurrentItem(nullptr);
    if (m_tree->topLevelItemCount() > TakenAtOnceLimit) {
        replaceTree();
    } else {
        // One removal of all rows, not one per row. No model reset either: the header keeps what it
        // measured and the view lays the rows out once, at its next paint.
        retireRows(m_tree->invisibleRootItem()->takeChildren());
    }
    m_highlighted.clear();
    endUpdate();
}

void GDiffItemForm::replaceTree()
{
    // Taking rows out of a tree visits every row and its children, in the window's time: a long list
    // would hold the window for a while. An empty tree with the same columns takes its place at once,
    // and the old one gives its rows up in slices, out of sight.
    GDifferItemTree* old = m_tree;
    const bool hadFocus = old->hasFocus();
    disconnect(old, nullptr, this, nullptr);
    old->blockSignals(true);
    // Each removal passes every open group's persistent index: with every group open that is slow. A
    // longer list opened only what the user opened (collapsing lays out every group row at once).
    if (old->topLevelItemCount() <= ExpandedRowLimit)
        old->collapseAll();
    m_tree = makeTree();
    // The columns as the user left them, and as wide as the ids needed.
    m_tree->header()->restoreState(old->header()->saveState());
    delete layout()->replaceWidget(old, m_tree);
    // A widget made in a shown panel shows only when told.
    m_tree->setVisible(old->isVisibleTo(this));
    old->hide();
    if (hadFocus)
        m_tree->setFocus();
    m_oldTrees.append(old);
    m_emptyTimer.start();
}

void GDiffItemForm::emptyOldTreesSlice()
{
    // Rows go from the end, each removal short, until the slice's time is up; the window answers
    // between slices. An emptied tree goes.
    constexpr qint64 kSliceNs = 10 * 1000 * 1000;
    constexpr int kChunk = 256;
    QElapsedTimer slice;
    slice.start();
    while (!m_oldTrees.isEmpty() && slice.nsecsElapsed() < kSliceNs) {
        GDifferItemTree* tree = m_oldTrees.first();
        int count = tree->topLevelItemCount();
        if (count == 0) {
            delete m_oldTrees.takeFirst();
            continue;
        }
        for (int n = 0; n < kChunk && count > 0; ++n)
            m_retiredRows.append(tree->takeTopLevelItem(--count));
    }
    // Freed all together on one worker once every old tree is empty, as a clear at once frees them.
    if (m_oldTrees.isEmpty()) {
        m_emptyTimer.stop();
        retireRows({});
    }
}

void GDiffItemForm::retireRows(const QList<QTreeWidgetItem*>& rows)
{
    // Freeing a long list takes a while: a new result shows first. The rows only hold the entities'
    // addresses as numbers, so they may outlive the models.
    m_retiredRows += rows;
    if (!m_retiredRows.isEmpty())
        m_retire.start();
}

void GDiffItemForm::deleteRetiredRowsAside()
{
    m_retire.stop();
    // Rows out of every tree belong to no view: a long list is freed on a worker, not in the window's time.
    QList<QTreeWidgetItem*> rows;
    rows.swap(m_retiredRows);
    if (rows.size() < 4096)
        qDeleteAll(rows);
    else
        QThreadPool::globalInstance()->start([rows]() { qDeleteAll(rows); });
}

void GDiffItemForm::beginBuild()
{
    clear();
    beginUpdate();
    m_user.clear();
}

void GDiffItemForm::insertPendingRows()
{
    if (m_pendingRows.isEmpty())
        return;
    m_tree->addTopLevelItems(m_pendingRows);
    m_pendingRows.clear();
}

void GDiffItemForm::expandGroups(int first, int end)
{
    // By row number: a row item finds its own row by a search among its parent's rows, which over every
    // group of a long list takes time in the square of their number.
    const QAbstractItemModel* model = m_tree->model();
    for (int i = first; i < end; ++i)
        m_tree->setExpanded(model->index(i, 0), true);
}

void GDiffItemForm::endBuild(Qt::CheckState checkAll)
{
    insertPendingRows();
    // The rows' layout is still pending here: expanding only marks the groups, and the widths are measured
    // on the widest rows alone, so the rows are laid out once, at the next paint.
    const int groups = m_tree->topLevelItemCount();
    int rows = groups;
    for (int i = 0; i < groups && rows <= ExpandedRowLimit; ++i)
        rows += m_tree->topLevelItem(i)->childCount();
    if (rows <= ExpandedRowLimit)
        expandGroups(0, groups);
    Widest widest;
    for (int i = 0; i < groups; ++i)
        widest.considerGroup(m_tree->topLevelItem(i));
    endBuild(checkAll, widest);
}

void GDiffItemForm::endBuild(Qt::CheckState checkAll, const Widest& widest)
{
    setCheckAllState(checkAll);
    // Entity ids run to many digits: the first column grows to show them beneath the group numbers.
    const int idHint = widestGroupColumnHint(widest);
    if (idHint > m_tree->columnWidth(GroupColumn))
        m_tree->setColumnWidth(GroupColumn, idHint);
    endUpdate();
}

void GDiffItemForm::Widest::consider(QTreeWidgetItem* candidate, int depth)
{
    const int textLength = candidate->text(GroupColumn).size();
    if (textLength > length[depth]) {
        length[depth] = textLength;
        row[depth] = candidate;
    }
}

void GDiffItemForm::Widest::considerGroup(QTreeWidgetItem* group)
{
    consider(group, 0);
    for (int j = 0; j < group->childCount(); ++j)
        consider(group->child(j), 1);
}

int GDiffItemForm::widestGroupColumnHint(const Widest& widest) const
{
    // The column shows numbers, whose width goes with their digits, and the group rows and their entity
    // rows indent differently: only the widest row of each depth is measured, once per length (shaping
    // every row's text costs more than the rest of the build).
    int hint = 0;
    for (quint32 depth = 0; depth < 2; ++depth) {
        if (!widest.row[depth])
            continue;
        const quint32 key = depth << 16 | static_cast<quint32>(qMin(widest.length[depth], 0xFFFF));
        auto known = m_numberWidths.constFind(key);
        if (known == m_numberWidths.constEnd())
            known = m_numberWidths.insert(key, m_tree->cellWidthHint(widest.row[depth], GroupColumn));
        hint = qMax(hint, *known);
    }
    return hint;
}

void GDiffItemForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_numberWidths.clear();
    QWidget::changeEvent(event);
}

void GDiffItemForm::build(ICadModel* model1, ICadModel* model2)
{
    build(edosOf(model1), edosOf(model2));
}

void GDiffItemForm::build(const QList<ICadEdo*>& list1, const QList<ICadEdo*>& list2)
{
    beginBuild();
    Qt::CheckState checkAll = Qt::Checked;
    int groupNumber = 0;
    for (const QList<ICadEdo*>* list : {&list1, &list2}) {
        int withChecked = 0;
        int fullyChecked = 0;
        const QList<QList<ICadEdo*>> groups = buildGroup(*list);
        for (const QList<ICadEdo*>& group : groups) {
            const Qt::CheckState state = addGroupRows(group, groupNumber)->checkState(CheckedColumn);
            if (state == Qt::PartiallyChecked)
                checkAll = Qt::PartiallyChecked;
            withChecked += state != Qt::Unchecked;
            fullyChecked += state == Qt::Checked;
        }
        if (checkAll != Qt::Checked)
            continue;
        if (withChecked == 0)
            checkAll = Qt::Unchecked;
        else if (fullyChecked != groups.size())
            checkAll = Qt::PartiallyChecked;
    }
    endBuild(checkAll);
}

void GDiffItemForm::build(IDifferItems* items)
{
    beginBuild();
    std::unique_ptr<PreparedRows> rows = prepareRows(items);
    m_pendingRows = rows->groups;
    rows->groups.clear();
    endBuild(rows->checkAll);
    showIfNoDifferences();
}

void GDiffItemForm::fill(std::unique_ptr<PreparedRows> rows)
{
    beginBuild();
    m_fill = std::move(rows);
    m_filledGroups = 0;
    m_filledRows = 0;
    if (!m_fill)
        m_fill = std::make_unique<PreparedRows>();
    m_fillTimer.start();
}

void GDiffItemForm::showIfNoDifferences()
{
    // A comparison that found nothing says so: an empty list alone looks like one that never ran.
    if (m_tree->topLevelItemCount() == 0)
        m_tree->setEmptyText(m_noDifferencesText.isEmpty() ? tr("No differences") : m_noDifferencesText);
}

void GDiffItemForm::fillSlice()
{
    // Rows go into the tree a slice at a time, each slice short enough for the window to answer between
    // them. The tree lays its rows out once, after the last slice: while it is hidden it lays nothing out.
    constexpr qint64 kSliceNs = 20 * 1000 * 1000;
    constexpr int kChunk = 512;
    QElapsedTimer slice;
    slice.start();
    const int total = m_fill->groups.size();
    if (m_filledGroups == 0 && total > 0)
        m_tree->hide();
    while (m_filledGroups < total && slice.nsecsElapsed() < kSliceNs) {
        const int n = qMin(kChunk, total - m_filledGroups);
        const QList<QTreeWidgetItem*> chunk = m_fill->groups.mid(m_filledGroups, n);
        m_tree->addTopLevelItems(chunk);
        if (m_fill->rowCount <= ExpandedRowLimit)
            expandGroups(m_filledGroups, m_filledGroups + n);
        for (QTreeWidgetItem* group : chunk)
            m_filledRows += 1 + group->childCount();
        m_filledGroups += n;
    }
    QPointer<GDiffItemForm> self(this);
    emit fillProgress(m_filledRows, m_fill->rowCount);
    // A receiver may have stopped the fill (or let the panel go).
    if (!self || !m_fill || m_filledGroups < total)
        return;
    m_fillTimer.stop();
    // The tree holds the rows now.
    m_fill->groups.clear();
    const Qt::CheckState checkAll = m_fill->checkAll;
    const Widest widest = m_fill->widest;
    m_fill.reset();
    endBuild(checkAll, widest);
    m_tree->show();
    showIfNoDifferences();
    emit filled();
}

void GDiffItemForm::stopFilling()
{
    if (!m_fill)
        return;
    m_fillTimer.stop();
    // Rows already in the tree go with the tree's rows; the others were never shown.
    retireRows(m_fill->groups.mid(m_filledGroups));
    m_fill->groups.clear();
    m_fill.reset();
    m_tree->show();
    endUpdate();
}

void GDiffItemForm::onItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    if (column >= GroupColumn && column <= ColorColumn) {
        for (ICadEdo* edo : qAsConst(m_highlighted))
            edo->setHighlighted(false);
        m_highlighted.clear();
        HarlDiffer::Box2d box;
        for (QTreeWidgetItem* row : entityRows(item)) {
            ICadEdo* edo = getItemEdoData(row);
            if (!edo)
                continue;
            box.MergeBox(edo->getBox());
            edo->setHighlighted(true);
            m_highlighted.append(edo);
        }
        // One straight line has a box without height or width, a point one without either: the views
        // widen it. Only entities without any extent give nothing to go to.
        if (!m_highlighted.isEmpty() && !box.IsNull()) {
            QRectF rect(box.minx, box.miny, box.width(), box.height());
            emit zoomToEdoBox(m_highlighted.first(), rect);
        }
    }
    // Only remarks are edited in place.
    beginUpdate();
    if (column == RemarkColumn)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    endUpdate();
}

QList<ICadEdo*> GDiffItemForm::setItemChanged(QTreeWidgetItem* item, int column, Qt::CheckState checkState)
{
    QList<ICadEdo*> changed;
    if (isUpdating() || (column != CheckedColumn && column != RemarkColumn))
        return changed;
    const bool groupRow = item->parent() == nullptr;
    const QString groupRemark = item->text(RemarkColumn);
    const QString now = checkDateText(QDateTime::currentDateTime());
    for (QTreeWidgetItem* row : entityRows(item)) {
        ICadEdo* edo = getItemEdoData(row);
        if (!edo)
            continue;
        if (column == CheckedColumn)
            edo->setChecked(checkState == Qt::Checked);
        else
            edo->setRemark(groupRow ? groupRemark : row->text(RemarkColumn));
        edo->setCheckDate(now);
        beginUpdate();
        row->setText(CheckDateColumn, edo->getCheckDate());
        if (column == CheckedColumn)
            row->setCheckState(CheckedColumn, checkState);
        row->setText(RemarkColumn, edo->getRemark());
        endUpdate();
        changed.append(edo);
    }
    QTreeWidgetItem* group = groupRow ? item : item->parent();
    beginUpdate();
    group->setCheckState(CheckedColumn, aggregate(entityRows(group)));
    endUpdate();
    return changed;
}

void GDiffItemForm::onItemChanged(QTreeWidgetItem* item, int column)
{
    if (isUpdating() || !item)
        return;
    const QList<ICadEdo*> changed = setItemChanged(item, column, item->checkState(CheckedColumn));
    setCheckAllState(groupsState());
    emit checkedChanged(changed);
}

void GDiffItemForm::onCheckAllChanged(int state)
{
    if (isUpdating())
        return;
    const Qt::CheckState applied = state != Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
    QList<ICadEdo*> changed;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        changed += setItemChanged(m_tree->topLevelItem(i), CheckedColumn, applied);
    setCheckAllState(applied);
    emit checkedChanged(changed);
}

void GDiffItemForm::onHighlightChanged(int)
{
    emit highlightChanged(m_highlight->checkState() == Qt::Checked);
}

void GDiffItemForm::adjustColumnWidth(GDifferItemTree* tree, int column)
{
    if (column == GroupColumn || column == IdColumn) {
        tree->setColumnWidth(column, GroupWidth);
        return;
    }
    if (column == ColorColumn || column == CheckedColumn) {
        // As wide as its title: the colour and the check box beneath are narrower.
        QHeaderView* header = tree->header();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        tree->setColumnWidth(
            column, header->fontMetrics().horizontalAdvance(tree->headerItem()->text(column)) + 2 * margin);
        return;
    }
    if (column == CheckUserColumn) {
        tree->setColumnWidth(column, UserWidth);
        return;
    }
    const int hint = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column);
    if (hint <= 0)
        return;
    tree->setColumnWidth(column, column == RemarkColumn ? qMax(hint, MinimumRemarkWidth) : hint);
}
