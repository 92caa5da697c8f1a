/*
 * Adds a fixed width to Qt's hint and keeps the height.
 */
#include "KVXTabBar.h"

KVXTabBar::KVXTabBar(QWidget* parent) : QTabBar(parent) {}

QSize KVXTabBar::tabSizeHint(int index) const
{
    const QSize hint = QTabBar::tabSizeHint(index);
    return QSize(hint.width() + 10, hint.height());
}
