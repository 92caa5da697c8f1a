#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"
#include "KVXMicroFont.h"
#include "kvxmathutils.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

// A recognised text line: its words from left to right, its rectangle, base line and font.
class KVXCOMMON_EXPORT KVXFRXMLLine
{
public:
    explicit KVXFRXMLLine(KVXFRXMLPar* par);
    ~KVXFRXMLLine();
    KVXFRXMLLine(const KVXFRXMLLine&) = delete;
    KVXFRXMLLine& operator=(const KVXFRXMLLine&) = delete;

    QRectF coords() const { return m_coords; }
    void setCoords(const QRectF& coords) { m_coords = coords; }
    int baseLine() const { return m_baseLine; }
    void setBaseLine(int baseLine) { m_baseLine = baseLine; }
    int baseLineOffset() const;
    KVXFRXMLPar* par() const { return m_par; }
    void setPar(KVXFRXMLPar* par) { m_par = par; }
    KVXMicroFont font() const { return m_font; }
    void setFont(KVXMicroFont& font);

    int count() const { return m_words.count(); }
    // Null for an index outside the line.
    KVXFRXMLWord* words(int index) const;
    KVXFRXMLWord* newWord();
    QString text() const;
    bool isBlankSpace() const;
    bool isInvalid() const;
    void reCalcCoords();
    void wordInfoChanged() { m_averCharWidth = 0; }
    KVXFRXMLLine* clone() const;
    void debugInfo() const;

    double getAverCharWidth();
    // Words inside the area, grouped where the gap is wider than two characters.
    QList<QPair<QString, QRectF>> mergeWordsToSentences(const QRectF& area);
    QString getText(const QRectF& area, QRectF& rectangle) const;
    // Copies the words in front of or behind this line's words; words that would land among them are refused.
    void addWords(QList<KVXFRXMLWord*>& words);
    // Copies the other line's words in; position 1 (the other lies right) appends, any other prepends.
    void mergerLine(KVXFRXMLLine* other, kvxmathutils::KVXRectPositionType position);

private:
    KVXFRXMLWord* insertWord(int index);
    void calcAverCharWidth();

    QRectF m_coords;
    int m_baseLine = 0;
    KVXMicroFont m_font;
    KVXFRXMLPar* m_par;
    QList<KVXFRXMLWord*> m_words;
    double m_averCharWidth = 0;
};
