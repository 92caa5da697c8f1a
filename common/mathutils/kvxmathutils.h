#pragma once

#include "KVXCommonExport.h"

#include <QFont>
#include <QRectF>
#include <QString>

// Rounding and formatting of amounts, price-text cleaning, the geometry of OCR text rectangles and text
// metrics.
namespace kvxmathutils {

enum KVXFormulaMode : int
{
    fmRound = 0,
    fmRound1 = 1,
    fmRoundUp = 2,
    fmRoundDown = 3,
    fmRoundKeep = 4,
    fmRoundDigit = 5
};

// The clockwise rotation (degrees) of the page as OCR saw it.
enum KVXRotationType : int
{
    rtNone = 0,
    rt90 = 90,
    rt180 = 180,
    rt270 = 270
};

// Where a first rectangle lies relative to a second.
enum KVXRectPositionType : int
{
    rptSame = 0,
    rptLeft = 1,
    rptTop = 2,
    rptRight = 3,
    rptBottom = 4
};

// A negative digit count rounds to tens, hundreds and so on.
KVXCOMMON_EXPORT double fRoundEx(double x, int digits);
KVXCOMMON_EXPORT double fRound1Ex(double x, int digits);
KVXCOMMON_EXPORT double fRoundUpEx(double x, int digits);
KVXCOMMON_EXPORT double fRoundDownEx(double x, int digits);
KVXCOMMON_EXPORT double fRoundKeepEx(double x, int digits);
KVXCOMMON_EXPORT double fRoundDigitEx(double x, int digits);
KVXCOMMON_EXPORT double calcFloat(const double& x, const KVXFormulaMode& mode, const int& digits);

// A negative digit count takes the decimals the number has; maxDigits >= 0 caps them; at most nine.
KVXCOMMON_EXPORT QString formatFloat(const double& x, const int& digits, bool thousands, int maxDigits);
KVXCOMMON_EXPORT QString formatFloat(const double& x, const KVXFormulaMode& mode, const int& digits,
                                     bool thousands);
KVXCOMMON_EXPORT int getDecimalCount(const QString& text);
KVXCOMMON_EXPORT QString floatToStr(double x);
KVXCOMMON_EXPORT double doubleAdjust(double x);
// Strips thousands separators, blanks and currency marks; fixOcr also mends letters OCR reads for digits.
KVXCOMMON_EXPORT QString formatPrice(const QString& text, bool fixOcr);
KVXCOMMON_EXPORT bool isHorLine(const QString& text);
KVXCOMMON_EXPORT bool containsVar(const QString& expr, const QString& var);

KVXCOMMON_EXPORT bool greaterThanOrEqualValue(double a, double b, double epsilon = 1e-12);
KVXCOMMON_EXPORT bool lessThanOrEqualValue(double a, double b, double epsilon = 1e-12);

KVXCOMMON_EXPORT KVXRectPositionType getRectPositionType(const QRectF& r1, const QRectF& r2);
// width and height are the size of the page the rectangle is given on.
KVXCOMMON_EXPORT QRectF rotateOcr2IdentCoords(KVXRotationType rotation, int width, int height,
                                              const QRectF& rect);
KVXCOMMON_EXPORT QRectF rotateIdent2OcrCoords(KVXRotationType rotation, int width, int height,
                                              const QRectF& rect);
// Whether r2 covers more than 80 % of r1.
KVXCOMMON_EXPORT bool isRectMatch(const QRectF& r1, const QRectF& r2);
KVXCOMMON_EXPORT double getVerticalIntersectedWidth(const QRectF& r1, const QRectF& r2);
KVXCOMMON_EXPORT bool isVertAcross(const QRectF& r1, const QRectF& r2);
KVXCOMMON_EXPORT bool isHorzAcross(const QRectF& r1, const QRectF& r2);

// Metrics need a QGuiApplication.
KVXCOMMON_EXPORT int getTextCharacterHeight(int width, const QFont& font, const QString& text);
KVXCOMMON_EXPORT int getTextCharacterWidth(const QFont& font, const QString& text);
KVXCOMMON_EXPORT int pointSizeToPixelSize(double points);
KVXCOMMON_EXPORT double pixelSizeToPointSize(int pixels);

} // namespace kvxmathutils
