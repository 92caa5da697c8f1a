#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

#include <vector>

class ICadEdo;

// The entities of one drawing by box, for the lookups that must not miss: every stored box whose
// four coordinates each lie within the tolerance of the query's is found, in the order in which
// the entities were added. (The match tree follows a single path and can miss such a box when an
// ancestor's band sends it down another child.) Read-only once built; lookups may run on
// several threads at once.
class HARLLIB_EXPORT GBoxEqualIndex
{
public:
    explicit GBoxEqualIndex(double tolerance) : m_tolerance(tolerance) {}

    // Replaces the content; edos in iteration order, with their boxes.
    void build(const std::vector<ICadEdo*>& edos, const std::vector<HarlDiffer::Box2d>& boxes);
    // Appends the entities whose boxes equal the query within the tolerance, in build order.
    void findEqual(const HarlDiffer::Box2d& query, std::vector<ICadEdo*>& out) const;
    double tolerance() const { return m_tolerance; }
    size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        HarlDiffer::Box2d box;
        size_t order;
        ICadEdo* edo;
    };
    double m_tolerance;
    // By minimum x (then build order); boxes with a non-number minimum x are never found.
    std::vector<Entry> m_entries;
};
