#pragma once
// Builds the lines and words of a recognised page for the FRXML model tests.

#include "KVXFRXMLLine.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLWord.h"

#include <QRectF>
#include <QString>

inline void addWord(KVXFRXMLLine* line, const QString& text, const QRectF& rect)
{
    KVXFRXMLWord* word = line->newWord();
    word->setText(text);
    word->setCoords(rect);
}

// A line of one word that fills it.
inline KVXFRXMLLine* addLine(KVXFRXMLPar* par, const QRectF& rect, const QString& text)
{
    KVXFRXMLLine* line = par->newLine();
    line->setCoords(rect);
    addWord(line, text, rect);
    return line;
}
