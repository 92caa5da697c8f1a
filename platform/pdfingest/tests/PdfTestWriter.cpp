/*
 * Builds a PDF in memory through MuPDF and saves it to disk for tests. writeTestPdf creates the
 * document and hands each page in list order to addPage, which appends it; saving comes last,
 * encrypted if a password is given. MuPDF reports errors by a jump to fz_catch, so addPage needs
 * no error result of its own.
 */
#include "PdfTestWriter.h"

#include "ContravaMuPDF.h"
#include "PdfIngest.h"

#include <QFile>
#include <QList>

namespace {

void addPage(fz_context* ctx, pdf_document* doc, const PdfTestPage& page)
{
    pdf_obj* resources = pdf_new_dict(ctx, doc, 2);
    if (page.withFont) {
        pdf_obj* font = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
        pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
        pdf_dict_puts_drop(ctx, fonts, "F1", pdf_add_object_drop(ctx, doc, font));
    }
    fz_buffer* contents = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(page.content.constData()), size_t(page.content.size()));
    const fz_rect box = {page.mediaBox[0], page.mediaBox[1], page.mediaBox[2], page.mediaBox[3]};
    pdf_obj* pageObj = pdf_add_page(ctx, doc, box, page.rotate, resources, contents);
    if (!page.cadInfo.isEmpty()) {
        pdf_obj* pieceInfo = pdf_dict_puts_dict(ctx, pageObj, "PieceInfo", 1);
        pdf_obj* data = pdf_dict_puts_dict(ctx, pieceInfo, PDF_CAD_INFO_KEY, 2);
        pdf_dict_puts_drop(ctx, data, "Private",
                           pdf_new_string(ctx, page.cadInfo.constData(), size_t(page.cadInfo.size())));
    }
    // Position -1 appends, so the list order becomes the page order. The document's page tree now
    // refers to the page, and the drops below release only the references held here.
    pdf_insert_page(ctx, doc, -1, pageObj);
    pdf_drop_obj(ctx, pageObj);
    pdf_drop_obj(ctx, resources);
    fz_drop_buffer(ctx, contents);
}

} // namespace

bool writeTestPdf(const QString& path, const QList<PdfTestPage>& pages, const char* userPassword)
{
    fz_context* ctx = contrava::mupdf::threadContext();
    // Both variables change inside fz_try and are read after a possible longjmp, so they are
    // volatile to keep their values.
    pdf_document* volatile doc = nullptr;
    volatile bool ok = false;
    const QByteArray file = QFile::encodeName(path);
    fz_var(doc);
    fz_try(ctx)
    {
        doc = pdf_create_document(ctx);
        for (const PdfTestPage& page : pages)
            addPage(ctx, doc, page);
        pdf_write_options options = pdf_default_write_options;
        if (userPassword) {
            options.do_encrypt = PDF_ENCRYPT_AES_256;
            fz_strlcpy(options.upwd_utf8, userPassword, sizeof options.upwd_utf8);
            // The same password serves as owner password, and each copy is cut to its field's
            // size.
            fz_strlcpy(options.opwd_utf8, userPassword, sizeof options.opwd_utf8);
        }
        pdf_save_document(ctx, doc, file.constData(), &options);
        ok = true;
    }
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) ok = false;
    return ok;
}
