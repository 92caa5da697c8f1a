/*
 * Installs the custom tab bar before any page exists, as QTabWidget requires.
 */
#include "KVXCustomTabWidget.h"

#include "KVXTabBar.h"

KVXCustomTabWidget::KVXCustomTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new KVXTabBar(this));
}
