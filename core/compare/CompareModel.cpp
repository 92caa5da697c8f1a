/*
 * Sorts a model space into four lists by kind and builds a box tree over each. The constructor
 * first greys the entities, then resets their cache records, and only then distributes those that
 * have extents. Tree items are pointers to the Entry objects inside the lists, so the lists must
 * not grow once the trees are built.
 */
#include "compare/CompareModel.h"

#include "compare/TCADEntityCache.h"
#include "geometry/GBoxTree2d.h"

#include "OdDbCurve.h"
#include "OdDbHatch.h"
#include "OdDbText.h"

#include <algorithm>
#include <thread>

CompareModel::CompareModel(const caddb::OdDbDatabasePtr& database)
{
    for (auto& t : m_trees)
        t = std::make_unique<GBoxTree2d>();
    caddb::OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(caddb::OdDb::kForWrite);
    std::vector<caddb::OdDbEntityPtr> entities;
    std::vector<const caddb::OdDbEntity*> raw;
    caddb::OdCmColor grey;
    grey.setRGB(66, 66, 66);
    for (caddb::OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        caddb::OdDbEntityPtr e = it->entity(caddb::OdDb::kForWrite);
        e->setColor(grey);
        raw.push_back(e.get());
        entities.push_back(std::move(e));
    }
    const std::vector<TCADEntityRecord*> records = TCADEntityCache::instance().resetAll(database.get(), raw);
    std::array<std::vector<HarlDiffer::Box2d>, KindCount> boxes;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (records[i]->box.IsNull())
            continue; // no extents: grey, state 0, not compared
        const Kind k = kindOf(entities[i].get());
        m_lists[k].push_back({std::move(entities[i]), records[i]});
        boxes[k].push_back(records[i]->box);
    }
    // The four trees side by side, large ones with a few threads of their own.
    std::vector<std::thread> builders;
    // Starts only after all lists are filled, since a later push_back could reallocate and leave
    // dangling Entry pointers in a tree. Each thread touches only its own kind.
    for (int k = 0; k < KindCount; ++k)
        builders.emplace_back([this, k, &boxes] {
            std::vector<void*> items;
            items.reserve(m_lists[k].size());
            for (Entry& e : m_lists[k])
                items.push_back(&e);
            // One more thread per full 32768 entities, at most four: 70000 give 2 + 1 = 3.
            const int threads = static_cast<int>(std::min<size_t>(m_lists[k].size() / 32768 + 1, 4));
            m_trees[k]->addMany(boxes[k], items, threads);
        });
    // The threads hold a reference to the local boxes, so they must end before the constructor
    // returns.
    for (std::thread& b : builders)
        b.join();
}

CompareModel::~CompareModel() = default;

int CompareModel::size() const
{
    size_t n = 0;
    for (const auto& l : m_lists)
        n += l.size();
    return static_cast<int>(n);
}

CompareModel::Kind CompareModel::kindOf(const caddb::OdDbEntity* entity)
{
    if (caddb::OdDbCurve::cast(entity))
        return Curve;
    if (caddb::OdDbText::cast(entity))
        return Text;
    if (caddb::OdDbHatch::cast(entity))
        return Hatch;
    return Other;
}
