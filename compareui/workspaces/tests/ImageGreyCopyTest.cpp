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
    if (!ImageGreyCopy::sameLayout(a, b))
        return false;
    for (auto it = a.tiles().constBegin(); it != a.tiles().constEnd(); ++it)
        if (it->image != b.tiles().value(it.key()).image)
            return false;
    return true;
}

// What a comparison does to the shown picture: some pixels painted red.
void mark(QMultiImage& shown)
{
    for (QMultiImage::Tile& tile : shown.tiles())
        for (int x = 0; x < tile.image.width(); x += 3)
            tile.image.setPixel(x, x % tile.image.height(), qRgb(255, 0, 0));
}

TEST(ImageGreyCopyTest, GreyCopyIsOpaqueAndKeepsThePixels)
{
    viewparts::ensureApp();
    const QMultiImage source = pictures(2);
    const QMultiImage grey = ImageGreyCopy::greyOf(source);
    ASSERT_EQ(grey.tiles().size(), 2);
    for (auto it = grey.tiles().constBegin(); it != grey.tiles().constEnd(); ++it) {
        EXPECT_EQ(it->image.format(), QImage::Format_RGB32);
        EXPECT_FALSE(it->image.hasAlphaChannel());
        const QImage expected = source.toGray().tiles().value(it.key()).image;
        EXPECT_EQ(it->image.convertToFormat(QImage::Format_ARGB32), expected);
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
            EXPECT_TRUE(samePixels(shown, copy.grey())) << limit << " round " << round;
            buffers << shown.tiles().first().image.constBits();
            mark(shown);
            copy.restoreSpare();
            EXPECT_EQ(copy.hasSpare(), limit > 0);
        }
        // The source is never written.
        EXPECT_EQ(rastertest::findMarks(source).count, 0);
        const QSet<const uchar*> distinct(buffers.begin(), buffers.end());
        EXPECT_EQ(distinct.size(), limit > 0 ? 2 : 1) << "shown pictures in turn";
        // A new source drops the grey copy and the spare.
        copy.reset();
        EXPECT_TRUE(copy.grey().tiles().isEmpty());
        EXPECT_FALSE(copy.hasSpare());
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
        EXPECT_TRUE(samePixels(shown, copy.grey())) << limit;
        // Marked this time: the next restore gives grey pixels again.
        mark(shown);
        copy.restoreSpare(true);
        copy.restore(shown, source);
        EXPECT_TRUE(samePixels(shown, copy.grey())) << limit;
        // Another picture in its place is never taken for the clean one.
        copy.restoreSpare(false);
        shown = source.clone();
        copy.restore(shown, source);
        EXPECT_TRUE(samePixels(shown, copy.grey())) << limit;
    }
}

TEST(ImageGreyCopyTest, CopyPixelsKeepsOtherCopiesOfTheTarget)
{
    viewparts::ensureApp();
    const QMultiImage grey = ImageGreyCopy::greyOf(pictures(2));
    QMultiImage shown = grey.clone();
    mark(shown);
    const QMultiImage kept = shown; // shares the marked pixels
    ImageGreyCopy::copyPixels(shown, grey, true);
    EXPECT_TRUE(samePixels(shown, grey));
    EXPECT_GT(rastertest::findMarks(kept).count, 0);
}

} // namespace
