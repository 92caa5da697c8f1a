#pragma once

// Where the drawing viewer puts a point of the drawing, and what it drew there.

#include "viewers/TCADViewer.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace viewerpixels {

// The pixel a view-plane point lands on: the view's centre plus the point at the view's scale.
inline QPoint pixelOf(TCADViewer& v, double x, double y)
{
    caddb::OdGePoint2d s;
    EXPECT_TRUE(v.wcsToScreen(caddb::OdGePoint3d(x, y, 0), s));
    caddb::OdGsView* view = v.getActiveTopGsView();
    const double ppu = std::min(v.width() / view->fieldWidth(), v.height() / view->fieldHeight());
    return QPoint(int(std::floor(v.width() / 2.0 + s.x * ppu)),
                  int(std::floor(v.height() / 2.0 - s.y * ppu)));
}

inline QRgb colourAt(TCADViewer& v, const QImage& shot, double x, double y)
{
    return shot.pixel(pixelOf(v, x, y)) & 0xFFFFFFu;
}

// Whether the colour shows in the few pixels around the point (a line of one pixel may fall beside it).
inline bool seenAround(TCADViewer& v, const QImage& shot, double x, double y, QRgb colour)
{
    const QPoint at = pixelOf(v, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.rect().contains(at + QPoint(dx, dy)) &&
                (shot.pixel(at + QPoint(dx, dy)) & 0xFFFFFFu) == colour)
                return true;
    return false;
}

// The viewer's picture, saved as name when CONTRAVA_TEST_SHOTS names a folder.
inline QImage grabShot(TCADViewer& v, const QString& name)
{
    const QImage shot = v.grab().toImage();
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        shot.save(folder + QLatin1Char('/') + name);
    return shot;
}

} // namespace viewerpixels
