/*
 * Flattens a picture with transparency onto opaque white and passes any other through.
 */
#include "raster/PictureOnPage.h"

#include <QPainter>

QImage pictureOnPage(const QImage& picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return picture;
    QImage page(picture.size(), QImage::Format_RGB32);
    // Without memory for the page the picture comes back uncomposed, alpha included.
    if (page.isNull())
        return picture;
    page.setDotsPerMeterX(picture.dotsPerMeterX());
    page.setDotsPerMeterY(picture.dotsPerMeterY());
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, picture);
    return page;
}
