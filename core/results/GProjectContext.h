#pragma once

#include "HarlLibExport.h"
#include "results/GLoadedIdMap.h"

#include <QString>

#include <climits>
#include <utility>
#include <vector>

class GDifferProject;
class GDifferItems;
class GCadModel;
class QFileInfo;
class ICadEdo;
class IDifferItem;

// What the tables of one save or load share: the project information, the loaded material and the ids.
class HARLLIB_EXPORT GProjectContext
{
public:
    GProjectContext();
    ~GProjectContext();
    GProjectContext(const GProjectContext&) = delete;
    GProjectContext& operator=(const GProjectContext&) = delete;

    // The file's last-modified local time as "year-month-day-hour-minute-second", no leading zeros.
    static QString stamp(const QFileInfo& info);

    // Saving: the object's id, given on first mention from 100 on; null is 0.
    int idOf(const void* object);
    // Room for the ids of that many objects, so that a large save does not grow its table step by step.
    void reserveIds(size_t count);
    // Loading: the objects read under each id (entities and items apart, so that a forged id
    // can never turn an item into an entity).
    ICadEdo* edoOf(int id) const;
    IDifferItem* itemOf(int id) const;
    void enterEdo(int id, ICadEdo* edo) { m_edosById.enter(id, edo); }
    // Room for `count` entities whose ids are at most `largestId`.
    void reserveEdos(size_t count, int largestId = INT_MAX) { m_edosById.reserve(count, largestId); }
    void enterItem(int id, IDifferItem* item) { m_itemsById.enter(id, item); }

    // Hands the loaded material over to the caller, who then owns it.
    GDifferItems* takeLoadedItems();
    GCadModel* takeLoadedModel1();
    GCadModel* takeLoadedModel2();

    GDifferProject* project = nullptr;
    QString file1, layout1, stamp1;
    QString file2, layout2, stamp2;
    qint32 size1 = 0;
    qint32 size2 = 0;
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    GDifferItems* loadedItems;
    GCadModel* loadedModel1;
    GCadModel* loadedModel2;
    // The entity or value that could not be written, for the message of code 10.
    QString errorDetail;

private:
    void growIdSlots(size_t minSlots);

    int m_nextId = 100;
    // The ids given so far: open addressing over a power-of-two table with empty slots null. A save
    // names millions of entities, and a node per entry would cost more than writing the entity.
    std::vector<std::pair<const void*, int>> m_idSlots;
    size_t m_idCount = 0;
    GLoadedIdMap<ICadEdo> m_edosById;
    GLoadedIdMap<IDifferItem> m_itemsById;
};
