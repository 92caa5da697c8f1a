#pragma once

#include "KVXPdfViewerExport.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

// The private block of an open document. Owners fill it directly: the file's bytes (the engine reads
// from them while the document is open), the engine handle and the file name.
struct KVXPDFVIEWER_EXPORT VNLPdfDocumentImpl
{
    VNLPdfDocumentImpl();
    // Closes the engine document if the owner has not (closing twice is harmless).
    ~VNLPdfDocumentImpl();
    VNLPdfDocumentImpl(const VNLPdfDocumentImpl&) = delete;
    VNLPdfDocumentImpl& operator=(const VNLPdfDocumentImpl&) = delete;

    QByteArray bytes;
    void* document = nullptr;
    QString fileName;
    QMutex mutex;
};
