#include "PdfIngest.h"

#include "PdfIngestLog.h"
#include "PdfRecordDevice.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

using contrava::pdfingest::PdfPageRecords;
using contrava::pdfingest::PdfRecordSink;

namespace {

struct Document
{
    pdf_document* doc = nullptr;
    bool repaired = false; // MuPDF rebuilt a damaged file: what it found may not be all the file held
    std::mutex lock;       // one thread reads the document at a time
};

struct Registry
{
    std::mutex lock;
    int32_t nextId = 1;
    std::map<int32_t, std::shared_ptr<Document>> documents;
    std::map<int32_t, std::shared_ptr<PdfPageRecords>> pages;

    int32_t newId()
    {
        if (nextId <= 0)
            nextId = 1;
        return nextId++;
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

thread_local int32_t t_textMode = 2;
thread_local bool t_importFill = true;

std::shared_ptr<Document> findDocument(int32_t id)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.documents.find(id);
    return it == r.documents.end() ? nullptr : it->second;
}

std::shared_ptr<PdfPageRecords> findPage(int32_t id)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.pages.find(id);
    return it == r.pages.end() ? nullptr : it->second;
}

// ---- MuPDF calls: plain values only between fz_try and fz_catch ----

enum OpenResult
{
    OpenOk,
    OpenFailed,
    OpenEncrypted
};

OpenResult openPdf(fz_context* ctx, const char* path, pdf_document** out, bool* repaired, char* error,
                   size_t errorSize)
{
    pdf_document* volatile doc = nullptr;
    volatile OpenResult result = OpenFailed;
    fz_var(doc);
    fz_try(ctx)
    {
        doc = pdf_open_document(ctx, path);
        if (pdf_needs_password(ctx, doc)) {
            result = OpenEncrypted;
        } else {
            const int pages = pdf_count_pages(ctx, doc); // damaged files are repaired here, or fail
            *repaired = pdf_was_repaired(ctx, doc) != 0;
            if (*repaired && pages == 0)
                std::snprintf(error, errorSize, "the file is damaged; no page could be read");
            else
                result = OpenOk;
        }
    }
    fz_catch(ctx)
    {
        std::snprintf(error, errorSize, "%s", fz_caught_message(ctx));
        result = OpenFailed;
    }
    if (result != OpenOk && doc) {
        pdf_drop_document(ctx, doc);
        doc = nullptr;
    }
    *out = doc;
    return result;
}

int countPages(fz_context* ctx, pdf_document* doc)
{
    volatile int count = 0;
    fz_try(ctx) count = pdf_count_pages(ctx, doc);
    fz_catch(ctx) count = 0;
    return count;
}

void readCadInfo(fz_context* ctx, pdf_page* page, PdfPageRecords* records)
{
    pdf_obj* info = pdf_dict_getp(ctx, page->obj, "PieceInfo/" PDF_CAD_INFO_KEY "/Private");
    if (!pdf_is_string(ctx, info))
        return;
    size_t length = 0;
    const char* bytes = pdf_to_string(ctx, info, &length);
    try {
        records->cadInfo.assign(bytes, length);
    } catch (...) {
        records->cadInfo.clear();
    }
}

bool runPage(fz_context* ctx, pdf_document* doc, int index, PdfRecordSink* sink, char* error,
             size_t errorSize)
{
    fz_page* volatile page = nullptr;
    fz_device* volatile dev = nullptr;
    volatile bool ok = false;
    fz_var(page);
    fz_var(dev);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, &doc->super, index);
        pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
        fz_rect mediabox;
        fz_matrix pageCtm;
        pdf_page_transform(ctx, pdfPage, &mediabox, &pageCtm);
        dev = contrava::pdfingest::newRecordDevice(ctx, sink);
        // The inverse page transform gives PDF user space, y up, whatever the rotation and media box.
        fz_run_page(ctx, page, dev, fz_invert_matrix(pageCtm), nullptr);
        fz_close_device(ctx, dev);
        readCadInfo(ctx, pdfPage, sink->records);
        ok = true;
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx)
    {
        std::snprintf(error, errorSize, "%s", fz_caught_message(ctx));
        ok = false;
    }
    return ok;
}

QString fromWide(const PdfWChar* path)
{
    return path ? QString::fromUtf16(path) : QString();
}

} // namespace

extern "C" {

int32_t PDF_OpenDocument(const PdfWChar* path)
{
    const QString file = fromWide(path);
    fz_context* ctx = contrava::mupdf::threadContext();
    if (file.isEmpty() || !ctx) {
        qCWarning(lcPdfIngest) << "Cannot open PDF: no path or no MuPDF context";
        return 0;
    }
    if (!QFile::exists(file)) {
        qCWarning(lcPdfIngest) << "Cannot open PDF" << file << ": the file does not exist";
        return 0;
    }
    char error[256] = "";
    pdf_document* doc = nullptr;
    bool repaired = false;
    const OpenResult result =
        openPdf(ctx, QFile::encodeName(file).constData(), &doc, &repaired, error, sizeof error);
    if (result == OpenEncrypted) {
        qCWarning(lcPdfIngest) << "Cannot open PDF" << file << ": it is encrypted and needs a password";
        return 0;
    }
    if (result != OpenOk) {
        qCWarning(lcPdfIngest) << "Cannot open PDF" << file << ":" << error;
        return 0;
    }
    auto document = std::make_shared<Document>();
    document->doc = doc;
    document->repaired = repaired;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const int32_t id = r.newId();
    r.documents[id] = std::move(document);
    return id;
}

void PDF_CloseDocument(int32_t document)
{
    std::shared_ptr<Document> doc;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto it = r.documents.find(document);
        if (it == r.documents.end())
            return;
        doc = it->second;
        r.documents.erase(it);
    }
    std::lock_guard<std::mutex> guard(doc->lock);
    if (fz_context* ctx = contrava::mupdf::threadContext())
        pdf_drop_document(ctx, doc->doc);
    doc->doc = nullptr;
}

int32_t PDF_CountPage(int32_t document)
{
    const std::shared_ptr<Document> doc = findDocument(document);
    fz_context* ctx = contrava::mupdf::threadContext();
    if (!doc || !ctx)
        return 0;
    std::lock_guard<std::mutex> guard(doc->lock);
    return doc->doc ? countPages(ctx, doc->doc) : 0;
}

void PDF_SetTextMode(int32_t mode)
{
    t_textMode = mode;
}

void PDF_SetImportFill(int32_t importFill)
{
    t_importFill = importFill != 0;
}

int32_t PDF_LoadPage(int32_t document, int32_t pageIndex)
{
    const std::shared_ptr<Document> doc = findDocument(document);
    fz_context* ctx = contrava::mupdf::threadContext();
    if (!doc || !ctx) {
        qCWarning(lcPdfIngest) << "Cannot load PDF page" << pageIndex << ": no such document";
        return 0;
    }
    auto records = std::make_shared<PdfPageRecords>();
    records->documentId = document;
    {
        std::lock_guard<std::mutex> guard(doc->lock);
        const int count = doc->doc ? countPages(ctx, doc->doc) : 0;
        if (pageIndex < 0 || pageIndex >= count) {
            qCWarning(lcPdfIngest) << "Cannot load PDF page" << pageIndex << ": the document has" << count
                                   << "pages";
            return 0;
        }
        PdfRecordSink sink;
        sink.records = records.get();
        sink.textMode = t_textMode;
        sink.importFill = t_importFill;
        char error[256] = "";
        if (!runPage(ctx, doc->doc, pageIndex, &sink, error, sizeof error)) {
            qCWarning(lcPdfIngest) << "Cannot load PDF page" << pageIndex << ":" << error;
            return 0;
        }
        if (sink.failed) {
            qCWarning(lcPdfIngest) << "Cannot load PDF page" << pageIndex
                                   << ": out of memory while reading its content";
            return 0;
        }
        // A repaired file whose page gave nothing lost what the page held: that is no empty page.
        if (doc->repaired && records->count() == 0) {
            qCWarning(lcPdfIngest) << "Cannot load PDF page" << pageIndex
                                   << ": the file is damaged; 0 entities read";
            return 0;
        }
        if (doc->repaired)
            qCWarning(lcPdfIngest).noquote()
                << QStringLiteral("PDF page %1: the file is damaged; %2 entities read")
                       .arg(pageIndex)
                       .arg(records->count());
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const int32_t id = r.newId();
    r.pages[id] = std::move(records);
    return id;
}

void PDF_UnLoadPage(int32_t page)
{
    std::shared_ptr<PdfPageRecords> records;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.pages.erase(page);
}

int32_t PDF_GetPageCadInfo(int32_t document, int32_t page, char* buffer)
{
    const std::shared_ptr<PdfPageRecords> records = findPage(page);
    if (!records || records->documentId != document)
        return 0;
    const int32_t length = int32_t(records->cadInfo.size());
    if (buffer && length > 0)
        std::memcpy(buffer, records->cadInfo.data(), size_t(length));
    return length;
}

int32_t PDF_CountEntity(int32_t page)
{
    const std::shared_ptr<PdfPageRecords> records = findPage(page);
    return records ? records->count() : 0;
}

int32_t PDF_CountLayer(int32_t page)
{
    const std::shared_ptr<PdfPageRecords> records = findPage(page);
    return records ? records->layerCount() : 0;
}

const PdfWChar* PDF_GetLayerName(int32_t page, int32_t index)
{
    const std::shared_ptr<PdfPageRecords> records = findPage(page);
    return records ? records->layerName(index) : nullptr;
}

int32_t PDF_EnumEntity(int32_t page, PdfEntityCallback callback, void* userData)
{
    const std::shared_ptr<PdfPageRecords> records = findPage(page);
    if (!records)
        return -1;
    int32_t handed = 0;
    for (int32_t i = 0; i < records->count(); ++i) {
        ++handed;
        if (callback && !callback(&records->entity(i), userData))
            break;
    }
    return handed;
}

} // extern "C"
