#pragma once

#include "HarlLibExport.h"
#include "geometry/GBoxTree2d.h"

#include "OdDbDatabase.h"

#include <array>
#include <memory>
#include <vector>

struct TCADEntityRecord;

// The entities of one database's model space sorted for the database comparer: per kind a box tree
// (tolerance 1.0) and the list of its entities in model-space order. Made at the start of a comparison:
// every entity turns grey and its state goes back to 0.
class HARLLIB_EXPORT CompareModel
{
public:
    enum Kind
    {
        Curve,
        Text,
        Hatch,
        Other,
        KindCount
    };
    struct Entry
    {
        caddb::OdDbEntityPtr entity;
        TCADEntityRecord* record;
    };

    // Raises caddb::OdError when the model space cannot be opened as a block.
    explicit CompareModel(const caddb::OdDbDatabasePtr& database);
    virtual ~CompareModel();
    CompareModel(const CompareModel&) = delete;
    CompareModel& operator=(const CompareModel&) = delete;

    GBoxTree2d* tree(Kind kind) const { return m_trees[kind].get(); }
    const std::vector<Entry>& list(Kind kind) const { return m_lists[kind]; }
    int size() const;

    static Kind kindOf(const caddb::OdDbEntity* entity);

private:
    std::array<std::unique_ptr<GBoxTree2d>, KindCount> m_trees;
    std::array<std::vector<Entry>, KindCount> m_lists;
};
