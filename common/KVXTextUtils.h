#pragma once

#include "KVXCommonExport.h"

#include <QString>
#include <QStringList>

// Text helpers of the common utilities: number parsing, word search, letter runs, spreadsheet column letters,
// page numbers of drawing titles, trailing numbers and edit distance. Characters are compared as UTF-16 code
// units. None reports errors beyond its result.

// QString::toDouble / toInt (base 10); the out-parameter is changed only on success.
KVXCOMMON_EXPORT bool tryStrToFloat(const QString& text, double& value);
KVXCOMMON_EXPORT bool tryStrToInt(const QString& text, int& value);
KVXCOMMON_EXPORT bool isFloat(const QString& text);
// False as soon as one letter is not upper case; true for texts without letters.
KVXCOMMON_EXPORT bool isUpperCase(const QString& text);
// Split at every blank, keeping empty words.
KVXCOMMON_EXPORT QStringList splitToWords(const QString& text);
KVXCOMMON_EXPORT bool findWord(const QString& text, const QString& word, Qt::CaseSensitivity cs);
KVXCOMMON_EXPORT bool findWord(const QString& text, const QStringList& words, Qt::CaseSensitivity cs);
KVXCOMMON_EXPORT bool hasLetterOrNumber(const QString& text);
KVXCOMMON_EXPORT bool hasLetter(const QString& text);
// True for the empty text.
KVXCOMMON_EXPORT bool isOnlyHasLetter(const QString& text);
// Spreadsheet column letters of a 1-based column: 1 "A", 26 "Z", 27 "AA"; "" for 0 and below.
KVXCOMMON_EXPORT QString getXLSColumnRef(int column);
// Whether the text contains one of the substrings of part that are exactly length long (case-sensitive);
// false for a length below 1 or above the part's length.
KVXCOMMON_EXPORT bool containsSubStr(const QString& text, const QString& part, int length);
// Whether the text holds a single run of letters (false without any letter).
KVXCOMMON_EXPORT bool isOneWord(const QString& text);
// With every occurrence of word removed (ignoring case), whether no letter is left.
KVXCOMMON_EXPORT bool isOneWord(const QString& text, const QString& word);
KVXCOMMON_EXPORT bool isOneWord(const QString& text, QStringList& words);
// Whether the text contains "rate" or "only", ignoring case.
KVXCOMMON_EXPORT bool hasRateOrOnlyString(const QString& text);
// Non-overlapping occurrences counted from the left; 0 when either text is empty.
KVXCOMMON_EXPORT int containsSubStrCount(const QString& text, const QString& part);
// Removes pad from the front, then from the end, as often as it stands there.
KVXCOMMON_EXPORT QString trimString(const QString& text, const QString& pad);
KVXCOMMON_EXPORT int leftSpaceCount(const QString& text);
KVXCOMMON_EXPORT int rightSpaceCount(const QString& text);
// The page number of a drawing title: cut at a revision marker, trimmed, one outer slash dropped.
KVXCOMMON_EXPORT QString getReallyPageNo(const QString& text);
// Splits off the last run of digits; false (outputs untouched) when the text has none.
KVXCOMMON_EXPORT bool extractLastNumber(const QString& text, QString& number, QString& before,
                                        QString& after);
// Steps a number down to 0, then (turned) up again; ascending steps up from the start.
KVXCOMMON_EXPORT void getNextNumber(bool ascending, int step, int& number, bool& turned);
// Levenshtein edit distance, case-sensitive.
KVXCOMMON_EXPORT int minDistance(const QString& a, const QString& b);
// The edit distance in percent of the first text's length; 0 when the first text is empty.
KVXCOMMON_EXPORT double minDistancePercent(const QString& a, const QString& b);
