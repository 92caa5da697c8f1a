#pragma once
// A photo as a phone stores it: the pixels as the sensor lay, and the turn that shows them upright in an
// EXIF orientation tag (1 upright, 3 upside down, 6 and 8 on its side).

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

namespace sidewaysphoto {

// Pixels as stored: 60 x 40, white, with a black block in the stored top-left corner.
inline QImage storedPixels()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 12, Qt::black);
    return image;
}

// A JPEG of the stored pixels with the orientation tag (an APP1 "Exif" segment after the start of image).
inline QByteArray jpeg(int orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    storedPixels().save(&buffer, "JPG", 95);
    // Little-endian TIFF header, one IFD with one SHORT entry (0x0112, orientation), no next IFD.
    const char tiff[] = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation),
                         0,   0,   0,    0, 0, 0, 0};
    QByteArray exif("Exif\0\0", 6);
    exif.append(tiff, int(sizeof(tiff)));
    const int length = exif.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return bytes.insert(2, segment);
}

inline bool write(const QString& path, int orientation)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg(orientation)) > 0;
}

// Shown upright, the picture is 60 x 40 (orientations 1 and 3) or 40 x 60 (6 and 8), and its black block
// lies in this corner of it: the stored top left turned as the tag says.
inline QSize uprightSize(int orientation)
{
    return orientation == 6 || orientation == 8 ? QSize(40, 60) : QSize(60, 40);
}

inline QPoint blockCorner(int orientation)
{
    const QSize size = uprightSize(orientation);
    switch (orientation) {
    case 3: // turned half round: bottom right
        return QPoint(size.width() - 1, size.height() - 1);
    case 6: // turned a quarter clockwise: top right
        return QPoint(size.width() - 1, 0);
    case 8: // turned a quarter anticlockwise: bottom left
        return QPoint(0, size.height() - 1);
    default:
        return QPoint(0, 0);
    }
}

// Whether the picture is upright: its size, dark at the block's corner and light at the opposite one.
inline bool upright(const QImage& picture, int orientation)
{
    if (picture.size() != uprightSize(orientation))
        return false;
    const QPoint block = blockCorner(orientation);
    const QPoint opposite(picture.width() - 1 - block.x(), picture.height() - 1 - block.y());
    return qGray(picture.pixel(block)) < 60 && qGray(picture.pixel(opposite)) > 200;
}

} // namespace sidewaysphoto
