#include "viewers/RasterFileReader.h"

#include "viewers/PictureStreamCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureSize = 8;
constexpr qint64 kChunkFrame = 12; // length, type, checksum
// Enough of a GIF to reach its first frame past any comments.
constexpr qint64 kHeadSize = 1 << 16;
// A picture may claim this many pixels whatever its file size...
constexpr qint64 kFreePixels = qint64(4096) * 4096;
// ...and more only as far as its file could hold them: well beyond what deflate gives a blank bilevel scan.
constexpr qint64 kPixelsPerFileByte = 65536;
// Never more than this (a gigabyte as 32-bit pixels), whatever the file.
constexpr qint64 kMaxPixels = qint64(1) << 28;
// libpng refuses a PNG wider or taller than this before Qt learns its size.
constexpr int kPngMaxSide = 1000000;

QImage refused(QString* reason, const char* text)
{
    if (reason)
        *reason = QCoreApplication::translate("RasterFileReader", text);
    return QImage();
}

QImage damaged(QString* reason)
{
    return refused(reason, QT_TRANSLATE_NOOP("RasterFileReader", "the file is damaged"));
}

// Qt's readers call a file of no bytes an unsupported format; it is said as the drawing reader says it.
bool isEmptyFile(const QIODevice* device)
{
    return device && !device->isSequential() && device->size() == 0;
}

QImage emptyFile(QString* reason)
{
    return refused(reason, QT_TRANSLATE_NOOP("RasterFileReader", "the file is empty"));
}

// The picture Qt allocates for a GIF, whatever size the reader reports: the screen the header gives, or the
// first frame's extent where Qt disbelieves the screen. Invalid for other files.
QSize gifCanvas(const QByteArray& head)
{
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const int n = head.size();
    if (n < 13 || !head.startsWith("GIF8"))
        return QSize();
    int width = qFromLittleEndian<quint16>(b + 6), height = qFromLittleEndian<quint16>(b + 8);
    int at = 13 + ((b[10] & 0x80) ? 3 << ((b[10] & 7) + 1) : 0);
    // Extensions (introducer, label, sub-blocks up to an empty one) until the first image descriptor.
    while (at + 1 < n && b[at] == 0x21) {
        at += 2;
        while (at < n && b[at] != 0)
            at += b[at] + 1;
        ++at;
    }
    if (at + 9 <= n && b[at] == 0x2C) {
        // As Qt's GIF reader takes them: a screen of no size, or of a size past belief for its frame, becomes
        // the frame's extent.
        const int left = qFromLittleEndian<quint16>(b + at + 1), top = qFromLittleEndian<quint16>(b + at + 3);
        const int frameWidth = qFromLittleEndian<quint16>(b + at + 5);
        const int frameHeight = qFromLittleEndian<quint16>(b + at + 7);
        if (width <= 0 || width / 10 > qMax(frameWidth, 16384))
            width = left + frameWidth;
        if (height <= 0 || height / 10 > qMax(frameHeight, 16384))
            height = top + frameHeight;
    }
    return QSize(width, height);
}

// The size a PNG's header claims; invalid for other files.
QSize pngHeaderSize(const QByteArray& head)
{
    if (head.size() < 24 || !head.startsWith(kPngSignature) || head.mid(12, 4) != "IHDR")
        return QSize();
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const auto side = [b](int at) { return int(qMin<quint32>(qFromBigEndian<quint32>(b + at), INT_MAX)); };
    return QSize(side(16), side(20));
}

qint64 pixelsOf(const QSize& size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

QImage tooLarge(QString* reason, const QSize& size)
{
    if (reason)
        *reason = QCoreApplication::translate("RasterFileReader", "the picture is too large (%1 x %2 pixels)")
                      .arg(size.width())
                      .arg(size.height());
    return QImage();
}

// whole: whether the stream holds all its decoder will ask for.
QImage readWith(QImageReader& reader, const QByteArray& head, qint64 fileBytes, bool whole, QString* reason)
{
    QSize size = reader.size();
    const QSize pngSize = pngHeaderSize(head);
    if (!size.isValid() && qMax(pngSize.width(), pngSize.height()) > kPngMaxSide)
        return tooLarge(reason, pngSize);
    if (pixelsOf(gifCanvas(head)) > pixelsOf(size))
        size = gifCanvas(head);
    const qint64 pixels = pixelsOf(size);
    // Qt's readers would allocate and fill the whole picture first (seconds and gigabytes for a few bytes).
    if (pixels > kMaxPixels ||
        (pixels > kFreePixels && fileBytes >= 0 && pixels / kPixelsPerFileByte > fileBytes))
        return tooLarge(reason, size);
    // Qt would show what it could read, the rest grey or unset, without a word.
    if (!whole)
        return damaged(reason);
    // Upright as the camera held it: a photo stores its turn (EXIF orientation) beside its pixels.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() && reason) {
        // A decoder that stopped short of the picture (a PNG whose pixel data ends early) says so in Qt's
        // words, "Unable to read image data".
        if (reader.error() == QImageReader::InvalidDataError)
            return damaged(reason);
        *reason = reader.errorString();
    }
    return picture;
}

struct Watch
{
    QMutex mutex;
    RasterFileReader::ReadWatcher watcher;
};

// Never destroyed: a read may still run on a reader thread while the process exits.
Watch& watch()
{
    static Watch* const w = new Watch;
    return *w;
}

void tellRead(const QString& file)
{
    RasterFileReader::ReadWatcher watcher;
    {
        QMutexLocker lock(&watch().mutex);
        watcher = watch().watcher;
    }
    if (watcher)
        watcher(file);
}

} // namespace

void RasterFileReader::setReadWatcher(ReadWatcher watcher)
{
    QMutexLocker lock(&watch().mutex);
    watch().watcher = std::move(watcher);
}

QImage RasterFileReader::read(const QString& path, QString* reason)
{
    tellRead(path);
    QByteArray head;
    bool whole = true;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            if (isEmptyFile(&file))
                return emptyFile(reason);
            if (!pngChunksFit(&file))
                return damaged(reason);
            head = file.peek(kHeadSize);
            whole = PictureStreamCheck::holdsAll(&file);
        }
    }
    // By name, so that the reader may take the suffix as a hint where the content does not tell.
    QImageReader reader(path);
    return readWith(reader, head, QFileInfo(path).size(), whole, reason);
}

QImage RasterFileReader::read(QIODevice* device, QString* reason)
{
    const auto* file = qobject_cast<const QFileDevice*>(device);
    tellRead(file ? file->fileName() : QString());
    if (isEmptyFile(device))
        return emptyFile(reason);
    if (!pngChunksFit(device))
        return damaged(reason);
    const QByteArray head = device ? device->peek(kHeadSize) : QByteArray();
    // Before Qt's reader takes the device: it reads on from where it left it.
    const bool whole = PictureStreamCheck::holdsAll(device);
    QImageReader reader(device);
    return readWith(reader, head, device && !device->isSequential() ? device->size() : -1, whole, reason);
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
