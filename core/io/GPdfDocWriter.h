#pragma once

#include "HarlLibExport.h"

#include "io/GPdfPage.h"

#include <QString>

#include <cstdint>

class GPdfForgeLibrary;

// The writer state of one PDF document: the document and page being written and the title. The document
// is released when the writer goes.
class HARLLIB_EXPORT GPdfDocWriter
{
public:
    // library: the calls to make, null for the real library; not owned.
    explicit GPdfDocWriter(GPdfForgeLibrary* library = nullptr);
    ~GPdfDocWriter();
    GPdfDocWriter(const GPdfDocWriter&) = delete;
    GPdfDocWriter& operator=(const GPdfDocWriter&) = delete;

    // Creates the document, writes every page in order and saves it; the result of the save.
    bool writeDocument(const GPdfPageList& pages, const QString& path);
    // Sets the document information (when there is a document) and saves; true when the file was written.
    bool save(const QString& path);

    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    int32_t document() const { return m_document; }
    int32_t page() const { return m_page; }
    void setPage(int32_t page) { m_page = page; }
    GPdfForgeLibrary* library() const { return m_library; }

private:
    void release();

    GPdfForgeLibrary* m_library;
    int32_t m_document = 0;
    int32_t m_page = 0;
    QString m_title;
};
