/*
 * Keeps a word's text and rectangle and lets the owning line know when a setter changes either.
 */
#include "KVXFRXMLWord.h"

#include "KVXFRXMLLine.h"

KVXFRXMLWord::KVXFRXMLWord(KVXFRXMLLine* line) : m_line(line) {}

void KVXFRXMLWord::setText(const QString& text)
{
    m_text = text;
    if (m_line)
        m_line->wordInfoChanged();
}

void KVXFRXMLWord::setCoords(const QRectF& coords)
{
    m_coords = coords;
    if (m_line)
        m_line->wordInfoChanged();
}

void KVXFRXMLWord::assign(const KVXFRXMLWord* other)
{
    m_text = other->m_text;
    m_coords = other->m_coords;
}

// The caller owns the copy. It points to the same line but is not added to it.
KVXFRXMLWord* KVXFRXMLWord::clone() const
{
    auto* word = new KVXFRXMLWord(m_line);
    word->assign(this);
    return word;
}

void KVXFRXMLWord::append(KVXFRXMLWord* other)
{
    // The left edge decides whose text comes first, and on equal x this word leads. The texts must
    // be joined before the rectangles are united, since uniting can move m_coords.x() to the left
    // and change the answer.
    const QString blank = QStringLiteral(" ");
    m_text =
        m_coords.x() <= other->m_coords.x() ? m_text + blank + other->m_text : other->m_text + blank + m_text;
    m_coords = m_coords.united(other->m_coords);
}
