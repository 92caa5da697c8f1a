/*
 * Draws two kinds of cell by column number, from data the model holds: an icon for column 0, a
 * filled square for column 1, nothing elsewhere. The base class paint is not called, so no
 * selection or focus look appears.
 */
#include "viewers/TCADLayerColorItemDelegate.h"

#include <QIcon>
#include <QPainter>

TCADLayerColorItemDelegate::TCADLayerColorItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_lightOn(QStringLiteral(":/icon/images/lighton.png")),
      m_lightOff(QStringLiteral(":/icon/images/lightoff.png"))
{
}

void TCADLayerColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QRect r = option.rect;
    if (index.column() == 1) {
        const QRgb rgb = static_cast<QRgb>(index.data(Qt::UserRole).toLongLong());
        // A cell from 0 to 47 gives x = 0 + (47 - 12) / 2 = 17, so the square spans 17 to 29.
        const int x = r.left() + (r.right() - r.left() - 12) / 2;
        const int y = r.top() + (r.bottom() - r.top() - 12) / 2;
        painter->save();
        painter->setBrush(QColor::fromRgb(rgb));
        // Inclusive corners (x, y) and (x + 12, y + 12).
        painter->drawRect(QRect(QPoint(x, y), QPoint(x + 12, y + 12)).adjusted(0, 0, -1, -1));
        painter->restore();
    } else if (index.column() == 0) {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, r, Qt::AlignCenter, QIcon::Normal, QIcon::On);
    }
}
