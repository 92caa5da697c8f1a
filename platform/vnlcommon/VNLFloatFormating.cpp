/*
 * Turns a number into text with fixed decimals and, on request, thousands separators.
 */
#include "VNLFloatFormating.h"

#include "VNLStrings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes where a multiple of three digits remains: "1234567" gets one at i = 1 and i
        // = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

} // namespace

QString VNLFloatFormating::formatFloat(double value, const QString& mask)
{
    static const QRegularExpression form(QStringLiteral("^(###,)?0\\.(0{0,9})$"));
    const QRegularExpressionMatch m = form.match(mask);
    if (!m.hasMatch() || !std::isfinite(value))
        return floatToStr(value);
    const int decimals = m.capturedLength(2);
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
        text.remove(0, 1); // no "-0.00"
    if (m.capturedLength(1) == 0)
        return text;
    // The sign is set aside because groupThousands() would count it as a digit: "-123456" would
    // become "-,123,456".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    // With the mask "###,0." the text has no point and is grouped whole.
    const int point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString rest = point < 0 ? QString() : text.mid(point);
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + rest;
}
