#pragma once

#include "CadDbExport.h"
#include "EntityPart.h"
#include "TextRun.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <vector>

namespace caddb {

// Where a text is drawn, by one rule for the viewer and the compare views; each measures the glyphs with
// its own font.
//
// A text is laid out in text units: its height is 1, x runs along its baseline from the start of the
// first glyph, y up. The frame (toWorld) puts that on the drawing: moved by the advance and the height that
// the alignment asks for, squeezed or stretched between the two points of a Fit or Aligned text, mirrored
// by the backwards and upside-down flags, turned by the rotation and scaled to the height.
//
// The viewer's text part is drawn with one font at one pixel size, its capitals one text height high as a
// CAD program draws them; its extents take the box the glyphs cover from the same placement, so that a view
// fitted to them shows every text whole.
class CADDB_EXPORT TextPlacement
{
public:
    // The pixel size the viewer's font is measured and drawn at.
    static constexpr double kFontPixels = 100.0;
    // Height of a stacked numerator or denominator, in heights of its run.
    static constexpr double kStackScale = 0.7;

    // What the rule needs of a text.
    struct Frame
    {
        QPointF anchor;   // the alignment point; the first point of a Fit or Aligned text
        QPointF second;   // the second point of a Fit or Aligned text
        double angle = 0; // radians, counter-clockwise
        double height = 0;
        int horizontal = -1; // -1 left, 0 centre, 1 right
        int vertical = -1;   // -1 baseline or bottom, 0 middle, 1 top
        int stretch = 0;     // 0, or 3 Aligned (both scaled), 5 Fit (the width only)
        bool backwards = false;
        bool upsideDown = false;
        double advance = 0;     // in text units
        double extent = 1;      // height that middle and top alignment take, in text units
        double widthFactor = 1; // the characters' width, in widths of the font's own (not for Fit)
    };
    // Maps text units to world coordinates.
    static QTransform toWorld(const Frame& frame);
    // The frame of a text part whose line is advance text units long.
    static Frame frameOf(const EntityPart& part, double advance);

    // Advance of a piece of text, in text units.
    using Measure = std::function<double(const QString&)>;
    // The same for the characters of a run (null without runs), as the run draws them.
    using RunMeasure = std::function<double(const QString&, const TextRun*)>;
    // One piece of a laid-out line, in text units: characters [start, start + length) drawn from (x, y)
    // at scale times the text's height.
    struct Piece
    {
        int start = 0;
        int length = 0;
        double x = 0;
        double y = 0;
        double scale = 1;
        int run = -1; // index into the runs, -1 without runs
    };
    struct Line
    {
        std::vector<Piece> pieces;
        std::vector<QLineF> bars; // the bars of stacked fractions, in text units
        double advance = 0;
    };
    // Lays the runs of a line one after another (the whole text as one piece without runs); a stacked
    // numerator and denominator are centred one over the other. With a width (text units) the line of a
    // justified paragraph is spread to it: its words become pieces of their own, each gap between them
    // widened by an equal share of what the line lacks.
    static Line layout(const QString& text, const TextRuns& runs, const Measure& measure);
    static Line layout(const QString& text, const TextRuns& runs, const RunMeasure& measure,
                       double width = 0.0);
    // The width in text units a justified MTEXT line is spread to, 0 for any other text part.
    static double justifiedWidth(const EntityPart& part);
    // How the viewer measures the characters of a run, in text units: in its font where a GUI application
    // runs (measuresFonts), else by a share of the height per character.
    static RunMeasure measurer();
    static bool measuresFonts();

    TextPlacement(const EntityPart& part, const QString& text, const TextRuns& runs = TextRuns());

    // The font the viewer measures and draws texts with, at kFontPixels: bold and italic as the run says.
    static QFont font(const TextRun* run = nullptr);
    // Font pixels of one text height: the height of the font's capitals.
    static double unitPixels();

    // A line under, over or through the characters of a run, in text units.
    struct Rule
    {
        QLineF line;
        int run = -1;
    };

    // Text units to world.
    const QTransform& toWorld() const { return m_toWorld; }
    const Line& line() const { return m_line; }
    const std::vector<Rule>& rules() const { return m_rules; }
    // The run a piece is drawn as, null when it has none.
    const TextRun* runOf(const Piece& piece) const;
    // From a piece's font pixels (x along its baseline from its start, y down) to text units: as high as
    // the piece's scale, as wide and as slanted as its run.
    QTransform pieceToText(const Piece& piece) const;
    // The corners, in world coordinates, of the box the glyphs cover.
    std::array<QPointF, 4> inkCorners() const;

private:
    static RunMeasure measurer(double unit);
    // The runs placed one after another; with gap >= 0 each word after a gap is a piece of its own, and
    // every gap gap text units wider.
    static Line place(const QString& text, const TextRuns& runs, const RunMeasure& measure, double gap);
    void addRules(const RunMeasure& measure);

    QString m_text;
    TextRuns m_runs;
    Line m_line;
    std::vector<Rule> m_rules;
    QTransform m_toWorld;
    double m_unit = kFontPixels;
    // Without a GUI application there is no font to measure with; a share of the height per character
    // stands in for the glyphs (nothing is drawn then).
    bool m_measured = false;
};

} // namespace caddb
