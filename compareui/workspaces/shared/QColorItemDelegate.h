#pragma once

#include "HarlLibExport.h"

#include <QStyledItemDelegate>

class QTreeWidget;

// Paints the difference list's colour column: the cell filled with the state colour kept under
// Qt::UserRole, inside a one-pixel margin.
class HARLLIB_EXPORT QColorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QColorItemDelegate(QTreeWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QTreeWidget* m_view;
};
