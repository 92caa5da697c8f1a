#pragma once

#include "VNLPdfViewer.h"

class KVXDiagramItem;

// The finished viewer the library offers: the PDF viewer that also finds an annotation by its ID.
class KVXPDFVIEWER_EXPORT KVXPdfViewer : public VNLPdfViewer
{
    Q_OBJECT
public:
    KVXPdfViewer();
    ~KVXPdfViewer() override;

    // The topmost annotation of the main scene with that ID, or null.
    KVXDiagramItem* findItem(int itemId) const;
};
