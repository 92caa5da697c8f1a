/*
 * Keeps a checkable list of projects in which m_entries ties each row to its id and name, so both
 * must change together. Adding a new row opens an editor; the delegate then asks
 * canFinishEditState(), which has the name checked through signals. After a refusal, the end of
 * the editor leads by a queued call to onEditFinished(), which opens the row again. Separate
 * pointers track the hovered, current and last edited rows, and removeItem() clears them before a
 * row is deleted.
 */
#include "KVXSCProjectListWidget.h"

#include "KVXListWidget.h"
#include "KVXSCProjectListDelegate.h"
#include "KVXStyleHelper.h"
#include "KVXTableViewTipBox.h"
#include "KVXToolTip.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QColor kNormal(255, 255, 255);
const QColor kCurrent(164, 211, 255);
const QColor kHovered(208, 231, 253);

// Looks texts up in the context of KVXSCProjectListButtonGroup, so their translations must be
// filed there and not under this class.
QString trList(const char* text)
{
    return QCoreApplication::translate("KVXSCProjectListButtonGroup", text);
}

// Accepts null, so callers need not check whether there is a hovered, previous or current row.
void paintRow(QListWidgetItem* item, const QColor& colour)
{
    if (item)
        item->setBackground(colour);
}
} // namespace

KVXSCProjectListWidget::~KVXSCProjectListWidget()
{
    // An open editor goes with the list; its end must not reach this half-destroyed widget.
    disconnect(m_delegate, nullptr, this, nullptr);
    // Deletes the list while m_entries and the other members still exist; left to the base class,
    // it would go after them.
    delete m_list;
    m_list = nullptr;
}

KVXSCProjectListWidget::KVXSCProjectListWidget(KVXSCWidgetType type, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    // Creates m_list and m_delegate, which initConnections() needs.
    initWidgetLayout(type);
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    initConnections();
}

void KVXSCProjectListWidget::initWidgetLayout(KVXSCWidgetType type)
{
    m_list = new KVXListWidget(this);
    m_list->setObjectName(getListWidgetObjectName(type));
    // This widget must be the parent: the delegate finds its owner by casting it, and
    // setItemDelegate() does not take ownership.
    m_delegate = new KVXSCProjectListDelegate(this);
    m_list->setItemDelegate(m_delegate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void KVXSCProjectListWidget::initConnections()
{
    // Without mouse tracking, itemEntered comes only while a mouse button is held, and the hover
    // colour would not follow the pointer.
    m_list->setAttribute(Qt::WA_MouseTracking);
    m_list->setMouseTracking(true);
    // Queued: the editor is reopened once the view has finished with the old one, not from inside its
    // destruction (the view still clears its editing state after that).
    connect(m_delegate, &KVXSCProjectListDelegate::lineEditEditFinish, this,
            &KVXSCProjectListWidget::onEditFinished, Qt::QueuedConnection);
    connect(m_list, &QListWidget::itemEntered, this, &KVXSCProjectListWidget::onItemEntered);
    connect(m_list, &QListWidget::currentItemChanged, this, &KVXSCProjectListWidget::onCurrentItemChanged);
}

QString KVXSCProjectListWidget::getListWidgetObjectName(KVXSCWidgetType type) const
{
    switch (type) {
    case KVXSCWidgetType_Widget:
        return QStringLiteral("KVXSCProjectListWidget_Widget");
    case KVXSCWidgetType_Menu:
        return QStringLiteral("KVXSCProjectListWidget_Menu");
    }
    return QString();
}

bool KVXSCProjectListWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

QListWidgetItem* KVXSCProjectListWidget::makeRow(const QString& name)
{
    // Passing the list to the constructor already appends the row at the end, so no addItem() call
    // follows.
    auto* item = new QListWidgetItem(m_list);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(name);
    return item;
}

// Returns the position of the first entry with this id, or -1; callers treat -1 as nothing to do.
int KVXSCProjectListWidget::entryIndex(int id) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

void KVXSCProjectListWidget::appendItem(QString name, int id, bool enabled)
{
    QListWidgetItem* item = makeRow(name);
    m_entries.append({name, id, enabled, item, false});
    // The flags leave out ItemIsEditable, so rows added this way can be checked but not renamed in
    // place.
    item->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_list->setItemRowHeight(item);
}

void KVXSCProjectListWidget::newAddItem(QString name, int id)
{
    QListWidgetItem* item = makeRow(name);
    // The entry is recorded before the editor opens, because canFinishEditState() looks it up by
    // its row and would otherwise accept the text without any checks.
    m_entries.append({name, id, true, item, true});
    item->setFlags(Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    emit m_list->itemActivated(item);
    m_list->setItemRowHeight(item);
    m_list->setCurrentItem(item);
    // Works only because ItemIsEditable was set above. The name in the editor is a proposal;
    // keeping it unchanged passes without a check.
    m_list->editItem(item);
    paintRow(m_hoveredItem, kNormal);
}

void KVXSCProjectListWidget::removeItem(int id)
{
    const int at = entryIndex(id);
    if (at < 0)
        return;
    // The entry goes first, so searches by id or name no longer find a row that is about to be
    // deleted.
    QListWidgetItem* item = m_entries.takeAt(at).item;
    m_list->removeItemWidget(item);
    // The row goes too: a project that is gone must not stay checkable. Forget every pointer to it first.
    if (m_hoveredItem == item)
        m_hoveredItem = nullptr;
    if (m_lastEditItem == item) {
        m_lastEditItem = nullptr;
        // An onEditFinished() call may still be queued; with the flag cleared it returns at once
        // and does not reopen the deleted row.
        m_reEdit = false;
    }
    if (m_currentItem == item)
        m_currentItem = nullptr;
    // takeItem() hands the row over to the caller, so it has to be deleted here.
    delete m_list->takeItem(m_list->row(item));
}

// Finds the row by id alone and compares with its real flags, so repeating the same state does
// nothing and the tip appears once per change. Enabling sets the flags anew without
// ItemIsEditable.
void KVXSCProjectListWidget::updateItemState(QString, int id, bool enabled)
{
    const int at = entryIndex(id);
    if (at < 0)
        return;
    QListWidgetItem* item = m_entries[at].item;
    const bool isEnabled = item->flags().testFlag(Qt::ItemIsEnabled);
    if (isEnabled == enabled)
        return;
    if (enabled) {
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        return;
    }
    // Unchecked as well as disabled, so enabling the row later does not bring back an old check
    // mark.
    item->setCheckState(Qt::Unchecked);
    item->setFlags(Qt::ItemIsUserCheckable);
    ToolTipParam param;
    prepareTipBoxPara(&param, item, trList("分包工程被别人迁出"));
    KVXToolTip::showToolTip(param);
}

void KVXSCProjectListWidget::prepareTipBoxPara(ToolTipParam* param, QListWidgetItem* item,
                                               const QString& text)
{
    param->targetWidget = m_list;
    param->useRect = 1;
    param->rect = m_list->visualItemRect(item);
    param->offsetX = 10;
    param->offsetY = 5;
    param->isContent = true;
    param->contentWidget = new KVXTableViewTipBox(text);
}

void KVXSCProjectListWidget::updateItemName(QString name, int id)
{
    const int at = entryIndex(id);
    if (at < 0 || m_entries[at].name == name)
        return;
    // Entry and row are updated together, since selectItem() searches the stored names while the
    // user sees the row text.
    m_entries[at].name = name;
    m_entries[at].item->setText(name);
}

// Checks the first entry with this name and stops there, leaving other check marks as they are; an
// unknown name changes nothing.
void KVXSCProjectListWidget::selectItem(QString name)
{
    for (const Entry& entry : m_entries) {
        if (entry.name == name) {
            if (entry.item->checkState() == Qt::Unchecked)
                entry.item->setCheckState(Qt::Checked);
            return;
        }
    }
}

void KVXSCProjectListWidget::cancelAllItemSelection()
{
    for (const Entry& entry : m_entries) {
        if (entry.item->checkState() == Qt::Checked)
            entry.item->setCheckState(Qt::Unchecked);
    }
}

// Selected means checked here, not highlighted. Disabled rows are left out, and the ids come in
// the order of the entries.
QList<int> KVXSCProjectListWidget::getSelectedItemIDList() const
{
    QList<int> ids;
    for (const Entry& entry : m_entries) {
        if (entry.item->flags().testFlag(Qt::ItemIsEnabled) && entry.item->checkState() == Qt::Checked)
            ids.append(entry.id);
    }
    return ids;
}

// Returns true when the delegate may write text to the row. An unchanged name or a row without an
// entry passes at once; otherwise the name must be legal and must not exist yet. A refusal stores
// the message, the row and m_reEdit, from which onEditFinished() reopens the editor.
bool KVXSCProjectListWidget::canFinishEditState(QString text, const QModelIndex& index)
{
    QListWidgetItem* item = getListWidgetItemByIndex(index);
    m_lastError.clear();
    if (!item || item->text() == text)
        return true;
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [item](const Entry& e) { return e.item == item; });
    if (entry == m_entries.end())
        return true;

    // The listener answers by writing to these variables during the emit, so it must be connected
    // directly. With no listener ok stays false and the name is refused.
    bool ok = false;
    QString errText;
    emit checkSCProjectNameLegal(text, ok, errText);
    if (!ok) {
        m_lastError = errText;
        m_reEdit = true;
        m_lastEditItem = item;
        return false;
    }
    // The default is the other way round here: with no listener the name counts as unused.
    bool exists = false;
    emit checkSCProjectNameIsExist(text, exists);
    if (exists) {
        m_lastError = trList("已存在同名的分包工程。");
        m_reEdit = true;
        m_lastEditItem = item;
        return false;
    }
    // The entry takes the new name before the signal, so a listener that calls updateItemName()
    // with it finds nothing to change. The row itself still shows the old text until the delegate
    // writes it.
    entry->name = text;
    emit modifyItemName(text, entry->id);
    return true;
}

QListWidgetItem* KVXSCProjectListWidget::getListWidgetItemByIndex(const QModelIndex& index) const
{
    return m_list->getItemFromIndex(index);
}

// Gives the width in pixels of the widest row text: rows of 40 and 75 with an extra text of 90
// give 90. The extra text is measured in the first entry's font and ignored while there are no
// entries; an empty list gives 0.
int KVXSCProjectListWidget::getLongestItemNameWidth(QString extra) const
{
    int widest = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        widest = std::max(widest, QFontMetrics(item->font()).boundingRect(item->text()).width());
    }
    if (!extra.isEmpty() && !m_entries.isEmpty())
        widest = std::max(widest, QFontMetrics(m_entries.first().item->font()).boundingRect(extra).width());
    return widest;
}

QString KVXSCProjectListWidget::getLastError()
{
    QString error;
    // Moves the text out, so a second call returns an empty string and a message is shown once.
    error.swap(m_lastError);
    return error;
}

// Runs after an editor is gone. Unless a name was refused there is nothing to do; otherwise the
// same row is made current and its editor opened again.
void KVXSCProjectListWidget::onEditFinished()
{
    if (!m_reEdit)
        return;
    if (m_lastEditItem) {
        m_list->setCurrentItem(m_lastEditItem);
        m_list->editItem(m_lastEditItem);
    }
    // Cleared only after editItem(), because createEditor() runs inside that call and asks
    // canReEdit() whether to show the error.
    m_lastEditItem = nullptr;
    m_reEdit = false;
}

void KVXSCProjectListWidget::onItemEntered(QListWidgetItem* item)
{
    paintRow(item, kHovered);
    // The row being left gets its current colour back if it is the current row, and white
    // otherwise.
    if (m_hoveredItem)
        paintRow(m_hoveredItem, m_hoveredItem == m_currentItem ? kCurrent : kNormal);
    m_hoveredItem = item;
}

void KVXSCProjectListWidget::onCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    // Remembered so that onItemEntered() can restore the right colour when the pointer leaves this
    // row.
    m_currentItem = current;
    // The previous row is null on the first change, which paintRow() ignores.
    paintRow(previous, kNormal);
    paintRow(current, kCurrent);
}
