#pragma once

#include "HarlLibExport.h"

#include <QRgb>
#include <QString>

// One layer of a drawing shown by the CAD database viewer: its name, colour and whether it is shown.
class HARLLIB_EXPORT TCADLayerData
{
public:
    TCADLayerData() = default;
    TCADLayerData(const QString& layerName, QRgb layerColor, bool isVisible)
        : name(layerName), color(layerColor), visible(isVisible)
    {
    }

    QString name;
    QRgb color = 0xFFFFFFFF;
    bool visible = true;
};
