/*
 * Parses, searches, counts and trims text with free functions that keep no state between calls.
 * Word searches build on splitToWords(), the isOneWord() overloads fall back on each other, and
 * minDistancePercent() scales the result of minDistance(). Results come back as return values or
 * out-parameters, and the input texts are left as they are.
 */
#include "KVXTextUtils.h"

#include <algorithm>
#include <vector>

namespace {

// Lower case per code unit, so positions found in the result are positions in the original text.
QString lowerKeepingPositions(const QString& text)
{
    // QString::toLower() can turn one character into several, which would shift later positions;
    // converting each QChar by itself keeps the length.
    QString lower(text);
    for (QChar& c : lower)
        c = c.toLower();
    return lower;
}

bool isSlash(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

bool tryStrToFloat(const QString& text, double& value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

bool tryStrToInt(const QString& text, int& value)
{
    bool ok = false;
    // A number outside the int range fails here just like text that is no number.
    const int v = text.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool isFloat(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

bool isUpperCase(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && !c.isUpper(); });
}

QStringList splitToWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

bool findWord(const QString& text, const QString& word, Qt::CaseSensitivity cs)
{
    // Two blanks in a row, or an empty text, yield an empty word, so an empty search word matches
    // there. A search word that itself holds a blank never matches.
    const QStringList words = splitToWords(text);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& w) { return w.compare(word, cs) == 0; });
}

bool findWord(const QString& text, const QStringList& words, Qt::CaseSensitivity cs)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return findWord(text, w, cs); });
}

bool hasLetterOrNumber(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool hasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool isOnlyHasLetter(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString getXLSColumnRef(int column)
{
    QString ref;
    int n = column;
    while (n > 0) {
        // Letters have no zero digit, so a remainder of 0 means Z and borrows one from the next
        // place. For 28, the remainder 2 gives B and the rest 1 gives A: "AB". For 52, the
        // remainder 0 gives Z, the rest 2 drops to 1 and gives A: "AZ".
        const int r = n % 26;
        n /= 26;
        if (r != 0) {
            ref.prepend(QChar(64 + r));
        } else if (n > 0) {
            ref.prepend(QLatin1Char('Z'));
            --n;
        }
    }
    return ref;
}

bool containsSubStr(const QString& text, const QString& part, int length)
{
    if (length < 1 || length > part.length())
        return false;
    if (length == part.length())
        return text.contains(part, Qt::CaseSensitive);
    // Slides a window over part: with "ABCD" and length 2 it tries AB, BC and CD, and stops at the
    // first one the text contains.
    for (int start = 0; start <= part.length() - length; ++start) {
        if (text.contains(part.midRef(start, length), Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool isOneWord(const QString& text)
{
    // Counts finished letter runs and stops at the second. A run ends at the next non-letter, or
    // at the last character if that is a letter: "12 ab" gives 1, "ab c" gives 2.
    int ended = 0;
    bool inside = false;
    for (int i = 0; i < text.length() && ended < 2; ++i) {
        if (text.at(i).isLetter()) {
            if (i == text.length() - 1)
                ++ended;
            else
                inside = true;
        } else if (inside) {
            ++ended;
            inside = false;
        }
    }
    return ended == 1;
}

bool isOneWord(const QString& text, const QString& word)
{
    if (word.isEmpty())
        return isOneWord(text);
    QString rest(text);
    // Removal ignores word borders: "12 Rate" without "rate" leaves no letter, while "Rated"
    // leaves a "d" and fails.
    rest.remove(word, Qt::CaseInsensitive);
    return !hasLetter(rest);
}

bool isOneWord(const QString& text, QStringList& words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return isOneWord(text, w); });
}

bool hasRateOrOnlyString(const QString& text)
{
    if (text.isEmpty())
        return false;
    return text.contains(QLatin1String("rate"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("only"), Qt::CaseInsensitive);
}

int containsSubStrCount(const QString& text, const QString& part)
{
    // An empty part is found at every position without moving the search on, so the loop below
    // would not end.
    if (text.isEmpty() || part.isEmpty())
        return 0;
    int count = 0;
    // Continuing behind the whole match keeps hits from overlapping: "aa" counts twice in "aaaa".
    for (int at = text.indexOf(part, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(part, at + part.length(), Qt::CaseSensitive))
        ++count;
    return count;
}

QString trimString(const QString& text, const QString& pad)
{
    // Each text starts with the empty string, so an empty pad would keep the first loop running
    // forever.
    if (pad.isEmpty())
        return text;
    QString result(text);
    while (result.startsWith(pad, Qt::CaseSensitive))
        result.remove(0, pad.length());
    while (result.endsWith(pad, Qt::CaseSensitive))
        result.chop(pad.length());
    return result;
}

int leftSpaceCount(const QString& text)
{
    int n = 0;
    // A text of nothing but spaces gives its full length here and in rightSpaceCount() alike, so
    // the two counts must not simply be added.
    while (n < text.length() && text.at(n).isSpace())
        ++n;
    return n;
}

int rightSpaceCount(const QString& text)
{
    int n = 0;
    while (n < text.length() && text.at(text.length() - 1 - n).isSpace())
        ++n;
    return n;
}

QString getReallyPageNo(const QString& text)
{
    // The order matters: the first marker in this list that is found decides, not the leftmost one
    // in the text. "(add" stands before "add" so that the bracket is cut off too: "12 (Add 1)"
    // becomes "12".
    static const char* const markers[] = {"tender", "(add", "add", "rev", "*"};
    const QString lower = lowerKeepingPositions(text);
    QString page(text);
    for (const char* marker : markers) {
        const int at = lower.indexOf(QLatin1String(marker), 0, Qt::CaseSensitive);
        // A marker at position 0 does not cut, since nothing would be left in front of it.
        if (at > 0) {
            page = text.left(at);
            break;
        }
    }
    page = page.trimmed();
    if (!page.isEmpty() && isSlash(page.front()))
        page.remove(0, 1);
    if (!page.isEmpty() && isSlash(page.back()))
        page.chop(1);
    return page;
}

bool extractLastNumber(const QString& text, QString& number, QString& before, QString& after)
{
    // Searches from the end for the last digit, then back to the start of its run: "A12-034B"
    // gives number "034", before "A12-" and after "B". The number stays text, so leading zeros
    // survive.
    int last = text.length() - 1;
    while (last >= 0 && !text.at(last).isNumber())
        --last;
    if (last < 0)
        return false;
    int first = last;
    while (first > 0 && text.at(first - 1).isNumber())
        --first;
    number = text.mid(first, last - first + 1);
    before = text.left(first);
    after = text.mid(last + 1);
    return true;
}

void getNextNumber(bool ascending, int step, int& number, bool& turned)
{
    // The caller keeps number and turned between calls. Descending from 2 with step 1 gives 1, 0,
    // then turned is set in the same call that steps up to 1, followed by 2.
    if (!ascending && !turned) {
        if (number > 0) {
            number -= step;
            return;
        }
        turned = true;
    }
    number += step;
}

int minDistance(const QString& a, const QString& b)
{
    // Two rows of the (|a| + 1) x (|b| + 1) table are enough.
    std::vector<int> above(b.length() + 1);
    std::vector<int> row(b.length() + 1);
    for (int j = 0; j <= b.length(); ++j)
        above[j] = j;
    for (int i = 1; i <= a.length(); ++i) {
        row[0] = i;
        for (int j = 1; j <= b.length(); ++j) {
            // The three candidates are dropping a character of a, inserting one of b, and keeping
            // or replacing one, where a match costs nothing.
            const int diagonal = above[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, diagonal});
        }
        std::swap(above, row);
    }
    // The swap after each pass leaves the finished row in above, so the result is read from there
    // and not from row.
    return above[b.length()];
}

double minDistancePercent(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return 0.0;
    // Can exceed 100: "a" against "xyz" has distance 3 and length 1, which gives 300. Swapping the
    // arguments can change the result, as only the first length divides.
    return static_cast<double>(minDistance(a, b)) / a.length() * 100.0;
}
