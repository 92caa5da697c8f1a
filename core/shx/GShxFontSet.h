#pragma once

#include "HarlLibExport.h"
#include "shx/GShxFontPair.h"

#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DrawLineFunc;
class GShxFontCache;
class GShxFontSlot;
class GShxOutlineSource;
class GShxShapeSource;
struct GShxGlyph;

// The process-wide set of four SHX fonts that draws and measures the texts of compared drawings: "txt.shx"
// and, for the characters it lacks, "chineset_uni.shx", "gbcbig_uni.shx" and "ANGSANA.shx". Each character
// becomes a cached glyph of line segments; a text is drawn through a line callback or only measured. A
// character that neither font of the pair holds is drawn from an installed outline font when one has it
// (in a GUI application only), else as "?" of "txt.shx".
//
// Threads: the import job measures text boxes while the window draws, so glyph making (which runs the
// fonts' interpreters) is serialised by a lock, and glyphs once made are served without it. init and
// shutdown are counted: the last shutdown frees the set, after removing the text measuring hook and
// waiting for the measurements in flight.
class HARLLIB_EXPORT GShxFontSet
{
public:
    enum SlotIndex
    {
        TxtSlot = 0,
        ChinesetSlot = 1,
        GbcbigSlot = 2,
        AngsanaSlot = 3
    };

    // Creates the set on the first call (later calls keep the first folder and only count); installs the
    // text measuring function of the text entities and the CAD importer's drawer of SHAPE entities.
    // Always true.
    static bool init(const QString& folder);
    // The set, or null. Callers keep their own init in force while they use it.
    static GShxFontSet* instance();
    // Undoes one init; the last one removes the measuring function and the shape drawer, waits for
    // measurements in flight and frees the set.
    static void shutdown();
    // Keeps the set there is in force while a thread away from the window draws with it (the window may
    // let go of its own init meanwhile): true, counted like an init and undone by shutdown; false, counting
    // nothing, when there is no set.
    static bool hold();

    explicit GShxFontSet(const QString& folder);
    ~GShxFontSet();
    GShxFontSet(const GShxFontSet&) = delete;
    GShxFontSet& operator=(const GShxFontSet&) = delete;

    // The pair that covers the most characters of the text: the first of pairs 0 to 3 that covers all,
    // else the last of those with the largest count.
    GShxFontPair* selectFont(const QString& text);
    // The glyph of the code in the slot's font, null when the font (or the slot's file) lacks it.
    const GShxGlyph* getGlyph(GShxFontSlot* slot, int32_t code);
    // The glyph of the code from the installed outline fonts, in the glyph units of "txt.shx"; null
    // without a GUI application, without "txt.shx" or when no installed font has the character.
    const GShxGlyph* getOutlineGlyph(int32_t code);
    // Draws (f given) or measures (minY and maxY given, no f) the text at height, 96 glyph units per
    // height; returns the advance. y is relative to the baseline, x to the text's start. Without the
    // "txt.shx" font nothing is drawn or measured and 0 is returned.
    double drawText(GShxFontPair* pair, const QString& text, DrawLineFunc* f, double* minY, double* maxY,
                    double height, double widthFactor);
    double drawText(const QString& text, DrawLineFunc* f, double* minY, double* maxY, double height,
                    double widthFactor);

    const QString& folder() const { return m_folder; }
    GShxFontSlot* slot(int index) const { return m_slots[size_t(index)].get(); }
    GShxFontPair* pair(int index) { return &m_pairs[size_t(index)]; }
    // The "txt.shx" font is there: texts can be drawn and measured.
    bool hasTextFont() const;
    // Draws the SHAPE entities of imported drawings, from the shape files beside them or in this folder.
    GShxShapeSource* shapeSource() const { return m_shapes.get(); }

    static constexpr int kArcSteps = 43;
    static constexpr double kGlyphUnits = 15.0;
    static constexpr double kUnitsPerHeight = 96.0;
    static constexpr double kGap = 20.0;

private:
    void makeGlyph(GShxFontSlot* slot, int32_t code, GShxGlyph& glyph);
    // A published glyph is served without the lock; the first look-up of a code decides (present) and
    // makes it under the lock.
    template <typename Present, typename Make>
    const GShxGlyph* lookUp(GShxFontSlot* slot, int32_t code, Present present, Make make);

    QString m_folder;
    std::unique_ptr<GShxFontCache> m_cache;
    std::vector<std::unique_ptr<GShxFontSlot>> m_slots;
    std::array<GShxFontPair, 4> m_pairs;
    QMutex m_lock;
    std::unique_ptr<GShxShapeSource> m_shapes;
    // Null in a process without a GUI application or without "txt.shx".
    std::unique_ptr<GShxOutlineSource> m_outline;
    // The outline glyphs, published like those of the fonts.
    std::unique_ptr<GShxFontSlot> m_outlineSlot;
};
