/*
 * Shows the rows as read-only lines of which one at a time can be selected, and colours the row
 * under the mouse. The constructor connects cellEntered to mycellEntered, which first whitens the
 * row remembered in m_hoveredRow and then tints the new one through setRowColor.
 */
#include "KVXServerInfoTableWidget.h"

#include <QHeaderView>

KVXServerInfoTableWidget::KVXServerInfoTableWidget(QWidget* parent) : QTableWidget(parent)
{
    setShowGrid(false);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setFixedHeight(22);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(18);
    setStyleSheet(
        QStringLiteral("QTableWidget{border:1px solid #C6C6C6;selection-background-color:#A4D3FF;}"));
    connect(this, &QTableWidget::cellEntered, this, &KVXServerInfoTableWidget::mycellEntered);
}

void KVXServerInfoTableWidget::setRowColor(int row, const QColor& color)
{
    for (int column = 0; column < columnCount(); ++column)
        if (QTableWidgetItem* cell = item(row, column))
            cell->setBackground(color);
}

void KVXServerInfoTableWidget::mycellEntered(int row, int column)
{
    // m_hoveredRow starts at -1, for which item() gives null, so the first hover resets nothing.
    if (item(m_hoveredRow, 0))
        setRowColor(m_hoveredRow, m_resetColor);
    QTableWidgetItem* cell = item(row, column);
    // A selected row gets no hover colour, and an empty cell starts no highlight.
    if (cell && !cell->isSelected() && !cell->text().isEmpty())
        setRowColor(row, QColor(208, 231, 253));
    m_hoveredRow = row;
}
