/*
 * Keeps the state that the tables of one save or load share. While saving, idOf numbers objects in
 * the order they are first mentioned, by way of a hash table from address to id; while loading,
 * edoOf and itemOf give back the objects entered under an id. The loaded items and models belong
 * to the context until a take method hands them over and puts an empty one in their place.
 */
#include "results/GProjectContext.h"

#include "model/GCadModel.h"
#include "results/GDifferItems.h"

#include <QDateTime>
#include <QFileInfo>

#include "HugePages.h"

GProjectContext::GProjectContext()
    : loadedItems(new GDifferItems(0.0, 0.0, 1.0)), loadedModel1(new GCadModel()),
      loadedModel2(new GCadModel())
{
}

GProjectContext::~GProjectContext()
{
    // The items hold the entities of the models: let them go first.
    delete loadedItems;
    delete loadedModel1;
    delete loadedModel2;
}

QString GProjectContext::stamp(const QFileInfo& info)
{
    // Stamps are compared as text, so this format is part of the file: 09:07:00 on 5 March 2024
    // must stay "2024-3-5-9-7-0", or recorded drawings would count as changed.
    const QDateTime t = info.lastModified();
    const QDate d = t.date();
    const QTime h = t.time();
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(h.hour())
        .arg(h.minute())
        .arg(h.second());
}

namespace {

size_t slotOf(const void* object, size_t mask)
{
    // Fibonacci hashing: entities lie at regular distances in memory, the high bits of the product spread
    // them.
    const quint64 h = quint64(reinterpret_cast<quintptr>(object)) * 0x9E3779B97F4A7C15ULL;
    return size_t(h >> 32) & mask;
}

} // namespace

int GProjectContext::idOf(const void* object)
{
    if (!object)
        return 0;
    // The table stays at most half full, so the probe below always meets an empty slot and ends.
    // With 1024 slots the 513th object makes it grow to 2048.
    if ((m_idCount + 1) * 2 > m_idSlots.size())
        growIdSlots((m_idCount + 1) * 2);
    // Taken after the growth, which changes the mask.
    const size_t mask = m_idSlots.size() - 1;
    size_t i = slotOf(object, mask);
    while (m_idSlots[i].first) {
        if (m_idSlots[i].first == object)
            return m_idSlots[i].second;
        i = (i + 1) & mask;
    }
    m_idSlots[i] = {object, m_nextId++};
    ++m_idCount;
    return m_idSlots[i].second;
}

void GProjectContext::reserveIds(size_t count)
{
    if (count * 2 > m_idSlots.size())
        growIdSlots(count * 2);
}

void GProjectContext::growIdSlots(size_t minSlots)
{
    size_t size = 1024;
    while (size < minSlots)
        size *= 2;
    std::vector<std::pair<const void*, int>> old;
    old.reserve(size);
    // The advice comes between reserve and resize, because resize is what first writes the memory.
    wqcad::adviseHugePages(old.data(), size * sizeof(old[0]));
    old.resize(size, {nullptr, 0});
    old.swap(m_idSlots);
    const size_t mask = size - 1;
    // Places depend on the mask, so entries are placed anew. They are known to differ, so finding
    // a free slot is enough.
    for (const auto& entry : old) {
        if (!entry.first)
            continue;
        size_t i = slotOf(entry.first, mask);
        while (m_idSlots[i].first)
            i = (i + 1) & mask;
        m_idSlots[i] = entry;
    }
}

ICadEdo* GProjectContext::edoOf(int id) const
{
    return m_edosById.find(id);
}

IDifferItem* GProjectContext::itemOf(int id) const
{
    return m_itemsById.find(id);
}

// The fresh object keeps the member non-null and the destructor away from what the caller now
// owns. The items hold entities of the models, so the caller must delete them before the models.
GDifferItems* GProjectContext::takeLoadedItems()
{
    GDifferItems* out = loadedItems;
    loadedItems = new GDifferItems(0.0, 0.0, 1.0);
    return out;
}

GCadModel* GProjectContext::takeLoadedModel1()
{
    GCadModel* out = loadedModel1;
    loadedModel1 = new GCadModel();
    return out;
}

GCadModel* GProjectContext::takeLoadedModel2()
{
    GCadModel* out = loadedModel2;
    loadedModel2 = new GCadModel();
    return out;
}
