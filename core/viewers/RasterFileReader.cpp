#include "viewers/RasterFileReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureSize = 8;
constexpr qint64 kChunkFrame = 12; // length, type, checksum
constexpr qint64 kHeadSize = 16;
// A picture may claim this many pixels whatever its file size...
constexpr qint64 kFreePixels = qint64(4096) * 4096;
// ...and more only as far as its file could hold them: well beyond what deflate gives a blank bilevel scan.
constexpr qint64 kPixelsPerFileByte = 65536;
// Never more than this (a gigabyte as 32-bit pixels), whatever the file.
constexpr qint64 kMaxPixels = qint64(1) << 28;

QImage damaged(QString* reason)
{
    if (reason)
        *reason = QCoreApplication::translate("RasterFileReader", "the file is damaged");
    return QImage();
}

// The size a GIF's header gives its screen, which Qt allocates whatever size the reader reports (that of the
// first frame); invalid for other files.
QSize gifScreen(const QByteArray& head)
{
    if (head.size() < 10 || !head.startsWith("GIF8"))
        return QSize();
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    return QSize(qFromLittleEndian<quint16>(b + 6), qFromLittleEndian<quint16>(b + 8));
}

qint64 pixelsOf(const QSize& size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

QImage readWith(QImageReader& reader, const QByteArray& head, qint64 fileBytes, QString* reason)
{
    QSize size = reader.size();
    if (pixelsOf(gifScreen(head)) > pixelsOf(size))
        size = gifScreen(head);
    const qint64 pixels = pixelsOf(size);
    if (pixels > kMaxPixels ||
        (pixels > kFreePixels && fileBytes >= 0 && pixels / kPixelsPerFileByte > fileBytes)) {
        // Qt's readers would allocate and fill the whole picture first (seconds and gigabytes for a few
        // bytes).
        if (reason)
            *reason =
                QCoreApplication::translate("RasterFileReader", "the picture is too large (%1 x %2 pixels)")
                    .arg(size.width())
                    .arg(size.height());
        return QImage();
    }
    const QImage picture = reader.read();
    if (picture.isNull() && reason)
        *reason = reader.errorString();
    return picture;
}

} // namespace

QImage RasterFileReader::read(const QString& path, QString* reason)
{
    QByteArray head;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            if (!pngChunksFit(&file))
                return damaged(reason);
            head = file.peek(kHeadSize);
        }
    }
    // By name, so that the reader may take the suffix as a hint where the content does not tell.
    QImageReader reader(path);
    return readWith(reader, head, QFileInfo(path).size(), reason);
}

QImage RasterFileReader::read(QIODevice* device, QString* reason)
{
    if (!pngChunksFit(device))
        return damaged(reason);
    const QByteArray head = device ? device->peek(kHeadSize) : QByteArray();
    QImageReader reader(device);
    return readWith(reader, head, device && !device->isSequential() ? device->size() : -1, reason);
}

bool RasterFileReader::pngChunksFit(QIODevice* device)
{
    if (!device || device->isSequential() || device->peek(kSignatureSize) != QByteArray(kPngSignature))
        return true;
    const qint64 start = device->pos();
    const qint64 size = device->size();
    qint64 at = start + kSignatureSize;
    bool fits = true;
    while (fits && at + 8 <= size) {
        uchar head[8];
        if (!device->seek(at) || device->read(reinterpret_cast<char*>(head), 8) != 8) {
            fits = false;
            break;
        }
        const qint64 length = qFromBigEndian<quint32>(head);
        const bool end = memcmp(head + 4, "IEND", 4) == 0;
        fits = at + kChunkFrame - (end ? 4 : 0) + length <= size;
        if (end)
            break;
        at += kChunkFrame + length;
    }
    device->seek(start);
    return fits;
}
