#include "viewers/PictureStreamCheck.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kBlockSize = 1 << 16;
constexpr qint64 kFileHeaderSize = 14;
// The fields of a BMP's headers that tell where its pixels lie and how many bytes they take.
constexpr int kBmpHeadSize = 38;

enum BmpCompression : quint32
{
    BmpPlain = 0,
    BmpRle8 = 1,
    BmpRle4 = 2,
    BmpBitFields = 3
};

} // namespace

PictureStreamCheck::PictureStreamCheck(QIODevice* device) : m_device(device) {}

bool PictureStreamCheck::holdsAll(QIODevice* device)
{
    if (!device || device->isSequential())
        return true;
    const qint64 start = device->pos();
    const QByteArray head = device->peek(3);
    bool whole = true;
    if (head == QByteArray("\xFF\xD8\xFF"))
        whole = PictureStreamCheck(device).jpegEnds();
    else if (head.startsWith("BM"))
        whole = PictureStreamCheck(device).bmpPixelsFit();
    device->seek(start);
    return whole;
}

bool PictureStreamCheck::jpegEnds()
{
    skip(2); // start of image
    for (;;) {
        // Past the entropy-coded data of a scan (or bytes out of place between segments, which the decoder
        // skips too) to the next marker.
        if (!passMarkerStart())
            return false;
        int code = next();
        while (code == 0xFF) // fill bytes before a marker
            code = next();
        if (code < 0)
            return false;
        if (code == 0xD9) // end of image
            return true;
        // A 0xFF stuffed into scan data, a restart marker, or another marker without a length.
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8))
            continue;
        const int high = next(), low = next();
        if (high < 0 || low < 0)
            return false;
        const int length = (high << 8) | low;
        if (length < 2 || !skip(length - 2))
            return false;
    }
}

bool PictureStreamCheck::bmpPixelsFit()
{
    const QByteArray head = m_device->peek(kBmpHeadSize);
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    if (head.size() < 26)
        return true; // Qt refuses a header it cannot read
    const qint64 offset = qFromLittleEndian<quint32>(b + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(b + 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = BmpPlain;
    if (headerSize == 12) { // OS/2
        width = qFromLittleEndian<quint16>(b + 18);
        height = qFromLittleEndian<quint16>(b + 20);
        bits = qFromLittleEndian<quint16>(b + 24);
    } else if (headerSize >= 40 && head.size() >= kBmpHeadSize) {
        width = qAbs(qint64(qFromLittleEndian<qint32>(b + 18)));
        height = qAbs(qint64(qFromLittleEndian<qint32>(b + 22))); // negative: rows from the top
        bits = qFromLittleEndian<quint16>(b + 28);
        compression = qFromLittleEndian<quint32>(b + 30);
    } else {
        return true;
    }
    const qint64 available = m_device->size() - m_device->pos();
    // Qt reads the pixels at the offset the file header gives, or right after the headers when that points
    // into them.
    const qint64 pixelsAt = qMax(offset, kFileHeaderSize + headerSize);
    if (pixelsAt > available)
        return false;
    if (compression == BmpPlain || compression == BmpBitFields) {
        // Rows padded to four bytes; the last one may lack its padding, which Qt forgives.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        const qint64 lastRow = (width * bits + 7) / 8;
        if (stride <= 0 || height == 0)
            return true; // Qt refuses a picture without pixels
        const qint64 bytes = available - pixelsAt;
        return bytes >= lastRow && height - 1 <= (bytes - lastRow) / stride;
    }
    if ((compression == BmpRle8 && bits == 8) || (compression == BmpRle4 && bits == 4))
        return skip(pixelsAt) && rlePixelsFit(height, compression == BmpRle4);
    return true;
}

bool PictureStreamCheck::rlePixelsFit(qint64 rows, bool fourBits)
{
    qint64 row = 0;
    while (row < rows) {
        const int count = next(), code = next();
        if (code < 0)
            return false;
        if (count > 0) // a run of one colour
            continue;
        if (code == 0) { // end of a row
            ++row;
        } else if (code == 1) { // end of the picture
            return true;
        } else if (code == 2) { // a jump right and down
            next();
            const int down = next();
            if (down < 0)
                return false;
            row += down;
        } else { // pixels as they are, padded to two bytes
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            if (!skip(bytes + (bytes & 1)))
                return false;
        }
    }
    return true;
}

int PictureStreamCheck::next()
{
    if (m_at == m_block.size() && !fill())
        return -1;
    return uchar(m_block.at(m_at++));
}

bool PictureStreamCheck::skip(qint64 count)
{
    const qint64 inBlock = m_block.size() - m_at;
    if (count <= inBlock) {
        m_at += int(count);
        return true;
    }
    const qint64 target = m_device->pos() + count - inBlock;
    m_block.clear();
    m_at = 0;
    return target <= m_device->size() && m_device->seek(target);
}

bool PictureStreamCheck::passMarkerStart()
{
    for (;;) {
        if (m_at == m_block.size() && !fill())
            return false;
        const char* from = m_block.constData() + m_at;
        const void* found = std::memchr(from, 0xFF, size_t(m_block.size() - m_at));
        if (found) {
            m_at += int(static_cast<const char*>(found) - from) + 1;
            return true;
        }
        m_at = m_block.size();
    }
}

bool PictureStreamCheck::fill()
{
    m_block.resize(int(kBlockSize));
    const qint64 read = m_device->read(m_block.data(), kBlockSize);
    m_block.resize(int(qMax<qint64>(read, 0)));
    m_at = 0;
    return !m_block.isEmpty();
}
