/*
 * Owns the words of a text line and derives text, rectangle and average character width from them.
 * The average is cached in m_averCharWidth, where zero means not computed: getAverCharWidth fills
 * it, wordInfoChanged resets it, and mergeWordsToSentences measures gaps with it. Words from other
 * lines are taken over through assign into new objects, so the source lines keep theirs. The area
 * searches rely on left-to-right order.
 */
#include "KVXFRXMLLine.h"

#include "KVXFRXMLWord.h"
#include "VNLStrings.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// Grows a text rectangle: an empty one is replaced, any other united.
void growRect(QRectF& rect, const QRectF& add)
{
    if (rect.width() != 0 || rect.height() != 0)
        rect = rect.united(add);
    else
        rect = add;
}

double rightOf(const QRectF& r)
{
    return r.x() + r.width();
}

} // namespace

KVXFRXMLLine::KVXFRXMLLine(KVXFRXMLPar* par) : m_par(par) {}

KVXFRXMLLine::~KVXFRXMLLine()
{
    qDeleteAll(m_words);
}

int KVXFRXMLLine::baseLineOffset() const
{
    return static_cast<int>(m_baseLine - (m_coords.y() + m_coords.height()));
}

void KVXFRXMLLine::setFont(KVXMicroFont& font)
{
    m_font.setFontName(font.fontName());
    m_font.setFontSizeF(font.fontSizeF());
    m_font.setFontStyle(font.fontStyle());
}

KVXFRXMLWord* KVXFRXMLLine::words(int index) const
{
    return index >= 0 && index < m_words.count() ? m_words.at(index) : nullptr;
}

KVXFRXMLWord* KVXFRXMLLine::newWord()
{
    auto* word = new KVXFRXMLWord(this);
    m_words.append(word);
    wordInfoChanged();
    return word;
}

KVXFRXMLWord* KVXFRXMLLine::insertWord(int index)
{
    auto* word = new KVXFRXMLWord(this);
    // The index must lie between 0 and the word count. Rectangle and cached width stay as they are
    // here; addWords updates both after its inserts.
    m_words.insert(index, word);
    return word;
}

QString KVXFRXMLLine::text() const
{
    QStringList parts;
    for (const KVXFRXMLWord* word : m_words)
        parts << word->text();
    return parts.join(QLatin1Char(' '));
}

bool KVXFRXMLLine::isBlankSpace() const
{
    // True for a line without words, but a word made of blanks is not empty and makes it false.
    return std::all_of(m_words.cbegin(), m_words.cend(),
                       [](const KVXFRXMLWord* w) { return w->text().isEmpty(); });
}

bool KVXFRXMLLine::isInvalid() const
{
    return m_coords.width() == 0 && m_coords.height() == 0;
}

void KVXFRXMLLine::reCalcCoords()
{
    QRectF rect;
    for (const KVXFRXMLWord* word : m_words)
        growRect(rect, word->coords());
    m_coords = rect;
}

KVXFRXMLLine* KVXFRXMLLine::clone() const
{
    auto* line = new KVXFRXMLLine(m_par);
    line->m_baseLine = m_baseLine;
    line->m_coords = m_coords;
    line->m_font = m_font;
    // Inserting at the current count keeps the word order. The cached width is not copied, so the
    // clone computes its own on demand.
    for (const KVXFRXMLWord* word : m_words)
        line->insertWord(line->m_words.count())->assign(word);
    return line;
}

void KVXFRXMLLine::debugInfo() const
{
    qDebug().noquote() << text();
    qDebug() << m_coords;
}

double KVXFRXMLLine::getAverCharWidth()
{
    if (m_averCharWidth <= 0)
        calcAverCharWidth();
    return m_averCharWidth;
}

void KVXFRXMLLine::calcAverCharWidth()
{
    m_averCharWidth = 0;
    QVector<double> values;
    for (const KVXFRXMLWord* word : m_words) {
        if (!word->text().isEmpty())
            values << word->coords().width() / word->text().length();
    }
    // Leaves the average at zero and avoids dividing by zero below.
    if (values.isEmpty())
        return;
    std::sort(values.begin(), values.end());
    // A jump by more than a factor of two splits the widths; the smaller group on either side is dropped.
    for (int f = values.count() - 1; f >= 1; --f) {
        // Widths 5, 6, 20 split before 20, and the single upper value goes, leaving an average of
        // 5.5. Widths 2, 10, 11 split after 2, and the lower value goes, leaving 10.5. Groups of
        // equal size lose the lower one.
        if (2 * values.at(f - 1) >= values.at(f))
            continue;
        if (values.count() - f >= f) {
            values.remove(0, f);
            // All values below the split are gone, so nothing is left to scan.
            break;
        }
        values.resize(f);
    }
    double sum = 0;
    for (double v : values)
        sum += v;
    m_averCharWidth = sum / values.count();
}

QList<QPair<QString, QRectF>> KVXFRXMLLine::mergeWordsToSentences(const QRectF& area)
{
    QList<QPair<QString, QRectF>> result;
    QString sentence;
    QRectF rect;
    // The fraction is cut off: an average of 7.8 gives 7, so a gap must exceed 14 to start a new
    // sentence.
    const int threshold = static_cast<int>(getAverCharWidth());
    for (int i = 0; i < m_words.count(); ++i) {
        const KVXFRXMLWord* word = m_words.at(i);
        const QRectF coords = word->coords();
        if (coords.intersects(area)) {
            // The gap is measured from the previous word of the line, whether or not that word
            // lies in the area.
            if (!sentence.isEmpty() && i > 0) {
                const int gap = static_cast<int>(coords.x() - rightOf(m_words.at(i - 1)->coords()));
                if (gap > 2 * threshold) {
                    result.append(qMakePair(sentence, rect));
                    sentence.clear();
                    rect = QRectF();
                }
            }
            if (!sentence.isEmpty())
                sentence += QLatin1Char(' ');
            sentence += word->text();
            growRect(rect, coords);
        } else if (kvxmathutils::greaterThanOrEqualValue(coords.x(), rightOf(area), 1e-12)) {
            break; // words run left to right: none further on can be inside
        }
    }
    if (!sentence.isEmpty())
        result.append(qMakePair(sentence, rect));
    return result;
}

QString KVXFRXMLLine::getText(const QRectF& area, QRectF& rectangle) const
{
    QString result;
    // Reset first, so the caller gets an empty rectangle when no word meets the area.
    rectangle = QRectF();
    for (const KVXFRXMLWord* word : m_words) {
        const QRectF coords = word->coords();
        if (coords.intersects(area)) {
            if (!result.isEmpty())
                result += QLatin1Char(' ');
            result += word->text();
            growRect(rectangle, coords);
        } else if (kvxmathutils::greaterThanOrEqualValue(coords.x(), rightOf(area), 1e-12)) {
            break;
        }
    }
    return result;
}

void KVXFRXMLLine::addWords(QList<KVXFRXMLWord*>& words)
{
    if (words.isEmpty())
        return;
    // Position 0 serves an empty line and words that end before this line's first word. With own
    // words from 100 to 200, new ones from 20 to 90 go in front, 210 to 250 go behind, and 150 to
    // 260 are refused.
    int position = 0;
    if (!m_words.isEmpty()) {
        const double lastRight = rightOf(words.last()->coords());
        if (compareValue(lastRight, m_words.first()->coords().x(), 1e-12) == vrGreaterThan) {
            if (compareValue(words.first()->coords().x(), rightOf(m_words.last()->coords()), 1e-12) ==
                vrLessThan)
                return; // the words would land among this line's words
            position = m_words.count();
        }
    } else {
        position = 0;
    }
    for (const KVXFRXMLWord* word : words)
        insertWord(position++)->assign(word);
    reCalcCoords();
    wordInfoChanged();
}

void KVXFRXMLLine::mergerLine(KVXFRXMLLine* other, kvxmathutils::KVXRectPositionType position)
{
    for (int i = 0; i < other->m_words.count(); ++i) {
        // Using i as the index puts the other words in front in their own order: a, b merged into
        // x, y gives a, b, x, y. For appending, the count is read again each round because it
        // grows.
        const int index = position == kvxmathutils::rptLeft ? m_words.count() : i;
        insertWord(index)->assign(other->m_words.at(i));
    }
    m_coords = m_coords.united(other->m_coords);
}
