/*
 * Lists the layers of two drawings in a table and switches their visibility in both drawings at
 * once. build merges the two lists by layer id, sorts them by name and stores each layer's pointer
 * in its bulb item. A click reads that pointer back through layerAt, sets the new state in both
 * lists by id, updates the icon and emits layerChanged. The stored pointers are not owned, so
 * clear or build must run before the layers are freed.
 */
#include "workspaces/shared/GLayerForm.h"

#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "workspaces/shared/QLightItemDelegate.h"

#include "KVXStyleHelper.h"

#include <QCollator>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BulbColumnWidth = 48;

const QCollator& layerCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseSensitive);
        // Digits compare as characters, not as numbers: "Layer10" sorts before "Layer2".
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

GLayerForm::GLayerForm(QWidget* parent) : QWidget(parent), m_table(new QTableWidget(this))
{
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Visible")));
    m_table->setHorizontalHeaderItem(1, new QTableWidgetItem(tr("Layer Name")));
    m_table->setColumnWidth(0, BulbColumnWidth);
    m_table->verticalHeader()->hide();
    // The view does not take ownership of a delegate; the table as its parent deletes it.
    m_table->setItemDelegateForColumn(0, new QLightItemDelegate(m_table));
    connect(m_table, &QTableWidget::cellClicked, this, &GLayerForm::onCellClicked);

    m_iconOn = QIcon(QStringLiteral(":/icon/images/lighton.png"));
    m_iconOff = QIcon(QStringLiteral(":/icon/images/lightoff.png"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    setWindowTitle(QStringLiteral("Layer Visibility Settings"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

GLayerForm::~GLayerForm() = default;

bool GLayerForm::layerNameLess(const QString& a, const QString& b)
{
    return layerCollator().compare(a, b) < 0;
}

void GLayerForm::clear()
{
    m_layers1 = nullptr;
    m_layers2 = nullptr;
    // Removing the rows deletes their items, and the layer pointers with them, but keeps the
    // header texts.
    m_table->setRowCount(0);
}

void GLayerForm::build(ICadLayers* layers1, ICadLayers* layers2)
{
    clear();
    if (!layers1)
        return;
    m_layers1 = layers1;
    m_layers2 = layers2;

    QList<ICadLayer*> layers;
    for (int i = 0; i < layers1->size(); ++i) {
        if (ICadLayer* layer = layers1->get(i))
            layers.append(layer);
    }
    for (int i = 0; layers2 && i < layers2->size(); ++i) {
        ICadLayer* layer = layers2->get(i);
        // A layer whose id is in both lists is represented by the first drawing's object, so its
        // name and bulb come from there.
        if (layer && !layers1->findById(layer->getId()))
            layers.append(layer);
    }
    // Stable, so layers of equal name but different id keep their order, the first drawing's ahead
    // of the second's.
    std::stable_sort(layers.begin(), layers.end(),
                     [](ICadLayer* a, ICadLayer* b) { return layerNameLess(a->getName(), b->getName()); });

    m_table->setRowCount(layers.size());
    for (int row = 0; row < layers.size(); ++row) {
        ICadLayer* layer = layers[row];
        auto* bulb = new QTableWidgetItem(layer->isVisible() ? m_iconOn : m_iconOff, QString());
        bulb->setFlags(Qt::ItemIsEnabled);
        // The pointer travels as a 64-bit integer; layerAt must read the same role and convert it
        // back the same way.
        bulb->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<qint64>(layer)));
        m_table->setItem(row, 0, bulb);
        auto* name = new QTableWidgetItem(QIcon(), layer->getName());
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setToolTip(layer->getName()); // the dock may be narrower than the name
        m_table->setItem(row, 1, name);
    }
    adjustColumnWidth(1);
}

void GLayerForm::adjustColumnWidth(int column)
{
    // QTableView declares sizeHintForColumn protected, while the base class has it public; the
    // call is virtual and still reaches the table's own version.
    const int hint = static_cast<QAbstractItemView*>(m_table)->sizeHintForColumn(column);
    if (m_table->columnWidth(column) < hint)
        m_table->setColumnWidth(column, hint);
}

ICadLayer* GLayerForm::layerAt(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, 0);
    return item ? reinterpret_cast<ICadLayer*>(item->data(Qt::UserRole).toLongLong()) : nullptr;
}

void GLayerForm::onCellClicked(int row, int column)
{
    if (!m_layers1)
        return;
    if (column == 1) {
        adjustColumnWidth(1);
        return;
    }
    if (column != 0)
        return;
    ICadLayer* layer = layerAt(row);
    if (!layer)
        return;
    // Both drawings get the opposite of the state of the row's layer, not each its own opposite:
    // visible in the first and hidden in the second becomes hidden in both.
    const bool visible = !layer->isVisible();
    const int id = layer->getId();
    // A layer found in one drawing only gives null for the other list, which is skipped.
    if (ICadLayer* first = m_layers1->findById(id))
        first->setVisible(visible);
    if (m_layers2) {
        if (ICadLayer* second = m_layers2->findById(id))
            second->setVisible(visible);
    }
    // Read back from the layer after the switch, so the bulb shows the state it really has. The
    // item exists, as layerAt found the layer in it.
    m_table->item(row, 0)->setIcon(layer->isVisible() ? m_iconOn : m_iconOff);
    emit layerChanged();
}
