/*
 * Implements the C interface that collects pages, paths, texts and images in memory and turns them
 * into a PDF file on save. One process-wide table maps each int32 handle, be it of a document,
 * page or object, to the document that owns it; the document holds the data and a lock of its own.
 * A call resolves its handle, locks that document and changes the record. Callers create a
 * document, add pages, fill objects, insert them into a page and then save. Calls with a result
 * return 0 when refused, and a failed image load also blocks later saves of that document.
 */
#include "PdfForge.h"

#include "ContravaMuPDF.h"
#include "ForgeDocument.h"
#include "ForgePdfBuilder.h"
#include "PdfForgeLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

using contrava::pdfforge::ForgeDocument;
using contrava::pdfforge::ForgeFont;
using contrava::pdfforge::ForgeObject;
using contrava::pdfforge::ForgePage;
using contrava::pdfforge::ObjectKind;
using contrava::pdfforge::PathOp;

namespace {

// Larger JPEG files are refused rather than read whole into memory.
constexpr qint64 kMaxJpegBytes = qint64(256) * 1024 * 1024;
// PDF_SetDashArray checks the count against this before it touches the caller's array.
constexpr int kMaxDashCount = 32;
// The largest page side PDF readers accept (user units).
constexpr float kMaxPageSide = 14400.0f;

// Matched exactly, case included, by fontForName; a near miss such as "helvetica" falls through to
// its later rules.
const char* const kBase14[] = {"Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                               "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                               "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                               "Symbol",      "ZapfDingbats"};

// Handles of every document, page and object, each naming the document it belongs to.
struct Registry
{
    // Guards both fields below. It is held just for the table access, while the data of a document
    // is guarded by that document's own lock.
    std::mutex lock;
    int32_t next = 1;
    std::unordered_map<int32_t, std::shared_ptr<ForgeDocument>> owners;

    // Hands out a handle not in use and ties it to the document. The loop steps past handles still
    // in the table, and since next has already moved on when it ends, the chosen handle is next -
    // 1: with next at 5 and 5 free, the loop leaves 6 and the result is 5.
    int32_t add(const std::shared_ptr<ForgeDocument>& document)
    {
        std::lock_guard<std::mutex> guard(lock);
        do {
            if (next <= 0)
                next = 1;
        } while (owners.count(next++));
        const int32_t id = next - 1;
        owners.emplace(id, document);
        return id;
    }
    // Returns a shared pointer, so a document found here stays alive for the caller even if
    // another thread releases its handles meanwhile.
    std::shared_ptr<ForgeDocument> find(int32_t id)
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = owners.find(id);
        return it == owners.end() ? nullptr : it->second;
    }
};

// The function-local static is built on first use, and the language makes that first use
// thread-safe.
Registry& registry()
{
    static Registry instance;
    return instance;
}

// Reads up to the terminating zero; a null pointer gives an empty string.
QString fromWide(const PdfWChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

std::string utf8(const PdfWChar* s)
{
    return fromWide(s).toStdString();
}

// Keeps NaN and infinity out of the stored numbers, which could not be written as PDF numbers.
float finiteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The document's object of that handle and kind, with the document locked for the caller.
class ObjectAccess
{
public:
    // Narrows the lookup to one kind. On a mismatch the object tests false, but the document stays
    // locked until this access is destroyed.
    ObjectAccess(int32_t handle, ObjectKind kind) : ObjectAccess(handle)
    {
        if (m_object && m_object->kind != kind)
            m_object = nullptr;
    }
    // The registry lock is already released when the document's lock is taken, which keeps to the
    // lock order given in newObject. A handle of a page or of the document itself is found in the
    // registry but not among the objects, so the access tests false.
    explicit ObjectAccess(int32_t handle) : m_document(registry().find(handle))
    {
        if (!m_document)
            return;
        m_guard = std::unique_lock<std::mutex>(m_document->lock);
        const auto it = m_document->objects.find(handle);
        m_object = it == m_document->objects.end() ? nullptr : &it->second;
    }
    ForgeObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Valid only when the handle was found; test the access with operator bool first.
    ForgeDocument& document() const { return *m_document; }

private:
    // Declared before the guard on purpose: members are destroyed in reverse order, so the lock is
    // released before the last reference can free the document that contains it.
    std::shared_ptr<ForgeDocument> m_document;
    std::unique_lock<std::mutex> m_guard;
    // Points into the document's object table, so it must not be used after this access is gone.
    ForgeObject* m_object = nullptr;
};

// The page of that handle, with its document locked for the caller.
class PageAccess
{
public:
    // Works like ObjectAccess, but looks in the page table; a handle of an object or document
    // gives an access that tests false.
    explicit PageAccess(int32_t handle) : m_document(registry().find(handle))
    {
        if (!m_document)
            return;
        m_guard = std::unique_lock<std::mutex>(m_document->lock);
        const auto it = m_document->pageData.find(handle);
        m_page = it == m_document->pageData.end() ? nullptr : &it->second;
    }
    ForgePage* operator->() const { return m_page; }
    explicit operator bool() const { return m_page != nullptr; }
    // Null when the handle is unknown, so callers test the access first. The shared pointer lets
    // newObject register further handles for the same document.
    const std::shared_ptr<ForgeDocument>& document() const { return m_document; }

private:
    std::shared_ptr<ForgeDocument> m_document;
    std::unique_lock<std::mutex> m_guard;
    ForgePage* m_page = nullptr;
};

// The document itself: a handle that is neither a page nor an object of it.
std::shared_ptr<ForgeDocument> findDocument(int32_t handle)
{
    // Page and object handles lead to their document too, so the kind of the handle is only
    // settled by the two lookups below.
    std::shared_ptr<ForgeDocument> document = registry().find(handle);
    if (!document)
        return nullptr;
    // Released again on return: a caller that goes on to change the document has to take the lock
    // itself.
    std::lock_guard<std::mutex> guard(document->lock);
    if (document->pageData.count(handle) || document->objects.count(handle))
        return nullptr;
    return document;
}

// Shared by paths and texts, which start out on a page with a layer. The document stays locked
// from the page lookup to the end, so the page cannot change between the check and the insertion.
// The new object is not yet on the page's list; PDF_Insert2Page does that.
int32_t newObject(int32_t page, ObjectKind kind, const PdfWChar* name)
{
    PageAccess access(page);
    if (!access) {
        qCWarning(lcPdfForge) << "New PDF object refused: no page" << page;
        return 0;
    }
    // Lock order: a document's lock may be held while the registry's is taken, never the other way.
    const std::shared_ptr<ForgeDocument>& document = access.document();
    const int32_t handle = registry().add(document);
    ForgeObject object;
    object.kind = kind;
    object.page = page;
    object.layer = document->layerOf(utf8(name));
    // A text whose font is never set still refers to a valid font entry.
    if (kind == ObjectKind::Text)
        object.font = document->fontOf(ForgeFont{"Helvetica", false});
    document->objects.emplace(handle, std::move(object));
    // PDF_ReleaseDocument erases the handles in this list from the registry; one left out would
    // stay there and keep the document alive.
    document->handles.push_back(handle);
    return handle;
}

// Appends one step to a path. The operation comes in by value, so NaN or infinite coordinates can
// be replaced by 0 in place before it is stored.
int32_t addPathOp(int32_t path, PathOp op)
{
    ObjectAccess object(path, ObjectKind::Path);
    if (!object)
        return 0;
    for (float& v : op.v)
        v = finiteOr(v, 0.0f);
    object->ops.push_back(op);
    return 1;
}

// The point where the path's current subpath started; false when no subpath is open.
bool subpathStart(const ForgeObject& path, float* x, float* y)
{
    // Searches backwards, so the latest Move or Close decides. Move, Line, Line yields the Move's
    // point, while Move, Line, Close yields false until another Move is added.
    for (auto it = path.ops.rbegin(); it != path.ops.rend(); ++it) {
        if (it->code == PathOp::Close)
            return false;
        if (it->code == PathOp::Move) {
            *x = it->v[0];
            *y = it->v[1];
            return true;
        }
    }
    return false;
}

// The first matching rule wins: an exact base-14 name, then a CJK name, then Helvetica. So
// "Times-Bold" is kept, "simsun" and "宋体" select the CJK font, and "Arial" becomes Helvetica.
ForgeFont fontForName(const QString& name)
{
    for (const char* base : kBase14)
        if (name == QLatin1String(base))
            return ForgeFont{base, false};
    const bool wide = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (wide || name.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0)
        return ForgeFont{std::string(), true};
    return ForgeFont{"Helvetica", false};
}

// Keeps the file's compressed bytes and uses MuPDF just to check them and learn the pixel size. On
// failure the reason is set and width and height are left alone, though bytes may already hold the
// file's content.
bool loadJpeg(const QString& path, QByteArray* bytes, int* width, int* height, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    // Checked before reading, so an oversized file costs no memory; the shift by 20 turns the byte
    // limit into 256 for the message.
    if (file.size() > kMaxJpegBytes) {
        *reason = QStringLiteral("the file is larger than %1 MB").arg(kMaxJpegBytes >> 20);
        return false;
    }
    *bytes = file.readAll();
    // A JPEG starts with the bytes FF D8. MuPDF opens other image formats as well, so without this
    // test a PNG would pass and be stored as JPEG data.
    if (bytes->size() < 4 || uchar(bytes->at(0)) != 0xFF || uchar(bytes->at(1)) != 0xD8) {
        *reason = QStringLiteral("it is not a JPEG file");
        return false;
    }
    fz_context* ctx = contrava::mupdf::threadContext();
    if (!ctx) {
        *reason = QStringLiteral("MuPDF could not start");
        return false;
    }
    char error[256] = "";
    // Volatile because they are set inside fz_try and read after it, where a longjmp could
    // otherwise leave stale values.
    volatile int w = 0, h = 0;
    fz_buffer* buf = nullptr;
    fz_image* image = nullptr;
    // Does the same for the two pointers, so that fz_always drops what was really created.
    fz_var(buf);
    fz_var(image);
    fz_try(ctx)
    {
        buf = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes->constData()),
                                             size_t(bytes->size()));
        image = fz_new_image_from_buffer(ctx, buf);
        // Decoding one tile proves the data, not only the header, can be read.
        fz_pixmap* probe = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        fz_drop_pixmap(ctx, probe);
        // Set only after the probe has decoded, so any earlier error leaves both at 0 and is
        // caught by the size test below.
        w = image->w;
        h = image->h;
    }
    fz_always(ctx)
    {
        fz_drop_image(ctx, image);
        fz_drop_buffer(ctx, buf);
    }
    // Copies the message out at once, because it belongs to the context.
    fz_catch(ctx) std::snprintf(error, sizeof error, "%s", fz_caught_message(ctx));
    if (w <= 0 || h <= 0) {
        *reason = error[0] ? QString::fromUtf8(error) : QStringLiteral("the image has no pixels");
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

// Puts the finished bytes in place in one step. The two checks up front give clearer reasons than
// the error of a failed open would.
bool commitFile(const QString& path, const QByteArray& pdf, QString* reason)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *reason = QStringLiteral("it is a folder");
        return false;
    }
    if (!info.absoluteDir().exists()) {
        *reason =
            QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so every
    // failure before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    if (file.write(pdf) != pdf.size()) {
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace

extern "C" {

int32_t PDF_CreateDocument(void)
{
    // The document's own handle is not added to its handles list; PDF_ReleaseDocument erases it
    // separately.
    return registry().add(std::make_shared<ForgeDocument>());
}

void PDF_ReleaseDocument(int32_t document)
{
    const std::shared_ptr<ForgeDocument> doc = findDocument(document);
    if (!doc)
        return;
    // The list is taken out under the document's lock, which is released before the registry's is
    // taken. Holding the registry and then asking for a document's lock would reverse the order
    // the other calls use.
    std::vector<int32_t> handles;
    {
        std::lock_guard<std::mutex> guard(doc->lock);
        handles.swap(doc->handles);
    }
    Registry& r = registry();
    // The document itself is freed when its last shared pointer goes, here or in a call still
    // running on another thread.
    std::lock_guard<std::mutex> guard(r.lock);
    for (int32_t handle : handles)
        r.owners.erase(handle);
    r.owners.erase(document);
}

int32_t PDF_AddPage(int32_t document, float width, float height)
{
    const std::shared_ptr<ForgeDocument> doc = findDocument(document);
    if (!doc) {
        qCWarning(lcPdfForge) << "PDF page refused: no document" << document;
        return 0;
    }
    // Written as a negated "all good" test so that NaN, which fails every comparison, is refused
    // too. A side of 14400 passes, 14401 does not.
    if (!(width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide)) {
        qCWarning(lcPdfForge) << "PDF page refused: size" << width << "x" << height;
        return 0;
    }
    const int32_t page = registry().add(doc);
    std::lock_guard<std::mutex> guard(doc->lock);
    ForgePage data;
    data.width = width;
    data.height = height;
    doc->pageData.emplace(page, std::move(data));
    doc->pages.push_back(page);
    doc->handles.push_back(page);
    return page;
}

int32_t PDF_SetCADInfo(int32_t page, const PdfWChar* info)
{
    PageAccess access(page);
    if (!access)
        return 0;
    access->cadInfo = utf8(info);
    return 1;
}

int32_t PDF_SetDocumentInfo(int32_t document, const char* key, const PdfWChar* value)
{
    const std::shared_ptr<ForgeDocument> doc = findDocument(document);
    // A null or empty key is refused, while a null value is stored as empty text.
    if (!doc || !key || !*key)
        return 0;
    std::lock_guard<std::mutex> guard(doc->lock);
    doc->setInfo(key, utf8(value));
    return 1;
}

int32_t PDF_SaveDocument(int32_t document, const PdfWChar* path)
{
    const QString file = fromWide(path);
    const std::shared_ptr<ForgeDocument> doc = findDocument(document);
    if (!doc) {
        qCWarning(lcPdfForge) << "Cannot save PDF" << file << ": no document";
        return 0;
    }
    if (file.isEmpty()) {
        qCWarning(lcPdfForge) << "Cannot save PDF: no file name";
        return 0;
    }
    // Held through building and writing, so other calls on this document wait until the save has
    // ended.
    std::lock_guard<std::mutex> guard(doc->lock);
    // A recorded failure stops the save before the target file is touched.
    if (!doc->failure.empty()) {
        qCWarning(lcPdfForge).noquote()
            << "Cannot save PDF" << file << ":" << QString::fromStdString(doc->failure);
        return 0;
    }
    QByteArray pdf;
    QString reason;
    // The file step runs only if the build succeeded; either one fills the reason logged below.
    if (!contrava::pdfforge::buildPdf(*doc, &pdf, &reason) || !commitFile(file, pdf, &reason)) {
        qCWarning(lcPdfForge).noquote() << "Cannot save PDF" << file << ":" << reason;
        return 0;
    }
    return 1;
}

int32_t PDF_NewPath(int32_t page, const PdfWChar* name)
{
    return newObject(page, ObjectKind::Path, name);
}

int32_t PDF_MoveTo(int32_t path, float x, float y)
{
    return addPathOp(path, PathOp{PathOp::Move, {x, y, 0, 0, 0, 0}});
}

int32_t PDF_LineTo(int32_t path, float x, float y)
{
    return addPathOp(path, PathOp{PathOp::Line, {x, y, 0, 0, 0, 0}});
}

int32_t PDF_BezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return addPathOp(path, PathOp{PathOp::Curve, {x1, y1, x2, y2, x3, y3}});
}

// Needs an open subpath, so closing an empty path or closing twice returns 0. With a start of (10,
// 10), closing at (10, 60) adds a line to (10, 60) and then the close; closing at (10, 10) adds
// the close alone.
int32_t PDF_ClosePath(int32_t path, float x, float y)
{
    ObjectAccess object(path, ObjectKind::Path);
    if (!object)
        return 0;
    float sx = 0, sy = 0;
    if (!subpathStart(*object.operator->(), &sx, &sy))
        return 0;
    // A coordinate that is not finite takes the start's value, so it causes no extra line by
    // itself.
    x = finiteOr(x, sx);
    y = finiteOr(y, sy);
    if (x != sx || y != sy)
        object->ops.push_back(PathOp{PathOp::Line, {x, y, 0, 0, 0, 0}});
    object->ops.push_back(PathOp{PathOp::Close, {0, 0, 0, 0, 0, 0}});
    return 1;
}

int32_t PDF_SetFillStroke(int32_t path, int32_t mode)
{
    ObjectAccess object(path, ObjectKind::Path);
    // Relies on the three modes being consecutive, from 0 for fill to 2 for stroke.
    if (!object || mode < PDF_FORGE_FILL || mode > PDF_FORGE_STROKE)
        return 0;
    object->paint = mode;
    return 1;
}

int32_t PDF_SetColor(int32_t handle, int32_t red, int32_t green, int32_t blue)
{
    ObjectAccess object(handle);
    if (!object || object->kind == ObjectKind::Image)
        return 0;
    const int32_t components[3] = {red, green, blue};
    // Out-of-range components are clamped, not refused: 300 is stored as 1.0, -5 as 0.0 and 51 as
    // 0.2.
    for (int i = 0; i < 3; ++i)
        object->rgb[i] = float(std::clamp(components[i], 0, 255)) / 255.0f;
    return 1;
}

int32_t PDF_SetDashArray(int32_t path, int32_t count, const float* values)
{
    ObjectAccess object(path, ObjectKind::Path);
    if (!object || count < 0 || count > kMaxDashCount || (count > 0 && !values))
        return 0;
    // With a count of 0 the pointer may be null; the range is then empty and leads to a solid
    // line.
    std::vector<float> dash(values, values + count);
    const bool valid =
        std::all_of(dash.begin(), dash.end(), [](float v) { return std::isfinite(v) && v >= 0; });
    const bool any = std::any_of(dash.begin(), dash.end(), [](float v) { return v > 0; });
    if (!valid)
        return 0;
    // A PDF dash array must not be all zeros, so {0, 0} is stored as an empty array, whereas {0,
    // 3} is kept.
    object->dash = any ? std::move(dash) : std::vector<float>();
    return 1;
}

int32_t PDF_SetLineWidth(int32_t path, float width)
{
    ObjectAccess object(path, ObjectKind::Path);
    if (!object || !std::isfinite(width) || width < 0)
        return 0;
    object->lineWidth = width;
    return 1;
}

int32_t PDF_Insert2Page(int32_t page, int32_t handle)
{
    PageAccess access(page);
    if (!access)
        return 0;
    ForgeDocument& doc = *access.document();
    // Searching only the page's own document refuses objects of other documents, as well as page
    // and document handles.
    const auto it = doc.objects.find(handle);
    if (it == doc.objects.end()) {
        qCWarning(lcPdfForge) << "PDF object" << handle << "is not of the document of page" << page;
        return 0;
    }
    // The flag is kept on the object, so it lands on one page at most, and repeating the call
    // still reports success.
    if (it->second.inserted)
        return 1;
    it->second.inserted = true;
    access->objects.push_back(handle);
    return 1;
}

int32_t PDF_NewText(int32_t page, const PdfWChar* name)
{
    return newObject(page, ObjectKind::Text, name);
}

int32_t PDF_SetFont(int32_t document, int32_t text, const PdfWChar* font, float size, int32_t)
{
    ObjectAccess object(text, ObjectKind::Text);
    // The document handle has to lead to the same document as the text. Asking the registry while
    // the text's document is locked follows the permitted lock order.
    if (!object || registry().find(document).get() != &object.document() || !std::isfinite(size))
        return 0;
    object->font = object.document().fontOf(fontForName(fromWide(font)));
    object->fontSize = size;
    return 1;
}

int32_t PDF_SetMatrix(int32_t handle, float a, float b, float c, float d, float e, float f)
{
    ObjectAccess object(handle);
    // Paths are refused, as their points are given in page coordinates already.
    if (!object || object->kind == ObjectKind::Path)
        return 0;
    const float m[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; ++i)
        object->matrix[i] = finiteOr(m[i], 0.0f);
    return 1;
}

int32_t PDF_SetText(int32_t document, int32_t text, const PdfWChar* string)
{
    ObjectAccess object(text, ObjectKind::Text);
    if (!object || registry().find(document).get() != &object.document())
        return 0;
    // A null string clears the text.
    object->text = string ? std::u16string(string) : std::u16string();
    return 1;
}

// Unlike a path or text, an image starts with no page and no layer; PDF_LoadJpegFile gives it the
// page.
int32_t PDF_NewImage(int32_t document)
{
    const std::shared_ptr<ForgeDocument> doc = findDocument(document);
    if (!doc)
        return 0;
    const int32_t handle = registry().add(doc);
    std::lock_guard<std::mutex> guard(doc->lock);
    ForgeObject object;
    object.kind = ObjectKind::Image;
    doc->objects.emplace(handle, std::move(object));
    doc->handles.push_back(handle);
    return handle;
}

int32_t PDF_LoadJpegFile(int32_t page, int32_t image, const PdfWChar* path)
{
    const QString file = fromWide(path);
    QByteArray bytes;
    int width = 0, height = 0;
    QString reason;
    // Reading and decoding happen before the document is locked, so a slow file does not hold up
    // other calls. An image handle that proves invalid afterwards drops the result and records no
    // failure.
    const bool loaded = loadJpeg(file, &bytes, &width, &height, &reason);
    ObjectAccess object(image, ObjectKind::Image);
    if (!object)
        return 0;
    if (!loaded) {
        // The drawing would lose the picture without a word: the document will not save.
        const QString message = QStringLiteral("the image %1 could not be loaded: %2").arg(file, reason);
        qCWarning(lcPdfForge).noquote() << "PDF image:" << message;
        // Only the first failure is kept, and a later successful load does not clear it.
        if (object.document().failure.empty())
            object.document().failure = message.toStdString();
        return 0;
    }
    const auto it = object.document().pageData.find(page);
    // An unknown page does not fail the load; the image is then kept with page 0, which is never a
    // handle.
    object->page = it == object.document().pageData.end() ? 0 : page;
    object->jpeg = bytes;
    object->imageWidth = width;
    object->imageHeight = height;
    return 1;
}

} // extern "C"
