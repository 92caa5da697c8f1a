/*
 * Builds the test PDFs in memory. The public functions put their pages and settings into an
 * Options value and hand it to writeToBytes, which has write create the document, add pages,
 * outline and encryption, and serialise it into a MuPDF buffer. Pages come before the outline and
 * links, because destinations look up page objects that must already exist. Helpers that return a
 * pdf_obj pass a reference on to their caller, who drops it or hands it over with one of the
 * "_drop" calls.
 */
#include "TestPdfs.h"

#include "ContravaMuPDF.h"

#include <cstring>
#include <stdexcept>

namespace testpdf {
namespace {

// Everything below works with plain values only: MuPDF errors are longjmps.

pdf_obj* addPages(fz_context* ctx, pdf_document* doc, const Page* pages, int count)
{
    // The font and the resource dictionary are made once and shared by the pages, so /F1 means the
    // same font on each of them.
    fz_font* font = fz_new_base14_font(ctx, "Helvetica");
    pdf_obj* fontRef = pdf_add_simple_font(ctx, doc, font, PDF_SIMPLE_ENCODING_LATIN);
    fz_drop_font(ctx, font);
    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
    pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
    pdf_dict_puts(ctx, fonts, "F1", fontRef);
    // The dictionary holds its own reference to the font object, so this one can go.
    pdf_drop_obj(ctx, fontRef);
    for (int i = 0; i < count; ++i) {
        // Bound by reference: a QByteArray copy would have a destructor that a longjmp skips.
        const QByteArray& content = pages[i].content;
        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()));
        pdf_obj* page =
            pdf_add_page(ctx, doc, fz_make_rect(0, 0, float(pages[i].width), float(pages[i].height)),
                         pages[i].rotate, resources, buffer);
        // pdf_add_page only creates the page object; this puts it into the page tree, where -1
        // means at the end.
        pdf_insert_page(ctx, doc, -1, page);
        pdf_drop_obj(ctx, page);
        fz_drop_buffer(ctx, buffer);
    }
    // The caller owns this reference and drops it.
    return resources;
}

// Makes the array [page /Fit], which shows the whole page. The page number counts from 0, and the
// page must already be inserted. The caller owns the array.
pdf_obj* fitDest(fz_context* ctx, pdf_document* doc, int page)
{
    pdf_obj* dest = pdf_new_array(ctx, doc, 2);
    // The looked-up page object is borrowed and the array takes its own reference, so nothing is
    // dropped here.
    pdf_array_push(ctx, dest, pdf_lookup_page_obj(ctx, doc, page));
    pdf_array_push_name(ctx, dest, "Fit");
    return dest;
}

pdf_obj* goToAction(fz_context* ctx, pdf_document* doc, int page)
{
    pdf_obj* action = pdf_new_dict(ctx, doc, 2);
    pdf_dict_put(ctx, action, PDF_NAME(S), PDF_NAME(GoTo));
    // The "_drop" form takes over the reference that fitDest returned, so the array is not leaked.
    pdf_dict_put_drop(ctx, action, PDF_NAME(D), fitDest(ctx, doc, page));
    return action;
}

pdf_obj* uriAction(fz_context* ctx, pdf_document* doc, const char* uri)
{
    pdf_obj* action = pdf_new_dict(ctx, doc, 2);
    pdf_dict_put(ctx, action, PDF_NAME(S), PDF_NAME(URI));
    pdf_dict_put_string(ctx, action, PDF_NAME(URI), uri, strlen(uri));
    return action;
}

// Adds the item as an indirect object, because its parent, siblings and children refer to it and
// to each other. The caller sets the target and drops the returned reference.
pdf_obj* outlineItem(fz_context* ctx, pdf_document* doc, pdf_obj* parent, const char* title)
{
    pdf_obj* item = pdf_add_new_dict(ctx, doc, 4);
    // The title is passed as UTF-8 and stored as a PDF text string, which lets it hold characters
    // outside Latin-1.
    pdf_dict_put_text_string(ctx, item, PDF_NAME(Title), title);
    pdf_dict_put(ctx, item, PDF_NAME(Parent), parent);
    return item;
}

// Joins the items under parent into a doubly linked list. Four items get three Next and three Prev
// entries: the first has no Prev and the last no Next. The count must be at least 1, since
// items[0] and items[count - 1] are read unconditionally.
void chain(fz_context* ctx, pdf_obj* parent, pdf_obj** items, int count)
{
    pdf_dict_put(ctx, parent, PDF_NAME(First), items[0]);
    pdf_dict_put(ctx, parent, PDF_NAME(Last), items[count - 1]);
    pdf_dict_put_int(ctx, parent, PDF_NAME(Count), count);
    for (int i = 0; i + 1 < count; ++i) {
        pdf_dict_put(ctx, items[i], PDF_NAME(Next), items[i + 1]);
        pdf_dict_put(ctx, items[i + 1], PDF_NAME(Prev), items[i]);
    }
}

// Makes a link annotation without a target; the caller adds /Dest or /A. The rectangle is in PDF
// coordinates, with y growing upwards from the bottom of the page.
pdf_obj* linkAnnot(fz_context* ctx, pdf_document* doc, fz_rect rect)
{
    pdf_obj* link = pdf_add_new_dict(ctx, doc, 4);
    pdf_dict_put(ctx, link, PDF_NAME(Type), PDF_NAME(Annot));
    pdf_dict_put(ctx, link, PDF_NAME(Subtype), PDF_NAME(Link));
    pdf_dict_put_rect(ctx, link, PDF_NAME(Rect), rect);
    return link;
}

// Outline: "Plan by destination" (/Dest, page 1); "Section by action" (GoTo, page 2) with the child
// "Nested detail" (named destination "detail", page 0); "Web link" (URI); "Grundriß – 平面图" (page 2).
// Links of page 0: (100,700)-(200,750) /Dest page 2; (100,600)-(300,620) GoTo page 1; (50,50)-(150,80) URI.
void addOutlineAndLinks(fz_context* ctx, pdf_document* doc)
{
    // The catalog is borrowed from the trailer and must not be dropped here.
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* dests = pdf_dict_put_dict(ctx, root, PDF_NAME(Dests), 1);
    pdf_dict_puts_drop(ctx, dests, "detail", fitDest(ctx, doc, 0));

    // Created before the items, because each top-level item refers to it as its /Parent.
    pdf_obj* outlines = pdf_add_new_dict(ctx, doc, 4);
    pdf_dict_put(ctx, root, PDF_NAME(Outlines), outlines);
    pdf_obj* items[4];
    items[0] = outlineItem(ctx, doc, outlines, "Plan by destination");
    pdf_dict_put_drop(ctx, items[0], PDF_NAME(Dest), fitDest(ctx, doc, 1));
    items[1] = outlineItem(ctx, doc, outlines, "Section by action");
    pdf_dict_put_drop(ctx, items[1], PDF_NAME(A), goToAction(ctx, doc, 2));
    pdf_obj* nested = outlineItem(ctx, doc, items[1], "Nested detail");
    // A name instead of an array: a reader has to resolve it through the /Dests dictionary filled
    // above.
    pdf_dict_put_name(ctx, nested, PDF_NAME(Dest), "detail");
    chain(ctx, items[1], &nested, 1);
    items[2] = outlineItem(ctx, doc, outlines, "Web link");
    pdf_dict_put_drop(ctx, items[2], PDF_NAME(A), uriAction(ctx, doc, "https://example.com/plan"));
    items[3] =
        outlineItem(ctx, doc, outlines, "Grundri\xc3\x9f \xe2\x80\x93 \xe5\xb9\xb3\xe9\x9d\xa2\xe5\x9b\xbe");
    pdf_dict_put_drop(ctx, items[3], PDF_NAME(Dest), fitDest(ctx, doc, 2));
    chain(ctx, outlines, items, 4);

    pdf_obj* links[3];
    links[0] = linkAnnot(ctx, doc, fz_make_rect(100, 700, 200, 750));
    pdf_dict_put_drop(ctx, links[0], PDF_NAME(Dest), fitDest(ctx, doc, 2));
    links[1] = linkAnnot(ctx, doc, fz_make_rect(100, 600, 300, 620));
    pdf_dict_put_drop(ctx, links[1], PDF_NAME(A), goToAction(ctx, doc, 1));
    links[2] = linkAnnot(ctx, doc, fz_make_rect(50, 50, 150, 80));
    pdf_dict_put_drop(ctx, links[2], PDF_NAME(A), uriAction(ctx, doc, "https://example.com/"));
    // The links take effect only through the /Annots array of their page, here page 0.
    pdf_obj* annots = pdf_dict_put_array(ctx, pdf_lookup_page_obj(ctx, doc, 0), PDF_NAME(Annots), 3);
    for (pdf_obj* link : links) {
        pdf_array_push(ctx, annots, link);
        pdf_drop_obj(ctx, link);
    }
    // The chains and the catalog hold their own references, so the items stay in the document
    // after these drops.
    for (pdf_obj* item : items)
        pdf_drop_obj(ctx, item);
    pdf_drop_obj(ctx, nested);
    pdf_drop_obj(ctx, outlines);
}

// Plain pointers and values only, so that it can pass through code that a longjmp may leave. The
// pointers are borrowed and must outlive the write. A null ownerPassword means no encryption; when
// it is set, userPassword must not be null either, because both are copied.
struct Options
{
    const Page* pages;
    int count;
    bool outline;
    const char* userPassword;
    const char* ownerPassword;
    int permissions;
};

// Returns the finished file in a buffer that the caller drops, or null when MuPDF reported an
// error.
fz_buffer* write(fz_context* ctx, const Options* options)
{
    pdf_document* doc = nullptr;
    pdf_obj* resources = nullptr;
    fz_output* out = nullptr;
    fz_buffer* buffer = nullptr;
    // These variables change inside fz_try. Without fz_var their values could be lost when an
    // error jumps to the blocks below, which would then drop the wrong thing or nothing.
    fz_var(doc);
    fz_var(resources);
    fz_var(out);
    fz_var(buffer);
    fz_try(ctx)
    {
        doc = pdf_create_document(ctx);
        resources = addPages(ctx, doc, options->pages, options->count);
        if (options->outline)
            addOutlineAndLinks(ctx, doc);
        pdf_write_options write = pdf_default_write_options;
        if (options->ownerPassword) {
            write.do_encrypt = PDF_ENCRYPT_AES_256;
            write.permissions = options->permissions;
            fz_strlcpy(write.opwd_utf8, options->ownerPassword, sizeof(write.opwd_utf8));
            fz_strlcpy(write.upwd_utf8, options->userPassword, sizeof(write.upwd_utf8));
        }
        buffer = fz_new_buffer(ctx, 4096);
        out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_document(ctx, doc, out, &write);
        // Closing flushes what is still pending. It stands inside the try so that a failure here
        // also ends in the catch.
        fz_close_output(ctx, out);
    }
    fz_always(ctx)
    {
        // Runs after success and failure alike. After an early error some of these are still null,
        // which the drop calls accept. The resources go before the document they belong to.
        fz_drop_output(ctx, out);
        pdf_drop_obj(ctx, resources);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx)
    {
        // A partly written file is discarded; null tells the caller about the failure.
        fz_drop_buffer(ctx, buffer);
        buffer = nullptr;
    }
    return buffer;
}

// The border between MuPDF's errors and C++ exceptions: write has already left its try block when
// it returns, so throwing here is allowed.
QByteArray writeToBytes(const Options& options)
{
    fz_context* ctx = contrava::mupdf::threadContext();
    fz_buffer* buffer = write(ctx, &options);
    if (!buffer)
        throw std::runtime_error("MuPDF could not write the test PDF");
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    // The storage belongs to the buffer, so the bytes are copied before the buffer is dropped.
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    fz_drop_buffer(ctx, buffer);
    return bytes;
}

} // namespace

// The text goes unescaped into a PDF string, so it must not contain backslashes or unbalanced
// parentheses. The defaults turn "one" into "BT /F1 24 Tf 100 700 Td (one) Tj ET".
Page textPage(const QByteArray& text, double x, double y)
{
    Page page;
    page.content =
        "BT /F1 24 Tf " + QByteArray::number(x) + " " + QByteArray::number(y) + " Td (" + text + ") Tj ET";
    return page;
}

QByteArray makePdf(const QList<Page>& pages)
{
    // The vector gives contiguous storage for the plain pointer in Options and lives until the
    // write is done.
    const QVector<Page> list = pages.toVector();
    return writeToBytes({list.constData(), list.size(), false, nullptr, nullptr, 0});
}

QByteArray makeOutlinePdf()
{
    // addOutlineAndLinks refers to pages 0, 1 and 2, so there must be at least three.
    const QVector<Page> list = {textPage("zero"), textPage("one"), textPage("two")};
    return writeToBytes({list.constData(), list.size(), true, nullptr, nullptr, 0});
}

QByteArray makeEncryptedPdf(const char* userPassword, const char* ownerPassword, int permissions)
{
    const QVector<Page> list = {textPage("secret plan")};
    return writeToBytes({list.constData(), list.size(), false, userPassword, ownerPassword, permissions});
}

} // namespace testpdf
