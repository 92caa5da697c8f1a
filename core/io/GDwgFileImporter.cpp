/*
 * Drives the CAD importer library for one drawing. Listing, importing and PDF export all go
 * through open(), which prepares the library, opens the drawing and keeps its handle in m_handle
 * for later calls. Listing gathers the layouts through a callback into m_layouts and sorts them,
 * importing passes the handle to GCadLayoutReader, and PDF export lets the library write the file
 * itself. The destructor undoes the two steps of open() in reverse: first the drawing, then the
 * library.
 */
#include "io/GDwgFileImporter.h"

#include "io/GCadImportLibrary.h"
#include "io/GCadLayoutReader.h"
#include "io/GCadPdfWriter.h"
#include "io/GCadProtocolExtensions.h"

#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {

const char16_t* utf16(const QString& s)
{
    // The pointer leads into the string's own buffer, so the string must stay alive and unchanged
    // for as long as the result is used.
    return reinterpret_cast<const char16_t*>(s.utf16());
}

int32_t ignoreProgress(int32_t)
{
    return 0;
}

} // namespace

GDwgFileImporter::GDwgFileImporter(const QString& fileName, GCadImportLibrary* library)
    : m_fileName(fileName), m_library(library ? library : GCadImportLibrary::real())
{
}

GDwgFileImporter::~GDwgFileImporter()
{
    // The document would otherwise stay in the library until its last user leaves.
    if (m_opened)
        m_library->close(m_handle);
    // The flag is set even when the drawing could not be opened, so the one initTeigha() call is
    // matched here in that case too.
    if (m_kitInitialised)
        m_library->unInitTeigha();
}

void GDwgFileImporter::setLayers(ICadLayers* layers)
{
    m_layers = layers;
}

bool GDwgFileImporter::open()
{
    // After a failed attempt m_opened stays false: the next call tries the drawing again but does
    // not initialise the library a second time.
    if (m_opened)
        return true;
    if (!m_kitInitialised) {
        m_library->initTeigha();
        m_kitInitialised = true;
    }
    m_library->setImportHatch(1);
    m_handle = m_library->open(utf16(m_fileName), &ignoreProgress);
    m_opened = m_handle != 0;
    if (!m_opened) {
        m_error = QString::fromUtf8(m_library->lastError());
        qWarning("Cannot open drawing %s: %s", qUtf8Printable(m_fileName), qUtf8Printable(m_error));
    }
    return m_opened;
}

int32_t GDwgFileImporter::onLayout(const char16_t* name, int32_t order, void* userData)
{
    // A static callback has no this pointer, so getLayoutNames() passes the importer as userData.
    auto* self = static_cast<GDwgFileImporter*>(userData);
    if (self && name)
        self->m_layouts.push_back({order, QString::fromUtf16(name)});
    return 0;
}

bool GDwgFileImporter::getLayoutNames(QStringList& names)
{
    if (!open())
        return false;
    // Entries of an earlier listing would otherwise be reported again. The caller's list is
    // touched only after the enumeration has succeeded.
    m_layouts.clear();
    if (m_library->enumLayouts(m_handle, &GDwgFileImporter::onLayout, this) < 0) {
        m_layouts.clear();
        return false;
    }
    // QString's operator< compares code unit by code unit.
    std::stable_sort(m_layouts.begin(), m_layouts.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        // The entries (2, "B"), (1, "Z") and (2, "A") come out as Z, A, B.
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    for (const LayoutEntry& entry : m_layouts)
        names.append(entry.name);
    return true;
}

bool GDwgFileImporter::importLayout(const QString& layoutName, ICadModel* model)
{
    // Reset before the early return, so that the count and the error text describe this call and
    // not an earlier one.
    m_skippedRecords = 0;
    m_error.clear();
    if (!model || !open())
        return false;
    const GCadLayoutReader::Result result =
        GCadLayoutReader::read(m_library, m_handle, layoutName, model, m_layers);
    // Taken over before the result is checked, so a failed import reports its skipped records as
    // well.
    m_skippedRecords = result.skippedRecords;
    if (m_skippedRecords > 0)
        qWarning("%d malformed records of %s skipped", m_skippedRecords, qUtf8Printable(m_fileName));
    if (!result.ok) {
        m_error = result.error;
        qWarning("Import of layout %s of %s failed: %s",
                 qUtf8Printable(GCadLayoutReader::isModelLayout(layoutName) ? QStringLiteral("Model")
                                                                            : layoutName),
                 qUtf8Printable(m_fileName), qUtf8Printable(result.error));
        return false;
    }
    return true;
}

bool GDwgFileImporter::exportPdf(const QString& layoutName, const QString& pdfPath)
{
    if (!open())
        return false;
    GCadPdfWriter::install();
    m_library->setImportHatch(1);
    int32_t result = 0;
    try {
        // Lives only for the export call: it is destroyed on leaving the try block, also when the
        // call throws.
        GCadProtocolExtensions extensions(m_library);
        result = m_library->exportPdf(m_handle, utf16(pdfPath), utf16(layoutName), 0, 0);
    } catch (...) {
        return false;
    }
    return result >= 0;
}
