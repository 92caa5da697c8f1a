/*
 * Rounds and formats amounts, cleans price text, compares and turns rectangles, and measures text
 * and font sizes. calcFloat picks a rounding function by mode, and the formatFloat overload that
 * takes a mode rounds through it before the other overload builds the mask. All the rounding
 * functions send a negative digit count to roundToPowerOfTen and differ there in the step they
 * pass. The rectangle code takes y as growing downwards, and both rotation directions share one
 * helper. No result depends on an earlier call.
 */
#include "kvxmathutils.h"

#include "VNLFloatFormating.h"
#include "VNLStrings.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegExp>
#include <QScreen>
#include <QStringList>

#include <cmath>

namespace kvxmathutils {

namespace {

const double kEpsilon = 1e-12;

double power10(int n)
{
    return std::pow(10.0, n);
}

// A negative digit count rounds x to 10^-digits; numbers with fewer integer characters than that give 0.
template <typename Round> double roundToPowerOfTen(double x, int digits, Round round)
{
    // For 1234 and -2 digits, n is 2 and c is 12.34; rounding to 12 gives 1200. For 7 the length 1
    // is below 2, so c is 0 whichever rounding step is passed.
    const int n = -digits;
    const int length = QString::number(static_cast<qint64>(x)).length();
    const double c = length < n ? 0.0 : x / power10(n);
    return round(c) * power10(n);
}

double roundHalf(double c)
{
    return fRound(c, 0, kEpsilon);
}

double keepPositive(double v, int digits)
{
    // One decimal beyond the kept ones decides whether the value goes up. With two digits 1.234567
    // is cut to 1.234, becomes 123.4, then 124, and ends as 1.24, while 1.2304 is cut to 1.230 and
    // stays 1.23.
    QString text = QString::number(v, 'f', 6);
    text = text.left(text.lastIndexOf(QLatin1Char('.')) + digits + 2);
    const double p = power10(digits);
    // Printing to six decimals drops binary noise before the ceil: 1.1 * 100 lies slightly above
    // 110 as a double and would otherwise become 111.
    const QString printed = QString::asprintf("%.6lf", p * text.toDouble());
    return std::ceil(printed.toDouble()) / p;
}

int screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 0;
    // The result is a divisor in pixelSizeToPointSize, so it must not be zero.
    return dpi == 0 ? 96 : dpi;
}

} // namespace

double fRoundEx(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, roundHalf);
    return fRound(x, digits, kEpsilon);
}

double fRound1Ex(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, roundHalf);
    // Keeps a nonzero amount from shrinking below 1 in size: 0.3 gives 1 and -0.3 gives -1.
    // Negative values recurse once with the sign turned; a negative digit count has already
    // returned without this minimum.
    switch (compareValue(x, 0.0, kEpsilon)) {
    case vrEqualsValue:
        return x;
    case vrLessThan:
        return -fRound1Ex(-x, digits);
    default:
        return compareValue(x, 1.0, kEpsilon) == vrGreaterThan ? fRoundEx(x, digits) : 1.0;
    }
}

double fRoundUpEx(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, [](double c) { return std::ceil(c); });
    return std::ceil(x);
}

double fRoundDownEx(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, [](double c) { return std::floor(c); });
    return std::floor(x);
}

double fRoundKeepEx(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, roundHalf);
    if (x > 0)
        return keepPositive(x, digits);
    if (x < 0)
        return -keepPositive(-x, digits);
    return x;
}

double fRoundDigitEx(double x, int digits)
{
    if (digits < 0)
        return roundToPowerOfTen(x, digits, roundHalf);
    // Cuts digits off the text instead of rounding: 12.349 with one digit keeps "12.3". Infinity
    // and NaN print without a point and come back unchanged.
    const QString text = QString::number(x, 'f', 6);
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? x : text.left(point + digits + 1).toDouble();
}

double calcFloat(const double& x, const KVXFormulaMode& mode, const int& digits)
{
    switch (mode) {
    case fmRound:
        return fRoundEx(x, digits);
    case fmRound1:
        return fRound1Ex(x, digits);
    case fmRoundUp:
        return fRoundUpEx(x, digits);
    case fmRoundDown:
        return fRoundDownEx(x, digits);
    case fmRoundKeep:
        return fRoundKeepEx(x, digits);
    case fmRoundDigit:
        return fRoundDigitEx(x, digits);
    }
    // Reached by a mode value outside the enum, which leaves the number unrounded.
    return x;
}

QString formatFloat(const double& x, const int& digits, bool thousands, int maxDigits)
{
    QString mask = thousands ? QStringLiteral("###,0.") : QStringLiteral("0.");
    int n = digits < 0 ? getDecimalCount(floatToStr(x)) : digits;
    // The cap also applies to an explicit digit count: digits 4 with maxDigits 2 gives the mask
    // "0.00".
    if (maxDigits >= 0 && maxDigits < n)
        n = maxDigits;
    n = qMin(n, 9);
    mask += stringOfChar(QLatin1Char('0'), n);
    return VNLFloatFormating::formatFloat(x, mask);
}

QString formatFloat(const double& x, const KVXFormulaMode& mode, const int& digits, bool thousands)
{
    // A negative count works twice: 1234 with fmRound and -2 is first rounded to 1200, then the
    // decimals are counted on that rounded value.
    return formatFloat(calcFloat(x, mode, digits), digits, thousands, -1);
}

int getDecimalCount(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    if (!ok)
        return 0;
    // Trailing zeros count, so "1.50" has two decimals.
    const int point = text.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? 0 : text.length() - point - 1;
}

QString floatToStr(double x)
{
    // The leading :: is needed, since the plain name would find this function and recurse without
    // end.
    return ::floatToStr(x);
}

double doubleAdjust(double x)
{
    return x + static_cast<double>(1e-10f);
}

QString formatPrice(const QString& text, bool fixOcr)
{
    // Order matters: blanks go before the currency marks, so "HK $5" still matches "HK$", and
    // longer marks go before the "$" they contain, which would otherwise leave "HK" behind.
    static const QStringList marks = {
        QStringLiteral(","),        QStringLiteral(" "),       QStringLiteral("HK$"),
        QStringLiteral("HK\uFF04"), QStringLiteral("S$"),      QStringLiteral("S\uFF04"),
        QStringLiteral("RM"),       QStringLiteral("J\uFFE5"), QStringLiteral("J\u00A5"),
        QStringLiteral("Rp"),       QStringLiteral("$"),       QStringLiteral("\uFF04"),
        QStringLiteral("\uFFE5"),   QStringLiteral("\u00A5"),  QStringLiteral("\uFFE1"),
        QStringLiteral("\u00A3"),   QStringLiteral("\u20AC"),  QStringLiteral("\u20AB")};
    QString result = text;
    for (const QString& mark : marks)
        result.remove(mark, Qt::CaseSensitive);
    if (fixOcr) {
        result.replace(QLatin1Char('l'), QLatin1Char('1'), Qt::CaseInsensitive);
        result.replace(QLatin1Char('i'), QLatin1Char('1'), Qt::CaseInsensitive);
        // "JY" must go before "Y", or its "J" would remain.
        for (const char* ocrNoise : {"JY", "Y", "d"})
            result.remove(QLatin1String(ocrNoise), Qt::CaseSensitive);
    }
    return result;
}

bool isHorLine(const QString& text)
{
    // The em dash counts as a horizontal line as well.
    return text == QLatin1String("-") || text == QLatin1String("_") || text == QStringLiteral("\u2014");
}

bool containsVar(const QString& expr, const QString& var)
{
    // Splitting at operators, brackets, commas and blanks makes the match cover whole names:
    // "a1+b" contains "a1" but not "a".
    static const QRegExp separators(QStringLiteral("[+\\-*/(),\\[\\] ]"));
    return expr.split(separators, Qt::SkipEmptyParts).contains(var, Qt::CaseSensitive);
}

bool greaterThanOrEqualValue(double a, double b, double epsilon)
{
    return compareValue(a, b, epsilon) != vrLessThan;
}

bool lessThanOrEqualValue(double a, double b, double epsilon)
{
    return compareValue(a, b, epsilon) != vrGreaterThan;
}

// Tests for separate rectangles first, sideways before up and down, so a diagonal neighbour counts
// as left or right. Touching edges count as separate; therefore even two equal rectangles of zero
// width give rptLeft.
KVXRectPositionType getRectPositionType(const QRectF& r1, const QRectF& r2)
{
    const double right1 = r1.x() + r1.width(), right2 = r2.x() + r2.width();
    const double bottom1 = r1.y() + r1.height(), bottom2 = r2.y() + r2.height();
    if (right1 <= r2.x())
        return rptLeft;
    if (r1.x() >= right2)
        return rptRight;
    if (bottom1 <= r2.y())
        return rptTop;
    if (r1.y() >= bottom2)
        return rptBottom;
    // For overlapping rectangles the first differing edge decides, in the order left, right, top,
    // bottom. Spans 0 to 10 and 2 to 12 at the same height give rptLeft.
    const double pairs[4][2] = {{r1.x(), r2.x()}, {right1, right2}, {r1.y(), r2.y()}, {bottom1, bottom2}};
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i < 2;
        if (pairs[i][0] < pairs[i][1])
            return horizontal ? rptLeft : rptTop;
        if (pairs[i][0] > pairs[i][1])
            return horizontal ? rptRight : rptBottom;
    }
    return rptSame;
}

namespace {

// Clockwise on a 100 x 200 page, (10, 20, 30, 40) becomes (140, 10, 40, 30). The way back needs
// the turned page's size, 200 x 100, and yields the first rectangle again.
QRectF quarterTurn(bool clockwise, int width, int height, const QRectF& r)
{
    if (clockwise)
        return QRectF(height - r.y() - r.height(), r.x(), r.height(), r.width());
    return QRectF(r.y(), width - r.x() - r.width(), r.height(), r.width());
}

QRectF rotate(KVXRotationType rotation, int width, int height, const QRectF& rect, bool toIdent)
{
    // A rectangle with no size stays as it is, so an unset one does not gain a position.
    if (rect.width() == 0 && rect.height() == 0)
        return rect;
    switch (rotation) {
    case rt90:
        return quarterTurn(toIdent, width, height, rect);
    case rt270:
        return quarterTurn(!toIdent, width, height, rect);
    // A half turn is its own inverse, so the direction plays no part.
    case rt180:
        return QRectF(width - rect.x() - rect.width(), height - rect.y() - rect.height(), rect.width(),
                      rect.height());
    default:
        return rect;
    }
}

} // namespace

QRectF rotateOcr2IdentCoords(KVXRotationType rotation, int width, int height, const QRectF& rect)
{
    return rotate(rotation, width, height, rect, true);
}

QRectF rotateIdent2OcrCoords(KVXRotationType rotation, int width, int height, const QRectF& rect)
{
    return rotate(rotation, width, height, rect, false);
}

bool isRectMatch(const QRectF& r1, const QRectF& r2)
{
    if (!r1.intersects(r2))
        return false;
    const QRectF common = r1.intersected(r2);
    // Areas are cut to whole numbers: for an r1 of area 100, an overlap of 81 matches and 80 does
    // not. Swapping the arguments can change the answer, as only the area of r1 is the measure.
    const qint64 a = static_cast<qint64>(common.width() * common.height());
    const qint64 b = static_cast<qint64>(r1.width() * r1.height());
    return 0.8 * b < a;
}

double getVerticalIntersectedWidth(const QRectF& r1, const QRectF& r2)
{
    // Moving r1 to the vertical extent of r2 leaves just the horizontal overlap: x spans 0 to 10
    // and 6 to 20 give 4.
    const QRectF moved(r1.x(), r2.y(), r1.width(), r2.height());
    return moved.intersected(r2).width();
}

bool isVertAcross(const QRectF& r1, const QRectF& r2)
{
    // The x ranges must overlap by more than the tolerance; touching edges do not count, and
    // vertical distance is ignored.
    return compareValue(r1.x(), r2.x() + r2.width(), kEpsilon) == vrLessThan &&
           compareValue(r1.x() + r1.width(), r2.x(), kEpsilon) == vrGreaterThan;
}

bool isHorzAcross(const QRectF& r1, const QRectF& r2)
{
    return compareValue(r1.y(), r2.y() + r2.height(), kEpsilon) == vrLessThan &&
           compareValue(r1.y() + r1.height(), r2.y(), kEpsilon) == vrGreaterThan;
}

int getTextCharacterHeight(int width, const QFont& font, const QString& text)
{
    // The zero height does not limit the result: text wraps at the given width and the returned
    // rectangle grows downwards.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text).height();
}

int getTextCharacterWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(), Qt::AlignCenter, text).width();
}

int pointSizeToPixelSize(double points)
{
    // The fraction is cut off, so a round trip can lose size: at 96 dpi 10 points give 13 pixels,
    // which convert back to 9.75 points.
    return static_cast<int>(screenDpi() * points / 72.0);
}

double pixelSizeToPointSize(int pixels)
{
    return pixels * 72.0 / screenDpi();
}

} // namespace kvxmathutils
