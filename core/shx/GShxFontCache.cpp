/*
 * Finds and keeps loaded SHX fonts by name and lays out one line of text with a main font and an
 * optional big font. drawTextByNames() gets both fonts from the cache, and layoutText() splits the
 * text into character codes and hands them to a LineLayout, which advances one pen through all of
 * them. The big font takes the codes whose high byte is one of its lead bytes; the rest go to the
 * main font. toAnsiText() is separate and converts Unicode text to bytes in the configured code
 * page.
 */
#include "shx/GShxFontCache.h"

#include "shx/GShxFont.h"

#include <QSettings>
#include <QTextCodec>

namespace {

constexpr uint16_t kQuestionMark = 63;

// One line being laid out: the pen and the underline and overline flags.
class LineLayout
{
public:
    // An extended big font draws nothing, so it is treated as absent and its codes go to the main
    // font.
    LineLayout(GShxFont* main, GShxFont* big, bool vertical, GShxStrokeList& out)
        : m_main(main), m_big(big && !big->isExtendedBigFont() ? big : nullptr), m_vertical(vertical),
          m_out(out)
    {
    }

    bool hasBig() const { return m_big != nullptr; }
    bool isLead(uint8_t byte) const { return m_big && m_big->isLeadByte(byte); }

    // Call only after isLead() returned true, which ensures that there is a big font.
    void bigChar(uint16_t code)
    {
        m_bigUsed = true;
        // A failed drawChar() leaves the end unwritten, so the question mark starts where the
        // missing character would have.
        if (m_big->drawChar(code, m_vertical, m_underline, m_overline, m_x, m_y, m_x, m_y, m_out) || !m_main)
            return;
        // The big font's characters are big.above high; "?" of the main font is brought to that size.
        const double s = m_main->above() != 0 ? double(m_big->above()) / m_main->above() : 1.0;
        // With above values of 30 and 20 the factor is 1.5. Note that overline comes before
        // underline here.
        m_main->drawCharScaled(m_overline, m_underline, kQuestionMark, m_vertical, m_x, m_y, m_x, m_y, s,
                               m_out);
    }

    void mainChar(uint16_t code)
    {
        // Codes 1 to 4 switch the lines on and off without drawing or moving the pen, and work
        // even without a main font.
        switch (code) {
        case 1:
            m_underline = true;
            return;
        case 2:
            m_underline = false;
            return;
        case 3:
            m_overline = true;
            return;
        case 4:
            m_overline = false;
            return;
        default:
            break;
        }
        if (!m_main)
            return;
        // If the question mark is missing too, nothing is drawn and the pen stays.
        if (!m_main->drawChar(code, m_vertical, m_underline, m_overline, m_x, m_y, m_x, m_y, m_out))
            m_main->drawChar(kQuestionMark, m_vertical, m_underline, m_overline, m_x, m_y, m_x, m_y, m_out);
    }

    double x() const { return m_x; }
    double y() const { return m_y; }
    bool bigUsed() const { return m_bigUsed; }

private:
    GShxFont* m_main;
    GShxFont* m_big;
    bool m_vertical;
    GShxStrokeList& m_out;
    double m_x = 0.0;
    double m_y = 0.0;
    bool m_underline = false;
    bool m_overline = false;
    bool m_bigUsed = false;
};

} // namespace

GShxFontCache::GShxFontCache(const QString& folder) : m_folder(folder)
{
    // getFont() simply appends the name, so the folder needs a separator at its end; an empty
    // folder leaves names as they are.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')) && !m_folder.endsWith(QLatin1Char('\\')))
        m_folder += QLatin1Char('/');
}

GShxFontCache::~GShxFontCache() = default;

GShxFont* GShxFontCache::getFont(const QString& name)
{
    const auto it = m_fonts.find(name);
    if (it != m_fonts.end())
        return it->second.get();
    auto font = std::make_unique<GShxFont>(m_folder + name);
    // Failures are not remembered: the next request for this name tries the file again.
    if (!font->load())
        return nullptr;
    // Taken before the move empties the local pointer. The cache stays the owner, so callers must
    // not delete the font.
    GShxFont* result = font.get();
    m_fonts.emplace(name, std::move(font));
    return result;
}

void GShxFontCache::layoutText(GShxFont* main, GShxFont* big, const QByteArray& narrow, const QString& wide,
                               bool vertical, GShxStrokeList& out, double& x, double& y, bool& bigUsed)
{
    LineLayout line(main, big, vertical, out);
    // The wide text is used only when there are no narrow bytes.
    if (!narrow.isEmpty()) {
        const int n = narrow.size();
        for (int i = 0; i < n;) {
            const uint8_t b = uint8_t(narrow[i]);
            if (line.isLead(b)) {
                // A lead byte at the very end is paired with 0; the index then passes n and the
                // loop stops.
                const uint8_t next = i + 1 < n ? uint8_t(narrow[i + 1]) : 0;
                // Lead byte high: B0 A1 (hex) becomes 0xB0A1.
                line.bigChar(uint16_t(b << 8 | next));
                i += 2;
            } else {
                line.mainChar(b);
                i += 1;
            }
        }
    } else {
        for (const QChar c : wide) {
            const uint16_t code = c.unicode();
            // A 16-bit unit carries its lead byte in the upper half, so each one is a whole code.
            if (line.isLead(uint8_t(code >> 8)))
                line.bigChar(code);
            else
                line.mainChar(code);
        }
    }
    x = line.x();
    y = line.y();
    bigUsed = line.bigUsed();
}

void GShxFontCache::drawTextByNames(GShxFontCache& cache, const QString& mainName, const QString& bigName,
                                    const QByteArray& narrow, const QString& wide, bool vertical,
                                    GShxStrokeList& out, int32_t& above, int32_t& below, double& left,
                                    double& bottom, double& right, double& top)
{
    GShxFont* main = cache.getFont(mainName);
    GShxFont* big = bigName.isEmpty() ? nullptr : cache.getFont(bigName);
    double x = 0.0, y = 0.0;
    bool bigUsed = false;
    layoutText(main, big, narrow, wide, vertical, out, x, y, bigUsed);
    // One big font character is enough to take the line's height from the big font. Without any
    // font the heights are 0.
    const GShxFont* metrics = bigUsed && big ? big : main;
    above = metrics ? metrics->above() : 0;
    below = metrics ? metrics->below() : 0;
    left = 0.0;
    bottom = -double(below);
    // The box ends at the final pen position, not at the outermost stroke.
    right = x;
    top = double(above);
}

QByteArray GShxFontCache::toAnsiText(const QString& text)
{
    const QByteArray name = QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
                                .value(QStringLiteral("Shx/AnsiCodePage"), QStringLiteral("GBK"))
                                .toString()
                                .toLatin1();
    QTextCodec* codec = QTextCodec::codecForName(name);
    // An unknown code page name falls back to GBK, and Latin-1 is used when Qt has no GBK codec
    // either.
    if (!codec)
        codec = QTextCodec::codecForName("GBK");
    if (!codec)
        return text.toLatin1();
    return codec->fromUnicode(text);
}
