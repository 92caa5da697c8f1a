#pragma once

#include "HarlLibExport.h"
#include "shx/GShxStroke.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class GShxFont;

// The SHX fonts of one font folder, loaded on first use and kept under the name they were asked for
// (names compare without regard to case), with the layout of a text line over a main font and an optional
// big font. Used by one thread at a time.
class HARLLIB_EXPORT GShxFontCache
{
public:
    // A slash is appended to the folder unless it ends with a slash or a backslash; an empty folder stays
    // empty (file names are then taken relative to the working folder).
    explicit GShxFontCache(const QString& folder);
    ~GShxFontCache();
    GShxFontCache(const GShxFontCache&) = delete;
    GShxFontCache& operator=(const GShxFontCache&) = delete;

    // The loaded font, or null when the file is missing or unreadable (tried again on the next call).
    GShxFont* getFont(const QString& name);
    const QString& folder() const { return m_folder; }

    // Lays out one line: the narrow text (bytes) when it is not empty, otherwise the wide one. Codes 1 to 4
    // switch underline and overline; lead bytes of the big font start two-byte codes; a character the font
    // lacks is drawn as "?" of the main font. x, y: the pen after the last character; bigUsed: a character
    // came from the big font. Without a main font only big-font characters are drawn.
    static void layoutText(GShxFont* main, GShxFont* big, const QByteArray& narrow, const QString& wide,
                           bool vertical, GShxStrokeList& out, double& x, double& y, bool& bigUsed);
    // layoutText with fonts taken from the cache, and the text's box: from the start to the pen, from the
    // font's extent below the baseline to its height above it.
    static void drawTextByNames(GShxFontCache& cache, const QString& mainName, const QString& bigName,
                                const QByteArray& narrow, const QString& wide, bool vertical,
                                GShxStrokeList& out, int32_t& above, int32_t& below, double& left,
                                double& bottom, double& right, double& top);
    // The text in the drawings' ANSI code page: the codec named by the setting "Shx/AnsiCodePage" (default
    // "GBK"), never the locale's, so that lead bytes mean what the big fonts expect.
    static QByteArray toAnsiText(const QString& text);

private:
    struct NoCaseLess
    {
        bool operator()(const QString& a, const QString& b) const
        {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }
    };

    std::map<QString, std::unique_ptr<GShxFont>, NoCaseLess> m_fonts;
    QString m_folder;
};
