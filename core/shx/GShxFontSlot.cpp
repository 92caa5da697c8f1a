/*
 * Finds a glyph through a two-level table, where the high byte of the code picks a page made on
 * demand and the low byte an entry: 0x4E2D is entry 0x2D of page 0x4E.
 */
#include "shx/GShxFontSlot.h"

GShxFontSlot::GShxFontSlot(GShxFont* font, double scale) : m_font(font), m_scale(scale) {}

GShxFontSlot::~GShxFontSlot()
{
    // Frees the pages alone; the glyphs they point to belong to m_glyphs.
    for (auto& page : m_pages)
        delete page.load(std::memory_order_relaxed);
}

const GShxGlyph* GShxFontSlot::absent()
{
    // A shared marker that tells a code known to be lacking from one not yet looked up, which is
    // null.
    static const GShxGlyph s_absent;
    return &s_absent;
}

const GShxGlyph* GShxFontSlot::published(int32_t code, bool& found) const
{
    found = false;
    if (code < 0 || code > 0xFFFF)
        return nullptr;
    const Page* page = m_pages[size_t(code >> kPageBits)].load(std::memory_order_acquire);
    if (!page)
        return nullptr;
    const GShxGlyph* glyph = (*page)[size_t(code & (kPageSize - 1))].load(std::memory_order_acquire);
    found = glyph != nullptr;
    return glyph == absent() ? nullptr : glyph;
}

void GShxFontSlot::publish(int32_t code, const GShxGlyph* glyph)
{
    if (code < 0 || code > 0xFFFF)
        return;
    std::atomic<Page*>& slot = m_pages[size_t(code >> kPageBits)];
    Page* page = slot.load(std::memory_order_relaxed);
    if (!page) {
        page = new Page();
        for (auto& entry : *page)
            entry.store(nullptr, std::memory_order_relaxed);
        slot.store(page, std::memory_order_release);
    }
    (*page)[size_t(code & (kPageSize - 1))].store(glyph, std::memory_order_release);
}
