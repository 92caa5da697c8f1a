#include "raster/PictureOnPage.h"

#include <QVector>

#include <gtest/gtest.h>

namespace {

// A 2 x 1 picture of the format: the left pixel given, the right one opaque black.
QImage pair(QImage::Format format, QRgb left)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, left);
    picture.setPixel(1, 0, qRgba(0, 0, 0, 255));
    return picture.convertToFormat(format);
}

// A picture with an alpha channel lies on the white page as the page shows it: transparent pixels are
// white whatever colour bytes they store, partly transparent ones are mixed with white, ink stays ink.
TEST(PictureOnPage, TransparencyShowsTheWhitePage)
{
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable(QVector<QRgb>{qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    const struct
    {
        const char* name;
        QImage picture;
        QRgb left; // the left pixel on the page
    } cases[] = {
        {"transparent white", pair(QImage::Format_ARGB32, qRgba(255, 255, 255, 0)), qRgb(255, 255, 255)},
        {"transparent black", pair(QImage::Format_ARGB32, qRgba(0, 0, 0, 0)), qRgb(255, 255, 255)},
        {"premultiplied", pair(QImage::Format_ARGB32_Premultiplied, qRgba(0, 0, 0, 0)), qRgb(255, 255, 255)},
        {"half red", pair(QImage::Format_ARGB32, qRgba(255, 0, 0, 128)), qRgb(255, 127, 127)},
        {"palette", palette, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage page = pictureOnPage(c.picture);
        EXPECT_FALSE(page.hasAlphaChannel());
        ASSERT_EQ(page.size(), QSize(2, 1));
        const QRgb left = page.pixel(0, 0);
        EXPECT_EQ(qRed(left), qRed(c.left));
        EXPECT_NEAR(qGreen(left), qGreen(c.left), 1);
        EXPECT_NEAR(qBlue(left), qBlue(c.left), 1);
        EXPECT_EQ(page.pixel(1, 0), qRgb(0, 0, 0));
    }
}

TEST(PictureOnPage, OpaquePicturesAreLeftAsTheyAre)
{
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage picture = pair(format, qRgb(255, 255, 255));
        const QImage page = pictureOnPage(picture);
        EXPECT_EQ(page.format(), format);
        EXPECT_EQ(page.cacheKey(), picture.cacheKey()) << format;
    }
    EXPECT_TRUE(pictureOnPage(QImage()).isNull());
}

} // namespace
