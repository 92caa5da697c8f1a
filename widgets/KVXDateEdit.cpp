/*
 * Gives a date edit its style name and fixed size.
 */
#include "KVXDateEdit.h"

KVXDateEdit::KVXDateEdit(QWidget* parent, int width, int height) : QDateEdit(parent)
{
    setObjectName(QStringLiteral("KVXDateEdit"));
    setFixedSize(width, height);
}
