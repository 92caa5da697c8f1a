// Picture files: read through Qt's readers, but a PNG whose chunks claim to run past the end of the file, or
// a picture that claims far more pixels than its file holds, is refused at once instead of costing seconds
// and gigabytes; a picture Qt would read only in part is refused as damaged.
#include "viewers/RasterFileReader.h"
#include "viewers/tests/SidewaysPhoto.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QByteArray storedInput(const char* name)
{
    QFile file(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/fuzz/image/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RasterFileReader, ReadsPicturesAndRefusesChunksPastTheEnd)
{
    const QByteArray png = storedInput("g.png");
    ASSERT_FALSE(png.isEmpty());
    // The high byte of the length of the chunk after the pixels set (found by fuzzing): about 1 GB claimed.
    const QByteArray hostile = storedInput("fault-png-chunk-past-end.png");
    ASSERT_EQ(hostile.size(), png.size());
    // Qt forgives a missing checksum of the end chunk; so does the check.
    const QByteArray noEndChecksum = png.left(png.size() - 4);
    QByteArray cut = png;
    cut.truncate(png.indexOf("IDAT") + 8);

    const struct
    {
        const char* name;
        QByteArray bytes;
        bool reads;
        bool fits;
        const char* reason; // when it does not read
    } cases[] = {
        {"png", png, true, true, ""},
        {"bmp", storedInput("g.bmp"), true, true, ""},
        {"no end checksum", noEndChecksum, true, true, ""},
        {"chunk past the end", hostile, false, false, "the file is damaged"},
        {"jpeg", storedInput("g.jpg"), true, true, ""},
        {"progressive jpeg", storedInput("g-progressive.jpg"), true, true, ""},
        {"run-length bmp", storedInput("g-rle8.bmp"), true, true, ""},
        // Worded as the drawing reader words a DXF of no bytes.
        {"no bytes", QByteArray(), false, true, "the file is empty"},
        {"cut in the pixels", cut, false, false, "the file is damaged"},
        // Pictures Qt reads in part, without a word: the rest of a JPEG grey, of a BMP unset.
        {"jpeg cut in its scan", storedInput("damaged-jpg-cut-in-scan.jpg"), false, true,
         "the file is damaged"},
        {"jpeg without its end", storedInput("g.jpg").chopped(2), false, true, "the file is damaged"},
        {"jpeg cut before a length", storedInput("fault-jpeg-cut-before-a-length.jpg"), false, true,
         "the file is damaged"},
        {"progressive jpeg cut between scans", storedInput("g-progressive.jpg").left(394), false, true,
         "the file is damaged"},
        {"bmp cut in its pixels", storedInput("damaged-bmp-cut-in-pixels.bmp"), false, true,
         "the file is damaged"},
        {"run-length bmp cut", storedInput("damaged-bmp-rle8-cut.bmp"), false, true, "the file is damaged"},
        // Every chunk whole, but three of its six rows: Qt says "Unable to read image data".
        {"png whose pixels end early", storedInput("damaged-png-pixels-end-early.png"), false, true,
         "the file is damaged"},
        // libpng refuses a side past a million pixels before Qt learns the size.
        {"png of 2000000 x 1", storedInput("damaged-png-2000000x1.png"), false, true,
         "the picture is too large (2000000 x 1 pixels)"},
        // 42-byte GIFs (found by fuzzing) whose screen Qt would allocate and fill: 448 MB and 9 s, 112 MB.
        {"gif of 13600 x 8241", storedInput("fault-gif-claims-13600x8241.gif"), false, true,
         "the picture is too large (13600 x 8241 pixels)"},
        {"gif of 13657 x 2054", storedInput("fault-gif-claims-13657x2054.gif"), false, true,
         "the picture is too large (13657 x 2054 pixels)"},
        // Small first frames on a large screen, which Qt allocates all the same.
        {"gif screen of 13568 x 11009", storedInput("fault-gif-screen-13568x11009.gif"), false, true,
         "the picture is too large (13568 x 11009 pixels)"},
        {"gif screen of 13568 x 6154", storedInput("fault-gif-screen-13568x6154.gif"), false, true,
         "the picture is too large (13568 x 6154 pixels)"},
        // A screen of no height and a frame 63744 rows down: Qt grows the picture to hold the frame.
        {"gif frame below an empty screen", storedInput("fault-gif-frame-below-empty-screen.gif"), false,
         true, "the picture is too large (2049 x 63748 pixels)"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(RasterFileReader::pngChunksFit(&buffer), c.fits);
        EXPECT_EQ(buffer.pos(), 0);

        const QString path = dir.filePath(QStringLiteral("picture"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        QElapsedTimer clock;
        clock.start();
        QString reason;
        const QImage fromFile = RasterFileReader::read(path, &reason);
        const QImage fromDevice = RasterFileReader::read(&buffer);
        // A hang check only, for a loaded machine: the refusal shows in the reason.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(!fromFile.isNull(), c.reads);
        EXPECT_EQ(!fromDevice.isNull(), c.reads);
        if (!c.reads) {
            EXPECT_EQ(reason, QLatin1String(c.reason));
            reason.clear();
            buffer.seek(0);
            RasterFileReader::read(&buffer, &reason);
            EXPECT_EQ(reason, QLatin1String(c.reason));
        } else
            EXPECT_EQ(fromFile.size(), QSize(8, 6));
    }
}

QByteArray saved(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// What Qt's reader gives, as the viewers read before the stream was checked.
QImage readByQt(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

void expectWholeReadAndCutRefused(const QByteArray& bytes)
{
    QBuffer whole;
    whole.setData(bytes);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QImage expected = readByQt(bytes);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(RasterFileReader::read(&whole), expected);
    for (const double part : {0.25, 0.5, 0.75, 0.95}) {
        SCOPED_TRACE(part);
        QBuffer cut;
        cut.setData(bytes.left(int(bytes.size() * part)));
        ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
        QString reason;
        EXPECT_TRUE(RasterFileReader::read(&cut, &reason).isNull());
        EXPECT_EQ(reason, QLatin1String("the file is damaged"));
    }
}

// A picture cut anywhere is refused, in every format the viewers offer; whole, it reads as Qt reads it.
TEST(RasterFileReader, RefusesAPictureCutAnywhere)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::red);
    painter.drawLine(0, 0, 63, 47);
    painter.fillRect(10, 30, 20, 10, Qt::black);
    painter.end();
    for (const char* format : {"JPG", "BMP", "PNG"}) {
        SCOPED_TRACE(format);
        expectWholeReadAndCutRefused(saved(picture, format));
    }
    SCOPED_TRACE("progressive JPEG");
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(picture));
    expectWholeReadAndCutRefused(progressive);
}

// Pictures written by other programs read as they did before the stream was checked, and cut short they are
// refused.
TEST(RasterFileReader, SamplePicturesReadAsQtReadsThem)
{
    const QDir dir(QStringLiteral(CONTRAVA_DATA_DIR "/images"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        GTEST_SKIP() << "the picture corpus (" << CONTRAVA_DATA_DIR << "/images) is not here";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        expectWholeReadAndCutRefused(bytes);
        EXPECT_EQ(RasterFileReader::read(dir.filePath(name)), readByQt(bytes));
    }
}

// A phone photo stores its pixels as the sensor lay and its turn in the EXIF orientation tag: it is read
// upright, from a file as from a device.
TEST(RasterFileReader, ReadsPhotosUprightAsTheirOrientationTagSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(orientation));
        ASSERT_TRUE(sidewaysphoto::write(path, orientation));
        EXPECT_TRUE(sidewaysphoto::upright(RasterFileReader::read(path), orientation));
        QBuffer buffer;
        buffer.setData(sidewaysphoto::jpeg(orientation));
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_TRUE(sidewaysphoto::upright(RasterFileReader::read(&buffer), orientation));
    }
}

} // namespace
