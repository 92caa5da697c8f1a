#include "workspaces/tests/RasterTestSupport.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "workspaces/picture/ImageGreyCopy.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QMultiImage pictures(int columns)
{
    QMultiImage image(1, columns);
    for (int c = 0; c < columns; ++c)
        image.setTile(0, c, rastertest::drawing(120, 70, c % 2 == 1));
    return image;
}

// Every pixel of every tile alike.
bool samePixels(const QMultiImage& a, const QMultiImage& b)
{
    if (a.tiles().keys() != b.tiles().keys())
        return false;
    for (auto it = a.tiles().constBegin(); it != a.tiles().constEnd(); ++it)
        if (it->image != b.tiles().value(it.key()).image)
            return false;
    return true;
}

// The grey the comparer has always read: the picture through 32 bits, then grey.
QImage greyThrough32Bits(const QImage& tile)
{
    QMultiImage one(1, 1);
    const bool is32Bit = tile.format() == QImage::Format_RGB32 || tile.format() == QImage::Format_ARGB32 ||
                         tile.format() == QImage::Format_ARGB32_Premultiplied;
    one.setTile(0, 0, is32Bit ? tile : tile.convertToFormat(QImage::Format_ARGB32));
    return one.toGray().tiles().first().image.convertToFormat(QImage::Format_ARGB32);
}

// What a comparison does to the shown picture: some pixels painted red.
void mark(QMultiImage& shown)
{
    for (QMultiImage::Tile& tile : shown.tiles())
        for (int x = 0; x < tile.image.width(); x += 3)
            tile.image.setPixel(x, x % tile.image.height(), qRgb(255, 0, 0));
}

// Every kind of tile (colour, grey and one-bit scans, indexed, 16-bit grey, 24-bit colour) gets the grey the
// comparer has always read, in opaque 32-bit pixels, over tiles of more rows than one band.
TEST(ImageGreyCopyTest, GreyCopyIsOpaqueAndKeepsThePixels)
{
    viewparts::ensureApp();
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_Grayscale16,
          QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        QMultiImage source(1, 2);
        for (int c = 0; c < 2; ++c) {
            QImage tile = rastertest::drawing(150, 300, c == 1);
            // Some colour, so that the weights of red, green and blue show.
            tile.setPixel(7, 9, qRgb(200, 40, 90));
            source.setTile(0, c, tile.convertToFormat(format));
        }
        const QMultiImage grey = ImageGreyCopy::greyOf(source);
        ASSERT_EQ(grey.tiles().size(), 2);
        EXPECT_TRUE(ImageGreyCopy::isGreyLayoutOf(grey, source));
        for (auto it = grey.tiles().constBegin(); it != grey.tiles().constEnd(); ++it) {
            EXPECT_EQ(it->image.format(), QImage::Format_RGB32);
            EXPECT_FALSE(it->image.hasAlphaChannel());
            EXPECT_EQ(it->image.convertToFormat(QImage::Format_ARGB32),
                      greyThrough32Bits(source.tiles().value(it.key()).image));
        }
    }
}

// Each comparison starts from the grey picture, with or without a spare made in the background, and the
// spare never shares pixels with what is on screen.
TEST(ImageGreyCopyTest, EveryRestoreGivesTheGreyPictureBack)
{
    viewparts::ensureApp();
    const QMultiImage source = pictures(3);
    for (const qint64 limit : {qint64(0), ImageGreyCopy::DefaultSparePixelLimit}) {
        ImageGreyCopy copy;
        copy.setSparePixelLimit(limit);
        QMultiImage shown = source;
        QList<const uchar*> buffers;
        for (int round = 0; round < 4; ++round) {
            copy.restore(shown, source);
            EXPECT_TRUE(samePixels(shown, ImageGreyCopy::greyOf(source))) << limit << " round " << round;
            buffers << shown.tiles().first().image.constBits();
            mark(shown);
            copy.restoreSpare();
            EXPECT_EQ(copy.hasSpare(), limit > 0);
        }
        // The source is never written.
        EXPECT_EQ(rastertest::findMarks(source).count, 0);
        const QSet<const uchar*> distinct(buffers.begin(), buffers.end());
        EXPECT_EQ(distinct.size(), limit > 0 ? 2 : 1) << "shown pictures in turn";
        EXPECT_GT(copy.paper().grey(), 200) << "white paper";
        // A new source drops the spare and the paper: a dark picture's paper is found anew.
        copy.reset();
        EXPECT_FALSE(copy.hasSpare());
        QMultiImage dark = source.clone();
        for (QMultiImage::Tile& tile : dark.tiles())
            tile.image.invertPixels();
        shown = dark;
        copy.restore(shown, dark);
        EXPECT_TRUE(samePixels(shown, ImageGreyCopy::greyOf(dark))) << limit;
        EXPECT_LT(copy.paper().grey(), 50) << "dark paper";
    }
}

// A comparison that leaves the shown picture unwritten costs no copy; one that marks it gets grey back.
TEST(ImageGreyCopyTest, UnmarkedPictureIsKeptAndMarkedOneRestored)
{
    viewparts::ensureApp();
    const QMultiImage source = pictures(2);
    for (const qint64 limit : {qint64(0), ImageGreyCopy::DefaultSparePixelLimit}) {
        ImageGreyCopy copy;
        copy.setSparePixelLimit(limit);
        QMultiImage shown = source;
        copy.restore(shown, source);
        const uchar* kept = shown.tiles().first().image.constBits();
        copy.restoreSpare(false);
        copy.restore(shown, source);
        EXPECT_EQ(shown.tiles().first().image.constBits(), kept) << limit;
        EXPECT_TRUE(samePixels(shown, ImageGreyCopy::greyOf(source))) << limit;
        // Marked this time: the next restore gives grey pixels again.
        mark(shown);
        copy.restoreSpare(true);
        copy.restore(shown, source);
        EXPECT_TRUE(samePixels(shown, ImageGreyCopy::greyOf(source))) << limit;
        // Another picture in its place is never taken for the clean one.
        copy.restoreSpare(false);
        shown = source.clone();
        copy.restore(shown, source);
        EXPECT_TRUE(samePixels(shown, ImageGreyCopy::greyOf(source))) << limit;
    }
}

// The grey pixels go into the shown picture's own buffers; a buffer that another copy shares keeps its
// pixels (it is not copied only to be overwritten), and a stopped copy says so.
TEST(ImageGreyCopyTest, GreyIntoWritesInPlaceAndKeepsOtherCopiesOfTheTarget)
{
    viewparts::ensureApp();
    const QMultiImage source = pictures(2);
    const QMultiImage grey = ImageGreyCopy::greyOf(source);
    QMultiImage shown = grey.clone();
    mark(shown);
    const uchar* own = shown.tiles().first().image.constBits();
    EXPECT_TRUE(ImageGreyCopy::greyInto(shown, source, true));
    EXPECT_TRUE(samePixels(shown, grey));
    EXPECT_EQ(shown.tiles().first().image.constBits(), own) << "written in place";

    mark(shown);
    const QMultiImage kept = shown; // shares the marked pixels
    EXPECT_TRUE(ImageGreyCopy::greyInto(shown, source, true));
    EXPECT_TRUE(samePixels(shown, grey));
    EXPECT_GT(rastertest::findMarks(kept).count, 0);

    EXPECT_FALSE(ImageGreyCopy::greyInto(shown, source, true, [] { return true; }));
}

} // namespace
