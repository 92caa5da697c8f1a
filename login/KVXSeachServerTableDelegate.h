#pragma once

#include "KVXLoginExport.h"

#include <QStyledItemDelegate>

// Paints selected rows in the item's own text colour and without a focus frame.
class KVXLOGIN_EXPORT KVXSeachServerTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KVXSeachServerTableDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
