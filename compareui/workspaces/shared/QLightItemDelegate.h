#pragma once

#include "HarlLibExport.h"

#include <QStyledItemDelegate>

// Paints the layer table's bulb column: the cell item's icon, centred, with no selection or focus marks.
class HARLLIB_EXPORT QLightItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QLightItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
