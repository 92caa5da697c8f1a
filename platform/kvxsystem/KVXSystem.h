#pragma once

#include "KVXSystemExport.h"

#include <QString>

// Digests of the family's system library; lower-case hexadecimal.
class KVXSYSTEM_EXPORT KVXSystem
{
public:
    // MD5 of the text's UTF-8 bytes.
    static QString MD5(const QString& text);
    // MD5 of a file's content, read in blocks; empty when the file cannot be read.
    static QString fileMD5(const QString& path);
};
