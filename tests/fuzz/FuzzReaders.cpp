/*
 * Feeds one block of bytes to one parser and reads back what came out. Parsers that take a path
 * get the bytes through inputFile, under a fixed name in one temporary folder, so an input
 * overwrites the one before and two must not be read at once in a process; pdf_engine and image
 * work from memory. The touch functions, some of them callbacks that get a running sum through
 * their user pointer, add up the fields, and the totals end in g_sink. readers lists the entry
 * points by name for callers that pick one at run time.
 */
#include "FuzzReaders.h"

#include "PdfIngest.h"
#include "VNLPdfCore.h"
#include "VNLPdfRect.h"
#include "WQCADImporter.h"
#include "raster/QMultiImage.h"
#include "results/GProjectFile.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "shx/GShxFont.h"
#include "viewers/RasterFileReader.h"
#include "workspaces/picture/ImageGreyCopy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace fuzzreaders {

namespace {

// Where the sums of what was read go, so that no read of the walks below is optimised away.
volatile double g_sink = 0;

// Made on first use and kept for the whole process; QTemporaryDir deletes the folder at exit. The
// random ending of the name keeps fuzz processes that run side by side out of each other's files.
const QTemporaryDir& workDir()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/contrava-fuzz-XXXXXX"));
    return dir;
}

// The readers that take a path get the input as a file of their own kind.
QString inputFile(const QString& name, const QByteArray& bytes)
{
    const QString path = workDir().filePath(name);
    // Truncate drops the tail of a longer earlier input. The file is closed, and so written out,
    // when it leaves scope at the return, before the caller hands the path to a reader.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Reads on to the closing zero, so a text that lacks one runs past its end where a sanitizer can
// see it. Null counts as empty.
double touchText(const char16_t* text)
{
    double n = 0;
    for (const char16_t* c = text; c && *c; ++c)
        n += *c;
    return n;
}

double touchVertices(const WQDXFVertex* v, int count)
{
    double n = 0;
    for (int i = 0; v && i < count; ++i)
        n += v[i].x + v[i].y + v[i].bulge + v[i].hasBulge;
    return n;
}

// Every part of a record its kind promises.
int32_t touchRecord(WQDXFRecord* r, void* user)
{
    double n = r->kind + r->color + r->lineWidth + r->radius + touchText(r->layerName) + touchText(r->text) +
               touchText(r->fontName);
    for (const char* c = r->sourceType; c && *c; ++c)
        n += *c;
    for (const WQDXFVertex* p : {r->point0, r->point1, r->point2, r->point3})
        n += touchVertices(p, 1);
    switch (r->kind) {
    case WQ_KIND_POLYLINE:
    case WQ_KIND_CURVE:
    case WQ_KIND_PATH:
    case WQ_KIND_MERGED_PATH:
        n += touchVertices(r->vertices, r->count);
        break;
    case WQ_KIND_HATCH:
    case WQ_KIND_FILL:
        // The record has no length for a loop: its first vertex carries it. A loop of five points
        // has loopCount 5 in loops[i][0], so the pointer is tested before that vertex is read.
        for (int i = 0; r->loops && i < r->count; ++i)
            n += r->loops[i] ? touchVertices(r->loops[i], r->loops[i][0].loopCount) : 0;
        for (int i = 0; r->kind == WQ_KIND_HATCH && i < r->patternCount; ++i)
            n += r->patternStarts[i].x + r->patternEnds[i].y;
        break;
    default:
        break;
    }
    // Clips form a chain: each clip record points to the next through its own clip, and null ends
    // it.
    for (const WQDXFRecord* c = r->clip; c; c = c->clip)
        n += touchVertices(c->boundary, c->count);
    *static_cast<double*>(user) += n;
    return 0;
}

int32_t collectLayout(const WQChar* name, int32_t, void* user)
{
    static_cast<std::vector<QString>*>(user)->push_back(QString::fromUtf16(name));
    return 0;
}

void readDrawing(const QString& path)
{
    // A static initialiser runs once per process, so later drawings skip the start-up. The second
    // call is made only if the first returns more than 0.
    static const bool started = WQInitTeigha() > 0 && WQInitProtocolExtensions() > 0;
    (void)started;
    const int32_t handle = WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), nullptr);
    if (handle <= 0)
        return;
    double sum = 0;
    WQDXFRecord buffer{};
    WQDXFLayer(handle, &buffer, touchRecord, &sum);
    std::vector<QString> layouts;
    WQDXFEnumLayouts(handle, collectLayout, &layouts);
    for (const QString& layout : layouts) {
        const WQChar* name = reinterpret_cast<const WQChar*>(layout.utf16());
        WQDXFEntityCount(handle, name);
        WQDXFEnum(handle, WQ_ENUM_ALL, &buffer, touchRecord, &sum, name, 0, nullptr);
    }
    WQDXFClose(handle);
    g_sink = g_sink + sum;
}

bool touchPdfEntity(const PdfEntity* e, void* user)
{
    double n = e->type + e->paint + e->color + touchText(e->layerName);
    if (e->data && (e->type == PDF_ENTITY_PATH || e->type == PDF_ENTITY_BEGIN_CLIP)) {
        const auto* path = static_cast<const PdfPathData*>(e->data);
        for (int i = 0; i < path->pieceCount; ++i) {
            const PdfPathPiece* piece = path->pieces[i];
            // Two numbers per point: a piece of 3 points is read from points[0] to points[5].
            for (int k = 0; k < 2 * piece->pointCount; ++k)
                n += piece->points[k];
        }
    } else if (e->data && e->type == PDF_ENTITY_TEXT) {
        const auto* text = static_cast<const PdfTextData*>(e->data);
        n += touchText(text->text) + text->x + text->y + text->height + text->angle;
    }
    *static_cast<double*>(user) += n;
    return true;
}

// Pages past these are read like the first ones: fewer keep each run short.
constexpr int kMaxPages = 3;
constexpr int kMaxShapes = 256;
constexpr int kMaxOutlineItems = 1000;

void renderPdfPage(VNLPdfCore* core, void* document, void* page)
{
    const int w = 48, h = 64;
    void* bitmap = core->fPDFBitmapCreate(w, h, 1);
    core->fPDFBitmapFillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
    core->fPDFRenderPageBitmap(bitmap, page, 0, 0, w, h, 0, 0, w, h, w, h, 0, 0);
    // A tile of a larger, turned rendering, as the viewer draws it.
    core->fPDFRenderPageBitmap(bitmap, page, 0, 0, w, h, w, h, w, h, 4 * w, 4 * h, 1, 0);
    core->fPDFBitmapDestroy(bitmap);

    void* text = core->fPDFTextLoadPage(page);
    // A count of 0 or less skips the text calls below; a huge one is cut to 4096 to keep the run
    // short.
    const int chars = qMin(core->fPDFTextCountChars(text), 4096);
    if (chars > 0) {
        std::vector<ushort> buffer(static_cast<size_t>(chars) + 1);
        core->fPDFTextGetText(text, 0, chars, buffer.data());
        double l = 0, r = 0, b = 0, t = 0;
        // Every seventh box is a sample: 4096 characters take 586 calls instead of 4096.
        for (int i = 0; i < chars; i += 7)
            core->fPDFTextGetCharBox(text, i, &l, &r, &b, &t);
        const ushort what[] = {'e', 0};
        void* search = core->fPDFTextFindStart(text, what, 0, 0);
        for (int i = 0; i < 16 && core->fPDFTextFindNext(search); ++i)
            core->fPDFTextGetSchResultIndex(search);
        core->fPDFTextFindClose(search);
    }
    core->fPDFTextClosePage(text);

    int position = 0;
    void* link = nullptr;
    // position carries the place from one call to the next; the limit of 256 ends the loop even if
    // the call keeps reporting links.
    for (int i = 0; i < 256 && core->fPDFLinkEnumerate(page, &position, &link); ++i) {
        VNLPdfRect rect{};
        core->fPDFLinkGetAnnotRect(link, &rect);
        core->fPDFDestGetPageIndex(document, core->fPDFLinkGetDest(document, link));
        char uri[256];
        core->fPDFActionGetURIPath(document, core->fPDFLinkGetAction(link), uri, sizeof uri);
    }
}

// Walks the tree with its own stack instead of recursion, so a deep outline cannot use up the call
// stack. The first child is pushed last and popped first, which gives an item, its children, then
// its siblings.
void walkPdfOutline(VNLPdfCore* core, void* document)
{
    std::vector<void*> todo{core->fPDFBookmarkGetFirstChild(document, nullptr)};
    // The limit also ends the walk when the links of an outline form a circle. The nulls pushed
    // for absent children and siblings count towards it too.
    for (int seen = 0; !todo.empty() && seen < kMaxOutlineItems; ++seen) {
        void* item = todo.back();
        todo.pop_back();
        if (!item)
            continue;
        ushort title[128];
        // sizeof gives the buffer's size in bytes, 256, not its 128 units.
        core->fPDFBookmarkGetTitle(item, title, sizeof title);
        core->fPDFDestGetPageIndex(document, core->fPDFBookmarkGetDest(document, item));
        core->fPDFActionGetType(core->fPDFBookmarkGetAction(item));
        todo.push_back(core->fPDFBookmarkGetNextSibling(document, item));
        todo.push_back(core->fPDFBookmarkGetFirstChild(document, item));
    }
}

// A check-info or compare log file belongs to a data folder: the one in the work folder.
QString dataFolderFile()
{
    // The name is a static of HDCompareLog, so compare_log and check_info set it before they make
    // a log.
    HDCompareLog::s_dataFileName = workDir().filePath(QStringLiteral("data.xml"));
    return HDCompareLog::s_dataFileName;
}

void touchRecordOf(HDCompareRecord& record)
{
    double n = record.getName().size() + record.getFile1().size() + record.getFile2().size();
    for (const HDCompareInfo& info : record.getCompareInfo())
        n += info.getId().size() + info.getName().size() + info.getRemark().size() +
             info.getDateTime().toMSecsSinceEpoch();
    for (bool model1 : {true, false}) {
        for (const HDEdoCheckedInfo& c : record.getCheckedInfo(model1))
            n += c.remark.size() + c.checked;
        n += record.checkMarksDrawing(model1).isNull();
    }
    g_sink = g_sink + n;
}

} // namespace

void dxf_text(const uint8_t* data, size_t size)
{
    readDrawing(inputFile(QStringLiteral("drawing.dxf"), bytesOf(data, size)));
}

void dxf_binary(const uint8_t* data, size_t size)
{
    // The length is given because the sentinel ends in a zero byte: 18 letters and spaces plus 4
    // control bytes make 22, while a length taken from the string would stop at 21.
    static const QByteArray sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    QByteArray bytes = bytesOf(data, size);
    if (!bytes.startsWith(sentinel))
        bytes.prepend(sentinel);
    readDrawing(inputFile(QStringLiteral("binary.dxf"), bytes));
}

void dwg_output(const uint8_t* data, size_t size)
{
    // dwg2dxf's calling convention: PROGRAM -o OUTPUT.dxf INPUT.dwg. The stand-in writes the input without
    // the six bytes that made it a DWG file.
    static const QString converter =
        inputFile(QStringLiteral("dwg2dxf-stand-in"), "#!/bin/sh\ntail -c +7 \"$3\" > \"$2\"\n");
    // The script is written and made executable once per process. For the input XYZ the drawing
    // holds AC1032XYZ, and tail, starting at byte 7, gives XYZ back.
    static const bool installed = QFile::setPermissions(
        converter, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    (void)installed;
    WQDXFSetDwgConverter(reinterpret_cast<const WQChar*>(converter.utf16()), 30);
    readDrawing(inputFile(QStringLiteral("drawing.dwg"), QByteArray("AC1032") + bytesOf(data, size)));
}

void pdf_import(const uint8_t* data, size_t size)
{
    const QString path = inputFile(QStringLiteral("import.pdf"), bytesOf(data, size));
    const int32_t document = PDF_OpenDocument(reinterpret_cast<const PdfWChar*>(path.utf16()));
    if (document <= 0)
        return;
    double sum = 0;
    const int pages = qMin<int>(PDF_CountPage(document), kMaxPages);
    for (int i = 0; i < pages; ++i) {
        const int32_t page = PDF_LoadPage(document, i);
        if (page <= 0)
            continue;
        // Asked without a buffer, the call returns the size; the second call fills a buffer of
        // that size.
        const int32_t infoSize = PDF_GetPageCadInfo(document, page, nullptr);
        if (infoSize > 0) {
            QByteArray info(infoSize, '\0');
            PDF_GetPageCadInfo(document, page, info.data());
        }
        sum += PDF_CountEntity(page);
        const int layers = PDF_CountLayer(page);
        for (int k = 0; k < layers; ++k)
            sum += touchText(PDF_GetLayerName(page, k));
        PDF_EnumEntity(page, touchPdfEntity, &sum);
        PDF_UnLoadPage(page);
    }
    PDF_CloseDocument(document);
    g_sink = g_sink + sum;
}

void pdf_engine(const uint8_t* data, size_t size)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    // The comma operator gives the static a value, true, while the call itself runs once per
    // process.
    static const bool started = (core->fPDFInitLibrary(nullptr), true);
    (void)started;
    // The document is read straight from the caller's bytes, which outlive it because it is closed
    // before the return.
    void* document = core->fPDFLoadMemDocument(data, static_cast<int>(size), QString());
    if (!document)
        return;
    core->fPDFGetPermissions(document);
    const int pages = qMin(core->fPDFGetPageCount(document), kMaxPages);
    for (int i = 0; i < pages; ++i) {
        core->fPDFGetPageSizeByIndex(document, i, 0, 0);
        void* page = core->fPDFLoadPage(document, i);
        if (!page)
            continue;
        g_sink = g_sink + core->fPDFGetPageWidth(page) + core->fPDFGetPageHeight(page);
        renderPdfPage(core, document, page);
        core->fPDFClosePage(page);
    }
    walkPdfOutline(core, document);
    core->fPDFCloseDocument(document);
}

void project(const uint8_t* data, size_t size)
{
    GProjectFile file(inputFile(QStringLiteral("project.hdif"), bytesOf(data, size)));
    int rc = file.open();
    // Loading needs an opened file. errorText is asked for the code in every case, success
    // included, so the making of the text is run as well.
    if (rc == 0)
        rc = file.load();
    g_sink = g_sink + file.errorText(rc).size();
}

void compare_log(const uint8_t* data, size_t size)
{
    const QString path = dataFolderFile();
    inputFile(QStringLiteral("data.xml"), bytesOf(data, size));
    HDCompareLog log;
    log.read(path);
    QString partner;
    log.findRecord(partner, workDir().filePath(QStringLiteral("a.dxf")));
    for (HDCompareRecord& record : log.getAllRecord())
        touchRecordOf(record);
}

void check_info(const uint8_t* data, size_t size)
{
    dataFolderFile();
    HDCompareLog log;
    HDCompareRecord record = log.getOrCreateRecord(QStringLiteral("A"));
    // The record decides the name; inputFile then needs just the last part, as it adds the work
    // folder itself. The old file goes first, so the input of an earlier run cannot be read in its
    // place.
    const QString path = record.getCheckInfoFile();
    QFile::remove(path);
    inputFile(QFileInfo(path).fileName(), bytesOf(data, size));
    record.setCheckInfoFile(path);
    touchRecordOf(record);
}

void shx(const uint8_t* data, size_t size)
{
    GShxFont font(inputFile(QStringLiteral("font.shx"), bytesOf(data, size)));
    if (!font.load())
        return;
    double sum = font.above() + font.below() + font.findShapeByName("A");
    const std::vector<GShxShape> shapes = font.shapes();
    for (size_t i = 0; i < shapes.size() && i < size_t(kMaxShapes); ++i) {
        for (bool vertical : {false, true}) {
            GShxStrokeList strokes;
            double x = 0, y = 0, scale = 1;
            // Pen, position and scale start afresh for each pass, so none of them carries over
            // from the shape before. 256 shapes in two directions give at most 512 passes.
            font.resetPen();
            font.drawShape(shapes[i].code, x, y, scale, vertical, strokes);
            double x1 = 0, y1 = 0;
            font.drawChar(shapes[i].code, vertical, true, true, 0, 0, x1, y1, strokes);
            sum += x + y + x1 + y1 + double(strokes.size()) + font.isLeadCode(shapes[i].code);
        }
    }
    g_sink = g_sink + sum;
}

void image(const uint8_t* data, size_t size)
{
    // As the picture compare opens a picture file: the reader Qt picks by the content, one tile, the grey
    // copy.
    QByteArray bytes = bytesOf(data, size);
    // QBuffer keeps a pointer to bytes and does not copy it, so bytes has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage picture = RasterFileReader::read(&buffer);
    if (picture.isNull())
        return;
    QMultiImage tiles(1, 1);
    tiles.setTile(0, 0, picture);
    tiles.updateTileOffsets();
    tiles.updateBounds();
    const QMultiImage grey = ImageGreyCopy::greyOf(tiles);
    g_sink = g_sink + grey.totalWidth() + grey.boundingRect().height();
}

// The table is static, so the returned pointer stays valid. The count follows from its size, ten
// now, so an added line needs no other change here; its name must also be a folder with at least
// one stored input, or the stored-inputs test fails.
const NamedReader* readers(int* count)
{
    static const NamedReader all[] = {
        {"dxf_text", dxf_text},
        {"dxf_binary", dxf_binary},
        {"dwg_output", dwg_output},
        {"pdf_import", pdf_import},
        {"pdf_engine", pdf_engine},
        {"project", project},
        {"compare_log", compare_log},
        {"check_info", check_info},
        {"shx", shx},
        {"image", image},
    };
    *count = int(sizeof all / sizeof all[0]);
    return all;
}

} // namespace fuzzreaders
