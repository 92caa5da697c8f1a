/*
 * Turns a ForgeDocument into PDF bytes in two phases. First buildPdf writes the content stream of
 * each page in C++, which also reveals the characters, fonts, images and layers in use, and
 * prepares the ToUnicode map and the fallback subset from them. Then build makes the MuPDF objects
 * from that data: pages first, which create shared fonts and layers on first use, then the layer
 * list and the information, and last the file itself. MuPDF reports errors by long jumps, so each
 * helper releases what it holds in fz_always or fz_catch and rethrows, and build turns the error
 * into a message.
 */
#include "ForgePdfBuilder.h"

#include "ContravaMuPDF.h"
#include "ForgeContentWriter.h"
#include "ForgeFallbackFont.h"
#include "PdfCadInfoKey.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace contrava::pdfforge {

namespace {

// What the MuPDF calls below read: plain data prepared beforehand, so that nothing between fz_try and
// fz_catch constructs a C++ object.
struct BuildInput
{
    // The pointers are borrowed from buildPdf's locals and arguments, which outlive the call to
    // build.
    const ForgeDocument* document;
    // Parallel to document->pages: entry i is the content of page i.
    const std::vector<PageContent>* contents;
    // Indexed like ForgeDocument::fonts; null until a page needs the font. Each entry owns one
    // reference, which build drops.
    std::vector<pdf_obj*>* fonts;          // per document font, made on first use
    std::vector<pdf_obj*>* layers;         // per document layer, made on first use
    const std::vector<uint16_t>* cjkCodes; // every UTF-16 code the CJK font shows, sorted
    const std::string* cjkToUnicode;
    const QByteArray* fallbackFont; // the fallback font cut down to the characters shown with it
    const std::string* fallbackName;
    pdf_obj** fallbackRef; // made on first use
    // Seconds since the epoch, taken once so that all dates in the file agree.
    int64_t now;
};

// The ToUnicode map of the CJK font: each code it shows stands for itself (its encoding, UniGB-UTF16-H,
// takes UTF-16). Only the codes shown are listed: the encoding gives some characters one CID (space and
// no-break space), and a reader keying the map by CID would otherwise take the last of them.
std::string cjkToUnicode(const std::vector<uint16_t>& codes)
{
    std::string s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    char line[32];
    // A bfchar block may hold at most 100 entries, so 250 codes make blocks of 100, 100 and 50.
    for (size_t block = 0; block < codes.size(); block += 100) {
        const size_t n = std::min<size_t>(100, codes.size() - block);
        s += std::to_string(n) + " beginbfchar\n";
        for (size_t i = block; i < block + n; ++i) {
            // Code 0x4E2D gives "<4E2D> <4E2D>": 14 characters with the newline, well within the
            // buffer.
            std::snprintf(line, sizeof line, "<%04X> <%04X>\n", unsigned(codes[i]), unsigned(codes[i]));
            s += line;
        }
        s += "endbfchar\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

// The advance of every character the CJK font shows, by CID, from the face a reader uses for it: without
// them every character, Latin ones too, would take a whole em.
void putCjkWidths(fz_context* ctx, pdf_document* doc, pdf_obj* fontRef, fz_font* face, const BuildInput& in)
{
    // Widths belong to the descendant CID font, not to the Type 0 font that refers to it. The
    // pointer is borrowed.
    pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, fontRef, PDF_NAME(DescendantFonts)), 0);
    if (!descendant || in.cjkCodes->empty())
        return;
    pdf_cmap* cmap = pdf_load_system_cmap(ctx, "UniGB-UTF16-H");
    pdf_obj* widths = nullptr;
    // Without fz_var, a local changed inside fz_try may have lost its value after the long jump,
    // and the cleanup would drop the wrong pointer.
    fz_var(widths);
    fz_try(ctx)
    {
        // Room for two items per code: the CID and its one-element width array.
        widths = pdf_new_array(ctx, doc, int(in.cjkCodes->size()) * 2);
        for (uint16_t code : *in.cjkCodes) {
            const int cid = pdf_lookup_cmap(cmap, code);
            const int gid = fz_encode_character(ctx, face, code);
            // A code without a CID or a glyph gets no entry and keeps the font's default width.
            if (cid < 0 || gid <= 0)
                continue;
            pdf_array_push_int(ctx, widths, cid);
            pdf_obj* w = pdf_array_push_array(ctx, widths, 1);
            // Advances come in ems and PDF wants thousandths: half an em, 0.5, is written as 500,
            // giving "cid [500]".
            pdf_array_push_int(ctx, w, int64_t(std::lround(fz_advance_glyph(ctx, face, gid, 0) * 1000)));
        }
        pdf_dict_put(ctx, descendant, PDF_NAME(W), widths);
    }
    fz_always(ctx)
    {
        // The dictionary has taken its own reference, so this one goes on success as well as on
        // failure.
        pdf_drop_obj(ctx, widths);
        pdf_drop_cmap(ctx, cmap);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

// Returns a reference that the caller owns. The face is needed only while the font object is made,
// so it is dropped here either way.
pdf_obj* makeFont(fz_context* ctx, pdf_document* doc, const ForgeFont& font, const BuildInput& in)
{
    fz_font* face =
        font.cjk ? fz_new_cjk_font(ctx, FZ_ADOBE_GB) : fz_new_base14_font(ctx, font.base14.c_str());
    pdf_obj* ref = nullptr;
    fz_try(ctx)
    {
        if (font.cjk) {
            ref = pdf_add_cjk_font(ctx, doc, face, FZ_ADOBE_GB, 0, 1);
            putCjkWidths(ctx, doc, ref, face, in);
            // An existing map is left alone; ours goes in only when the font has none.
            if (!pdf_dict_get(ctx, ref, PDF_NAME(ToUnicode))) {
                fz_buffer* buf = fz_new_buffer_from_copied_data(
                    ctx, reinterpret_cast<const unsigned char*>(in.cjkToUnicode->data()),
                    in.cjkToUnicode->size());
                // The inner try makes sure the buffer is dropped before an error travels on to the
                // outer one.
                fz_try(ctx) pdf_dict_put_drop(ctx, ref, PDF_NAME(ToUnicode),
                                              pdf_add_stream(ctx, doc, buf, nullptr, 0));
                fz_always(ctx) fz_drop_buffer(ctx, buf);
                fz_catch(ctx) fz_rethrow(ctx);
            }
        } else {
            // The Latin encoding goes with splitTextRuns, which keeps a character in a base-14
            // font when Windows-1252 has it.
            ref = pdf_add_simple_font(ctx, doc, face, PDF_SIMPLE_ENCODING_LATIN);
        }
    }
    fz_always(ctx) fz_drop_font(ctx, face);
    fz_catch(ctx) fz_rethrow(ctx);
    return ref;
}

// Embedded as a CID font with Identity-H encoding; MuPDF adds the widths and the ToUnicode map from the
// font's own tables, which hold just the characters shown.
pdf_obj* makeFallbackFont(fz_context* ctx, pdf_document* doc, const BuildInput& in)
{
    // Made once per document, because the subset covers the fallback characters of all pages
    // together. The caller owns the returned reference.
    fz_buffer* buf = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(in.fallbackFont->constData()),
        size_t(in.fallbackFont->size()));
    fz_font* face = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(face);
    fz_try(ctx)
    {
        face = fz_new_font_from_buffer(ctx, in.fallbackName->c_str(), buf, 0, 0);
        ref = pdf_add_cid_font(ctx, doc, face);
        // The CID font carries the subset's tagged name too, as its font descriptor does.
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, ref, PDF_NAME(DescendantFonts)), 0);
        if (descendant)
            pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), in.fallbackName->c_str());
    }
    fz_always(ctx)
    {
        fz_drop_font(ctx, face);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) fz_rethrow(ctx);
    return ref;
}

// Returns an indirect reference to the optional content group. Every page that uses the layer must
// name this same object, or the reader would see separate layers.
pdf_obj* makeLayer(fz_context* ctx, pdf_document* doc, const char* name)
{
    pdf_obj* ocg = pdf_new_dict(ctx, doc, 2);
    fz_try(ctx)
    {
        pdf_dict_put(ctx, ocg, PDF_NAME(Type), PDF_NAME(OCG));
        pdf_dict_put_text_string(ctx, ocg, PDF_NAME(Name), name);
    }
    // Only the failure path drops the dictionary here; on success pdf_add_object_drop below takes
    // it over.
    fz_catch(ctx)
    {
        pdf_drop_obj(ctx, ocg);
        fz_rethrow(ctx);
    }
    return pdf_add_object_drop(ctx, doc, ocg);
}

// The caller owns the returned reference and hands it to the page's resources with a "drop" call,
// so images have no slot in BuildInput.
pdf_obj* makeImage(fz_context* ctx, pdf_document* doc, const ForgeObject& object)
{
    fz_buffer* buf = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(object.jpeg.constData()), size_t(object.jpeg.size()));
    fz_image* image = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(image);
    fz_try(ctx)
    {
        image = fz_new_image_from_buffer(ctx, buf);
        ref = pdf_add_image(ctx, doc, image);
    }
    fz_always(ctx)
    {
        fz_drop_image(ctx, image);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) fz_rethrow(ctx);
    return ref;
}

// Fills the page's resource dictionary with the names its content stream uses; a name that
// differed from the stream's would leave the operator without its font, image or layer.
void putResources(fz_context* ctx, pdf_document* doc, const BuildInput& in, const PageContent& content,
                  pdf_obj* resources)
{
    char name[32];
    if (!content.fonts.empty() || !content.fallbackChars.empty()) {
        // One more than the fonts, for /FB. The size is only a first capacity.
        pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), int(content.fonts.size()) + 1);
        if (!content.fallbackChars.empty()) {
            if (!*in.fallbackRef)
                *in.fallbackRef = makeFallbackFont(ctx, doc, in);
            pdf_dict_puts(ctx, fonts, "FB", *in.fallbackRef);
        }
        for (int index : content.fonts) {
            // A reference to the slot itself, so that a font made here is found by later pages and
            // released by build.
            pdf_obj*& ref = (*in.fonts)[size_t(index)];
            if (!ref)
                ref = makeFont(ctx, doc, in.document->fonts[size_t(index)], in);
            // The number is the document-wide index, not a position on the page: a page using
            // fonts 0 and 3 gets /F0 and /F3.
            std::snprintf(name, sizeof name, "F%d", index);
            pdf_dict_puts(ctx, fonts, name, ref);
        }
    }
    if (!content.images.empty()) {
        pdf_obj* images = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), int(content.images.size()));
        for (size_t i = 0; i < content.images.size(); ++i) {
            const ForgeObject& object = in.document->objects.at(content.images[i]);
            // Images are numbered by their position in the page's list instead, so the third is
            // /Im2 on whichever page it stands.
            std::snprintf(name, sizeof name, "Im%zu", i);
            pdf_dict_puts_drop(ctx, images, name, makeImage(ctx, doc, object));
        }
    }
    if (!content.layers.empty()) {
        pdf_obj* props = pdf_dict_put_dict(ctx, resources, PDF_NAME(Properties), int(content.layers.size()));
        for (int index : content.layers) {
            // As with fonts, the slot keeps the layer for later pages; putLayers also reads it
            // afterwards.
            pdf_obj*& ref = (*in.layers)[size_t(index)];
            if (!ref)
                ref = makeLayer(ctx, doc, in.document->layers[size_t(index)].c_str());
            std::snprintf(name, sizeof name, "OC%d", index);
            pdf_dict_puts(ctx, props, name, ref);
        }
    }
}

// Makes the resources, the compressed stream and the page object, then puts the page at the end of
// the page tree. The local references are dropped at the end, since the document holds its own.
void addPage(fz_context* ctx, pdf_document* doc, const BuildInput& in, const ForgePage& page,
             const PageContent& content)
{
    pdf_obj* resources = pdf_new_dict(ctx, doc, 3);
    fz_buffer* stream = nullptr;
    pdf_obj* pageRef = nullptr;
    fz_var(stream);
    fz_var(pageRef);
    fz_try(ctx)
    {
        putResources(ctx, doc, in, content, resources);
        // Deflated here at the fastest level: a drawing's content stream is large and compresses well even
        // so.
        size_t length = 0;
        unsigned char* deflated =
            fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(content.stream.data()),
                                 content.stream.size(), FZ_DEFLATE_BEST_SPEED);
        // The buffer takes over the deflated bytes, so they are not freed separately.
        stream = fz_new_buffer_from_data(ctx, deflated, length);
        pageRef = pdf_add_page(ctx, doc, fz_make_rect(0, 0, page.width, page.height), 0, resources, stream);
        // The stream was handed over already compressed; without this entry a reader would take
        // the deflated bytes for operators.
        pdf_dict_put(ctx, pdf_dict_get(ctx, pageRef, PDF_NAME(Contents)), PDF_NAME(Filter),
                     PDF_NAME(FlateDecode));
        if (!page.cadInfo.empty()) {
            // The CAD information sits in the page's private application data, under its own key,
            // where ordinary readers ignore it.
            pdf_obj* pieces = pdf_dict_puts_dict(ctx, pageRef, "PieceInfo", 1);
            pdf_obj* data = pdf_dict_puts_dict(ctx, pieces, PDF_CAD_INFO_KEY, 2);
            pdf_dict_puts_drop(ctx, data, "LastModified", pdf_new_date(ctx, doc, in.now));
            // Written with its explicit length, so a zero byte inside would not cut it short.
            pdf_dict_puts_drop(ctx, data, "Private",
                               pdf_new_string(ctx, page.cadInfo.data(), page.cadInfo.size()));
            // PDF requires a modification date on a page that has PieceInfo, besides the one in
            // the data itself.
            pdf_dict_puts_drop(ctx, pageRef, "LastModified", pdf_new_date(ctx, doc, in.now));
        }
        // -1 appends, so the pages keep the order in which build adds them.
        pdf_insert_page(ctx, doc, -1, pageRef);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, pageRef);
        fz_drop_buffer(ctx, stream);
        pdf_drop_obj(ctx, resources);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

// Every layer is listed and shown; the reader's layer panel orders them as the drawing first named them.
void putLayers(fz_context* ctx, pdf_document* doc, const BuildInput& in)
{
    pdf_obj* groups = pdf_new_array(ctx, doc, int(in.layers->size()));
    fz_try(ctx)
    {
        // A slot is still null when no page's content used the layer; such a layer is left out.
        for (pdf_obj* ref : *in.layers)
            if (ref)
                pdf_array_push(ctx, groups, ref);
        // With no layers in use, the catalog gets no OCProperties at all.
        if (pdf_array_len(ctx, groups) > 0) {
            pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
            pdf_obj* props = pdf_dict_put_dict(ctx, root, PDF_NAME(OCProperties), 2);
            // The same array serves as the list of groups and as the panel order, while ON gets a
            // copy.
            pdf_dict_put(ctx, props, PDF_NAME(OCGs), groups);
            pdf_obj* config = pdf_dict_put_dict(ctx, props, PDF_NAME(D), 2);
            pdf_dict_put(ctx, config, PDF_NAME(Order), groups);
            pdf_dict_put_drop(ctx, config, PDF_NAME(ON), pdf_copy_array(ctx, groups));
        }
    }
    fz_always(ctx) pdf_drop_obj(ctx, groups);
    fz_catch(ctx) fz_rethrow(ctx);
}

void putInfo(fz_context* ctx, pdf_document* doc, const BuildInput& in)
{
    // Without entries the trailer gets no Info dictionary.
    if (in.document->info.empty())
        return;
    // An indirect reference, as the trailer's Info entry must be.
    pdf_obj* info = pdf_add_new_dict(ctx, doc, int(in.document->info.size()));
    fz_try(ctx)
    {
        for (const auto& entry : in.document->info)
            pdf_dict_puts_drop(ctx, info, entry.first.c_str(),
                               pdf_new_text_string(ctx, entry.second.c_str()));
        pdf_dict_put(ctx, pdf_trailer(ctx, doc), PDF_NAME(Info), info);
    }
    fz_always(ctx) pdf_drop_obj(ctx, info);
    fz_catch(ctx) fz_rethrow(ctx);
}

void writeDocument(fz_context* ctx, pdf_document* doc, fz_buffer* out)
{
    pdf_write_options options = pdf_default_write_options;
    // The content streams are deflated already; the few other streams are small.
    options.do_compress = 0;
    fz_output* output = fz_new_output_with_buffer(ctx, out);
    fz_try(ctx)
    {
        pdf_write_document(ctx, doc, output, &options);
        // Closing flushes what is still buffered and lets a failure raise an error; dropping alone
        // would not report it.
        fz_close_output(ctx, output);
    }
    fz_always(ctx) fz_drop_output(ctx, output);
    fz_catch(ctx) fz_rethrow(ctx);
}

// On success *result owns the finished buffer and the caller drops it. On failure it is null and
// error holds the message, cut to errorSize.
bool build(fz_context* ctx, const BuildInput& in, fz_buffer** result, char* error, size_t errorSize)
{
    // volatile does here what fz_var does elsewhere: the values set inside the try stay valid
    // after a long jump.
    pdf_document* volatile doc = nullptr;
    fz_buffer* volatile out = nullptr;
    volatile bool ok = false;
    fz_try(ctx)
    {
        doc = pdf_create_document(ctx);
        for (size_t i = 0; i < in.document->pages.size(); ++i)
            addPage(ctx, doc, in, in.document->pageData.at(in.document->pages[i]), (*in.contents)[i]);
        // Must follow the pages, since they fill the layer slots that this lists.
        putLayers(ctx, doc, in);
        putInfo(ctx, doc, in);
        out = fz_new_buffer(ctx, 64 * 1024);
        writeDocument(ctx, doc, out);
        ok = true;
    }
    fz_always(ctx)
    {
        // The references go before the document they point into.
        for (pdf_obj*& ref : *in.fonts)
            pdf_drop_obj(ctx, std::exchange(ref, nullptr));
        for (pdf_obj*& ref : *in.layers)
            pdf_drop_obj(ctx, std::exchange(ref, nullptr));
        // Every slot is set to null as it is dropped, so buildPdf's vectors keep no dangling
        // pointers.
        pdf_drop_obj(ctx, std::exchange(*in.fallbackRef, nullptr));
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx)
    {
        std::snprintf(error, errorSize, "%s", fz_caught_message(ctx));
        // A failed write can leave a partly filled buffer, which is not passed on.
        fz_drop_buffer(ctx, out);
        out = nullptr;
        ok = false;
    }
    *result = out;
    return ok;
}

} // namespace

bool buildPdf(const ForgeDocument& document, QByteArray* pdf, QString* error)
{
    fz_context* ctx = contrava::mupdf::threadContext();
    if (!ctx) {
        *error = QStringLiteral("MuPDF could not start");
        return false;
    }
    std::vector<PageContent> contents;
    contents.reserve(document.pages.size());
    // A new writer for every page, because each page starts with PDF's default graphics state and
    // the writer tracks changes from there.
    for (int32_t page : document.pages)
        contents.push_back(ForgeContentWriter(document).write(document.pageData.at(page)));
    // One empty slot per document font and layer, so that their indexes can be used directly.
    std::vector<pdf_obj*> fonts(document.fonts.size(), nullptr);
    std::vector<pdf_obj*> layers(document.layers.size(), nullptr);
    // Sets merge the pages' characters: a code shown on three pages is listed once, and the result
    // is sorted.
    std::set<uint16_t> codes;
    std::set<char32_t> fallbackChars;
    for (const PageContent& content : contents) {
        codes.insert(content.cjkCodes.begin(), content.cjkCodes.end());
        fallbackChars.insert(content.fallbackChars.begin(), content.fallbackChars.end());
    }
    const std::vector<uint16_t> cjkCodes(codes.begin(), codes.end());
    const std::string toUnicode = cjkToUnicode(cjkCodes);
    QByteArray fallbackFont;
    std::string fallbackName;
    if (!fallbackChars.empty()) {
        const ForgeFallbackFont& font = ForgeFallbackFont::instance();
        fallbackFont = font.subset(fallbackChars);
        fallbackName = font.subsetName(fallbackChars);
        // The content streams already name glyph ids of this font, so the file cannot be written
        // without it.
        if (fallbackFont.isEmpty()) {
            *error = QStringLiteral("the fallback font could not be cut down to the characters shown");
            return false;
        }
    }
    pdf_obj* fallbackRef = nullptr;
    // The values follow the order of BuildInput's fields.
    const BuildInput in{
        &document,  &contents,     &fonts,        &layers,      &cjkCodes,
        &toUnicode, &fallbackFont, &fallbackName, &fallbackRef, QDateTime::currentSecsSinceEpoch()};
    char message[256] = "";
    fz_buffer* out = nullptr;
    const bool ok = build(ctx, in, &out, message, sizeof message);
    if (!ok) {
        *error = QString::fromUtf8(message);
        return false;
    }
    unsigned char* data = nullptr;
    // The storage still belongs to the buffer, so it is copied before the buffer is dropped.
    const size_t size = fz_buffer_storage(ctx, out, &data);
    *pdf = QByteArray(reinterpret_cast<const char*>(data), int(size));
    fz_drop_buffer(ctx, out);
    return true;
}

} // namespace contrava::pdfforge
