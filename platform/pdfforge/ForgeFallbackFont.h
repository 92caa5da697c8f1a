#pragma once

#include <QByteArray>

#include <set>
#include <string>

typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace contrava::pdfforge {

// The font that shows what a text's own font cannot encode (a diameter sign in a Chinese text, an arrow
// in a Latin one): DejaVu Sans, embedded with Identity-H encoding, so the content stream names its glyph
// ids. Loaded once per process and only read afterwards, so every thread may use it.
class ForgeFallbackFont
{
public:
    static const ForgeFallbackFont& instance();

    bool available() const { return m_face != nullptr; }
    // The glyph id of a character; 0 when the font has none for it.
    unsigned glyphOf(char32_t c) const;
    // The font cut down to the glyphs of these characters, with the glyph ids kept; empty on failure.
    QByteArray subset(const std::set<char32_t>& characters) const;
    // The PDF font name of such a subset: a six-letter tag that follows from the characters, '+', the name.
    std::string subsetName(const std::set<char32_t>& characters) const;

    ForgeFallbackFont(const ForgeFallbackFont&) = delete;
    ForgeFallbackFont& operator=(const ForgeFallbackFont&) = delete;

private:
    ForgeFallbackFont();
    ~ForgeFallbackFont();

    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
};

} // namespace contrava::pdfforge
