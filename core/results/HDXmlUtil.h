#pragma once

#include "HarlLibExport.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// DOM and file helpers shared by the compare log and the check-info files.
class HARLLIB_EXPORT HDXmlUtil
{
public:
    enum LoadResult
    {
        Loaded,  // parsed (or an empty file)
        Missing, // no such file: an empty document
        Damaged // unreadable, not XML or nested too deep: an empty document, the file must not be overwritten
                // unseen
    };

    // Elements nested deeper than this are refused on reading and on writing: the DOM parses, copies, writes
    // and frees its trees recursively, and a hostile file nested some thousand levels would overflow the
    // stack. Our files nest a handful of levels.
    static constexpr int MaxDepth = 256;

    // The first child element of that tag, created and appended when there is none.
    static QDomElement getOrCreateChild(QDomElement parent, const QString& tag, QDomDocument doc);
    // Replaces the child of that tag (created when missing) by a fresh element holding only
    // the text; the element keeps its place among its siblings.
    static void setElementText(const QString& tag, QDomElement parent, QDomDocument doc, const QString& text);

    // Empties the document in place (copies of the handle see it) and parses the file into it. A file
    // nested deeper than MaxDepth is Damaged and is not parsed. `error` receives why a file is Damaged.
    static LoadResult loadDocument(QDomDocument doc, const QString& path, QString* error = nullptr);
    // Whether XML text nests its elements deeper than MaxDepth, found by a streaming read (no recursion).
    // Text that is not well-formed counts as too deep, as it is damaged either way.
    static bool tooDeep(const QByteArray& xml, QString* error = nullptr);
    // Whether a document nests its elements deeper than MaxDepth (walked without recursion).
    static bool tooDeep(const QDomDocument& doc);
    // Writes the document as UTF-8 with indentation 4 through QSaveFile: the old file stays
    // whole until the new one is complete. False (with the reason in `error`) on failure, and for a
    // document nested deeper than MaxDepth.
    static bool saveDocument(const QDomDocument& doc, const QString& path, QString* error = nullptr);
    // The bytes `saveDocument` writes, so a snapshot can be written later (on another thread) by `saveBytes`.
    // A document nested deeper than MaxDepth gives no bytes: check `tooDeep` first.
    static QByteArray documentBytes(const QDomDocument& doc);
    // Writes the bytes through QSaveFile; false (with the reason in `error`) on failure.
    static bool saveBytes(const QByteArray& bytes, const QString& path, QString* error = nullptr);
    // Copies a damaged file to `path`.damaged-<date>-<time>[-n] so a save cannot destroy it.
    // Returns the copy's name, or empty when it could not be made; a missing file needs no copy
    // and gives `path` itself.
    static QString keepAside(const QString& path);
    // Saves over a damaged file: copies it aside, then writes the document atomically. On failure
    // the damaged file is left as it was and the copy is removed. `keptAside` receives the copy's
    // name when one was made.
    static bool replaceDamaged(const QDomDocument& doc, const QString& path, QString* keptAside,
                               QString* error = nullptr);

    // Doubles are stored at full precision (shortest text that reads back to the same value).
    static QString doubleText(double value);
    // Reads both the full-precision and the older six-digit texts; 0 when the text does not parse.
    static double textDouble(const QString& text);
    // 0 when the text does not parse.
    static qint32 textInt(const QString& text);
};
