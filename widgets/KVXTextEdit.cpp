/*
 * Names the edit and fixes its size, so a layout cannot stretch it.
 */
#include "KVXTextEdit.h"

KVXTextEdit::KVXTextEdit(QWidget* parent, int width, int height) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("KVXTextEdit"));
    setFixedSize(width, height);
}
