#pragma once

#include "KVXPdfViewerExport.h"

#include <QGraphicsItem>

// The common parent type of the viewer's annotation items.
class KVXPDFVIEWER_EXPORT KVXGraphicsItem : public QGraphicsItem
{
public:
    explicit KVXGraphicsItem(QGraphicsItem* parent = nullptr);
    ~KVXGraphicsItem() override;
};
