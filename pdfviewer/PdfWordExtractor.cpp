/*
 * Builds a page's words in one pass over its text units: each visible unit joins the current word
 * and widens its box, and a NUL or white space closes the word. The separators between lines and
 * blocks therefore end words too. The text page is opened and closed within the call.
 */
#include "PdfWordExtractor.h"

#include "VNLPdfCore.h"

namespace contrava::pdf {
namespace {

void closeWord(VNLPdfText* word, QList<VNLPdfText>* words)
{
    // Runs of white space close an empty word again and again; this test keeps those out of the
    // list and its numbering.
    if ((word->rect.width() != 0 || word->rect.height() != 0) && !word->text.isEmpty()) {
        word->index = words->size();
        words->append(*word);
    }
    *word = VNLPdfText();
}

} // namespace

QTransform pageFlip(double pageHeight)
{
    return QTransform(1, 0, 0, -1, 0, pageHeight);
}

QList<VNLPdfText> extractWords(void* page, const QTransform& flip)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    QList<VNLPdfText> words;
    void* textPage = core->fPDFTextLoadPage(page);
    if (!textPage)
        return words;
    VNLPdfText word;
    const int count = core->fPDFTextCountChars(textPage);
    for (int i = 0; i < count; ++i) {
        const QChar c(ushort(core->fPDFTextGetUnicode(textPage, i)));
        if (c.isNull() || c.isSpace()) {
            closeWord(&word, &words);
            continue;
        }
        double left = 0, right = 0, bottom = 0, top = 0;
        core->fPDFTextGetCharBox(textPage, i, &left, &right, &bottom, &top);
        // With a page height of 792, top 700 becomes 92 and bottom 688 becomes 104, so the mapped
        // height is a positive 12.
        const QPointF p1 = flip.map(QPointF(left, top));
        const QPointF p2 = flip.map(QPointF(right, bottom));
        word.rect = word.rect.united(QRectF(p1.x(), p1.y(), p2.x() - p1.x(), p2.y() - p1.y()));
        word.text.append(c);
    }
    // The last word may have no separator after it.
    closeWord(&word, &words);
    core->fPDFTextClosePage(textPage);
    return words;
}

} // namespace contrava::pdf
