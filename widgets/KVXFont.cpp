#include "KVXFont.h"

#include "KVXMicroFont.h"

KVXFont::KVXFont() : QFont(QStringLiteral("Arial"))
{
    setItalic(false);
    setPixelSize(12);
}

KVXFont::KVXFont(const KVXMicroFont& font) : QFont()
{
    setFamily(font.fontName());
    // A size under one pixel keeps Qt's default size (Qt would only complain about it).
    const int pixels = int(font.fontSizeF());
    if (pixels >= 1)
        setPixelSize(pixels);
    setBold(font.getFontStyle(KVXMicroFont::FontBold));
    setItalic(font.getFontStyle(KVXMicroFont::FontItalic));
    setUnderline(font.getFontStyle(KVXMicroFont::FontUnderline));
}

KVXFont::KVXFont(const KVXFont& other) = default;
KVXFont& KVXFont::operator=(const KVXFont& other) = default;
KVXFont::~KVXFont() = default;

const KVXFont& KVXFont::defaultFont()
{
    static const KVXFont shared;
    return shared;
}
