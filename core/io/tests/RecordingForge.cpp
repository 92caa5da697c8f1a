/*
 * Stands in for the PDF writer by logging calls instead of writing a document. Each override packs
 * its arguments into a ForgeCall and passes it to record, which appends it to calls and returns
 * the result chosen for it. Methods that create an object pass the next value of one shared
 * counter as that result; the others mostly return 1. Afterwards the log can be read directly or
 * through named and names.
 */
#include "RecordingForge.h"

namespace {

// Copies the zero-terminated UTF-16 string, so the log does not depend on the caller's buffer. A
// null pointer becomes a null QString.
QString text(const PdfWChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

// Returns copies, so the result stays valid when later calls are logged. It is empty when the name
// was never called.
std::vector<ForgeCall> RecordingForge::named(const std::string& name) const
{
    std::vector<ForgeCall> out;
    for (const ForgeCall& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

std::vector<std::string> RecordingForge::names() const
{
    std::vector<std::string> out;
    for (const ForgeCall& c : calls)
        out.push_back(c.name);
    return out;
}

int32_t RecordingForge::record(ForgeCall call, int32_t result)
{
    calls.push_back(std::move(call));
    return result;
}

int32_t RecordingForge::createDocument()
{
    // The counter is incremented before use, so the first handle is 101. Documents, pages, paths,
    // texts and images draw on the same counter, which keeps their handles distinct from one
    // another.
    return record({"createDocument", {}, {}, {}, {}}, ++m_next);
}

void RecordingForge::releaseDocument(int32_t document)
{
    record({"releaseDocument", {document}, {}, {}, {}});
}

int32_t RecordingForge::addPage(int32_t document, float width, float height)
{
    return record({"addPage", {document}, {width, height}, {}, {}}, ++m_next);
}

int32_t RecordingForge::setCadInfo(int32_t page, const PdfWChar* info)
{
    return record({"setCadInfo", {page}, {}, text(info), {}});
}

int32_t RecordingForge::setDocumentInfo(int32_t document, const char* key, const PdfWChar* value)
{
    // key is turned into a std::string and so must not be null, while a null value is accepted by
    // text().
    return record({"setDocumentInfo", {document}, {}, text(value), key});
}

int32_t RecordingForge::saveDocument(int32_t document, const PdfWChar* path)
{
    // Returns the configurable saveResult, so a test can choose the outcome the export sees; the
    // call is logged either way.
    return record({"saveDocument", {document}, {}, text(path), {}}, saveResult);
}

int32_t RecordingForge::newPath(int32_t page, const PdfWChar* name)
{
    return record({"newPath", {page}, {}, text(name), {}}, ++m_next);
}

int32_t RecordingForge::moveTo(int32_t path, float x, float y)
{
    return record({"moveTo", {path}, {x, y}, {}, {}});
}

int32_t RecordingForge::lineTo(int32_t path, float x, float y)
{
    return record({"lineTo", {path}, {x, y}, {}, {}});
}

int32_t RecordingForge::bezierTo(int32_t path, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return record({"bezierTo", {path}, {x1, y1, x2, y2, x3, y3}, {}, {}});
}

int32_t RecordingForge::closePath(int32_t path, float x, float y)
{
    return record({"closePath", {path}, {x, y}, {}, {}});
}

int32_t RecordingForge::setFillStroke(int32_t path, int32_t mode)
{
    return record({"setFillStroke", {path, mode}, {}, {}, {}});
}

int32_t RecordingForge::setColor(int32_t object, int32_t red, int32_t green, int32_t blue)
{
    return record({"setColor", {object, red, green, blue}, {}, {}, {}});
}

int32_t RecordingForge::setDashArray(int32_t path, int32_t count, const float* values)
{
    // Copies count values, so the array need only live for the duration of the call. A count of 0
    // logs an empty list.
    return record({"setDashArray", {path, count}, std::vector<float>(values, values + count), {}, {}});
}

int32_t RecordingForge::setLineWidth(int32_t path, float width)
{
    return record({"setLineWidth", {path}, {width}, {}, {}});
}

int32_t RecordingForge::insert2Page(int32_t page, int32_t object)
{
    return record({"insert2Page", {page, object}, {}, {}, {}});
}

int32_t RecordingForge::newText(int32_t page, const PdfWChar* name)
{
    return record({"newText", {page}, {}, text(name), {}}, ++m_next);
}

// The handle is named textHandle because a parameter called text would hide the text() helper. In
// the log, flags is ints[2], after the two handles, and the size is floats[0].
int32_t RecordingForge::setFont(int32_t document, int32_t textHandle, const PdfWChar* font, float size,
                                int32_t flags)
{
    return record({"setFont", {document, textHandle, flags}, {size}, text(font), {}});
}

int32_t RecordingForge::setMatrix(int32_t object, float a, float b, float c, float d, float e, float f)
{
    // The six coefficients keep their parameter order, a in floats[0] to f in floats[5].
    return record({"setMatrix", {object}, {a, b, c, d, e, f}, {}, {}});
}

int32_t RecordingForge::setText(int32_t document, int32_t textHandle, const PdfWChar* string)
{
    return record({"setText", {document, textHandle}, {}, text(string), {}});
}

int32_t RecordingForge::newImage(int32_t document)
{
    return record({"newImage", {document}, {}, {}, {}}, ++m_next);
}

int32_t RecordingForge::loadJpegFile(int32_t page, int32_t image, const PdfWChar* path)
{
    return record({"loadJpegFile", {page, image}, {}, text(path), {}});
}
