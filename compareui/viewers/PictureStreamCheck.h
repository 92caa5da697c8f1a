#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Whether a picture's stream holds all that its decoder will ask for. Qt's JPEG reader fills the rows of a
// scan cut short with grey, and its BMP reader leaves them unset, both without a word; walked here to its
// end, the stream tells a cut file before it is decoded. The walk reads the device forward from its
// position in blocks (a read that fails, a cancelled one too, ends the stream there) and puts the position
// back. It keeps no state between calls, so any thread may check its own device.
class PictureStreamCheck
{
public:
    // False for a JPEG without its end-of-image marker after its scans, or a BMP whose pixels run past the
    // end of the stream; true for anything else, and for a sequential device (which cannot be walked
    // twice).
    static bool holdsAll(QIODevice* device);

private:
    explicit PictureStreamCheck(QIODevice* device);

    bool jpegEnds();
    bool bmpPixelsFit();
    bool rlePixelsFit(qint64 rows, bool fourBits);

    // The next byte, or -1 at the end of the stream.
    int next();
    // False when the stream ends first.
    bool skip(qint64 count);
    // Moves past the next byte 0xFF; false when the stream ends first.
    bool passMarkerStart();
    bool fill();

    QIODevice* m_device;
    QByteArray m_block;
    int m_at = 0;
};
