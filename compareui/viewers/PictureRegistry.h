#pragma once

#include "HarlLibExport.h"
#include "raster/InkPyramid.h"

#include <QImage>
#include <QString>

#include <memory>

// The pictures read in this process, so that a picture is read once on its way from the viewer through the
// compare dialog to the compare window: whoever shows it asks here first and shows the picture read already,
// the same pixels and reductions (shared, never copied). A picture is known by its file's real path, size
// and time of last modification: a file changed on disk since is read anew. The registry holds no picture
// of its own: it finds one while someone shows it, and one handed on (by the compare dialog, which is gone
// before the compare window opens) until the next one who asks for it takes it, or for a short while.
// GUI thread and readers alike.
class HARLLIB_EXPORT PictureRegistry
{
public:
    // Which version of a file a picture was read from.
    struct Stamp
    {
        QString path; // canonical
        qint64 size = -1;
        qint64 modifiedMs = 0;
        // The file was last written long enough before the stamp was taken: it was not still being written.
        bool settled = false;

        bool isNull() const { return path.isEmpty(); }
        bool sameVersion(const Stamp& other) const
        {
            return path == other.path && size == other.size && modifiedMs == other.modifiedMs;
        }
    };

    // What a read of a picture file made: the picture as it lies on the page and its reductions (empty when
    // the read made none).
    struct Picture
    {
        QString file;
        Stamp stamp;
        QImage image;
        InkPyramid reductions;
    };
    using Held = std::shared_ptr<const Picture>;

    // A picture handed on waits this long for whom it is meant for.
    static constexpr int HandOffMs = 20000;
    // Times of files are coarser than the clock on some file systems: a file written more recently than
    // this may be written again at the same size and time, and its picture is not kept.
    static constexpr qint64 SettledMs = 2000;

    // The file as it is now; null when it is not a file.
    static Stamp stampOf(const QString& file);
    // The picture read from the file while it had the stamp `before` (taken before the read began). Found
    // by others while it is held, when the file is still that version and was settled then. The hold,
    // either way.
    static Held add(const QString& file, const Stamp& before, const QImage& image,
                    const InkPyramid& reductions);
    // The picture of the file as it is on disk now, or null. One handed on is taken: the registry no longer
    // keeps it for the asker, who holds it now.
    static Held find(const QString& file);
    // Keeps the picture of the file, when one is known, until someone asks for it or HandOffMs passed.
    static void handOn(const QString& file);
    // Pictures handed on and not taken yet.
    static int handedOn();
    // Lets go of every picture handed on.
    static void dropHandOffs();
};
