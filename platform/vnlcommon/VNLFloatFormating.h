#pragma once

#include "VNLCommonExport.h"

#include <QString>

// Numbers formatted by a display mask.
class VNLCOMMON_EXPORT VNLFloatFormating
{
public:
    // Mask "0." or "###,0." followed by up to nine "0": the count of "0" after the point is the number of
    // decimals, "###," groups the thousands with ",". Any other mask gives the shortest exact text.
    static QString formatFloat(double value, const QString& mask);
};
