/*
 * Styles a line edit of fixed size and resets its view when the mouse leaves it.
 */
#include "KVXHideBorderLineEdit.h"

KVXHideBorderLineEdit::KVXHideBorderLineEdit(QWidget* parent, int width, int height) : QLineEdit(parent)
{
    initView(width, height);
}

KVXHideBorderLineEdit::KVXHideBorderLineEdit(const QString& text, QWidget* parent, int width, int height)
    : QLineEdit(text, parent)
{
    initView(width, height);
}

void KVXHideBorderLineEdit::initView(int width, int height)
{
    // The border goes from 0 to 1 pixel on hover or focus.
    setStyleSheet(
        QStringLiteral("QLineEdit{background:rgb(247,247,247); border: 0px solid rgb(247, 247, 247);"
                       "padding-left: 5px;}                  QLineEdit:focus{border: 1px solid "
                       "rgb(90,171,226);}                  QLineEdit:hover{border: 1px solid "
                       "rgb(90,171,226);}"));
    setFixedSize(width, height);
}

void KVXHideBorderLineEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    // Selecting nothing at position 0 also moves the cursor to the start, so long text shows its
    // beginning again. With focus it is skipped, so that the user's cursor and selection stay put.
    if (!hasFocus())
        setSelection(0, 0);
}
