// Rendered pages written as PNG: the pixels come back as written, whatever the image's format; a failed
// write leaves no file and says why.
#include "PdfPagePng.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// An odd width (rows not a multiple of 4 bytes in RGB) and a pattern where neighbours differ in every
// channel, so a swapped channel or a row stride gone wrong shows.
QImage pngPattern(QImage::Format format)
{
    // A row of 37 pixels takes 111 bytes in RGB888, which QImage pads to 112. Red and green stay
    // below 256 across the image (36 * 7 = 252, 22 * 11 = 242); only blue wraps round.
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 11) & 0xFF, (x * y * 3) & 0xFF));
    return image.convertToFormat(format);
}

// The name becomes the suffix of the test's name, where googletest accepts only letters and
// digits.
struct PngFormatCase
{
    QImage::Format format;
    const char* name;
};

class PdfPagePngFormats : public ::testing::TestWithParam<PngFormatCase>
{
};

TEST_P(PdfPagePngFormats, PixelsComeBackAsOpaqueRgb)
{
    const QImage source = pngPattern(GetParam().format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    QString error;
    ASSERT_TRUE(PdfPagePng::save(source, path, &error)) << qPrintable(error);
    QImageReader reader(path);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << qPrintable(reader.errorString());
    EXPECT_FALSE(back.hasAlphaChannel());
    ASSERT_EQ(back.size(), source.size());
    // Taken from the converted source, not from the original pattern, so a format that drops
    // information, such as Grayscale8, is compared with what it really holds.
    const QImage expected = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_EQ(back.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    // The bytes in the file must equal those encode() returns. If the file can't be opened the
    // lambda gives an empty array, and the comparison fails.
    EXPECT_EQ(PdfPagePng::encode(source), [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
}

INSTANTIATE_TEST_SUITE_P(Formats, PdfPagePngFormats,
                         ::testing::Values(PngFormatCase{QImage::Format_ARGB32, "ARGB32"},
                                           PngFormatCase{QImage::Format_RGB32, "RGB32"},
                                           PngFormatCase{QImage::Format_ARGB32_Premultiplied,
                                                         "Premultiplied"},
                                           PngFormatCase{QImage::Format_RGB888, "RGB888"},
                                           PngFormatCase{QImage::Format_Grayscale8, "Grayscale8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfPagePng, FailedWriteLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    // The directory "missing" is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/page.png"));
    QString error;
    EXPECT_FALSE(PdfPagePng::save(pngPattern(QImage::Format_RGB32), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfPagePng, NullImageKeepsTheFileThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(PdfPagePng::save(pngPattern(QImage::Format_RGB32), path));
    // Remembers the size of a good file; finding it unchanged after the refused save shows that
    // the null image was turned down before the file was emptied or replaced.
    const qint64 size = QFileInfo(path).size();
    QString error;
    EXPECT_FALSE(PdfPagePng::save(QImage(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), size);
    // encode() has no error text to give, so an empty array is its sign of failure.
    EXPECT_TRUE(PdfPagePng::encode(QImage()).isEmpty());
}

} // namespace
