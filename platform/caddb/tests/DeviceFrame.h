#pragma once

#include "OdGsLayoutHelper.h"

#include <QImage>
#include <QPainter>

namespace caddb {

// The frame a device of w x h pixels draws on a black background.
inline QImage frameOf(const OdGsLayoutHelperPtr& device, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    device->setPaintTarget(&painter);
    device->update();
    device->setPaintTarget(nullptr);
    return image;
}

} // namespace caddb
