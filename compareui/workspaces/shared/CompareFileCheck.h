#pragma once

#include "HarlLibExport.h"

#include <QString>
#include <QStringList>

// Whether the files of a comparison can be read now: a file deleted or locked after it was opened is named
// to the user, with the reason, instead of a comparison that silently does nothing.
class HARLLIB_EXPORT CompareFileCheck
{
public:
    // Why `file` cannot be read ("The file is missing.", "The file cannot be read."); empty when it can.
    static QString reasonOf(const QString& file);
    // Why the first of these files that cannot be read cannot be compared, with its path; empty when all
    // can.
    static QString problemOf(const QStringList& files);
};
