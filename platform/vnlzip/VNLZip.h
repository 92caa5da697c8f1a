#pragma once

#include "IVNLZipFile.h"

// Whether path is a readable zip archive (an archive without entries counts).
VNLZIP_EXPORT bool isZipFile(const QString& path);

// A new zip object. text names the codec of entry names that an archive stores without the UTF-8 flag
// (for example "GBK"); empty: UTF-8.
VNLZIP_EXPORT VNLZipFilePtr createZipFile(const QString& text);
