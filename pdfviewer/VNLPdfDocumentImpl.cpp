#include "VNLPdfDocumentImpl.h"

#include "VNLPdfCore.h"

VNLPdfDocumentImpl::VNLPdfDocumentImpl() = default;

VNLPdfDocumentImpl::~VNLPdfDocumentImpl()
{
    // Before the bytes go: the engine may still read from them until the document is closed.
    if (document)
        VNLPdfCore::getInstance()->fPDFCloseDocument(document);
    document = nullptr;
}
