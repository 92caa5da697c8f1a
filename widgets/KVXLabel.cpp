/*
 * Calls the inherited mouse handler first, then emits clicked() or doubleClick(), whichever mouse
 * button was used.
 */
#include "KVXLabel.h"

KVXLabel::KVXLabel(QWidget* parent) : QLabel(parent) {}

void KVXLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

void KVXLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClick(event, text());
}
