/*
 * Tests a path with QuaZip, falling back to the empty-archive check, and hands out zip objects
 * behind the interface pointer.
 */
#include "VNLZip.h"

#include "VNLZipFile.h"

#include <quazip.h>

IVNLZipFile::~IVNLZipFile() = default;

bool isZipFile(const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return VNLZipFile::isEmptyArchive(path);
    zip.close();
    return true;
}

VNLZipFilePtr createZipFile(const QString& text)
{
    return VNLZipFilePtr(new VNLZipFile(text));
}
