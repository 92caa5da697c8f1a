/*
 * Prepares formula texts for the expression engine and takes variable names apart. calc answers
 * empty texts and plain numbers itself; other texts get ASCII parentheses, then their named
 * values, and go to a fresh evaluator. check takes the same route without values. The name helpers
 * share one splitting rule, so isExpandVar and parseVar agree on what counts as expanded.
 */
#include "KVXParseArithmetic.h"

#include "KVXParseArithmeticPrivate.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Fullwidth parentheses as typed with a CJK input method.
QString withAsciiParentheses(const QString& expr)
{
    QString copy(expr);
    copy.replace(QChar(0xFF08), QLatin1Char('('));
    copy.replace(QChar(0xFF09), QLatin1Char(')'));
    return copy;
}

bool evaluateText(const QString& text, double& number)
{
    KVXParseArithmeticPrivate evaluator;
    return evaluator.evaluate(text, number);
}

QStringList nameParts(const QString& name)
{
    QString bare(name);
    bare.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // Empty parts are kept so that positions hold: "a__b" gives "a", "" and "b".
    return bare.split(QLatin1Char('_'), Qt::KeepEmptyParts);
}

} // namespace

KVXParseArithmetic::~KVXParseArithmetic() = default;

bool KVXParseArithmetic::calc(const QString& expr, double& result, QMap<QString, double> values,
                              QString prefix, QString suffix, bool emptyResult)
{
    result = 0.0;
    if (expr.isEmpty())
        return emptyResult;
    bool plain = false;
    // A text such as "12.5" or "1e3" is finished here and never reaches the engine.
    const double number = expr.toDouble(&plain);
    // "inf" and "nan" convert too, but are no quantity.
    if (plain && std::isfinite(number)) {
        result = number;
        return true;
    }
    QString copy = withAsciiParentheses(expr);
    // The values go into the copy, so the caller's expression stays as it was.
    if (!values.isEmpty())
        KVXParseArithmetic().beforeCalc(copy, values, prefix, suffix);
    double value = 0.0;
    if (!evaluateText(copy, value))
        return false;
    result = value;
    return true;
}

// Unlike calc, this hands an empty text to the engine too, as there is no preset answer for it.
bool KVXParseArithmetic::check(const QString& expr)
{
    double value = 0.0;
    return evaluateText(withAsciiParentheses(expr), value);
}

void KVXParseArithmetic::beforeCalc(QString& expr, QMap<QString, double> values, QString prefix,
                                    QString suffix)
{
    // Names are replaced in ascending key order, each in the text left by the one before.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString placeholder = prefix + it.key() + suffix;
        // An empty search text would insert the value between every two characters.
        if (placeholder.isEmpty())
            continue;
        // The parentheses keep a negative value one operand: with A = -1.5, "3-[A]" becomes
        // "3-(-1.500000000000000)". Format 'f' avoids exponent notation.
        expr.replace(placeholder, QStringLiteral("(%1)").arg(it.value(), 0, 'f', 15), Qt::CaseSensitive);
    }
}

QSet<QString> KVXParseArithmetic::parseExprParams(QString pattern, QString& text)
{
    QSet<QString> found;
    const QRegularExpression re(pattern);
    if (text.isEmpty() || !re.isValid())
        return found;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured(0));
    return found;
}

bool KVXParseArithmetic::isExpandVar(const QString& name)
{
    return nameParts(name).size() > 1;
}

void KVXParseArithmetic::parseVar(const QString& name, QString& base, int& index, QString& rest)
{
    const QStringList parts = nameParts(name);
    if (parts.size() > 1) {
        base = parts.first();
        bool ok = false;
        index = parts.at(1).toInt(&ok, 10);
        // A second part that is no decimal integer counts as 0, as in "a_x_b".
        if (!ok)
            index = 0;
        // The last part is taken, not the third: "a_3" gives index 3 and rest "3", and "a_1_b_c"
        // gives rest "c".
        rest = parts.last();
    } else {
        base.clear();
        index = -1;
        rest = parts.first();
    }
}
