#include "ShapedText.h"

#include <QTextLayout>
#include <QTextOption>

#include <limits>

namespace caddb {

ShapedText::ShapedText(const EntityPart& part, const QString& text, const TextRuns& runs)
{
    const TextPlacement placement(part, text, runs);
    m_toWorld = placement.toWorld();
    for (const TextPlacement::Piece& piece : placement.line().pieces) {
        Piece shaped;
        shaped.toText = placement.pieceToText(piece);
        shaped.glyphs =
            shape(text.mid(piece.start, piece.length), TextPlacement::font(placement.runOf(piece)));
        shaped.run = piece.run;
        m_pieces.push_back(std::move(shaped));
    }
    m_bars = placement.line().bars;
    m_rules = placement.rules();
}

std::vector<QGlyphRun> ShapedText::shape(const QString& characters, const QFont& font)
{
    QTextLayout layout(characters, font);
    // One line, left to right, as drawText lays out a string from a point.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max() / 256);
    layout.endLayout();
    std::vector<QGlyphRun> out;
    if (!line.isValid())
        return out;
    // The runs' positions stand on the line's baseline, one ascent below its top: moved to baseline 0.
    const QPointF toBaseline(0.0, -line.ascent());
    for (QGlyphRun run : layout.glyphRuns()) {
        QVector<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += toBaseline;
        run.setPositions(positions);
        out.push_back(run);
    }
    return out;
}

} // namespace caddb
