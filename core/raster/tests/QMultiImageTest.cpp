/*
 * Checks a grid of image tiles and the conversions between QImage and cv::Mat. The grid tests
 * place tiles, read back offsets, totals and bounds, then compare copies, clones, grey versions
 * and turned or scaled versions with values worked out by hand. The conversion tests pin down
 * which pixel formats share memory with the matrix, which are copied and which give an empty
 * result. The last test swaps Qt's global message handler for one that collects into g_messages,
 * and puts the old one back before it checks the list.
 */
#include "raster/QMultiImage.h"
#include "raster/QImageToMat.h"

#include <QStringList>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace {

QMultiImage::TileKey key(int row, int column)
{
    return {row, column};
}

QImage filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    // A QRgb is an unsigned int, so fill takes it as a raw pixel value. In the 32-bit formats that
    // equals the colour, but in RGB16 only the low 16 bits count and no colour conversion takes
    // place.
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

TEST(MultiImage, GridFromPictureAndTileSize)
{
    // A partly filled tile still needs its own row or column, so the division rounds up: 1025 /
    // 512 gives 3 columns, and 20000 / 3000 gives 7.
    const struct
    {
        QSize image, tile;
        int rows, columns;
    } cases[] = {{{1000, 1000}, {512, 512}, 2, 2},
                 {{1024, 768}, {512, 512}, 2, 2},
                 {{1025, 512}, {512, 512}, 1, 3},
                 {{20000, 20000}, {3000, 3000}, 7, 7}};
    for (const auto& c : cases) {
        QMultiImage m(c.image, c.tile);
        EXPECT_EQ(m.rows(), c.rows) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(m.columns(), c.columns);
    }
    QMultiImage empty;
    EXPECT_EQ(empty.rows(), 0);
    EXPECT_EQ(empty.columns(), 0);
    // A default QSize is (-1, -1), so an unset picture size differs from one of zero pixels.
    EXPECT_EQ(empty.imageSize(), QSize(-1, -1));
    EXPECT_EQ(empty.totalWidth(), 0);
    EXPECT_TRUE(empty.boundingRect().isNull());
}

TEST(MultiImage, RowsAndColumnsTakeTheirLargestTile)
{
    // Row 0 is as high as its taller tile, max(100, 80) = 100, and column 0 as wide as its wider
    // one, max(30, 20) = 30. Position (1, 1) stays unset on purpose.
    QMultiImage m(2, 2);
    m.setTile(0, 0, filled(30, 100, qRgb(1, 2, 3)));
    m.setTile(0, 1, filled(40, 80, qRgb(1, 2, 3)));
    m.setTile(1, 0, filled(20, 50, qRgb(1, 2, 3)));
    // Row offsets 0, 100, 150; column offsets 0, 30, 70.
    EXPECT_EQ(m.tiles()[key(0, 1)].originX, 30);
    EXPECT_EQ(m.tiles()[key(0, 1)].originY, 0);
    EXPECT_EQ(m.tiles()[key(1, 0)].originX, 0);
    EXPECT_EQ(m.tiles()[key(1, 0)].originY, 100);
    EXPECT_EQ(m.totalHeight(), 150);
    EXPECT_EQ(m.totalWidth(), 70);
    // Every grid position has an entry once the layout ran.
    EXPECT_EQ(m.tiles().size(), 4);
    EXPECT_TRUE(m.tiles()[key(1, 1)].image.isNull());
    // The second corner is origin plus size. QRect counts both corner points as inside, so its
    // width() here is 21 for a tile 20 pixels wide; code that needs the tile's size should ask the
    // image.
    EXPECT_EQ(m.tileRect(1, 0), QRect(QPoint(0, 100), QPoint(20, 150)));
    // An unset tile within the grid and a row beyond it both give a null rectangle.
    EXPECT_TRUE(m.tileRect(1, 1).isNull());
    EXPECT_TRUE(m.tileRect(2, 0).isNull());
    EXPECT_EQ(m.boundingRect(), QRect(QPoint(0, 0), QPoint(70, 150)));
}

TEST(MultiImage, IndicesOutsideTheGridChangeNothing)
{
    QMultiImage m(1, 1);
    m.setTile(0, 0, filled(10, 10, qRgb(1, 2, 3)));
    const QRect bounds = m.boundingRect();
    // Each point holds a row in x and a column in y, one step outside the 1 x 1 grid on each of
    // its four sides. Both setTile overloads must ignore them.
    for (const QPoint& rc : {QPoint(-1, 0), QPoint(0, -1), QPoint(1, 0), QPoint(0, 1)}) {
        m.setTile(rc.x(), rc.y(), filled(99, 99, 0));
        m.setTile(rc.x(), rc.y(), QMultiImage::Tile(5, 5, filled(99, 99, 0)));
    }
    EXPECT_EQ(m.tiles().size(), 1);
    EXPECT_EQ(m.boundingRect(), bounds);
    EXPECT_EQ(m.totalWidth(), 10);
}

TEST(MultiImage, TilesWithTheirOwnOriginsGiveTheBounds)
{
    QMultiImage m(1, 2);
    m.setTile(0, 0, QMultiImage::Tile(10, 20, filled(100, 50, 0)));
    m.setTile(0, 1, QMultiImage::Tile(300, 0, filled(60, 80, 0)));
    // The totals come from tile sizes alone, 100 + 60 = 160 wide and max(50, 80) = 80 high. The
    // bounds follow the origins instead: x runs from 10 to 300 + 60 = 360, y from 0 to 80.
    EXPECT_EQ(m.totalWidth(), 160);
    EXPECT_EQ(m.totalHeight(), 80);
    EXPECT_EQ(m.boundingRect(), QRect(QPoint(10, 0), QPoint(360, 80)));
}

TEST(MultiImage, CopiesShareTilesClonesDoNot)
{
    const QImage source = filled(1000, 600, qRgb(10, 20, 30));
    const QMultiImage m = QMultiImage::fromImage(source, QSize(512, 512));
    // The last tile holds what is left over: 1000 - 512 = 488 wide and 600 - 512 = 88 high.
    EXPECT_EQ(m.tiles()[key(1, 1)].image.size(), QSize(488, 88));
    EXPECT_EQ(m.totalWidth(), 1000);
    EXPECT_EQ(m.totalHeight(), 600);
    QMultiImage copy = m;
    QMultiImage clone = m.clone();
    EXPECT_EQ(clone.rows(), 2);
    EXPECT_EQ(clone.imageSize(), QSize(-1, -1));
    EXPECT_EQ(clone.boundingRect(), m.boundingRect());
    // A write through a tile's shared pixel buffer (as the raster comparer does) reaches every copy.
    cv::Mat mat = QImageToMat(copy.tiles()[key(0, 0)].image);
    // The matrix channels run blue, green, red, alpha, so this writes opaque red.
    mat.at<cv::Vec4b>(0, 0) = cv::Vec4b(0, 0, 255, 255);
    EXPECT_EQ(m.tiles()[key(0, 0)].image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(clone.tiles()[key(0, 0)].image.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(MultiImage, GreyTiles)
{
    QMultiImage m(1, 3);
    m.setTile(0, 0, filled(4, 4, qRgb(255, 0, 0)));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(0, 255, 0)});
    // Fills with colour index 1, which is green; a conversion that took the index itself for a
    // grey level would give 1 instead of 127.
    indexed.fill(1);
    m.setTile(0, 1, indexed);
    m.setTile(0, 2, filled(4, 4, qRgb(1, 2, 3), QImage::Format_RGB16));
    const QMultiImage grey = m.toGray();
    const QImage red = grey.tiles()[key(0, 0)].image;
    EXPECT_EQ(red.format(), QImage::Format_RGB32);
    EXPECT_EQ(red.pixel(3, 3), qRgba(87, 87, 87, 255)); // (11 * 255) / 32
    const QImage green = grey.tiles()[key(0, 1)].image;
    EXPECT_EQ(green.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(green.pixel(0, 0), qRgba(127, 127, 127, 255)); // (16 * 255) / 32, through the colour table
    // A tile in RGB16 is not converted: its place in the grey grid holds a null image.
    EXPECT_TRUE(grey.tiles()[key(0, 2)].image.isNull());
    EXPECT_EQ(m.tiles()[key(0, 0)].image.pixel(0, 0), qRgb(255, 0, 0)); // the source stays
}

TEST(MultiImage, QuarterTurnMovesTheTilesAboutTheCentre)
{
    // A 200 x 100 picture of four 100 x 50 tiles, turned clockwise on screen about its centre (100, 50):
    // it then spans (50, -50) to (150, 150).
    QMultiImage m(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            m.setTile(r, c, filled(100, 50, qRgb(r * 100, c * 100, 0)));
    const QMultiImage turned = m.transformed(90, 1.0);
    EXPECT_EQ(turned.angle(), 90);
    EXPECT_EQ(turned.scale(), 1.0);
    const struct
    {
        // Origins expected after the turn. Tile (0, 0) has its centre at (50, 25), which is (-50,
        // -25) from the pivot; the turn makes that (25, -50), so the centre lands on (125, 0). The
        // turned tile is 50 x 100, which puts its origin at (100, -50).
        int row, column, x, y;
    } cases[] = {{0, 0, 100, -50}, {0, 1, 100, 50}, {1, 0, 50, -50}, {1, 1, 50, 50}};
    for (const auto& c : cases) {
        const QMultiImage::Tile tile = turned.tiles()[key(c.row, c.column)];
        EXPECT_EQ(tile.image.size(), QSize(50, 100));
        EXPECT_EQ(QPoint(tile.originX, tile.originY), QPoint(c.x, c.y)) << c.row << "," << c.column;
    }
    EXPECT_EQ(turned.boundingRect(), QRect(QPoint(50, -50), QPoint(150, 150)));
    // Half size, unturned: tiles close up towards the centre.
    const QMultiImage half = m.transformed(0, 0.5);
    EXPECT_EQ(half.tiles()[key(0, 0)].image.size(), QSize(50, 25));
    // Tile (1, 1) starts exactly at the centre (100, 50), the fixed point of the scaling, so its
    // origin does not move.
    EXPECT_EQ(QPoint(half.tiles()[key(1, 1)].originX, half.tiles()[key(1, 1)].originY), QPoint(100, 50));
}

TEST(MultiImage, RotatePointTurnsCounterClockwise)
{
    // The offset (1, 0) from the centre turns to (0, 1) and doubles to (0, 2), giving (1, 3). This
    // is counter-clockwise with y pointing up; with y pointing down, as on screen, the same turn
    // looks clockwise.
    const QPointF p = rotatePoint(QPointF(2, 1), QPointF(1, 1), 90, 2.0);
    EXPECT_NEAR(p.x(), 1, 1e-12);
    EXPECT_NEAR(p.y(), 3, 1e-12);
}

TEST(ImageMatConversion, FormatTable)
{
    const struct
    {
        QImage::Format format;
        int type; // -1: empty matrix
        bool shared;
    } cases[] = {{QImage::Format_RGB32, CV_8UC4, true},
                 {QImage::Format_ARGB32, CV_8UC4, true},
                 {QImage::Format_ARGB32_Premultiplied, CV_8UC4, true},
                 {QImage::Format_Indexed8, CV_8UC1, true},
                 {QImage::Format_RGB888, CV_8UC3, false},
                 {QImage::Format_RGB16, -1, false},
                 {QImage::Format_Grayscale8, -1, false},
                 {QImage::Format_Invalid, -1, false}};
    for (const auto& c : cases) {
        QImage image = c.format == QImage::Format_Invalid ? QImage() : QImage(7, 5, c.format);
        if (c.format == QImage::Format_Indexed8)
            image.setColorCount(256);
        if (!image.isNull())
            image.fill(0);
        const cv::Mat mat = QImageToMat(image);
        if (c.type < 0) {
            EXPECT_TRUE(mat.empty()) << c.format;
            continue;
        }
        EXPECT_EQ(mat.type(), c.type) << c.format;
        EXPECT_EQ(mat.cols, 7);
        EXPECT_EQ(mat.rows, 5);
        // Equal addresses prove that the matrix uses the image's own pixels. constBits is needed
        // here, as bits() may detach the image and move its data.
        EXPECT_EQ(mat.data == image.constBits(), c.shared) << c.format;
        if (c.shared) {
            // QImage pads rows to four bytes, so 7 Indexed8 pixels take 8 bytes. A matrix with a
            // step of 7 would read each later row shifted.
            EXPECT_EQ(mat.step, size_t(image.bytesPerLine()));
        }
    }
}

TEST(ImageMatConversion, RgbSourceKeepsItsPixels)
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(qRgb(200, 100, 50));
    // copy() duplicates the pixels; a plain assignment would share them, and a channel swap done
    // in place could go unnoticed.
    const QImage before = image.copy();
    const cv::Mat mat = QImageToMat(image);
    ASSERT_EQ(mat.type(), CV_8UC3);
    // Matrix access takes row then column, while pixel() takes x then y: (1, 2) here is pixel (2,
    // 1) below.
    EXPECT_EQ(mat.at<cv::Vec3b>(1, 2), cv::Vec3b(50, 100, 200)); // blue, green, red
    EXPECT_EQ(image, before);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(MatToQImage(mat).pixel(2, 1), qRgb(200, 100, 50));
}

TEST(ImageMatConversion, MatrixTypesToPictures)
{
    // The matrix takes rows first, so 3 x 4 becomes a picture 4 wide and 3 high.
    cv::Mat grey(3, 4, CV_8UC1, cv::Scalar(77));
    const QImage g = MatToQImage(grey);
    EXPECT_EQ(g.format(), QImage::Format_Indexed8);
    EXPECT_EQ(g.size(), QSize(4, 3));
    EXPECT_EQ(g.colorCount(), 256);
    EXPECT_EQ(g.pixel(3, 2), qRgb(77, 77, 77));

    cv::Mat bgra(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    const QImage c = MatToQImage(bgra);
    EXPECT_EQ(c.format(), QImage::Format_ARGB32);
    EXPECT_EQ(c.pixel(1, 1), qRgba(30, 20, 10, 255));
    // The picture must own its pixels, since it may outlive the matrix.
    EXPECT_NE(c.constBits(), bgra.data);

    // A region of a larger matrix (row stride wider than the row) converts row by row.
    cv::Mat wide(4, 10, CV_8UC3, cv::Scalar(1, 2, 3));
    // The region's rows hold 5 * 3 = 15 bytes but start 30 bytes apart, so one block copy would
    // pick up pixels outside it.
    const QImage roi = MatToQImage(wide(cv::Rect(2, 1, 5, 3)));
    EXPECT_EQ(roi.size(), QSize(5, 3));
    EXPECT_EQ(roi.pixel(4, 2), qRgb(3, 2, 1));

    // Depths other than 8 bits per channel give a null picture, as does an empty matrix.
    EXPECT_TRUE(MatToQImage(cv::Mat(2, 2, CV_16UC1)).isNull());
    EXPECT_TRUE(MatToQImage(cv::Mat(2, 2, CV_32FC3)).isNull());
    EXPECT_TRUE(MatToQImage(cv::Mat()).isNull());
}

// Qt takes a plain function pointer as message handler, which cannot capture a local list, hence
// the global.
QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// A picture is converted many times a comparison: a convertible matrix leaves nothing in the log.
TEST(ImageMatConversion, ConvertingSaysNothing)
{
    g_messages.clear();
    // The handler is process-wide and must be restored. The checks before that are EXPECT, not
    // ASSERT, because a failing ASSERT would return with keepMessage still installed.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    for (const int type : {CV_8UC1, CV_8UC3, CV_8UC4})
        EXPECT_FALSE(MatToQImage(cv::Mat(2, 2, type, cv::Scalar::all(9))).isNull()) << type;
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    EXPECT_FALSE(MatToQImage(QImageToMat(picture)).isNull());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
