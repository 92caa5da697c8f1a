#pragma once

#include <QString>

// A frame's identity: the name is the item name and the last segment of the frame's URL; the two texts
// and the index are the application's own.
struct VNLFrameInfo
{
    QString name;
    QString text2;
    QString text3;
    int index = -1;
};
