/*
 * Checks the cache that keeps a drawn overlay for reuse. One test covers the arithmetic that
 * splits a height into bands, the other compares a picture drawn through the cache with the same
 * picture painted straight onto the target. The cache composes its layer when the key is new and
 * reuses it when the key is repeated, and lastDrawComposed tells which of the two happened.
 */
#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "workspaces/picture/ImageOverlayCache.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ImageOverlayCacheTest, BandsCoverEveryRowOnce)
{
    // The number of bands is height / minRows, cut to a whole number, then held between 1 and
    // maxBands: 1080 / 64 gives 16, which a limit of 8 lowers to 8. A limit of 0 still gives one
    // band, a minimum of 0 rows counts as 1, and only a height of 0 gives no bands.
    const struct
    {
        int height, maxBands, minRows, bands;
    } cases[] = {{1080, 8, 64, 8}, {1080, 32, 64, 16}, {100, 8, 64, 1}, {1, 8, 64, 1},
                 {0, 8, 64, 0},    {500, 0, 64, 1},    {7, 4, 0, 4}};
    for (const auto& c : cases) {
        const auto bands = ImageOverlayCache::bands(c.height, c.maxBands, c.minRows);
        EXPECT_EQ(bands.size(), c.bands) << c.height << " " << c.maxBands;
        int next = 0;
        for (const auto& band : bands) {
            // A band is its first row and its number of rows. Each must start where the one before
            // ended, so no row is drawn twice or left out.
            EXPECT_EQ(band.first, next);
            EXPECT_GT(band.second, 0);
            next += band.second;
        }
        EXPECT_EQ(next, c.height);
    }
}

// A picture scaled smoothly through the cache, in bands on several threads, and straight onto the target
// give the same pixels, at one and two device pixels per window pixel.
TEST(ImageOverlayCacheTest, DrawingThroughTheCacheMatchesDrawingDirectly)
{
    viewparts::ensureApp();
    const QImage picture = rastertest::drawing(300, 200, true);
    const auto drawPicture = [&picture](QPainter* painter) { painter->drawImage(QPoint(0, 0), picture); };
    const QSize window(211, 157);
    for (const qreal ratio : {1.0, 2.0}) {
        QImage direct(window * ratio, QImage::Format_ARGB32_Premultiplied);
        direct.setDevicePixelRatio(ratio);
        QImage cached = direct;
        for (QImage* target : {&direct, &cached}) {
            target->fill(Qt::darkCyan);
            QPainter painter(target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(7.25, 3.5);
            painter.scale(0.6, 0.6);
            if (target == &direct) {
                drawPicture(&painter);
                continue;
            }
            ImageOverlayCache cache;
            // The same key twice must compose once; the changed key must compose again although
            // painter, window and picture are the same.
            cache.draw(&painter, window, {1}, drawPicture);
            EXPECT_TRUE(cache.lastDrawComposed());
            cache.draw(&painter, window, {1}, drawPicture);
            EXPECT_FALSE(cache.lastDrawComposed());
            cache.draw(&painter, window, {2}, drawPicture);
            EXPECT_TRUE(cache.lastDrawComposed());
        }
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb p = direct.pixel(x, y), q = cached.pixel(x, y);
                worst = std::max(
                    {worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
            }
        // Two levels a channel leave room for rounding when the layer is blended onto the target.
        EXPECT_LE(worst, 2) << "ratio " << ratio;
    }
}

} // namespace
