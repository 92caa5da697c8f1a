/*
 * Implements the importer's C interface on top of a process-wide table that maps integer handles
 * to loaded drawings. An open loads the file first and registers it afterwards; the calls that
 * read a drawing look its handle up and hold a shared reference while they work, so a close on
 * another thread cannot free it under them. Failure and warning texts, the hatch switch and the
 * text measure belong to the calling thread, while the PDF writer and the shape drawer are shared
 * by all threads under the table's lock.
 */
#include "WQCADImporter.h"

#include "CadImportLog.h"
#include "DwgConverter.h"
#include "DxfEnumerator.h"
#include "DxfLoader.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <string>

using wqcad::DxfDocument;

namespace {

// Process-wide state; the mutex guards all the other fields. It is held only for short lookups and
// changes, not while a file loads or a callback runs, because a callback that calls back into this
// interface would otherwise deadlock on it.
struct Registry
{
    QMutex mutex;
    int users = 0;
    // Counted apart from users: bringing this to 0 leaves the open documents alone.
    int extensions = 0;
    // Stays in 1 to INT32_MAX - 1, since 0 means a failed open and negative values are error
    // codes.
    int32_t nextHandle = 1;
    // The documents are const once they are in here, which lets several enumerations read one
    // without the lock.
    std::map<int32_t, std::shared_ptr<const DxfDocument>> documents;
    WQDXFPdfWriterProc pdfWriter = nullptr;
    void* pdfUser = nullptr;
    WQDXFShapeProc shapeProc = nullptr;
    void* shapeUser = nullptr;
};

// Never destroyed: a drawing may still be closed on a worker thread while the process exits, after the
// static objects are gone; what is open then goes with the process.
Registry& registry()
{
    // The language makes this first initialisation thread-safe, so threads that arrive together
    // get the same registry.
    static Registry* const r = new Registry;
    return *r;
}

// Being per thread, a failure on a worker can only be read on that worker, and no lock is needed.
thread_local std::string t_lastError;
thread_local std::string t_lastWarning;
thread_local bool t_importHatch = true;
thread_local WQDXFTextMeasureProc t_textMeasure = nullptr;
thread_local void* t_textMeasureUser = nullptr;

void fail(const std::string& reason)
{
    t_lastError = reason;
}

// Returns null with the failure noted when the handle is unknown. Callers keep the returned
// pointer in a local for as long as they use the document or one of its layouts.
std::shared_ptr<const DxfDocument> document(int32_t handle)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.documents.find(handle);
    if (it == r.documents.end()) {
        fail("unknown document handle " + std::to_string(handle));
        return nullptr;
    }
    // The reference is copied before the lock is released, so no close can slip in between the
    // lookup and the copy.
    return it->second;
}

QString fromWide(const WQChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// The layout of that name ("Model" for none), or null with the failure noted.
const wqcad::LayoutDef* findLayout(const DxfDocument& doc, const WQChar* layoutName)
{
    QString name = fromWide(layoutName);
    if (name.isEmpty())
        name = QStringLiteral("Model");
    const wqcad::LayoutDef* layout = doc.findLayout(name.toStdU16String());
    if (!layout)
        fail("no layout named " + name.toStdString());
    return layout;
}

// Runs an enumeration; an exception thrown by the caller's callback goes back to the caller unchanged,
// anything failing inside the library becomes an error code.
template <typename Fn> int32_t guarded(Fn&& fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        fail("out of memory");
        return WQ_ERR_LIMIT;
    }
}

} // namespace

extern "C" {

int32_t WQInitTeigha(void)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return ++r.users;
}

void WQUnInitTeigha(void)
{
    Registry& r = registry();
    std::map<int32_t, std::shared_ptr<const DxfDocument>> released;
    {
        QMutexLocker lock(&r.mutex);
        // A surplus call is ignored, so the count cannot go negative.
        if (r.users == 0)
            return;
        // The swap only empties the table; the documents are freed when released goes out of
        // scope, after the lock. One that an enumeration still holds lives until that ends.
        if (--r.users == 0)
            released.swap(r.documents); // documents nobody closed go with the last user
    }
}

// Takes effect at the calling thread's next WQDXFEnum, which copies the switch into its options at
// the start.
void WQDXFSetImportHatch(int32_t enable)
{
    t_importHatch = enable != 0;
}

void WQDXFSetTextMeasure(WQDXFTextMeasureProc proc, void* userData)
{
    t_textMeasure = proc;
    t_textMeasureUser = proc ? userData : nullptr;
}

void WQDXFSetParallelImport(int64_t minBytes)
{
    // Only 0 is replaced here; negative values go through as they are, since they carry their own
    // meaning.
    wqcad::DxfLoader::setParallelThreshold(minBytes == 0 ? wqcad::DxfLoader::kDefaultParallelBytes
                                                         : minBytes);
}

int32_t WQDXFOpen(const WQChar* fileName, WQDXFProgressProc progress)
{
    // This is the only place that clears the error text; other calls that succeed leave an older
    // failure standing.
    t_lastError.clear();
    t_lastWarning.clear();
    if (!fileName || !*fileName) {
        fail("no file name");
        return 0;
    }
    const QString path = fromWide(fileName);
    std::string error;
    std::shared_ptr<DxfDocument> doc;
    try {
        doc = wqcad::DxfLoader::load(path, progress, error);
    } catch (const std::exception& ex) {
        error = std::string("cannot read the drawing: ") + ex.what();
        doc.reset();
    }
    // Stray records alone do not fail the open. With 120 entities read the drawing opens with a
    // warning; with none it is dropped and the open returns 0.
    if (doc && doc->strayEntities > 0) {
        // Entities stand where none belong: the file is damaged, and what was read is not all it holds.
        const std::string note =
            "the file is damaged; " + std::to_string(doc->entities.size()) + " entities read";
        if (doc->entities.empty()) {
            error = note + " (" + std::to_string(doc->strayEntities) +
                    " entity records stand outside the sections that hold entities)";
            doc.reset();
        } else {
            t_lastWarning = note;
            qCWarning(lcCadImport).noquote() << path << ":" << QString::fromStdString(note);
        }
    }
    if (!doc) {
        fail(error);
        qCWarning(lcCadImport).noquote() << "cannot open" << path << ":" << QString::fromStdString(error);
        return 0;
    }
    // The lock is taken only now, so a long load does not hold up other threads.
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    int32_t handle = r.nextHandle;
    // Skips handles still in use after the numbering has wrapped: if 1 and 2 are open and the
    // count restarts at 1, the new handle is 3. Moving on each time also keeps a closed handle
    // unknown until the wrap, instead of letting it reach a newer drawing.
    while (r.documents.count(handle) || handle <= 0)
        handle = handle >= INT32_MAX - 1 ? 1 : handle + 1;
    r.nextHandle = handle >= INT32_MAX - 1 ? 1 : handle + 1;
    // Must come before the emplace, which moves doc away and makes the document read-only.
    doc->path = path.toStdU16String();
    r.documents.emplace(handle, std::move(doc));
    return handle;
}

int32_t WQDXFClose(int32_t handle)
{
    Registry& r = registry();
    std::shared_ptr<const DxfDocument> released;
    QMutexLocker lock(&r.mutex);
    const auto it = r.documents.find(handle);
    if (it == r.documents.end()) {
        fail("unknown document handle " + std::to_string(handle));
        return WQ_ERR_HANDLE;
    }
    released = std::move(it->second); // freed after the lock, or by an enumeration still using it
    r.documents.erase(it);
    lock.unlock();
    return WQ_OK;
}

int32_t WQDXFEnumLayouts(int32_t handle, WQDXFLayoutProc proc, void* userData)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    if (!proc) {
        fail("no layout callback");
        return WQ_ERR_ARGUMENT;
    }
    int32_t count = 0;
    for (const wqcad::LayoutDef& l : doc->layouts) {
        ++count;
        // The model's order is given as 0 whatever its stored value. No lock is held here, so the
        // callback may close this very handle: doc keeps the names alive.
        if (proc(l.displayName.c_str(), l.model ? 0 : l.order, userData) != 0)
            return WQ_ERR_CANCELLED;
    }
    return count;
}

int32_t WQDXFLayer(int32_t handle, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    if (!buffer || !proc) {
        fail("no record buffer or callback");
        return WQ_ERR_ARGUMENT;
    }
    return guarded([&] {
        // Runs with default options: the thread's hatch and text settings and the shape drawer
        // play no part in the layer pass.
        wqcad::DxfEnumerator e(*doc, buffer, proc, userData, {});
        return e.enumerateLayers();
    });
}

int32_t WQInitProtocolExtensions(void)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return ++r.extensions;
}

void WQUnInitProtocolExtensions(void)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.extensions > 0)
        --r.extensions;
}

int32_t WQDXFEnum(int32_t handle, int32_t flags, WQDXFRecord* buffer, WQDXFEntityProc proc, void* userData,
                  const WQChar* layoutName, int32_t filterCount, const int32_t* filter)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    // A filterCount of 0 or less means no filter, and the filter pointer is then not looked at.
    if (!buffer || !proc || (filterCount > 0 && !filter)) {
        fail("no record buffer, callback or filter");
        return WQ_ERR_ARGUMENT;
    }
    const wqcad::LayoutDef* layout = findLayout(*doc, layoutName);
    if (!layout)
        return WQ_ERR_LAYOUT;
    wqcad::DxfEnumerator::Options options;
    options.flags = flags;
    options.hatches = t_importHatch;
    options.textMeasure = t_textMeasure;
    options.textMeasureUser = t_textMeasureUser;
    {
        // Copied under the lock as a pair, so that a proc is not combined with another's user
        // pointer.
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        options.shapeProc = r.shapeProc;
        options.shapeUser = r.shapeUser;
    }
    if (filterCount > 0) {
        options.filtered = true;
        for (int32_t i = 0; i < filterCount; ++i) {
            // Kinds outside 0 to 255 are skipped and repeats do no harm: {6, 6, 300} selects kind
            // 6 only. A list of nothing but such values still counts as a filter, with no kind
            // selected.
            if (filter[i] >= 0 && filter[i] < 256)
                options.kinds.set(static_cast<size_t>(filter[i]));
        }
    }
    // Cleared only after the checks above, so a call refused for its handle, arguments or layout
    // keeps the earlier warning.
    t_lastWarning.clear();
    wqcad::DxfEnumerator e(*doc, buffer, proc, userData, options);
    const int32_t result = guarded([&] { return e.enumerate(*layout); });
    if (result == WQ_ERR_LIMIT) {
        fail(e.error().empty() ? "the drawing expands to more records than the limit" : e.error());
        qCWarning(lcCadImport).noquote() << "enumeration stopped:" << QString::fromStdString(t_lastError);
    } else if (result == WQ_ERR_CANCELLED) {
        fail("cancelled by the callback");
    } else if (result >= 0 && !e.warning().empty()) {
        t_lastWarning = e.warning();
        qCWarning(lcCadImport).noquote() << QString::fromStdString(e.warning());
    }
    return result;
}

int32_t WQDXFEntityCount(int32_t handle, const WQChar* layoutName)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    const wqcad::LayoutDef* layout = findLayout(*doc, layoutName);
    if (!layout)
        return WQ_ERR_LAYOUT;
    // Capped because a larger size would turn negative in the cast and read as an error code.
    return static_cast<int32_t>(std::min<size_t>(layout->entities.size(), INT32_MAX));
}

// Test for a negative result first: as a plain truth value, WQ_ERR_HANDLE (-1) would pass for yes.
// The same goes for the two calls below.
int32_t WQDXFLineWeightDisplay(int32_t handle)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    return doc->lineWeightDisplay ? 1 : 0;
}

int32_t WQDXFFillMode(int32_t handle)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    return doc->fillMode ? 1 : 0;
}

int32_t WQDXFWipeoutFrame(int32_t handle)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    return doc->wipeoutFrame ? 1 : 0;
}

// Neither output is written unless the handle is known and both pointers are given.
int32_t WQDXFPointDisplay(int32_t handle, int32_t* mode, double* size)
{
    const auto doc = document(handle);
    if (!doc)
        return WQ_ERR_HANDLE;
    if (!mode || !size)
        return WQ_ERR_ARGUMENT;
    *mode = doc->pointMode;
    *size = doc->pointSize;
    return WQ_OK;
}

int32_t WQDXFExportPdf(int32_t handle, const WQChar* pdfPath, const WQChar* layoutName, int32_t, int32_t)
{
    // Checks the handle but keeps no reference. The writer receives the handle itself, so it has
    // to stay open until the export returns.
    if (!document(handle))
        return WQ_ERR_HANDLE;
    if (!pdfPath || !*pdfPath) {
        fail("no PDF path");
        return WQ_ERR_ARGUMENT;
    }
    // Copied out so that the writer runs without the lock and can use this interface to read the
    // drawing.
    WQDXFPdfWriterProc writer;
    void* user;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        writer = r.pdfWriter;
        user = r.pdfUser;
    }
    if (!writer) {
        fail("no PDF export is installed");
        qCWarning(lcCadImport) << "PDF export requested, but no PDF writer is installed";
        return WQ_ERR_UNSUPPORTED;
    }
    static const char16_t kModel[] = u"Model";
    const int32_t rc = writer(handle, pdfPath, layoutName && *layoutName ? layoutName : kModel, user);
    if (rc != 0) {
        fail("the PDF export failed");
        // Negative codes from the writer pass through and positive ones become WQ_ERR_UNSUPPORTED:
        // -4 stays -4, 7 turns into -6.
        return rc < 0 ? rc : WQ_ERR_UNSUPPORTED;
    }
    return WQ_OK;
}

void WQDXFSetPdfWriter(WQDXFPdfWriterProc proc, void* userData)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.pdfWriter = proc;
    r.pdfUser = proc ? userData : nullptr;
}

// Enumerations already running keep the pair they copied, so the old proc and its userData must
// stay valid until those have finished.
void WQDXFSetShapeProc(WQDXFShapeProc proc, void* userData)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.shapeProc = proc;
    r.shapeUser = proc ? userData : nullptr;
}

void WQDXFSetDwgConverter(const WQChar* program, int32_t timeoutSeconds)
{
    wqcad::DwgConverter::setOverride(fromWide(program), timeoutSeconds);
}

// The pointer leads into the thread's own string and may go stale at that thread's next open or
// enumeration; copy the text to keep it.
const char* WQDXFLastWarning(void)
{
    return t_lastWarning.c_str();
}

// Look at this only after a call has reported failure, and on the same thread. A later failure or
// open there replaces the text behind the pointer.
const char* WQDXFLastError(void)
{
    return t_lastError.c_str();
}

} // extern "C"
