#include "HatchIslands.h"

#include "WQCADImporter.h"

namespace caddb {

std::vector<bool> HatchIslands::filledLoops(const std::vector<QPolygonF>& loops, int style)
{
    if (style != WQ_HATCH_OUTER && style != WQ_HATCH_IGNORE)
        return std::vector<bool>(loops.size(), true);
    const int deepest = style == WQ_HATCH_OUTER ? 1 : 0;
    const std::vector<int> depth = depths(loops);
    std::vector<bool> filled(loops.size());
    for (size_t i = 0; i < loops.size(); ++i)
        filled[i] = depth[i] <= deepest;
    return filled;
}

std::vector<int> HatchIslands::depths(const std::vector<QPolygonF>& loops)
{
    std::vector<QRectF> boxes;
    boxes.reserve(loops.size());
    for (const QPolygonF& loop : loops)
        boxes.push_back(loop.boundingRect());
    std::vector<int> depth(loops.size(), 0);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].isEmpty())
            continue;
        for (size_t j = 0; j < loops.size(); ++j) {
            // A loop inside another lies within its box, and is smaller; the box test spares most of the
            // point tests of a hatch with many islands.
            const bool smaller = boxes[j].width() * boxes[j].height() > boxes[i].width() * boxes[i].height();
            if (j != i && smaller && boxes[j].contains(boxes[i]) &&
                loops[j].containsPoint(loops[i].front(), Qt::OddEvenFill))
                ++depth[i];
        }
    }
    return depth;
}

} // namespace caddb
