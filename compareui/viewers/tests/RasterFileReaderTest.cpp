// Picture files: read through Qt's readers, but a PNG whose chunks claim to run past the end of the file, or
// a picture that claims far more pixels than its file holds, is refused at once instead of costing seconds
// and gigabytes.
#include "viewers/RasterFileReader.h"
#include "viewers/tests/SidewaysPhoto.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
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
        // Worded as the drawing reader words a DXF of no bytes.
        {"no bytes", QByteArray(), false, true, "the file is empty"},
        {"cut in the pixels", cut, false, false, "the file is damaged"},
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
        if (!c.reads)
            EXPECT_EQ(reason, QLatin1String(c.reason));
        else
            EXPECT_EQ(fromFile.size(), QSize(8, 6));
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
