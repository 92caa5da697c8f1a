/*
 * Sets a tool button's look and checkable state once, at construction.
 */
#include "KVXToolButton.h"

KVXToolButton::KVXToolButton(QWidget* parent) : QToolButton(parent)
{
    setStyle();
}

void KVXToolButton::setStyle()
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The selectors match the class name in the meta-object. Rules of equal weight are settled by
    // order, so :checked, being last, beats :hover.
    setStyleSheet(QStringLiteral(
        "KVXToolButton{border: none; background: #FFFFFF; color: #333333;border-radius:1px;}"
        "KVXToolButton:hover{border: none; background: #C5C5C5; color: #333333;border-radius:1px;}"
        "KVXToolButton:pressed{border: none; background: #AEAEAE; color: #333333;border-radius:1px;}"
        "KVXToolButton:checked{border: none; background: #AEAEAE; color: #333333;border-radius:1px;}"));
    setCheckable(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
}
