/*
 * Opens the in-memory buffer during construction, so callers need no open().
 */
#include "GBlockMemoryStream.h"

GBlockMemoryStream::GBlockMemoryStream(QIODevice::OpenMode openMode, QObject* parent) : QBuffer(parent)
{
    open(openMode);
}
