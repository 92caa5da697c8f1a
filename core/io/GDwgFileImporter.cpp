#include "io/GDwgFileImporter.h"

#include "io/GCadImportLibrary.h"
#include "io/GCadRecordConverter.h"

#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {

const char16_t* utf16(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

int32_t ignoreProgress(int32_t)
{
    return 0;
}

// The model space layout: an empty name or "Model" in any ASCII case.
bool isModelLayout(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("Model"), Qt::CaseInsensitive) == 0;
}

// Releases the protocol extensions when the enumeration or export leaves, by return or by throw.
class ProtocolExtensions
{
public:
    explicit ProtocolExtensions(GCadImportLibrary* library) : m_library(library)
    {
        m_library->initProtocolExtensions();
    }
    ~ProtocolExtensions() { m_library->unInitProtocolExtensions(); }
    ProtocolExtensions(const ProtocolExtensions&) = delete;
    ProtocolExtensions& operator=(const ProtocolExtensions&) = delete;

private:
    GCadImportLibrary* m_library;
};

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
    if (m_kitInitialised)
        m_library->unInitTeigha();
}

void GDwgFileImporter::setLayers(ICadLayers* layers)
{
    m_layers = layers;
}

bool GDwgFileImporter::open()
{
    if (m_opened)
        return true;
    if (!m_kitInitialised) {
        m_library->initTeigha();
        m_kitInitialised = true;
    }
    m_library->setImportHatch(1);
    m_handle = m_library->open(utf16(m_fileName), &ignoreProgress);
    m_opened = m_handle != 0;
    if (!m_opened)
        qWarning("Cannot open drawing %s", qUtf8Printable(m_fileName));
    return m_opened;
}

int32_t GDwgFileImporter::onLayout(const char16_t* name, int32_t order, void* userData)
{
    auto* self = static_cast<GDwgFileImporter*>(userData);
    if (self && name)
        self->m_layouts.push_back({order, QString::fromUtf16(name)});
    return 0;
}

bool GDwgFileImporter::getLayoutNames(QStringList& names)
{
    if (!open())
        return false;
    m_layouts.clear();
    if (m_library->enumLayouts(m_handle, &GDwgFileImporter::onLayout, this) < 0) {
        m_layouts.clear();
        return false;
    }
    // QString's operator< compares code unit by code unit.
    std::stable_sort(m_layouts.begin(), m_layouts.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    for (const LayoutEntry& entry : m_layouts)
        names.append(entry.name);
    return true;
}

bool GDwgFileImporter::importLayout(const QString& layoutName, ICadModel* model)
{
    m_skippedRecords = 0;
    if (!model || !open())
        return false;
    m_library->setImportHatch(1);

    GCadRecordConverter converter(model, m_layers);
    WQDXFRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    m_library->layer(m_handle, &buffer, &GCadRecordConverter::onRecord, &converter);

    const bool modelSpace = isModelLayout(layoutName);
    const QString layout = modelSpace ? QStringLiteral("Model") : layoutName;
    int32_t filter[100];
    for (int32_t i = 0; i < 100; ++i)
        filter[i] = i;

    int32_t result = 0;
    try {
        ProtocolExtensions extensions(m_library);
        std::memset(&buffer, 0, sizeof buffer);
        result = m_library->enumerate(m_handle, 0, &buffer, &GCadRecordConverter::onRecord, &converter,
                                      utf16(layout), modelSpace ? 0 : 100, modelSpace ? nullptr : filter);
    } catch (...) {
        m_skippedRecords = converter.skippedRecords();
        qWarning("Import of layout %s of %s failed inside the CAD importer", qUtf8Printable(layout),
                 qUtf8Printable(m_fileName));
        return false;
    }
    m_skippedRecords = converter.skippedRecords();
    if (m_skippedRecords > 0)
        qWarning("%d malformed records of %s skipped", converter.skippedRecords(),
                 qUtf8Printable(m_fileName));
    // A negative result is the library's error (unknown layout, safety limit, or the conversion stopped
    // it): the model would hold only part of the layout.
    if (result < 0 || converter.failed()) {
        qWarning("Import of layout %s of %s failed (%d): %s", qUtf8Printable(layout),
                 qUtf8Printable(m_fileName), result,
                 converter.failed() ? "the conversion failed" : "error from the CAD importer");
        return false;
    }
    return true;
}

bool GDwgFileImporter::exportPdf(const QString& layoutName, const QString& pdfPath)
{
    if (!open())
        return false;
    m_library->setImportHatch(1);
    int32_t result = 0;
    try {
        ProtocolExtensions extensions(m_library);
        result = m_library->exportPdf(m_handle, utf16(pdfPath), utf16(layoutName), 0, 0);
    } catch (...) {
        return false;
    }
    return result >= 0;
}
