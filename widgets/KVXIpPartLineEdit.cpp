/*
 * Corrects a typed address number above 255 and moves the focus along the chain that setNeighbours
 * links. A full, valid part hands the focus on, and the cursor keys step across at either end of
 * the text. A null neighbour marks an end of the chain, where the focus stays.
 */
#include "KVXIpPartLineEdit.h"

#include <QCoreApplication>
#include <QIntValidator>
#include <QKeyEvent>

KVXIpPartLineEdit::KVXIpPartLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(3);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    // Up to three digits pass; values over 255 are corrected with a message in textEdited.
    setValidator(new QIntValidator(0, 2550, this));
    connect(this, &QLineEdit::textEdited, this, &KVXIpPartLineEdit::textEdited);
    connect(this, &QLineEdit::editingFinished, this, &KVXIpPartLineEdit::onEditingFinished);
}

void KVXIpPartLineEdit::setNeighbours(KVXIpPartLineEdit* previous, KVXIpPartLineEdit* next)
{
    m_previous = previous;
    m_next = next;
}

void KVXIpPartLineEdit::textEdited(const QString& text)
{
    // Empty text gives 0 and passes. Typing 999 leaves 255 while the message still names 999;
    // typing 192 moves on. setText does not emit textEdited, so the correction does not run this
    // slot again.
    const int value = text.toInt();
    if (value > 255) {
        setText(QStringLiteral("255"));
        emit showMessageBox(QCoreApplication::translate("KVXIpAddressLineEdit",
                                                        "%1不是有效项，请指定一个介于0和255之间的值。")
                                .arg(value));
        // Follows the signal, so a directly connected slot that opens a dialog has finished before
        // the focus returns here.
        selectAll();
        setFocus();
    } else if (text.size() == 3 && m_next) {
        m_next->setFocus();
        m_next->selectAll();
    }
}

void KVXIpPartLineEdit::onEditingFinished()
{
    // Turns "00" or "000" into "0"; an empty part stays empty.
    if (!text().isEmpty() && text().toInt() == 0)
        setText(QStringLiteral("0"));
}

void KVXIpPartLineEdit::focusInEvent(QFocusEvent* event)
{
    selectAll();
    QLineEdit::focusInEvent(event);
}

void KVXIpPartLineEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Backspace || key == Qt::Key_Left) && cursorPosition() == 0 && m_previous) {
        m_previous->setFocus();
        // Gaining the focus selects the text in focusInEvent, so the selection is dropped
        // afterwards.
        m_previous->deselect();
    } else if (key == Qt::Key_Right && cursorPosition() == text().size() && m_next) {
        m_next->setFocus();
        m_next->deselect();
        m_next->setCursorPosition(0);
    }
    QLineEdit::keyPressEvent(event);
}
