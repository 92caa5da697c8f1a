/*
 * Turns wheel movement into a new number and reports it through editingFinished.
 */
#include "TPdfPageNoEdit.h"

#include <QWheelEvent>

TPdfPageNoEdit::TPdfPageNoEdit(QWidget* parent) : QLineEdit(parent) {}

void TPdfPageNoEdit::wheelEvent(QWheelEvent* event)
{
    // Text that is no number counts as 0, so one notch toward the user gives 1.
    const int n = text().toInt() - event->angleDelta().y() / 120;
    setText(QString::number(n));
    emit editingFinished();
    event->accept();
}
