/*
 * Loads one page of a PDF through the reader library and feeds its entities to a drawing model.
 * importPage() runs the whole sequence: open the document, load the page, enumerate its entities
 * into a GPdfImportContext, unload the page. The steps can also be called one by one; the page
 * queries give 0 or an empty name while no page is loaded. A page handle depends on its document,
 * so the page is always unloaded before the document is closed.
 */
#include "io/GPdfFileImporter.h"

#include "io/GPdfImportContext.h"
#include "io/GPdfIngestLibrary.h"

#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>

Q_LOGGING_CATEGORY(lcPdfImport, "contrava.io.pdfimport")

GPdfFileImporter::GPdfFileImporter(const QString& path, GPdfIngestLibrary* library)
    : m_library(library ? library : GPdfIngestLibrary::real()), m_path(path)
{
}

GPdfFileImporter::~GPdfFileImporter()
{
    unloadPage();
    closeDocument();
}

void GPdfFileImporter::setLayers(ICadLayers* layers)
{
    m_layers = layers;
}

bool GPdfFileImporter::importPage(int32_t pageIndex, ICadModel* model)
{
    // A second import starts from a fresh document instead of leaking the first one.
    unloadPage();
    closeDocument();
    if (!openDocument()) {
        qCWarning(lcPdfImport) << "Cannot open PDF" << m_path;
        return false;
    }
    if (!loadPage(pageIndex)) {
        qCWarning(lcPdfImport) << "Cannot load page" << pageIndex << "of PDF" << m_path;
        return false;
    }
    m_library->countEntity(m_page);
    m_library->countLayer(m_page);
    // With a null model the page is still loaded, so the result tells whether that was possible.
    if (model) {
        // The context is a local object that the callback receives as user data, so it is valid
        // only during the enumeration. loadPage() has already set the scale it takes.
        GPdfImportContext context(model, m_layers, m_scale);
        m_library->enumEntity(m_page, &GPdfImportContext::onEntity, &context);
    }
    // Only the page is let go. The document stays open until the next import, closeDocument() or
    // the destructor.
    unloadPage();
    return true;
}

bool GPdfFileImporter::openDocument()
{
    if (m_document)
        return true;
    const std::u16string path = m_path.toStdU16String();
    m_document = m_library->openDocument(path.c_str());
    return m_document != 0;
}

void GPdfFileImporter::closeDocument()
{
    if (m_document)
        m_library->closeDocument(m_document);
    m_document = 0;
}

int32_t GPdfFileImporter::getPageCount()
{
    // Opens the document on demand and leaves it open. A result of 0 can also mean that it could
    // not be opened.
    if (!m_document)
        openDocument();
    return m_document ? m_library->countPage(m_document) : 0;
}

bool GPdfFileImporter::loadPage(int32_t pageIndex)
{
    // A loaded page must be unloaded first, or its handle would be overwritten and lost.
    if (!m_document || m_page)
        return false;
    // The setters only store their values; they reach the library here, so a change takes effect
    // with the next page load.
    m_library->setTextMode(m_textMode);
    m_library->setImportFill(m_importFill ? 1 : 0);
    m_page = m_library->loadPage(m_document, pageIndex);
    if (m_page)
        readScaleFactor();
    m_pageIndex = pageIndex;
    return m_page != 0;
}

bool GPdfFileImporter::unloadPage()
{
    if (!m_page)
        return false;
    m_library->unLoadPage(m_page);
    m_page = 0;
    m_pageIndex = -1;
    return true;
}

int32_t GPdfFileImporter::getLayerCount()
{
    return m_page ? m_library->countLayer(m_page) : 0;
}

int32_t GPdfFileImporter::getEntityCount()
{
    return m_page ? m_library->countEntity(m_page) : 0;
}

QString GPdfFileImporter::getLayerName(int32_t index)
{
    const PdfWChar* name = m_page ? m_library->getLayerName(m_page, index) : nullptr;
    return name ? QString::fromUtf16(name) : QString();
}

void GPdfFileImporter::readScaleFactor()
{
    // The first call, without a buffer, asks for the size; the second fills a buffer of that size.
    const int32_t n = m_library->getPageCadInfo(m_document, m_page, nullptr);
    if (n <= 0)
        return;
    QByteArray info(n, '\0');
    if (m_library->getPageCadInfo(m_document, m_page, info.data()) <= 0)
        return;
    double factor = 0;
    // The page states drawing to page units and the import needs the inverse: a factor of 0.5
    // gives a scale of 2.
    if (parseScaleFactor(info, &factor))
        m_scale = 1.0 / factor;
}

bool GPdfFileImporter::parseScaleFactor(const QByteArray& info, double* factor)
{
    // The leading number of the value, as atof reads it, but always in the C locale.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    for (const QByteArray& item : info.split(';')) {
        const int eq = item.indexOf('=');
        if (eq < 0)
            continue;
        // The key matches in any case, and the first such entry decides. From
        // "LineWidthScale=2;ScaleFactor=0.5mm" the first item is passed over and the second gives
        // 0.5, as the text after the number is ignored.
        if (item.left(eq).toLower() != "scalefactor")
            continue;
        const QRegularExpressionMatch m = number.match(QString::fromLatin1(item.mid(eq + 1)));
        bool ok = false;
        const double value = m.hasMatch() ? m.captured(0).trimmed().toDouble(&ok) : 0.0;
        // The inverse is tested as well because a tiny factor such as 1e-310 is finite while its
        // inverse overflows to infinity.
        if (!ok || !std::isfinite(value) || value <= 0 || !std::isfinite(1.0 / value))
            return false;
        *factor = value;
        return true;
    }
    return false;
}
