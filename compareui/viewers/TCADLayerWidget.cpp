/*
 * Fills a three-column table with one row per layer and turns clicks on the bulb column into
 * layerChanged signals. The row itself holds the state: the bulb item's UserRole says whether the
 * layer is visible, the colour item's UserRole holds the colour, and the name item's text
 * identifies the layer. build writes these, the delegates paint from them, and onCellClicked reads
 * and flips the bulb before emitting.
 */
#include "viewers/TCADLayerWidget.h"

#include "viewers/TCADLayerColorItemDelegate.h"

#include "KVXStyleHelper.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem* fixedItem(Qt::ItemFlags flags)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(flags);
    return item;
}

} // namespace

TCADLayerWidget::TCADLayerWidget(QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget(this)),
      m_lightOn(QStringLiteral(":/icon/images/lighton.png")),
      m_lightOff(QStringLiteral(":/icon/images/lightoff.png")),
      m_bulbDelegate(new TCADLayerColorItemDelegate(this)),
      m_colorDelegate(new TCADLayerColorItemDelegate(this))
{
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Visible"), tr("Color"), tr("Name")});
    for (int c = 0; c < 3; ++c)
        m_table->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 48);
    m_table->setColumnWidth(1, 48);
    m_table->setItemDelegateForColumn(0, m_bulbDelegate);
    m_table->setItemDelegateForColumn(1, m_colorDelegate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    setWindowTitle(tr("Layer Visibility Settings"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    connect(m_table, &QTableWidget::cellClicked, this, &TCADLayerWidget::onCellClicked);
}

TCADLayerWidget::~TCADLayerWidget() = default;

void TCADLayerWidget::build(const QList<TCADLayerData>& layers)
{
    // Dropping to zero rows first deletes the old items, so no row keeps data of the former list.
    m_table->setRowCount(0);
    m_table->setRowCount(layers.size());
    for (int i = 0; i < layers.size(); ++i) {
        const TCADLayerData& l = layers[i];
        // Enabled but not selectable: the cell takes clicks without being highlighted.
        QTableWidgetItem* bulb = fixedItem(Qt::ItemIsEnabled);
        bulb->setIcon(l.visible ? m_lightOn : m_lightOff);
        bulb->setData(Qt::UserRole, QVariant(l.visible));
        m_table->setItem(i, 0, bulb);
        QTableWidgetItem* colour = fixedItem(Qt::ItemIsEnabled);
        colour->setData(Qt::UserRole, QVariant(l.color));
        m_table->setItem(i, 1, colour);
        QTableWidgetItem* name = fixedItem(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setText(l.name);
        name->setToolTip(l.name); // the column may be narrower than the name
        m_table->setItem(i, 2, name);
    }
    adjustColumnWidth(1);
}

void TCADLayerWidget::adjustColumnWidth(int column)
{
    // sizeHintForColumn is public in QAbstractItemView but protected in the table classes, hence
    // the cast; the virtual call still reaches the table's version.
    const int hint = static_cast<QAbstractItemView*>(m_table)->sizeHintForColumn(column);
    if (m_table->columnWidth(column) < hint)
        m_table->setColumnWidth(column, hint);
}

void TCADLayerWidget::onCellClicked(int row, int column)
{
    if (column != 0)
        return;
    QTableWidgetItem* item = m_table->item(row, 0);
    if (!item)
        return;
    // build stores a bool and later clicks store 0 or 1; toLongLong reads both alike.
    const bool wasVisible = item->data(Qt::UserRole).toLongLong() != 0;
    item->setData(Qt::UserRole, wasVisible ? 0 : 1);
    item->setIcon(wasVisible ? m_lightOff : m_lightOn);
    const QTableWidgetItem* name = m_table->item(row, 2);
    // The old visibility is also the new off state: a layer that was visible (true) is now off
    // (true).
    emit layerChanged(name ? name->text() : QString(), wasVisible);
}
