#pragma once

#include "VNLCommonExport.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// Text and number conversions shared by the family's libraries.

// Order of two values compared within a tolerance.
enum VNLValueRelationship
{
    vrLessThan = -1,
    vrEqualsValue = 0,
    vrGreaterThan = 1
};

// Readers: the value of the text (surrounding blanks ignored), or the default when it does not convert.
VNLCOMMON_EXPORT int strToIntDef(const QString& text, int defaultValue);
VNLCOMMON_EXPORT double strToFloatDef(const QString& text, double defaultValue);
// Accepts true/false, yes/no (any case) and integers (non-zero is true).
VNLCOMMON_EXPORT bool strToBoolDef(const QString& text, bool defaultValue);

// Writers: texts that the readers above read back as the same value.
VNLCOMMON_EXPORT QString intToStr(int value);
VNLCOMMON_EXPORT QString floatToStr(double value);
// With useBoolStrs "True"/"False", otherwise "1"/"0".
VNLCOMMON_EXPORT QString boolToStr(bool value, bool useBoolStrs);

// -1 when a is smaller, 0 when |a - b| <= epsilon, 1 when a is greater.
VNLCOMMON_EXPORT VNLValueRelationship compareValue(double a, double b, double epsilon);
// The value rounded to the given decimal digits; a tie (within epsilon) rounds away from zero.
VNLCOMMON_EXPORT double fRound(double value, int digits, double epsilon);
// count copies of c; empty for count <= 0.
VNLCOMMON_EXPORT QString stringOfChar(QChar c, int count);
// Lower-case hexadecimal, zero-padded to width (negative values as their 32-bit pattern).
VNLCOMMON_EXPORT QString intToHex(int value, int width);
// The UTF-8 bytes of a text.
VNLCOMMON_EXPORT QByteArray strToByteArray(const QString& text);

#include <QStringList>

// The parts of text between separators; empty parts are kept ("a||b" gives three parts).
VNLCOMMON_EXPORT QStringList split(const QString& text, const QString& separator);
// Equal when compared without case and without "&" accelerator marks ("&&" stands for a literal "&").
VNLCOMMON_EXPORT bool sameStr(const QString& a, const QString& b);
