#pragma once

#include "geometry/Box2d.h"

#include <vector>

// A uniform grid over boxes tagged with small integer ids, for the neighbour queries of the
// difference grouping. A query returns a superset of the ids whose boxes meet the query box;
// the caller applies its exact test. Boxes that would cover too many cells go to a side list
// that every query returns, so a growing region never floods the grid.
class GBoxGridIndex
{
public:
    // extent: the area the boxes lie in (boxes outside are clamped to the border cells);
    // expectedCount: about how many boxes will be inserted, to size the grid.
    GBoxGridIndex(const HarlDiffer::Box2d& extent, int expectedCount);

    void insert(const HarlDiffer::Box2d& box, int id);
    // The id is never returned again; its entries go as the queries pass them.
    void remove(int id);
    // Every id inserted with a box in a cell that the query box touches, each once, ascending.
    void query(const HarlDiffer::Box2d& box, std::vector<int>& out);

private:
    int cellX(double x) const;
    int cellY(double y) const;

    double m_minx = 0.0;
    double m_miny = 0.0;
    double m_cellW = 1.0;
    double m_cellH = 1.0;
    int m_nx = 1;
    int m_ny = 1;
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_large;
    // Query stamps per id, to return every id once without clearing a set per query.
    std::vector<unsigned> m_stamp;
    std::vector<char> m_removed;
    unsigned m_query = 0;
};
