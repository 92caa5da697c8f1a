/*
 * Fixes the bar's height and margins, then has the shared style helper apply the skin.
 */
#include "KVXToolBar.h"

#include "KVXStyleHelper.h"

KVXToolBar::KVXToolBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(36);
    setContentsMargins(4, 2, 4, 2);
    applySkin();
}

void KVXToolBar::applySkin()
{
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}
