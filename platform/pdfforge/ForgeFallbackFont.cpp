/*
 * Finds glyphs for characters a text's own font lacks, and cuts the font down for embedding,
 * through HarfBuzz. The face is loaded once, on first use, and stays null if no file loads;
 * lookups then give 0 and subsets come out empty. glyphOf serves while text is split into runs,
 * subset and subsetName later, when the characters of the whole document are known.
 */
#include "ForgeFallbackFont.h"

#include "PdfForgeLog.h"

#include <hb-subset.h>
#include <hb.h>

namespace contrava::pdfforge {

namespace {

// Where Debian's fonts-dejavu-core puts it; the first file that loads is taken.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
const char kFontName[] = "DejaVuSans";

} // namespace

const ForgeFallbackFont& ForgeFallbackFont::instance()
{
    // C++ runs this initialisation once even when several threads arrive together.
    static const ForgeFallbackFont font;
    return font;
}

ForgeFallbackFont::ForgeFallbackFont()
{
    for (const char* file : kFontFiles) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(file);
        if (!blob)
            continue;
        hb_face_t* face = hb_face_create(blob, 0);
        // The face holds its own reference to the blob.
        hb_blob_destroy(blob);
        // HarfBuzz returns an empty face, not null, for data that is no font, so the glyph count
        // tells whether the file loaded.
        if (hb_face_get_glyph_count(face) == 0) {
            hb_face_destroy(face);
            continue;
        }
        hb_face_make_immutable(face);
        m_face = face;
        m_font = hb_font_create(face);
        hb_font_make_immutable(m_font);
        return;
    }
    qCWarning(lcPdfForge) << "No fallback font found (package fonts-dejavu-core): characters a text's font "
                             "cannot encode are written with that font";
}

ForgeFallbackFont::~ForgeFallbackFont()
{
    // HarfBuzz accepts null here, as when no file loaded.
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
}

unsigned ForgeFallbackFont::glyphOf(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    if (!m_font || !hb_font_get_nominal_glyph(m_font, hb_codepoint_t(c), &glyph))
        return 0;
    return unsigned(glyph);
}

QByteArray ForgeFallbackFont::subset(const std::set<char32_t>& characters) const
{
    if (!m_face)
        return QByteArray();
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return QByteArray();
    // The set belongs to the input and goes with it.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c : characters)
        hb_set_add(unicodes, hb_codepoint_t(c));
    // The content stream names the glyph ids of the whole font: keep them. Hinting is of no use in a PDF.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* cut = hb_subset_or_fail(m_face, input);
    hb_subset_input_destroy(input);
    if (!cut)
        return QByteArray();
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // Copies the bytes, since the blob's data ends with its last reference.
    QByteArray bytes(data, int(length));
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return bytes;
}

std::string ForgeFallbackFont::subsetName(const std::set<char32_t>& characters) const
{
    // FNV-1a over the characters: the same text gives the same name, so files are reproducible.
    uint32_t hash = 2166136261u;
    // The set iterates in ascending order, so the order of the text does not matter. Each
    // character adds four bytes, lowest first: U+2205 adds 05, 22, 00, 00.
    for (char32_t c : characters)
        for (int shift = 0; shift < 32; shift += 8)
            hash = (hash ^ ((uint32_t(c) >> shift) & 0xFF)) * 16777619u;
    std::string name;
    // Six base-26 digits, lowest first, each as a letter A to Z.
    for (int i = 0; i < 6; ++i, hash /= 26)
        name += char('A' + hash % 26);
    return name + '+' + kFontName;
}

} // namespace contrava::pdfforge
