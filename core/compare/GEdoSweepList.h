#pragma once

#include "HarlLibExport.h"

#include <array>
#include <cstdint>
#include <vector>

class GDWGComparer;
class ICadEdo;
class ICadModel;

// The entities of one drawing per kind, sorted by the key that the sweep searches scan by
// (line start, arc and circle centre, text align point, hatch box minimum), with the start
// indices that those searches keep between calls. Every entity of the drawing is listed, with
// no selection and no length limit.
//
// The order is exact: by key x, then key y, then the drawing's iteration order. (Ordering keys
// that lie within a tolerance of each other as equal is no strict weak ordering, and std::sort
// may then misorder or run past the range.)
class HARLLIB_EXPORT GEdoSweepList
{
public:
    // The start indices: the searches into lines, arcs, the half-arc search over the arcs,
    // circles, texts and hatches.
    enum Slot : int
    {
        LineSlot = 0,
        ArcSlot,
        HalfArcSlot,
        CircleSlot,
        TextSlot,
        HatchSlot,
        SlotCount
    };

    // isDrawing1 selects the mapping direction of the searches into this list: searches into
    // drawing 1's list map drawing-2 keys back into drawing 1.
    GEdoSweepList(GDWGComparer* comparer, bool isDrawing1);

    // Fills the lists from the model (any previous content is dropped) and resets the starts.
    void build(ICadModel* model);
    // Lists and keys of a kind (EdoLine .. EdoHatch); empty for any other kind.
    const std::vector<ICadEdo*>& list(int kind) const;
    const std::vector<double>& keys(int kind) const;
    // The start index of a search that skips the entries whose key lies below advanceBelow. It
    // only moves forward in the normal case; when an earlier search has already passed entries
    // that this one needs (a wider window, or a negative scale reversing the keys), it is put
    // back to the first such entry, so no search ever misses a candidate.
    int& startFor(Slot slot, double advanceBelow);
    int startIndex(Slot slot) const { return m_starts[static_cast<size_t>(slot)]; }
    void resetStartIndices() { m_starts.fill(0); }

    GDWGComparer* comparer() const { return m_comparer; }
    bool isDrawing1() const { return m_isDrawing1; }

    // The list searched from a slot (the half-arc slot searches the arcs).
    static int kindOfSlot(Slot slot);
    static Slot slotOfKind(int kind);
    // The sort key of an entity: (x, y) as described above.
    static void sortKey(ICadEdo* e, double& x, double& y);
    // Sorts entities (given in iteration order) by their keys; keys receives the x of each.
    static void sortByKey(std::vector<ICadEdo*>& edos, std::vector<double>& keys);

private:
    static constexpr size_t kKinds = 5;
    GDWGComparer* m_comparer;
    bool m_isDrawing1;
    std::array<std::vector<ICadEdo*>, kKinds> m_lists;
    std::array<std::vector<double>, kKinds> m_keys;
    std::array<int, SlotCount> m_starts{};
};
