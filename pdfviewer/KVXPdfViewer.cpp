/*
 * Searches the scene from the topmost item down, skipping other item types, so among duplicate IDs
 * the uppermost annotation is returned.
 */
#include "KVXPdfViewer.h"

#include "KVXDiagramItem.h"
#include "KVXPdfScence.h"

KVXPdfViewer::KVXPdfViewer() = default;

KVXPdfViewer::~KVXPdfViewer() = default;

KVXDiagramItem* KVXPdfViewer::findItem(int itemId) const
{
    for (QGraphicsItem* item : m_scene->items(Qt::DescendingOrder)) {
        auto* diagram = dynamic_cast<KVXDiagramItem*>(item);
        if (diagram && diagram->itemID() == itemId)
            return diagram;
    }
    return nullptr;
}
