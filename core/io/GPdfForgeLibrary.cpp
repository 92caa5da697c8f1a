/*
 * Wraps the C functions of the PDF writer library in one object that the export classes call. Most
 * methods pass their arguments and the result through unchanged, with documents, pages, paths and
 * texts as plain integer handles. The helpers at the end turn drawing colours, line type indexes
 * and QString values into such calls, and they go through the methods of this object rather than
 * straight to the C functions.
 */
#include "io/GPdfForgeLibrary.h"

#include <string>

namespace {

// The classic default system colours (0x00RRGGBB) by index; indexes past the table have none (black).
constexpr int kSystemColors[] = {
    0xD4D0C8, // scroll bar
    0x3A6EA5, // desktop
    0x0A246A, // active caption
    0x808080, // inactive caption
    0xD4D0C8, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xD4D0C8, // active border
    0xD4D0C8, // inactive border
    0x808080, // application workspace
    0x0A246A, // highlight
    0xFFFFFF, // highlight text
    0xD4D0C8, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xD4D0C8, // inactive caption text
    0xFFFFFF, // button highlight
    0x404040, // 3D dark shadow
    0xD4D0C8, // 3D light
    0x000000, // tool tip text
    0xFFFFE1, // tool tip background
    0x000000, // (unused)
    0x000080, // hot-tracked item
    0xA6CAF0, // active caption gradient
    0xC0C0C0, // inactive caption gradient
    0x316AC5, // menu highlight
    0xD4D0C8, // menu bar
};

// The pointer belongs to the string, so pass a named string that outlives the library call, not a
// temporary.
const PdfWChar* wide(const std::u16string& s)
{
    return s.c_str();
}

} // namespace

GPdfForgeLibrary::~GPdfForgeLibrary() = default;

GPdfForgeLibrary* GPdfForgeLibrary::real()
{
    // Built on the first call and shared by all callers that bring no library of their own; they
    // must not delete it.
    static GPdfForgeLibrary instance;
    return &instance;
}

int32_t GPdfForgeLibrary::createDocument()
{
    // GPdfDocWriter keeps this handle and takes 0 to mean that there is no document.
    return ::PDF_CreateDocument();
}

void GPdfForgeLibrary::releaseDocument(int32_t document)
{
    ::PDF_ReleaseDocument(document);
}

int32_t GPdfForgeLibrary::addPage(int32_t document, float width, float height)
{
    return ::PDF_AddPage(document, width, height);
}

int32_t GPdfForgeLibrary::setCadInfo(int32_t page, const PdfWChar* info)
{
    return ::PDF_SetCADInfo(page, info);
}

int32_t GPdfForgeLibrary::setDocumentInfo(int32_t document, const char* key, const PdfWChar* value)
{
    // The key is a narrow string and the value a wide one, so setDocumentInfoEntry() converts only
    // the value.
    return ::PDF_SetDocumentInfo(document, key, value);
}

int32_t GPdfForgeLibrary::saveDocument(int32_t document, const PdfWChar* path)
{
    // GPdfDocWriter::save() takes any result other than 0 as success.
    return ::PDF_SaveDocument(document, path);
}

int32_t GPdfForgeLibrary::newPath(int32_t page, const PdfWChar* name)
{
    return ::PDF_NewPath(page, name);
}

int32_t GPdfForgeLibrary::moveTo(int32_t path, float x, float y)
{
    // A PDF path needs a current point before a line or curve can be added, so this comes first on
    // a new path.
    return ::PDF_MoveTo(path, x, y);
}

int32_t GPdfForgeLibrary::lineTo(int32_t path, float x, float y)
{
    return ::PDF_LineTo(path, x, y);
}

int32_t GPdfForgeLibrary::bezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // The curve starts at the current point; the first two points are its controls and the third
    // is its end, which the next piece continues from.
    return ::PDF_BezierTo(path, x1, y1, x2, y2, x3, y3);
}

int32_t GPdfForgeLibrary::closePath(int32_t path, float x, float y)
{
    return ::PDF_ClosePath(path, x, y);
}

int32_t GPdfForgeLibrary::setFillStroke(int32_t path, int32_t mode)
{
    return ::PDF_SetFillStroke(path, mode);
}

int32_t GPdfForgeLibrary::setColor(int32_t object, int32_t red, int32_t green, int32_t blue)
{
    return ::PDF_SetColor(object, red, green, blue);
}

int32_t GPdfForgeLibrary::setDashArray(int32_t path, int32_t count, const float* values)
{
    // The count is the number of values, not of dash and gap pairs: a pattern of two pairs passes
    // 4.
    return ::PDF_SetDashArray(path, count, values);
}

int32_t GPdfForgeLibrary::setLineWidth(int32_t path, float width)
{
    return ::PDF_SetLineWidth(path, width);
}

int32_t GPdfForgeLibrary::insert2Page(int32_t page, int32_t object)
{
    return ::PDF_Insert2Page(page, object);
}

int32_t GPdfForgeLibrary::newText(int32_t page, const PdfWChar* name)
{
    return ::PDF_NewText(page, name);
}

int32_t GPdfForgeLibrary::setFont(int32_t document, int32_t text, const PdfWChar* font, float size,
                                  int32_t flags)
{
    return ::PDF_SetFont(document, text, font, size, flags);
}

int32_t GPdfForgeLibrary::setMatrix(int32_t object, float a, float b, float c, float d, float e, float f)
{
    return ::PDF_SetMatrix(object, a, b, c, d, e, f);
}

int32_t GPdfForgeLibrary::setText(int32_t document, int32_t text, const PdfWChar* string)
{
    return ::PDF_SetText(document, text, string);
}

int32_t GPdfForgeLibrary::newImage(int32_t document)
{
    return ::PDF_NewImage(document);
}

int32_t GPdfForgeLibrary::loadJpegFile(int32_t page, int32_t image, const PdfWChar* path)
{
    return ::PDF_LoadJpegFile(page, image, path);
}

void GPdfForgeLibrary::colorComponents(int color, int rgb[3])
{
    // A negative colour stands for a system colour whose index is in the low byte. The bit pattern
    // 0x80000005 gives index 5, white; index 40 lies past the 31 entries and gives black.
    int value = color;
    if (color < 0) {
        const int index = color & 0xFF;
        value = index < int(sizeof kSystemColors / sizeof kSystemColors[0]) ? kSystemColors[index] : 0;
    }
    // Red is in the highest of the three bytes: 0x3A6EA5 splits into 58, 110 and 165. The masks
    // keep each part within 0 to 255.
    rgb[0] = (value >> 16) & 0xFF;
    rgb[1] = (value >> 8) & 0xFF;
    rgb[2] = value & 0xFF;
}

void GPdfForgeLibrary::setDrawingColor(int32_t object, int color)
{
    int rgb[3];
    colorComponents(color, rgb);
    setColor(object, rgb[0], rgb[1], rgb[2]);
}

void GPdfForgeLibrary::setDashByIndex(int32_t path, int index)
{
    // The values are lengths of dash and gap in turn, so { 5, 2, 2, 2 } draws 5, skips 2, draws 2
    // and skips 2 before it repeats.
    static const float kDash1[] = {2, 4};
    static const float kDash2[] = {5, 2, 2, 2};
    static const float kDash3[] = {5, 2, 2, 2, 2, 2};
    static const float kDashOther[] = {3, 3};
    switch (index) {
    case 1:
        setDashArray(path, 2, kDash1);
        break;
    case 2:
        setDashArray(path, 4, kDash2);
        break;
    case 3:
        setDashArray(path, 6, kDash3);
        break;
    // Any other index, 0 and negative ones included, gets the even 3 and 3 pattern, so a caller
    // that wants a solid line must not come here.
    default:
        setDashArray(path, 2, kDashOther);
        break;
    }
}

void GPdfForgeLibrary::setDocumentInfoEntry(int32_t document, const char* key, const QString& value)
{
    // Handle 0 means no document, so the entry is dropped without a library call.
    if (document == 0)
        return;
    const std::u16string text = value.toStdU16String();
    setDocumentInfo(document, key, wide(text));
}
