/*
 * Carries one PDF document from creation to the saved file. Each page writes itself with this
 * writer as its target and reaches the document, the current page and the library through it. The
 * document handle stays valid after saving, until the next writeDocument() or the destructor
 * releases it.
 */
#include "io/GPdfDocWriter.h"

#include "io/GPdfForgeLibrary.h"

#include <QLoggingCategory>
#include <QSysInfo>

Q_LOGGING_CATEGORY(lcPdfExport, "contrava.io.pdfexport")

namespace {

// The computer name as the author, at most 259 characters like the system call's buffer allows.
QString computerName()
{
    return QSysInfo::machineHostName().left(259);
}

} // namespace

GPdfDocWriter::GPdfDocWriter(GPdfForgeLibrary* library)
    : m_library(library ? library : GPdfForgeLibrary::real())
{
}

GPdfDocWriter::~GPdfDocWriter()
{
    release();
}

void GPdfDocWriter::release()
{
    if (m_document)
        m_library->releaseDocument(m_document);
    // Cleared so that a later call, such as the one from the destructor, does not release the same
    // document twice.
    m_document = 0;
    m_page = 0;
}

bool GPdfDocWriter::writeDocument(const GPdfPageList& pages, const QString& path)
{
    // A writer used again drops its former document here; otherwise the handle would be
    // overwritten and the document never released.
    release();
    m_document = m_library->createDocument();
    for (const auto& page : pages)
        page->write(*this);
    return save(path);
}

bool GPdfDocWriter::save(const QString& path)
{
    const QString author = computerName();
    if (m_document) {
        if (!m_title.isEmpty())
            m_library->setDocumentInfoEntry(m_document, "Title", m_title);
        m_library->setDocumentInfoEntry(m_document, "Author", author);
        m_library->setDocumentInfoEntry(m_document, "Creator", QStringLiteral("HarlPDF"));
        m_library->setDocumentInfoEntry(m_document, "Producer", QStringLiteral("HarlPDF"));
    }
    // A named copy, because the pointer from c_str() has to stay valid during the save call.
    const std::u16string file = path.toStdU16String();
    const bool saved = m_library->saveDocument(m_document, file.c_str()) != 0;
    if (!saved)
        qCWarning(lcPdfExport) << "PDF export to" << path << "failed";
    return saved;
}
