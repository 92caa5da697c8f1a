/*
 * Converts between text and numbers or booleans, and offers small comparison, rounding and
 * splitting helpers. Nothing here keeps state. Readers trim the text, convert it whole and give
 * the caller's default on failure; numbers use the C locale's form, so results do not change with
 * the user's language.
 */
#include "VNLStrings.h"

#include <QLocale>

#include <cmath>

int strToIntDef(const QString& text, int defaultValue)
{
    bool ok = false;
    // Base 10 is fixed: "010" reads as 10 and "0x10" gives the default.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : defaultValue;
}

double strToFloatDef(const QString& text, double defaultValue)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : defaultValue;
}

bool strToBoolDef(const QString& text, bool defaultValue)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    // Other text must be a whole integer: "-1" is true, "0" is false, "maybe" gives the default.
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    return ok ? n != 0 : defaultValue;
}

QString intToStr(int value)
{
    return QString::number(value);
}

QString floatToStr(double value)
{
    // The shortest text that reads back as the same double.
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString boolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

VNLValueRelationship compareValue(double a, double b, double epsilon)
{
    if (std::fabs(a - b) <= epsilon)
        return vrEqualsValue;
    return a < b ? vrLessThan : vrGreaterThan;
}

double fRound(double value, int digits, double epsilon)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = std::fabs(value) * scale;
    // Scaling a huge value can overflow to infinity; the value is then returned unrounded.
    if (!std::isfinite(scaled))
        return value;
    // The epsilon counts in scaled units and lifts a tie stored slightly too low, such as
    // 12.4999999999, over the border.
    const double rounded = std::floor(scaled + 0.5 + std::fabs(epsilon)) / scale;
    return value < 0 ? -rounded : rounded;
}

QString stringOfChar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString intToHex(int value, int width)
{
    // The width is a minimum: 0xabc with width 2 still gives "abc".
    return QString::number(quint32(value), 16).rightJustified(width, QLatin1Char('0'));
}

QByteArray strToByteArray(const QString& text)
{
    return text.toUtf8();
}

QStringList split(const QString& text, const QString& separator)
{
    // QString::split would cut at every character here; the whole text is returned as one part
    // instead.
    if (separator.isEmpty())
        return QStringList{text};
    return text.split(separator, Qt::KeepEmptyParts);
}

namespace {

// The text as a menu shows it: single "&" marks dropped, "&&" kept as one "&".
QString withoutAccelerators(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // Skips the second mark of a pair, so "R&&D" becomes "R&D"; a lone mark at the end is
            // dropped.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

bool sameStr(const QString& a, const QString& b)
{
    return withoutAccelerators(a).compare(withoutAccelerators(b), Qt::CaseInsensitive) == 0;
}
