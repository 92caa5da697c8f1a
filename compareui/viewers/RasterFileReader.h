#pragma once

#include "HarlLibExport.h"

#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

// Reads a picture file for the viewers and the picture compare through Qt's image readers, upright as its
// orientation tag says (a phone photo stores its turn beside its pixels), after checking what the readers
// take on trust. A PNG chunk after the pixels whose length runs past the end of the file is
// skipped by libpng byte by byte through Qt's reader, which answers every read past the end as if it
// succeeded: a 300-byte file claiming a 1 GB chunk holds the program for tens of seconds. Such a file is
// refused as damaged. So is a picture that claims more pixels than its file could hold, or more than a
// gigabyte's worth (for a GIF, the screen Qt allocates counts, whatever its first frame reports): Qt's
// readers would allocate and fill it all before finding the data missing. A picture that the readers could
// read only in part is refused as damaged: Qt's JPEG and BMP readers show a file cut short with the rest
// grey or unset and say nothing (so the stream is walked first), and a PNG whose pixel data ends early
// fails in Qt's own words. A PNG wider or taller than libpng takes is refused as too large. A file of no
// bytes is refused as empty, not as a format the readers do not know. Safe on any thread.
class HARLLIB_EXPORT RasterFileReader
{
public:
    // A null picture on failure, with the reason in reason.
    static QImage read(const QString& path, QString* reason = nullptr);
    static QImage read(QIODevice* device, QString* reason = nullptr);

    // Whether every chunk of a PNG stream lies inside it (the end chunk may lack its checksum, which Qt
    // forgives). True for anything that is not PNG. The device's position is kept.
    static bool pngChunksFit(QIODevice* device);

    // Told of every read, with the file read (empty for a device that is no file), on the thread that
    // reads: tests count the reads of a file with it. None by default.
    using ReadWatcher = std::function<void(const QString& file)>;
    static void setReadWatcher(ReadWatcher watcher);
};
