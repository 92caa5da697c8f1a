#pragma once

#include "ContravaMuPDF.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace contrava::pdfengine {

// What an untyped engine handle stands for. Callers only ever see the handle's number.
enum class HandleKind
{
    Document,
    Page,
    TextPage,
    Bitmap,
    Search,
    Link,
    Bookmark,
    Dest,
    Action,
};

struct HandleRecord
{
    explicit HandleRecord(HandleKind k) : kind(k) {}
    virtual ~HandleRecord() = default;
    const HandleKind kind;
    void* id = nullptr;
};

// An open MuPDF document. Everything that reaches into it holds its mutex; once closed, every handle
// made from it (pages, links, outline entries, destinations, actions) is gone from the registry.
struct DocumentRecord : HandleRecord
{
    DocumentRecord() : HandleRecord(HandleKind::Document) {}
    std::mutex mutex;
    pdf_document* doc = nullptr;
    bool closed = false;
    std::vector<void*> children;
    // Outline entries, links, destinations and actions get one handle per object, however often asked.
    std::map<std::pair<HandleKind, pdf_obj*>, void*> objectHandles;
};

// A loaded page. bounds is the displayed page in MuPDF's space (crop box, rotation applied, y down);
// toPageSpace maps PDF user space to our page space: displayed page, points, origin bottom left.
struct PageRecord : HandleRecord
{
    PageRecord() : HandleRecord(HandleKind::Page) {}
    std::shared_ptr<DocumentRecord> owner;
    pdf_page* page = nullptr;
    int index = -1;
    fz_rect bounds{0, 0, 0, 0};
    fz_matrix toPageSpace = fz_identity;
};

// A PDF object of a document: an outline entry, a link annotation, a destination array or an action.
struct ObjectRecord : HandleRecord
{
    explicit ObjectRecord(HandleKind k) : HandleRecord(k) {}
    std::shared_ptr<DocumentRecord> owner;
    pdf_obj* obj = nullptr;
    fz_matrix toPageSpace = fz_identity; // links only
};

class HandleRegistry
{
public:
    static HandleRegistry& instance();

    // Registers a record and returns its handle. Handles are never reused.
    void* add(const std::shared_ptr<HandleRecord>& record);

    // The live record of that kind behind a handle, or null for a null, closed or foreign handle.
    std::shared_ptr<HandleRecord> find(const void* handle, HandleKind kind) const;
    template <class T> std::shared_ptr<T> get(const void* handle, HandleKind kind) const
    {
        return std::static_pointer_cast<T>(find(handle, kind));
    }

    // Removes and returns the record (null when it was not live).
    std::shared_ptr<HandleRecord> take(const void* handle, HandleKind kind);

private:
    HandleRegistry() = default;
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<HandleRecord>> m_records;
    std::uintptr_t m_next = 0x10000;
};

} // namespace contrava::pdfengine
