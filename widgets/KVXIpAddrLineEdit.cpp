/*
 * Shows an IPv4 address as four small edits with dots between them and presents them to the
 * outside as one field. Text set as a whole is split over the parts, and a change in one part is
 * reported as the complete dotted text of all four. The frame draws the visible border while the
 * parts and dots are borderless, so that it looks like a single edit.
 */
#include "KVXIpAddrLineEdit.h"

#include "KVXIpPartLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// Four numbers from 0 to 255 joined by dots. Leading zeros pass, as in 007, but 256 does not: no
// alternative covers all three digits.
const char kAddressPattern[] = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";

// Needs at least four entries, as the list is read without a size check.
QString dotted(const QStringList& parts)
{
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0], parts[1], parts[2], parts[3]);
}

QLabel* makeDot(QWidget* parent)
{
    auto* dot = new QLabel(QStringLiteral(" ."), parent);
    dot->setFixedWidth(5);
    dot->setAlignment(Qt::AlignCenter);
    return dot;
}
} // namespace

KVXIpAddrLineEdit::KVXIpAddrLineEdit(QWidget* parent) : QFrame(parent)
{
    setupUi();
}

void KVXIpAddrLineEdit::setupUi()
{
    m_part1 = new KVXIpPartLineEdit(this);
    m_part2 = new KVXIpPartLineEdit(this);
    m_part3 = new KVXIpPartLineEdit(this);
    m_part4 = new KVXIpPartLineEdit(this);
    m_dot1 = makeDot(this);
    m_dot2 = makeDot(this);
    m_dot3 = makeDot(this);

    setTabOrder(m_part1, m_part2);
    setTabOrder(m_part2, m_part3);
    setTabOrder(m_part3, m_part4);
    // The parts form a chain in reading order, with null at its two open ends.
    m_part1->setNeighbours(nullptr, m_part2);
    m_part2->setNeighbours(m_part1, m_part3);
    m_part3->setNeighbours(m_part2, m_part4);
    m_part4->setNeighbours(m_part3, nullptr);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(2);
    for (QWidget* unit :
         {static_cast<QWidget*>(m_part1), static_cast<QWidget*>(m_dot1), static_cast<QWidget*>(m_part2),
          static_cast<QWidget*>(m_dot2), static_cast<QWidget*>(m_part3), static_cast<QWidget*>(m_dot3),
          static_cast<QWidget*>(m_part4)})
        layout->addWidget(unit);

    for (KVXIpPartLineEdit* part : {m_part1, m_part2, m_part3, m_part4}) {
        connect(part, &QLineEdit::textChanged, this, &KVXIpAddrLineEdit::textChangedSlot);
        connect(part, &QLineEdit::textEdited, this, &KVXIpAddrLineEdit::textEditedSlot);
        connect(part, &KVXIpPartLineEdit::showMessageBox, this, &KVXIpAddrLineEdit::showMessageBox);
    }

    setStyleSheet(QStringLiteral("border:1px solid #999999"));
    // Has to follow the parts' creation. The frame's own sheet has no selector and so reaches the
    // children too; their own sheets override it and keep them borderless.
    setUnitStyleSheet(QStringLiteral("border:0px solid #FFFFFF;color:#6E6E6E"));
}

QList<QWidget*> KVXIpAddrLineEdit::units() const
{
    return {m_part1, m_part2, m_part3, m_part4, m_dot1, m_dot2, m_dot3};
}

// Gives null for an index outside 0 to 3.
KVXIpPartLineEdit* KVXIpAddrLineEdit::part(int index) const
{
    const KVXIpPartLineEdit* const parts[] = {m_part1, m_part2, m_part3, m_part4};
    return index >= 0 && index < 4 ? const_cast<KVXIpPartLineEdit*>(parts[index]) : nullptr;
}

QString KVXIpAddrLineEdit::dottedText() const
{
    // Empty parts stay empty between the dots, so a blank field reads "...".
    return dotted({m_part1->text(), m_part2->text(), m_part3->text(), m_part4->text()});
}

// With check set, text that is not a full address clears all four parts. Without it, whatever is
// there gets spread out: "10.20" fills the first two parts and empties the others.
void KVXIpAddrLineEdit::setIpText(const QString& text, bool check)
{
    const QRegularExpressionValidator validator{QRegularExpression(QLatin1String(kAddressPattern))};
    // validate() takes its text by non-const reference, so it gets a copy.
    QString probe = text;
    int position = 0;
    const bool valid = validator.validate(probe, position) == QValidator::Acceptable;

    QStringList pieces;
    if (valid || !check)
        pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    int i = 0;
    for (KVXIpPartLineEdit* part : {m_part1, m_part2, m_part3, m_part4}) {
        part->setText(i < pieces.size() ? pieces[i].left(3) : QString());
        ++i;
    }
}

QString KVXIpAddrLineEdit::ipText(bool fill)
{
    const QString result = dottedText();
    if (fill) {
        for (KVXIpPartLineEdit* part : {m_part1, m_part2, m_part3, m_part4}) {
            if (part->text().isEmpty())
                part->setText(QStringLiteral("0"));
        }
    }
    return result;
}

void KVXIpAddrLineEdit::setUnitStyleSheet(const QString& sheet)
{
    for (QWidget* unit : units())
        unit->setStyleSheet(sheet);
}

void KVXIpAddrLineEdit::setIpEnabled(bool enabled)
{
    for (QWidget* unit : units())
        unit->setEnabled(enabled);
    setEnabled(enabled);
}

void KVXIpAddrLineEdit::enterEvent(QEvent* event)
{
    // A disabled field does not react to the mouse and keeps the border it had.
    if (isEnabled())
        setStyleSheet(QStringLiteral("border:1px solid #4AA2DF"));
    QFrame::enterEvent(event);
}

void KVXIpAddrLineEdit::leaveEvent(QEvent* event)
{
    if (isEnabled())
        setStyleSheet(QStringLiteral("border:1px solid #999999"));
    QFrame::leaveEvent(event);
}

void KVXIpAddrLineEdit::textChangedSlot(const QString&)
{
    emit textChanged(dottedText());
}

void KVXIpAddrLineEdit::textEditedSlot(const QString&)
{
    // Qt sends textEdited for the user's edits but not for setText, so setIpText reaches listeners
    // through textChanged alone.
    emit textEdited(dottedText());
}
