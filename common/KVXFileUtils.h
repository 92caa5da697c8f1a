#pragma once

#include "KVXCommonExport.h"

#include <QString>

// Path and file helpers of the common utilities. None throws; failures give an empty text or false.

// The path with a trailing "/".
KVXCOMMON_EXPORT QString slash(const QString& path);
// Creates the folder with all missing parents; the path when it exists afterwards, else "".
KVXCOMMON_EXPORT QString checkDirectory(const QString& path);
// A new uniquely named folder below parent (the system temporary folder when parent is empty); "" on failure.
KVXCOMMON_EXPORT QString createTempDirectory(const QString& parent);
// MD5 of the file's content as 32 lower-case hexadecimal characters; "" when it cannot be read.
KVXCOMMON_EXPORT QString getFileMD5(const QString& fileName);
// "major.minor.patch.build" of the running program's build for its own executable; "" for any other file
// (Linux executables carry no version resource).
KVXCOMMON_EXPORT QString GetFileVertion(QString fileName);
// Creates an empty file; true only when this call created it (false when it exists or cannot be made).
KVXCOMMON_EXPORT bool createFile(const QString& fileName);
