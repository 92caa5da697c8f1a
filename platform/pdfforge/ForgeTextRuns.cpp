/*
 * Splits a text into runs that each use one font: the text's own, or the fallback font for
 * characters the own font cannot encode. The test for the CJK font reads a table filled from
 * MuPDF's CMap on first use, and the one for base-14 fonts asks for a Windows-1252 code.
 */
#include "ForgeTextRuns.h"

#include "ContravaMuPDF.h"
#include "ForgeFallbackFont.h"

#include <mutex>

namespace contrava::pdfforge {

namespace {

// Which UTF-16 codes of the basic plane UniGB-UTF16-H maps; read once from MuPDF's copy of the CMap.
std::vector<bool> loadCjkCodes(fz_context* ctx)
{
    std::vector<bool> codes(0x10000, false);
    pdf_cmap* cmap = nullptr;
    fz_var(cmap);
    fz_try(ctx)
    {
        cmap = pdf_load_system_cmap(ctx, "UniGB-UTF16-H");
        // Surrogates are skipped: alone they are no characters.
        for (unsigned c = 0; c < 0x10000; ++c)
            if ((c < 0xD800 || c > 0xDFFF) && pdf_lookup_cmap(cmap, c) >= 0)
                codes[c] = true;
    }
    fz_always(ctx) pdf_drop_cmap(ctx, cmap);
    // An error is swallowed; codes not reached stay unmapped.
    fz_catch(ctx) {}
    return codes;
}

const std::vector<bool>& cjkCodes()
{
    static std::vector<bool> codes;
    static std::once_flag once;
    std::call_once(once, [] {
        if (fz_context* ctx = contrava::mupdf::threadContext())
            codes = loadCjkCodes(ctx);
        // Gives the table its full size even without a context, so cjkEncodes can index any
        // basic-plane code.
        codes.resize(0x10000, false);
    });
    return codes;
}

bool ownFontEncodes(char32_t c, bool cjk)
{
    if (cjk)
        return cjkEncodes(c);
    // A character without a Windows-1252 code gives a negative value.
    return c < 0x10000 && fz_windows_1252_from_unicode(int(c)) > 0;
}

} // namespace

bool cjkEncodes(char32_t c)
{
    return c < 0x10000 && cjkCodes()[c];
}

std::vector<TextRun> splitTextRuns(const std::u16string& text, bool cjk, std::set<char32_t>* fallbackChars)
{
    const ForgeFallbackFont& fallback = ForgeFallbackFont::instance();
    std::vector<TextRun> runs;
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        // 0 also when neither font has the character, which then stays in the own font's run.
        const unsigned glyph = ownFontEncodes(c, cjk) ? 0 : fallback.glyphOf(c);
        const bool useFallback = glyph != 0;
        if (runs.empty() || runs.back().fallback != useFallback)
            runs.push_back(TextRun{useFallback, {}, {}});
        if (useFallback) {
            runs.back().glyphs.push_back(glyph);
            fallbackChars->insert(c);
        } else {
            // Both units of a pair are copied together.
            runs.back().units.append(text, i, units);
        }
        i += units;
    }
    return runs;
}

} // namespace contrava::pdfforge
