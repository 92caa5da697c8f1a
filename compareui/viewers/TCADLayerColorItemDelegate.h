#pragma once

#include "HarlLibExport.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// Paints the two first columns of the layer panel: the light bulb of a layer's visibility and a square of
// its colour.
class HARLLIB_EXPORT TCADLayerColorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TCADLayerColorItemDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QPixmap m_lightOn;
    QPixmap m_lightOff;
};
