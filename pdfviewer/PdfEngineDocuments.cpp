// Opening and closing documents and pages.
#include "PdfEngine.h"
#include "PdfHandleRegistry.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

// Opens PDFs from memory or from a path, hands them and their pages out as opaque registry
// handles, and tears them down again. Both load functions fill an OpenResult through openStream
// and end in registerDocument, which records the thread's error code and makes the handle. The
// other calls turn the handle back into its record, lock the document's mutex and then test
// closed, since another thread may have closed the document in between. Pages and objects made
// from a document are listed in its children, so closing the document releases them too.
Q_LOGGING_CATEGORY(lcPdfEngine, "contrava.pdf")

namespace contrava::pdfengine {
namespace {

// One value per thread, written only by registerDocument, so a failed page load leaves it as it
// was.
thread_local long t_lastError = ErrorSuccess;

// After openStream, doc is set exactly when code is ErrorSuccess.
struct OpenResult
{
    pdf_document* doc = nullptr;
    long code = ErrorSuccess;
    char message[256] = {};
};

void keepMessage(fz_context* ctx, OpenResult* result)
{
    // strncpy adds no terminator when it cuts a long text; copying at most 255 bytes leaves the
    // last of the 256 zeroed ones to end it.
    std::strncpy(result->message, fz_caught_message(ctx), sizeof(result->message) - 1);
}

// MuPDF names the failure only in its message; an unknown or broken security handler is "unsupported
// security", everything else a format error.
long classifyOpenFailure(const char* message)
{
    const QByteArray text = QByteArray(message).toLower();
    // Lower-casing comes first, so "Encryption" and "decrypt" both match on "crypt".
    if (text.contains("crypt") || text.contains("security handler"))
        return ErrorSecurity;
    return ErrorFormat;
}

// Plain values only between fz_try and fz_catch (see ContravaMuPDF.h).
void openStream(fz_context* ctx, fz_stream* stream, const char* password, OpenResult* result)
{
    pdf_document* doc = nullptr;
    // Without fz_var the value assigned inside fz_try could be lost when MuPDF jumps to fz_catch,
    // and the document would leak.
    fz_var(doc);
    fz_try(ctx)
    {
        doc = pdf_open_document_with_stream(ctx, stream);
        // A null password is tried as the empty one. Authentication comes before the page count
        // because an encrypted file may need its key to read the page tree.
        if (pdf_needs_password(ctx, doc) && !pdf_authenticate_password(ctx, doc, password ? password : ""))
            result->code = ErrorPassword;
        else if (pdf_count_pages(ctx, doc) < 0) // loads the page tree: damaged beyond repair throws here
            result->code = ErrorFormat;
    }
    fz_catch(ctx)
    {
        // The message must be copied first: the classification reads the copy.
        keepMessage(ctx, result);
        result->code = classifyOpenFailure(result->message);
    }
    if (result->code != ErrorSuccess) {
        // A wrong password leaves an open document behind, while a failed open leaves null, which
        // MuPDF's drop functions accept.
        pdf_drop_document(ctx, doc);
        doc = nullptr;
    }
    result->doc = doc;
}

// MuPDF reads the bytes in place, so the caller must keep them valid and unchanged until the
// document is closed.
void openMemory(fz_context* ctx, const unsigned char* data, size_t size, const char* password,
                OpenResult* result)
{
    fz_stream* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) stream = fz_open_memory(ctx, data, size);
    fz_catch(ctx)
    {
        keepMessage(ctx, result);
        result->code = ErrorUnknown;
        // Returning is allowed in fz_catch, but never from inside fz_try, where it would skip the
        // unwinding of MuPDF's exception stack.
        return;
    }
    openStream(ctx, stream, password, result);
    // An opened document holds its own reference to the stream, so this gives up only ours; after
    // a failure it is the last one.
    fz_drop_stream(ctx, stream);
}

void openFile(fz_context* ctx, const char* path, const char* password, OpenResult* result)
{
    fz_stream* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) stream = fz_open_file(ctx, path);
    fz_catch(ctx)
    {
        keepMessage(ctx, result);
        // Stands only for a file that cannot be opened; errors met while parsing are classified in
        // openStream.
        result->code = ErrorFile;
        return;
    }
    openStream(ctx, stream, password, result);
    fz_drop_stream(ctx, stream);
}

const char* describe(long code)
{
    switch (code) {
    case ErrorFile:
        return "the file cannot be read";
    case ErrorFormat:
        return "not a PDF or damaged beyond repair";
    case ErrorPassword:
        return "a password is needed or the password is wrong";
    case ErrorSecurity:
        return "its security handler is not supported";
    default:
        return "the PDF engine failed";
    }
}

void* registerDocument(const OpenResult& result, const char* what)
{
    // Set before the test, so that a success also clears the code of an earlier failure.
    t_lastError = result.code;
    if (result.code != ErrorSuccess) {
        qCWarning(lcPdfEngine, "Cannot open PDF %s: %s (%s)", what, describe(result.code), result.message);
        return nullptr;
    }
    auto record = std::make_shared<DocumentRecord>();
    // The record takes over the document reference, which closeDocument drops.
    record->doc = result.doc;
    return HandleRegistry::instance().add(record);
}

struct PageLoad
{
    pdf_page* page = nullptr;
    fz_rect bounds{0, 0, 0, 0};
    fz_matrix userToFitz = fz_identity;
};

// The caller holds the document's mutex and has checked the index. On failure load->page stays
// null.
bool loadPageInto(fz_context* ctx, pdf_document* doc, int index, PageLoad* load)
{
    pdf_page* page = nullptr;
    fz_var(page);
    fz_try(ctx)
    {
        page = pdf_load_page(ctx, doc, index);
        load->bounds = pdf_bound_page(ctx, page);
        pdf_page_transform(ctx, page, nullptr, &load->userToFitz);
    }
    fz_catch(ctx)
    {
        qCWarning(lcPdfEngine, "Cannot load PDF page %d: %s", index + 1, fz_caught_message(ctx));
        // The page may have loaded before its bounds or transform threw, so it is released here.
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
        return false;
    }
    load->page = page;
    return true;
}

int countPages(fz_context* ctx, pdf_document* doc)
{
    // -1 marks an unreadable page tree. Callers compare index >= count, so even index 0 is then
    // refused.
    int count = -1;
    fz_var(count);
    fz_try(ctx) count = pdf_count_pages(ctx, doc);
    fz_catch(ctx) count = -1;
    return count;
}

// Expects a record already taken out of the registry, with the owner's mutex held. The pointer is
// nulled because another thread may still share the record, and tests it once it gets the lock.
void dropObjectRecord(fz_context* ctx, HandleRecord* record)
{
    if (record->kind == HandleKind::Page) {
        auto* page = static_cast<PageRecord*>(record);
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page->page));
        page->page = nullptr;
    } else {
        auto* object = static_cast<ObjectRecord*>(record);
        pdf_drop_obj(ctx, object->obj);
        object->obj = nullptr;
    }
}

// The children list keeps bare handles without their kind, so closeDocument tries these in turn. A
// new kind of child belongs here as well, or its objects would not be released.
HandleKind childKinds[] = {HandleKind::Page, HandleKind::Link, HandleKind::Bookmark, HandleKind::Dest,
                           HandleKind::Action};

} // namespace

bool startEngine()
{
    return mupdf::threadContext() != nullptr;
}

void freeEngineCaches()
{
    mupdf::emptyCaches();
}

void* loadMemDocument(const void* data, int size, const char* password)
{
    fz_context* ctx = mupdf::threadContext();
    OpenResult result;
    if (!ctx) {
        result.code = ErrorUnknown;
    } else if (!data || size <= 0) {
        result.code = ErrorFormat;
        std::strcpy(result.message, "no bytes");
    } else {
        openMemory(ctx, static_cast<const unsigned char*>(data), size_t(size), password, &result);
    }
    // Failures go through here too, so that lastError and the log are kept up to date.
    return registerDocument(result, "from memory");
}

void* loadDocument(const char* path, const char* password)
{
    fz_context* ctx = mupdf::threadContext();
    OpenResult result;
    if (!ctx)
        result.code = ErrorUnknown;
    else if (!path || !*path)
        result.code = ErrorFile;
    else
        openFile(ctx, path, password, &result);
    return registerDocument(result, path ? path : "(no path)");
}

long lastError()
{
    return t_lastError;
}

void closeDocument(void* document)
{
    auto& registry = HandleRegistry::instance();
    // Taking the handle out first stops new lookups; calls that already hold the record are dealt
    // with by the mutex and the closed flag.
    auto record = std::static_pointer_cast<DocumentRecord>(registry.take(document, HandleKind::Document));
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx)
        return;
    std::lock_guard lock(record->mutex);
    record->closed = true;
    // Children go before the document, because pages and objects depend on it.
    for (void* child : record->children) {
        for (HandleKind kind : childKinds) {
            if (auto taken = registry.take(child, kind)) {
                dropObjectRecord(ctx, taken.get());
                break;
            }
        }
    }
    record->children.clear();
    // The keys are addresses of objects just released and must not be matched again.
    record->objectHandles.clear();
    pdf_drop_document(ctx, record->doc);
    record->doc = nullptr;
}

int pageCount(void* document)
{
    auto record = HandleRegistry::instance().get<DocumentRecord>(document, HandleKind::Document);
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx)
        return -1;
    std::lock_guard lock(record->mutex);
    return record->closed ? -1 : countPages(ctx, record->doc);
}

unsigned long permissions(void* document)
{
    auto record = HandleRegistry::instance().get<DocumentRecord>(document, HandleKind::Document);
    fz_context* ctx = mupdf::threadContext();
    // An unknown handle gives all bits set, the same answer as an unencrypted document.
    if (!record || !ctx)
        return 0xFFFFFFFFul;
    std::lock_guard lock(record->mutex);
    if (record->closed || !record->doc->crypt)
        return 0xFFFFFFFFul;
    // Through 32 unsigned bits, a negative value is not sign-extended where long has 64: -4 gives
    // 0xFFFFFFFC.
    return static_cast<std::uint32_t>(pdf_crypt_permissions(ctx, record->doc->crypt));
}

int pageSizeByIndex(void* document, int index)
{
    auto record = HandleRegistry::instance().get<DocumentRecord>(document, HandleKind::Document);
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx)
        return -1;
    std::lock_guard lock(record->mutex);
    if (record->closed)
        return -1;
    // The two size arguments arrive by value, so there is nowhere to write the size: answer whether the
    // page exists.
    return index >= 0 && index < countPages(ctx, record->doc) ? 1 : 0;
}

void* loadPage(void* document, int index)
{
    auto doc = HandleRegistry::instance().get<DocumentRecord>(document, HandleKind::Document);
    fz_context* ctx = mupdf::threadContext();
    if (!doc || !ctx || index < 0)
        return nullptr;
    std::lock_guard lock(doc->mutex);
    if (doc->closed || index >= countPages(ctx, doc->doc))
        return nullptr;
    PageLoad load;
    if (!loadPageInto(ctx, doc->doc, index, &load))
        return nullptr;
    auto record = std::make_shared<PageRecord>();
    // The shared owner keeps the document record and its mutex alive for as long as the page
    // record exists.
    record->owner = doc;
    record->page = load.page;
    record->index = index;
    record->bounds = load.bounds;
    // Our page space: the displayed page with its origin at the bottom left, y up.
    const fz_matrix flip{1, 0, 0, -1, -load.bounds.x0, load.bounds.y1};
    // fz_concat applies its left matrix first: user space to MuPDF space, then the flip. With
    // bounds (10, 20) to (210, 320), the MuPDF point (10, 320) becomes (0, 0) and (210, 20)
    // becomes (200, 300).
    record->toPageSpace = fz_concat(load.userToFitz, flip);
    void* handle = HandleRegistry::instance().add(record);
    doc->children.push_back(handle);
    return handle;
}

void closePage(void* page)
{
    auto& registry = HandleRegistry::instance();
    auto record = std::static_pointer_cast<PageRecord>(registry.take(page, HandleKind::Page));
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx)
        return;
    std::lock_guard lock(record->owner->mutex);
    auto& children = record->owner->children;
    // Removed from the list so that closeDocument does not look for it again. Handles of links
    // found on this page stay valid until the document closes.
    children.erase(std::remove(children.begin(), children.end(), page), children.end());
    dropObjectRecord(ctx, record.get());
}

double pageWidth(void* page)
{
    auto record = HandleRegistry::instance().get<PageRecord>(page, HandleKind::Page);
    // Read without the lock, as the bounds are set before the handle is given out and not changed
    // afterwards.
    return record ? double(record->bounds.x1 - record->bounds.x0) : -1.0;
}

double pageHeight(void* page)
{
    auto record = HandleRegistry::instance().get<PageRecord>(page, HandleKind::Page);
    return record ? double(record->bounds.y1 - record->bounds.y0) : -1.0;
}

} // namespace contrava::pdfengine
