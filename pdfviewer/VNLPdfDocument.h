#pragma once

#include "KVXPdfViewerExport.h"
#include "VNLPdfDocumentImpl.h"
#include "VNLPdfPage.h"
#include "VNLPdfTextPage.h"

#include <QList>
#include <QString>

#include <memory>

// One opened PDF. Copies share the private block by reference count: clear() drops this copy's share,
// and the last share closes the engine document.
class KVXPDFVIEWER_EXPORT VNLPdfDocument
{
public:
    VNLPdfDocument();
    // Takes the block an owner filled (bytes, engine handle, file name).
    explicit VNLPdfDocument(VNLPdfDocumentImpl* impl);

    // The owners' sequence in one call: keep the bytes, open them with the password. The result is
    // empty when the engine refuses the file (VNLPdfCore::fPDFGetLastError says why).
    static VNLPdfDocument openMemory(const QString& fileName, const QByteArray& bytes,
                                     const QString& password = QString());

    bool isEmpty() const;
    bool isMemory() const;
    void clear();
    QString fileName() const;
    VNLPdfDocumentImpl* impl() const;
    void* handle() const;

    int pageCount() const;
    VNLPdfPage page(int index) const;
    VNLPdfTextPage textPage(int index) const;
    QList<VNLPdfTextPage> textPages(int start, int count) const;

    // The page index an outline entry or a link leads to, -1 when it leads to no page of this document.
    int resolveBookmark(void* bookmark) const;
    int resolveLink(void* link) const;

private:
    std::shared_ptr<VNLPdfDocumentImpl> d;
};
