#pragma once

#include "io/GCadImportLibrary.h"

// Holds the CAD importer's protocol extensions for a scope: released when the enumeration or export
// leaves, by return or by throw.
class GCadProtocolExtensions
{
public:
    explicit GCadProtocolExtensions(GCadImportLibrary* library) : m_library(library)
    {
        m_library->initProtocolExtensions();
    }
    ~GCadProtocolExtensions() { m_library->unInitProtocolExtensions(); }
    GCadProtocolExtensions(const GCadProtocolExtensions&) = delete;
    GCadProtocolExtensions& operator=(const GCadProtocolExtensions&) = delete;

private:
    GCadImportLibrary* m_library;
};
