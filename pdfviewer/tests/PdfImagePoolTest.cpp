#include "VNLPdfImagePool.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(PdfImagePool, ABufferLetGoIsDrawnIntoAgainByAPageThatFits)
{
    VNLPdfImagePool pool(qint64(64) << 20);
    const uchar* first = nullptr;
    {
        QImage image = pool.take(200, 100);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_EQ(image.bytesPerLine(), 800);
        image.fill(Qt::white); // written through, as a page render writes
        first = image.constBits();
    }
    EXPECT_EQ(pool.idleBytes(), 200 * 100 * 4);
    {
        // A slightly smaller page takes the same buffer; the buffer is in use meanwhile.
        const QImage again = pool.take(190, 100);
        EXPECT_EQ(again.constBits(), first);
        EXPECT_EQ(pool.idleBytes(), 0);
        // Nothing waits: a second image has a buffer of its own.
        const QImage other = pool.take(190, 100);
        EXPECT_NE(other.constBits(), first);
    }
    // A page of a quarter of the size would hold four times its memory: it gets a fresh buffer.
    const QImage small = pool.take(100, 50);
    EXPECT_FALSE(small.isNull());
    EXPECT_EQ(pool.idleBytes(), 200 * 100 * 4 + 190 * 100 * 4);
    pool.trim();
    EXPECT_EQ(pool.idleBytes(), 0);
}

TEST(PdfImagePool, KeepsNoMoreThanItsLimitAndImagesMayOutliveIt)
{
    QImage survivor;
    {
        VNLPdfImagePool pool(100 * 100 * 4);
        {
            QImage a = pool.take(100, 100), b = pool.take(100, 100);
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
        }
        EXPECT_EQ(pool.idleBytes(), 100 * 100 * 4); // the second buffer was freed
        survivor = pool.take(100, 100);
        EXPECT_TRUE(pool.take(0, 10).isNull());
        EXPECT_TRUE(pool.take(10, -1).isNull());
    }
    survivor.fill(Qt::black); // its buffer is freed with the image (checked by the sanitizer)
    survivor = QImage();
}
