#pragma once

#include "KVXDiagramItem.h"

#include <QPixmap>

// A template stamp: a pixmap drawn turned by the item's rotation, without border or handles.
class KVXPDFVIEWER_EXPORT KVXDiagramPixmapItem : public KVXDiagramItem
{
    Q_OBJECT
public:
    explicit KVXDiagramPixmapItem(KVXGraphicsItem* parent = nullptr, int = 0, int = 0);

    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void drawBorder(QPainter* painter) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPixmap m_pixmap;
};
