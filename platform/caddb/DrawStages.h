#pragma once

#include <QRectF>

#include <cstdint>
#include <vector>

namespace caddb {

// Stages of a picture drawn in the drawing's order: drawing stage after stage, each its line work (batched
// by layer and colour), then its texts, then its fills in order, shows what drawing every piece in order
// shows. A fill covers the pieces before it that it overlaps and lies under the line work and texts after
// it; line work that overlaps no fill before it stays in an early stage, so that most drawings keep few,
// large batches. Overlap is judged by the pieces' boxes on a grid over the world, which errs only towards
// more stages.
class DrawStages
{
public:
    explicit DrawStages(const QRectF& world);
    // The stage of the next piece of line work or text; a box that is not finite stands for the
    // whole world.
    uint32_t placeLine(const QRectF& box);
    // The stage of the next fill.
    uint32_t placeFill(const QRectF& box);
    uint32_t count() const { return m_count; }

private:
    static constexpr int kCells = 128;
    // A piece over more cells than this is judged against the whole world instead, which costs less.
    static constexpr int kLargeCells = 1024;
    struct Span
    {
        int x0, y0, x1, y1;
    };
    Span cellsOf(const QRectF& box) const;
    static bool large(const Span& s) { return (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kLargeCells; }
    int cell(double v, double origin, double scale) const;

    QRectF m_world;
    double m_scaleX = 0.0, m_scaleY = 0.0;
    // The highest stage of the line work and of the fills placed in each cell; -1 where none is.
    std::vector<int32_t> m_lineTop, m_fillTop;
    // The highest stage of all line work and fills, and of the large pieces, which mark no cells.
    int32_t m_lineMost = -1, m_fillMost = -1, m_largeLineMost = -1, m_largeFillMost = -1;
    uint32_t m_count = 1;
};

} // namespace caddb
