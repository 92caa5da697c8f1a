/*
 * Hands the parent to QGraphicsItem, whose parent items delete their children.
 */
#include "KVXGraphicsItem.h"

KVXGraphicsItem::KVXGraphicsItem(QGraphicsItem* parent) : QGraphicsItem(parent) {}

KVXGraphicsItem::~KVXGraphicsItem() = default;
