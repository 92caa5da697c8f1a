#pragma once

#include <QString>
#include <QtPlugin>

// What a document window knows of the context object its application gives it: the document's title.
class __attribute__((visibility("default"))) IVNLDocumentContext
{
public:
    virtual ~IVNLDocumentContext() {}
    virtual QString getTitle() const = 0;
};
Q_DECLARE_INTERFACE(IVNLDocumentContext, "IVNLDocumentContext")
