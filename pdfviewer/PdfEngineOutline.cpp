// Links, outline entries, destinations and actions, read from the PDF objects themselves so a /Dest and
// a go-to action stay apart.
#include "PdfEngine.h"
#include "PdfHandleRegistry.h"
#include "VNLPdfRect.h"

#include <QString>

#include <cstring>

namespace contrava::pdfengine {
namespace {

// Action types as the callers number them.
enum ActionType : unsigned
{
    // Also the answer for an action whose type is missing or cannot be read.
    ActionUnsupported = 0,
    ActionGoTo = 1,
    ActionRemoteGoTo = 2,
    ActionUri = 3,
    ActionLaunch = 4,
    ActionEmbeddedGoTo = 5,
};

std::shared_ptr<ObjectRecord> findObject(void* handle, HandleKind kind)
{
    return HandleRegistry::instance().get<ObjectRecord>(handle, kind);
}

// The handle of an object of a document; made once, then the same handle for the same object.
// Called with the document's mutex held.
void* objectHandle(fz_context* ctx, const std::shared_ptr<DocumentRecord>& doc, HandleKind kind, pdf_obj* obj,
                   const fz_matrix& toPageSpace = fz_identity)
{
    // A null object passes through as a null handle, so callers need not test the result of their
    // lookup.
    if (!obj || doc->closed)
        return nullptr;
    // The kind is part of the key because a record has one fixed kind and lookups ask for it; one
    // object used in two roles needs two handles.
    const auto key = std::make_pair(kind, obj);
    const auto it = doc->objectHandles.find(key);
    if (it != doc->objectHandles.end())
        return it->second;
    auto record = std::make_shared<ObjectRecord>(kind);
    record->owner = doc;
    // The lookups return borrowed objects. This reference keeps the object alive until
    // dropObjectRecord, and also keeps its address, which is part of the key, from being reused by
    // another object.
    record->obj = pdf_keep_obj(ctx, obj);
    // Stored only when the record is made; a later call for the same object returns the first
    // handle with its first matrix.
    record->toPageSpace = toPageSpace;
    void* handle = HandleRegistry::instance().add(record);
    // Listed in children so that closeDocument can release it, and in objectHandles so that the
    // next call finds it.
    doc->children.push_back(handle);
    doc->objectHandles.emplace(key, handle);
    return handle;
}

// Plain values only between fz_try and fz_catch (see ContravaMuPDF.h).
// Entries are resolved, so one object reached two ways is one object.
pdf_obj* dictEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key, bool dictOnly)
{
    // Returns a borrowed object, or null for an entry that is missing, of the wrong type or
    // unreadable. dictOnly suits outline entries and actions; otherwise the forms a destination
    // can take are accepted.
    pdf_obj* value = nullptr;
    fz_var(value);
    fz_try(ctx)
    {
        value = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, dict, key));
        if (dictOnly ? !pdf_is_dict(ctx, value)
                     : !pdf_is_dict(ctx, value) && !pdf_is_array(ctx, value) && !pdf_is_name(ctx, value) &&
                           !pdf_is_string(ctx, value))
            value = nullptr;
    }
    fz_catch(ctx) value = nullptr;
    return value;
}

// A destination as it stands (array, name or string) to its explicit array.
pdf_obj* explicitDest(fz_context* ctx, pdf_document* doc, pdf_obj* given)
{
    pdf_obj* dest = given;
    fz_var(dest);
    pdf_obj* array = nullptr;
    fz_var(array);
    fz_try(ctx)
    {
        // A named destination is looked up in the document. For example, a name may lead to a
        // dictionary whose D entry holds [page /Fit], and that array is the result.
        if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest))
            dest = pdf_lookup_dest(ctx, doc, dest);
        if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        dest = pdf_resolve_indirect_chain(ctx, dest);
        // An empty array is refused, since pageOfDest reads the first element.
        if (pdf_is_array(ctx, dest) && pdf_array_len(ctx, dest) > 0)
            array = dest;
    }
    fz_catch(ctx) array = nullptr;
    return array;
}

unsigned typeOfAction(fz_context* ctx, pdf_obj* action)
{
    unsigned type = ActionUnsupported;
    fz_var(type);
    fz_try(ctx)
    {
        // A missing S matches none of the tests: pdf_name_eq is false for it and pdf_to_name gives
        // an empty text.
        pdf_obj* s = pdf_dict_get(ctx, action, PDF_NAME(S));
        if (pdf_name_eq(ctx, s, PDF_NAME(GoTo)))
            type = ActionGoTo;
        else if (pdf_name_eq(ctx, s, PDF_NAME(GoToR)))
            type = ActionRemoteGoTo;
        else if (pdf_name_eq(ctx, s, PDF_NAME(URI)))
            type = ActionUri;
        else if (pdf_name_eq(ctx, s, PDF_NAME(Launch)))
            type = ActionLaunch;
        else if (std::strcmp(pdf_to_name(ctx, s), "GoToE") == 0)
            type = ActionEmbeddedGoTo;
    }
    fz_catch(ctx) type = ActionUnsupported;
    return type;
}

int pageOfDest(fz_context* ctx, pdf_document* doc, pdf_obj* dest)
{
    int page = -1;
    fz_var(page);
    fz_try(ctx)
    {
        // The first element names the page. [4 /Fit] gives 4 directly, while a page object is
        // searched for in the page tree; both count from 0.
        pdf_obj* target = pdf_array_get(ctx, dest, 0);
        // Remote destinations name the page by number; local ones by the page object.
        page = pdf_is_int(ctx, target) ? pdf_to_int(ctx, target) : pdf_lookup_page_number(ctx, doc, target);
    }
    fz_catch(ctx) page = -1;
    return page;
}

pdf_obj* firstOutlineEntry(fz_context* ctx, pdf_document* doc)
{
    pdf_obj* first = nullptr;
    fz_var(first);
    fz_try(ctx)
    {
        // A document without an outline yields null at each step here, not an error, and so ends
        // as a null entry.
        pdf_obj* outlines = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Outlines");
        first = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, outlines, PDF_NAME(First)));
        if (!pdf_is_dict(ctx, first))
            first = nullptr;
    }
    fz_catch(ctx) first = nullptr;
    return first;
}

bool isLink(fz_context* ctx, pdf_obj* annot)
{
    bool link = false;
    fz_var(link);
    fz_try(ctx) link = pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link));
    fz_catch(ctx) link = false;
    return link;
}

// The annotation list of a page, and its length.
pdf_obj* pageAnnots(fz_context* ctx, pdf_page* page, int* count)
{
    // When the list is missing or unreadable the count is 0, so a caller that loops up to the
    // count does not touch the list.
    pdf_obj* annots = nullptr;
    fz_var(annots);
    *count = 0;
    fz_try(ctx)
    {
        annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
        *count = pdf_array_len(ctx, annots);
    }
    fz_catch(ctx)* count = 0;
    return annots;
}

pdf_obj* arrayItem(fz_context* ctx, pdf_obj* array, int i)
{
    pdf_obj* item = nullptr;
    fz_var(item);
    // Resolved, so that enumerating a page again finds the same object and objectHandle returns
    // the same link handle.
    fz_try(ctx) item = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, array, i));
    fz_catch(ctx) item = nullptr;
    return item;
}

bool annotRect(fz_context* ctx, pdf_obj* annot, fz_rect* rect)
{
    bool ok = false;
    fz_var(ok);
    fz_try(ctx)
    {
        pdf_obj* r = pdf_dict_get(ctx, annot, PDF_NAME(Rect));
        // Only an array of exactly four elements is converted; otherwise *rect is left unwritten
        // and the caller must not use it.
        ok = pdf_is_array(ctx, r) && pdf_array_len(ctx, r) == 4;
        if (ok)
            *rect = pdf_to_rect(ctx, r);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

const char* textEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key, int* length, bool decode)
{
    // The returned text belongs to the PDF object, so it must be used or copied while the
    // document's mutex is held.
    const char* text = nullptr;
    fz_var(text);
    *length = 0;
    fz_try(ctx)
    {
        pdf_obj* value = pdf_dict_get(ctx, dict, key);
        if (decode) {
            // Decoded to UTF-8; a missing entry gives an empty text, not null.
            text = pdf_to_text_string(ctx, value);
            *length = int(std::strlen(text));
        } else if (pdf_is_string(ctx, value)) {
            // The raw bytes may contain zeros, so the length comes from the object, not from
            // strlen.
            text = pdf_to_str_buf(ctx, value);
            *length = int(pdf_to_str_len(ctx, value));
        }
    }
    fz_catch(ctx) text = nullptr;
    return text;
}

// The document behind a handle, and the object record, when the object belongs to that document.
struct Owned
{
    // Both members are set or both are empty, so callers test object alone.
    std::shared_ptr<DocumentRecord> doc;
    std::shared_ptr<ObjectRecord> object;
};

Owned ownedBy(void* document, void* handle, HandleKind kind)
{
    auto object = findObject(handle, kind);
    if (!object)
        return {};
    // A null document skips the ownership check; linkAction and bookmarkAction, which get no
    // document from their callers, rely on this.
    if (document && HandleRegistry::instance().find(document, HandleKind::Document) != object->owner)
        return {};
    return {object->owner, object};
}

// Looks key up in the object behind handle and hands out the entry as a handle of kind `as`.
void* entryHandle(void* document, void* handle, HandleKind kind, pdf_obj* key, HandleKind as)
{
    Owned owned = ownedBy(document, handle, kind);
    fz_context* ctx = mupdf::threadContext();
    if (!owned.object || !ctx)
        return nullptr;
    std::lock_guard lock(owned.doc->mutex);
    // The document or object may have been released while this call waited for the lock.
    if (!owned.object->obj)
        return nullptr;
    pdf_obj* entry = dictEntry(ctx, owned.object->obj, key, as != HandleKind::Dest);
    // Reduced to the array before the handle is made, so each Dest handle stands for a non-empty
    // explicit array, and two names for the same array share one handle.
    if (entry && as == HandleKind::Dest)
        entry = explicitDest(ctx, owned.doc->doc, entry);
    return objectHandle(ctx, owned.doc, as, entry);
}

} // namespace

bool enumerateLinks(void* page, int* startPos, void** link)
{
    auto source = HandleRegistry::instance().get<PageRecord>(page, HandleKind::Page);
    fz_context* ctx = mupdf::threadContext();
    if (!source || !ctx || !startPos || !link)
        return false;
    std::lock_guard lock(source->owner->mutex);
    if (!source->page)
        return false;
    int count = 0;
    pdf_obj* annots = pageAnnots(ctx, source->page, &count);
    // *startPos is the caller's cursor, and a negative one counts as 0. With the annotations Link,
    // Widget, Link and a start of 0, the first call returns item 0 and sets 1, the second skips
    // the widget, returns item 2 and sets 3, and the third returns false.
    for (int i = std::max(*startPos, 0); i < count; ++i) {
        pdf_obj* annot = arrayItem(ctx, annots, i);
        if (annot && isLink(ctx, annot)) {
            *link = objectHandle(ctx, source->owner, HandleKind::Link, annot, source->toPageSpace);
            *startPos = i + 1;
            return *link != nullptr;
        }
    }
    return false;
}

bool linkRect(void* link, VNLPdfRect* rect)
{
    auto record = findObject(link, HandleKind::Link);
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx || !rect)
        return false;
    std::lock_guard lock(record->owner->mutex);
    fz_rect r;
    if (!record->obj || !annotRect(ctx, record->obj, &r))
        return false;
    // From user space to our page space, with MuPDF returning ordered corners even after a flip or
    // turn. On an unrotated page whose box starts at (10, 20), the rectangle [110 220 160 240]
    // becomes left 100, right 150, bottom 200, top 220.
    r = fz_transform_rect(r, record->toPageSpace);
    rect->left = r.x0;
    rect->right = r.x1;
    // y points up in page space, so the smaller y is the bottom.
    rect->bottom = r.y0;
    rect->top = r.y1;
    return true;
}

void* linkDest(void* document, void* link)
{
    // Finds only a destination held by the link itself; one held by its action is reached through
    // linkAction and actionDest.
    return entryHandle(document, link, HandleKind::Link, PDF_NAME(Dest), HandleKind::Dest);
}

void* linkAction(void* link)
{
    return entryHandle(nullptr, link, HandleKind::Link, PDF_NAME(A), HandleKind::Action);
}

void* bookmarkFirstChild(void* document, void* bookmark)
{
    // A null bookmark stands for the root, whose first child is read from the document's outline
    // below.
    if (bookmark)
        return entryHandle(document, bookmark, HandleKind::Bookmark, PDF_NAME(First), HandleKind::Bookmark);
    auto doc = HandleRegistry::instance().get<DocumentRecord>(document, HandleKind::Document);
    fz_context* ctx = mupdf::threadContext();
    if (!doc || !ctx)
        return nullptr;
    std::lock_guard lock(doc->mutex);
    if (doc->closed)
        return nullptr;
    pdf_obj* first = firstOutlineEntry(ctx, doc->doc);
    return objectHandle(ctx, doc, HandleKind::Bookmark, first);
}

void* bookmarkNextSibling(void* document, void* bookmark)
{
    void* next = entryHandle(document, bookmark, HandleKind::Bookmark, PDF_NAME(Next), HandleKind::Bookmark);
    // Comparing handles is enough, since objectHandle gives one object of one kind the same handle
    // each time.
    return next == bookmark ? nullptr : next; // an entry that names itself as next would never end
}

unsigned bookmarkTitle(void* bookmark, void* buffer, unsigned long length)
{
    auto record = findObject(bookmark, HandleKind::Bookmark);
    fz_context* ctx = mupdf::threadContext();
    if (!record || !ctx)
        return 0xFFFFFFFFu;
    QString title;
    {
        // The lock covers the copy into the QString, because the UTF-8 text belongs to the PDF
        // object; the rest works on our own copy.
        std::lock_guard lock(record->owner->mutex);
        int size = 0;
        const char* utf8 = record->obj ? textEntry(ctx, record->obj, PDF_NAME(Title), &size, true) : nullptr;
        title = QString::fromUtf8(utf8, utf8 ? size : 0);
    }
    // UTF-16LE with its terminating NUL; the caller asks for the size first, then passes a buffer.
    const unsigned long needed = (unsigned long)(title.size() + 1) * 2;
    // A buffer that is too short is left untouched and the needed size still returned. "Ab" needs
    // (2 + 1) * 2 = 6 bytes, an empty title 2.
    if (buffer && length >= needed) {
        auto* out = static_cast<unsigned char*>(buffer);
        // The loop runs one step past the text to write the terminating zero unit.
        for (int i = 0; i <= title.size(); ++i) {
            const ushort unit = i < title.size() ? title.at(i).unicode() : 0;
            // Written byte by byte, so neither the host's byte order nor the buffer's alignment
            // matters: 0x20AC is stored as AC 20.
            out[2 * i] = unit & 0xFF;
            out[2 * i + 1] = unit >> 8;
        }
    }
    return unsigned(needed);
}

void* bookmarkDest(void* document, void* bookmark)
{
    return entryHandle(document, bookmark, HandleKind::Bookmark, PDF_NAME(Dest), HandleKind::Dest);
}

void* bookmarkAction(void* bookmark)
{
    return entryHandle(nullptr, bookmark, HandleKind::Bookmark, PDF_NAME(A), HandleKind::Action);
}

unsigned actionType(void* action)
{
    auto record = findObject(action, HandleKind::Action);
    fz_context* ctx = mupdf::threadContext();
    // All bits set means an unknown handle or no engine; a known action of another type gives
    // ActionUnsupported.
    if (!record || !ctx)
        return 0xFFFFFFFFu;
    std::lock_guard lock(record->owner->mutex);
    return record->obj ? typeOfAction(ctx, record->obj) : ActionUnsupported;
}

void* actionDest(void* document, void* action)
{
    // actionType has released the document's lock on return, before entryHandle takes it. An
    // unknown handle matches neither type and ends as null.
    const unsigned type = actionType(action);
    if (type != ActionGoTo && type != ActionRemoteGoTo)
        return nullptr;
    return entryHandle(document, action, HandleKind::Action, PDF_NAME(D), HandleKind::Dest);
}

unsigned actionUriPath(void* document, void* action, void* buffer, unsigned long length)
{
    Owned owned = ownedBy(document, action, HandleKind::Action);
    fz_context* ctx = mupdf::threadContext();
    if (!owned.object || !ctx)
        return 0xFFFFFFFFu;
    // Held to the end, since uri points into the object until it has been copied.
    std::lock_guard lock(owned.doc->mutex);
    if (!owned.object->obj || typeOfAction(ctx, owned.object->obj) != ActionUri)
        return 0;
    int size = 0;
    const char* uri = textEntry(ctx, owned.object->obj, PDF_NAME(URI), &size, false);
    if (!uri)
        return 0;
    // The size counts the terminating zero, so a URI of 18 bytes returns 19. A result of 0
    // therefore means that there is no URI, not an empty one.
    const unsigned long needed = (unsigned long)size + 1;
    if (buffer && length >= needed) {
        // Copied as raw bytes without any decoding.
        std::memcpy(buffer, uri, size_t(size));
        static_cast<char*>(buffer)[size] = 0;
    }
    return unsigned(needed);
}

unsigned destPageIndex(void* document, void* dest)
{
    Owned owned = ownedBy(document, dest, HandleKind::Dest);
    fz_context* ctx = mupdf::threadContext();
    if (!owned.object || !ctx)
        return 0xFFFFFFFFu;
    std::lock_guard lock(owned.doc->mutex);
    if (!owned.object->obj)
        return 0xFFFFFFFFu;
    // A page that cannot be found is -1, which turns into 0xFFFFFFFF, the same answer as for an
    // unknown handle.
    return unsigned(pageOfDest(ctx, owned.doc->doc, owned.object->obj));
}

} // namespace contrava::pdfengine
