#pragma once

#include "HarlLibExport.h"

#include <QDateTime>
#include <QString>

// Small helpers of the comparison core that other deliverables link against.
class HARLLIB_EXPORT GUtilFunc
{
public:
    GUtilFunc() = default;
    GUtilFunc(const GUtilFunc&) = default;
    // Nothing to copy.
    GUtilFunc& operator=(const GUtilFunc&);

    // Suffix tests on QFileInfo::suffix (text after the last dot), ignoring case.
    static bool IsDWGFile(const QString& path);
    // DWG or DXF: the drawings that go to the CAD importer.
    static bool IsCADFile(const QString& path);
    static bool IsPDFFile(const QString& path);
    static bool IsHdifFile(const QString& path);
    static bool IsXMLFile(const QString& path);

    // The local path of a "file:///" URL, or an empty string for anything else.
    // "file:///C:/a.dwg" gives "C:/a.dwg"; "file:///home/a.dwg" gives "/home/a.dwg".
    static QString ParseFileProtocol(const QString& url);

    // Login name of the effective user; $USER when the system has none; else "".
    static QString GetCurrentUser();

    // Local time as "year/month/day hour:mm:ss", e.g. 2026/1/5 9:05:07.
    static QString GetTickCount();
    static QString GetTickCount(const QDateTime& at);

    // Processors online, at least 1.
    static int getCupCount();
};
