/*
 * Implements a small font value whose style lives in one 16-bit word: the low byte holds the
 * styles that are on, the next byte the marks of those switched on before. The named style setters
 * and getters go through setFontStyle(style, on) and getFontStyle(), while setFontStyle(int)
 * replaces the whole word. isNull() reads both bytes to tell a style that was turned off from one
 * never touched.
 */
#include "KVXMicroFont.h"

KVXMicroFont::KVXMicroFont() : m_name(QStringLiteral("Arial")), m_size(0.0), m_style(0) {}

KVXMicroFont::KVXMicroFont(const QString& name, double size) : m_name(name), m_size(size), m_style(0) {}

// A font sized in pixels reports a point size of -1, so the result fails isValid() until a size is
// set. Styles that are off in font leave no mark and so read as null.
KVXMicroFont::KVXMicroFont(QFont font) : m_size(font.pointSizeF()), m_style(0)
{
    setFontStyle(FontBold, font.bold());
    setFontStyle(FontItalic, font.italic());
    setFontStyle(FontUnderline, font.underline());
    // The over-line bit carries the source font's strike-out.
    setFontStyle(FontOverLine, font.strikeOut());
    m_name = font.family();
}

KVXMicroFont::KVXMicroFont(const KVXMicroFont& other) = default;
KVXMicroFont& KVXMicroFont::operator=(const KVXMicroFont& other) = default;
KVXMicroFont::~KVXMicroFont() = default;

QString KVXMicroFont::fontName() const
{
    return m_name;
}
void KVXMicroFont::setFontName(QString name)
{
    m_name = name;
}
double KVXMicroFont::fontSizeF() const
{
    return m_size;
}
void KVXMicroFont::setFontSizeF(double size)
{
    m_size = size;
}
int KVXMicroFont::fontStyle() const
{
    return m_style;
}
// Overwrites values and marks alike and keeps the low 16 bits: 0x10101 is stored as 0x0101, bold
// on and marked.
void KVXMicroFont::setFontStyle(const int& style)
{
    m_style = quint16(style & 0xFFFF);
}

bool KVXMicroFont::bold() const
{
    return getFontStyle(FontBold);
}
bool KVXMicroFont::italic() const
{
    return getFontStyle(FontItalic);
}
bool KVXMicroFont::underline() const
{
    return getFontStyle(FontUnderline);
}
bool KVXMicroFont::overLine() const
{
    return getFontStyle(FontOverLine);
}
void KVXMicroFont::setBold(bool on)
{
    setFontStyle(FontBold, on);
}
void KVXMicroFont::setItalic(bool on)
{
    setFontStyle(FontItalic, on);
}
void KVXMicroFont::setUnderline(bool on)
{
    setFontStyle(FontUnderline, on);
}
void KVXMicroFont::setOverLine(bool on)
{
    setFontStyle(FontOverLine, on);
}

void KVXMicroFont::setFontStyle(KVXFontStyle style, bool on)
{
    // Switching on also sets the mark eight places up; switching off clears only the value bit.
    if (on)
        m_style = quint16(m_style | style | (style << 8));
    else
        m_style = quint16(m_style & ~style);
}

bool KVXMicroFont::getFontStyle(KVXFontStyle style) const
{
    return (m_style & style) == style;
}

bool KVXMicroFont::isValid() const
{
    return !m_name.isEmpty() && m_size > 0;
}

// After bold on and off the word is 0x0100, so the mark is found and the answer is false; with 0
// it is true.
bool KVXMicroFont::isNull(KVXFontStyle style) const
{
    if (getFontStyle(style))
        return false;
    const int marks = style << 8;
    return (m_style & marks) != marks;
}

bool KVXMicroFont::operator==(const KVXMicroFont& other) const
{
    return m_name == other.m_name && m_size == other.m_size;
}
