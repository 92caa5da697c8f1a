#pragma once

#include "EntityPart.h"
#include "TextPlacement.h"
#include "TextRun.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <vector>

namespace caddb {

// A text part laid out and shaped once, where TextPlacement puts it: the glyphs of each piece in the font it
// is drawn with, the bars of its stacks and the lines of its runs. Shaping is most of what drawing a text
// costs; a text shaped once is drawn at every scale and place of the view from its glyphs alone.
class ShapedText
{
public:
    struct Piece
    {
        QTransform toText; // from the piece's font pixels (y down, baseline at 0) to text units
        std::vector<QGlyphRun> glyphs;
        int run = -1; // index into the text's runs, -1 without runs
    };

    ShapedText(const EntityPart& part, const QString& text, const TextRuns& runs);

    const QTransform& toWorld() const { return m_toWorld; }
    const std::vector<Piece>& pieces() const { return m_pieces; }
    const std::vector<QLineF>& bars() const { return m_bars; }
    const std::vector<TextPlacement::Rule>& rules() const { return m_rules; }

private:
    // The glyphs of the characters as QPainter::drawText draws them from the baseline's start.
    static std::vector<QGlyphRun> shape(const QString& characters, const QFont& font);

    QTransform m_toWorld;
    std::vector<Piece> m_pieces;
    std::vector<QLineF> m_bars;
    std::vector<TextPlacement::Rule> m_rules;
};

} // namespace caddb
