#pragma once

#include "HarlLibExport.h"
#include "shx/GShxGlyph.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

class GShxFont;

// One font of the set with its glyph cache (or, without a font, the cache of the outline glyphs). Glyphs are
// made under the set's lock and published to a lock-free table of the 16-bit codes, so that a glyph once made
// is found without taking the lock.
class HARLLIB_EXPORT GShxFontSlot
{
public:
    GShxFontSlot(GShxFont* font, double scale);
    ~GShxFontSlot();
    GShxFontSlot(const GShxFontSlot&) = delete;
    GShxFontSlot& operator=(const GShxFontSlot&) = delete;

    // Not owned (the set's cache owns it); null when the font file is missing, and for the outline glyphs.
    GShxFont* font() const { return m_font; }
    // Factor from this font's units to the units of "txt.shx".
    double scale() const { return m_scale; }

    // Without the lock: found is true when the code has been looked at before; glyph is then the glyph, or
    // null when the font lacks the code.
    const GShxGlyph* published(int32_t code, bool& found) const;
    // Under the set's lock: the glyph of the code, null when absent; made (by make) the first time.
    template <typename Make> const GShxGlyph* getOrMake(int32_t code, bool present, Make make);

private:
    static constexpr int kPageBits = 8;
    static constexpr int kPageSize = 1 << kPageBits;
    using Page = std::array<std::atomic<const GShxGlyph*>, kPageSize>;

    void publish(int32_t code, const GShxGlyph* glyph);
    static const GShxGlyph* absent();

    GShxFont* m_font;
    double m_scale;
    std::map<int32_t, std::unique_ptr<GShxGlyph>> m_glyphs;
    std::array<std::atomic<Page*>, 0x10000 / kPageSize> m_pages{};
};

template <typename Make> const GShxGlyph* GShxFontSlot::getOrMake(int32_t code, bool present, Make make)
{
    if (!present) {
        publish(code, absent());
        return nullptr;
    }
    std::unique_ptr<GShxGlyph>& glyph = m_glyphs[code];
    if (!glyph)
        glyph = std::make_unique<GShxGlyph>();
    if (!glyph->built) {
        make(*glyph);
        glyph->built = true;
    }
    publish(code, glyph.get());
    return glyph.get();
}
