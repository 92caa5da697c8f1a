/*
 * Turns a page's objects into a PDF content stream and collects the names that stream relies on:
 * layers, fonts, images and the characters used. write() visits the handles in page order and
 * passes each object to path(), text() or image(). These go through setters that remember the last
 * value written and emit an operator only on a change, so any new operator that alters colour,
 * width or dash must keep the remembered value in step.
 */
#include "ForgeContentWriter.h"

#include "ContravaMuPDF.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace contrava::pdfforge {

namespace {

const char kHex[] = "0123456789ABCDEF";

bool sameColor(const float a[3], const float b[3])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void appendHexByte(std::string& out, unsigned byte)
{
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

} // namespace

ForgeContentWriter::ForgeContentWriter(const ForgeDocument& document) : m_document(document) {}

PageContent ForgeContentWriter::write(const ForgePage& page)
{
    m_out = PageContent();
    m_out.stream.reserve(64 + page.objects.size() * 48);
    // Round caps and joins: a zero-length line (a drawing point) shows as a dot.
    op("1 J 1 j\n");
    for (int32_t handle : page.objects) {
        const auto it = m_document.objects.find(handle);
        // A handle without an object in the document is skipped.
        if (it == m_document.objects.end())
            continue;
        const ForgeObject& object = it->second;
        switch (object.kind) {
        case ObjectKind::Path:
            path(object);
            break;
        case ObjectKind::Text:
            text(object);
            break;
        case ObjectKind::Image:
            image(object, handle);
            break;
        }
    }
    // Closes the last open layer, so that each BDC has its EMC.
    setLayer(-1);
    return std::move(m_out);
}

// Shortest text that reads back as the same float; never in exponent form, which PDF does not allow.
void ForgeContentWriter::number(float v)
{
    // NaN and infinity have no PDF form, and a tiny value such as 1e-30 would print as a long row
    // of zeros in fixed notation.
    if (!std::isfinite(v) || std::fabs(v) < 1e-6f)
        v = 0.0f;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (result.ec == std::errc())
        m_out.stream.append(buffer, result.ptr);
    else
        m_out.stream += '0';
    m_out.stream += ' ';
}

void ForgeContentWriter::op(const char* text)
{
    m_out.stream += text;
}

// Going from layer 2 to 5 writes "EMC", then "/OC /OC5 BDC"; going from 2 to -1 writes only "EMC".
// Negative means no layer.
void ForgeContentWriter::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    if (m_layer >= 0)
        op("EMC\n");
    m_layer = layer;
    if (layer >= 0) {
        m_out.layers.insert(layer);
        m_out.stream += "/OC /OC" + std::to_string(layer) + " BDC\n";
    }
}

void ForgeContentWriter::setStrokeColor(const float rgb[3])
{
    if (sameColor(rgb, m_stroke))
        return;
    number(rgb[0]);
    number(rgb[1]);
    number(rgb[2]);
    op("RG\n");
    std::memcpy(m_stroke, rgb, sizeof m_stroke);
}

void ForgeContentWriter::setFillColor(const float rgb[3])
{
    if (sameColor(rgb, m_fill))
        return;
    number(rgb[0]);
    number(rgb[1]);
    number(rgb[2]);
    op("rg\n");
    std::memcpy(m_fill, rgb, sizeof m_fill);
}

void ForgeContentWriter::setLineWidth(float width)
{
    if (width == m_width)
        return;
    number(width);
    op("w\n");
    m_width = width;
}

void ForgeContentWriter::setDash(const std::vector<float>& dash)
{
    if (dash == m_dash)
        return;
    op("[");
    // Each number brings its own space, so 3 and 2 give "[3 2 ] 0 d". An empty list gives "[] 0
    // d", a solid line.
    for (float v : dash)
        number(v);
    op("] 0 d\n");
    m_dash = dash;
}

void ForgeContentWriter::path(const ForgeObject& object)
{
    if (object.ops.empty())
        return;
    setLayer(object.layer);
    // Paint 0 only fills, 1 fills and strokes, and any other value only strokes.
    const bool fills = object.paint == 0 || object.paint == 1;
    const bool strokes = object.paint != 0;
    // Colour, width and dash must come before the first path operator, as PDF does not allow them
    // between building a path and painting it.
    if (strokes) {
        setStrokeColor(object.rgb);
        setLineWidth(object.lineWidth);
        setDash(object.dash);
    }
    if (fills)
        setFillColor(object.rgb);
    for (const PathOp& p : object.ops) {
        const int operands = p.code == PathOp::Curve ? 6 : p.code == PathOp::Close ? 0 : 2;
        for (int i = 0; i < operands; ++i)
            number(p.v[i]);
        // The code is itself the operator letter, so the values in PathOp must stay equal to PDF's
        // letters.
        m_out.stream += char(p.code);
        m_out.stream += '\n';
    }
    op(object.paint == 0 ? "f\n" : object.paint == 1 ? "B\n" : "S\n");
}

void ForgeContentWriter::textRun(const TextRun& run, bool cjk)
{
    m_out.stream += '<';
    if (run.fallback) { // Identity-H: two-byte glyph ids
        for (unsigned glyph : run.glyphs) {
            // High byte first: glyph 0x1A2B becomes "1A2B".
            appendHexByte(m_out.stream, glyph >> 8);
            appendHexByte(m_out.stream, glyph & 0xFF);
        }
    } else if (cjk) { // the CJK font's encoding takes UTF-16BE
        for (char16_t c : run.units) {
            appendHexByte(m_out.stream, unsigned(c) >> 8);
            appendHexByte(m_out.stream, unsigned(c) & 0xFF);
            m_out.cjkCodes.insert(c);
        }
    } else {
        for (char16_t c : run.units) {
            // The euro sign U+20AC gives 0x80; a character outside Windows-1252 gives a negative
            // code and is written as "?".
            const int code = fz_windows_1252_from_unicode(int(c));
            appendHexByte(m_out.stream, code > 0 ? unsigned(code) : unsigned('?'));
        }
    }
    m_out.stream += "> Tj";
}

// One BT block; where the text's font cannot encode a character the fallback font takes over, and the
// runs follow each other by the fonts' own advances.
void ForgeContentWriter::text(const ForgeObject& object)
{
    if (object.font < 0 || object.text.empty())
        return;
    setLayer(object.layer);
    setFillColor(object.rgb);
    const bool cjk = m_document.fonts[size_t(object.font)].cjk;
    const std::vector<TextRun> runs = splitTextRuns(object.text, cjk, &m_out.fallbackChars);
    m_out.stream += "BT";
    bool first = true;
    for (const TextRun& run : runs) {
        if (run.fallback) {
            m_out.stream += " /FB ";
        } else {
            // Recorded per run, so a text written wholly in the fallback font does not list its
            // own font.
            m_out.fonts.insert(object.font);
            m_out.stream += " /F" + std::to_string(object.font) + ' ';
        }
        number(object.fontSize);
        op("Tf ");
        // Only the first run sets the matrix; setting it again would put the next run on top of
        // the first.
        if (first) {
            for (float v : object.matrix)
                number(v);
            op("Tm ");
            first = false;
        }
        textRun(run, cjk);
    }
    op(" ET\n");
}

void ForgeContentWriter::image(const ForgeObject& object, int32_t handle)
{
    if (object.jpeg.isEmpty())
        return;
    setLayer(object.layer);
    // q and Q confine the matrix to this image. The layer is switched before q, so marked content
    // never straddles the pair.
    m_out.stream += "q ";
    for (float v : object.matrix)
        number(v);
    // The name uses the count before the push: the first image is Im0 and its handle lands at
    // index 0. Pushing earlier would shift every name by one.
    m_out.stream += "cm /Im" + std::to_string(m_out.images.size()) + " Do Q\n";
    m_out.images.push_back(handle);
}

} // namespace contrava::pdfforge
