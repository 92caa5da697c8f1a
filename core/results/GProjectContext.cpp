#include "results/GProjectContext.h"

#include "model/GCadModel.h"
#include "results/GDifferItems.h"

#include <QDateTime>
#include <QFileInfo>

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

int GProjectContext::idOf(const void* object)
{
    if (!object)
        return 0;
    const auto it = m_idsByObject.find(object);
    if (it != m_idsByObject.end())
        return it->second;
    const int id = m_nextId++;
    m_idsByObject.emplace(object, id);
    return id;
}

ICadEdo* GProjectContext::edoOf(int id) const
{
    const auto it = m_edosById.find(id);
    return it == m_edosById.end() ? nullptr : it->second;
}

IDifferItem* GProjectContext::itemOf(int id) const
{
    const auto it = m_itemsById.find(id);
    return it == m_itemsById.end() ? nullptr : it->second;
}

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
