#pragma once

#include "CadDbExport.h"
#include "EntityPart.h"
#include "ShapedText.h"

#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QThread>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace caddb {

class OdDbEntity;

// What the texts of a picture keep from frame to frame, one slot per text: its box, measured from the
// font's advances without shaping the first time the text is drawn, and, for a text drawn large enough to
// read, its shaped glyphs. Glyphs are kept while their texts stay in view; when many are held, those the
// last frame did not draw are let go.
//
// Glyphs and font measures belong to the fonts of the thread that made them (the GUI thread): a cache reset
// or destroyed on another thread, as a large drawing is freed on a worker, hands them back to be freed there.
class CADDB_EXPORT GsTextCache
{
public:
    GsTextCache() = default;
    GsTextCache(const GsTextCache&) = delete;
    GsTextCache& operator=(const GsTextCache&) = delete;
    ~GsTextCache();

    // The place a text's characters take: along its baseline from its start, and up by its height; the
    // characters reach from bottom to top heights above the baseline. Held small: a drawing may have
    // millions.
    struct Box
    {
        double x = 0.0, y = 0.0;            // the start of the baseline
        float alongX = 0.0f, alongY = 0.0f; // from the start of the baseline to its end
        float upX = 0.0f, upY = 0.0f;       // one text height up
        float bottom = 0.0f, top = 1.0f;

        QPointF origin() const { return QPointF(x, y); }
        QPointF along() const { return QPointF(alongX, alongY); }
        QPointF up() const { return QPointF(upX, upY); }
        // No characters to show (an empty or blank text).
        bool blank() const { return alongX == 0.0f && alongY == 0.0f; }
        // What the glyphs may cover: the box with half a height round it for descenders, accents and
        // slants, and a twentieth of its length at each end for the advances that shaping changes.
        QRectF reach() const;
    };

    // Empty slots for the texts of a picture, of these heights (world units).
    void reset(std::vector<float> heights);
    // What a frame asks of every text first, held together so that asking costs little; the least and
    // greatest of the heights that can be drawn (above zero).
    float height(size_t text) const { return m_heights[text]; }
    float leastHeight() const { return m_least; }
    float greatestHeight() const { return m_greatest; }
    const Box& box(size_t text, const OdDbEntity* entity, const EntityPart& part);
    const ShapedText& shaped(size_t text, const OdDbEntity* entity, const EntityPart& part);
    // A frame begins: glyphs of texts the last frame did not draw go when more than kMaxShaped are held.
    void beginFrame();
    // How many texts hold their glyphs.
    size_t shapedCount() const { return m_shapedCount; }
    size_t heldBytes() const;

    static constexpr size_t kMaxShaped = 1u << 15;

private:
    struct Slot
    {
        Box box;
        std::unique_ptr<ShapedText> shaped;
        uint32_t drawnIn = 0; // the frame that last drew its glyphs
        bool measured = false;
    };
    // Text units of the characters in the plain font, unshaped: a box's length.
    double advanceOf(const QString& characters);
    Box measure(const OdDbEntity* entity, const EntityPart& part);
    // Frees the glyphs and font measures, on the thread whose fonts they hold.
    void letGoOfFonts();

    std::vector<Slot> m_slots;
    std::vector<float> m_heights;
    float m_least = 0.0f, m_greatest = 0.0f;
    size_t m_shapedCount = 0;
    uint32_t m_frame = 0;
    // The plain font's measures, taken at the first box: font pixels of one text height, and the advances
    // of the first 256 characters (negative until asked).
    std::unique_ptr<QFontMetricsF> m_metrics;
    double m_unit = 1.0;
    std::array<float, 256> m_latin{};
    QThread* m_fontThread = nullptr; // where the glyphs and measures were made
};

} // namespace caddb
