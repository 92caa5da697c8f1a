#pragma once

#include "KVXCommonExport.h"

#include <QMap>
#include <QSet>
#include <QString>

// Arithmetic expressions given as text, such as quantity formulas whose named values are written between a
// prefix and a suffix ("[A]*2"). Named values are substituted here; parsing and evaluation are the expression
// engine's. Nothing throws.
class KVXCOMMON_EXPORT KVXParseArithmetic
{
public:
    KVXParseArithmetic() = default;
    KVXParseArithmetic(const KVXParseArithmetic&) = default;
    KVXParseArithmetic& operator=(const KVXParseArithmetic&) = default;
    virtual ~KVXParseArithmetic();

    // Evaluates expr with the named values substituted. An empty expr returns emptyResult; a failed
    // evaluation returns false. result is 0 unless the evaluation gave a number.
    static bool calc(const QString& expr, double& result, QMap<QString, double> values, QString prefix,
                     QString suffix, bool emptyResult);
    // Whether expr, as it stands, evaluates to a number.
    static bool check(const QString& expr);
    // Replaces each prefix + name + suffix by the value in parentheses with 15 decimals.
    void beforeCalc(QString& expr, QMap<QString, double> values, QString prefix, QString suffix);
    // Every distinct whole match of the regular expression in text; empty for an empty text or an invalid
    // pattern.
    static QSet<QString> parseExprParams(QString pattern, QString& text);
    // Whether the name without brackets splits at "_" into more than one part ("a_1_b", "a_").
    static bool isExpandVar(const QString& name);
    // "[a_1_b]" gives base "a", index 1, rest "b"; a name that is not expanded gives "", -1 and the name
    // without brackets.
    static void parseVar(const QString& name, QString& base, int& index, QString& rest);
};
