#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

// Describes one balloon tip: what it points at, what it shows, and how it hides.
struct ToolTipParam
{
    QWidget* targetWidget = nullptr; // also the tip's parent
    QWidget* contentWidget = nullptr;
    QString text;
    bool autoHide = true;
    bool isContent = false;
    bool deleteWhenHidden = true;
    QColor borderColor = QColor(198, 198, 198, 255);
    QColor backgroundColor = QColor(Qt::white);
    int arrowSide = 0;     // 0: tip above the target, arrow pointing down; 3: tip below, arrow pointing up
    int arrowPos = 50;     // x of the arrow's left base corner within the tip
    int hideDelay = 10000; // ms from showing to the start of the fade
    int useRect = 0;       // point at rect (in the coordinates of the target's parent) instead of the target
    QRect rect;
    int offsetX = 0;
    int offsetY = 0;
};
