/*
 * Answers for one open drawing: it hands out the ids of its tables, layouts and model space, keeps
 * track of the current layout, and tells reactors when it ends. Blocks are filled through
 * DatabaseLoader when their entities are first asked for.
 */
#include "OdDbDatabase.h"

#include "DatabaseLoader.h"
#include "DisplayGeneration.h"
#include "OdDbDatabaseReactor.h"

#include <algorithm>

namespace caddb {

OdDbDatabase::~OdDbDatabase()
{
    // The list is taken out under the lock and called without it: a reactor that calls
    // removeReactor from goodbye would otherwise deadlock on the same mutex. Reactors hear of the
    // end before the loader closes the drawing.
    std::vector<OdDbDatabaseReactor*> reactors;
    {
        std::lock_guard<std::mutex> lock(m_reactorLock);
        reactors.swap(m_reactors);
    }
    for (OdDbDatabaseReactor* r : reactors)
        r->goodbye(this);
    DatabaseLoader::close(this);
}

OdDbObjectId OdDbDatabase::getModelSpaceId() const
{
    return m_blocks.empty() ? OdDbObjectId() : m_blocks.front()->objectId();
}

OdDbObjectId OdDbDatabase::getLayerTableId() const
{
    return m_layers ? m_layers->objectId() : OdDbObjectId();
}

OdDbObjectId OdDbDatabase::getViewportTableId() const
{
    return m_viewports ? m_viewports->objectId() : OdDbObjectId();
}

std::vector<OdDbObjectId> OdDbDatabase::getLayoutIds() const
{
    std::vector<OdDbObjectId> ids;
    for (const OdDbLayoutPtr& l : m_layouts)
        ids.push_back(l->objectId());
    return ids;
}

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& name) const
{
    for (const OdDbLayoutPtr& l : m_layouts)
        if (l->getLayoutName() == name)
            return l->objectId();
    return {};
}

OdDbObjectId OdDbDatabase::findActiveLayout() const
{
    // The bounds check gives a null id for a drawing without layouts.
    return m_current < m_layouts.size() ? m_layouts[m_current]->objectId() : OdDbObjectId();
}

void OdDbDatabase::setCurrentLayout(const OdString& name)
{
    for (size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i]->getLayoutName() == name) {
            // The same layout again changes nothing that views show (nor their pictures made ahead).
            if (m_current != i) {
                m_current = i;
                DisplayGeneration::bump();
            }
            return;
        }
    // The current layout is unchanged when the name is not found.
    throw OdError(eKeyNotFound, QString::fromStdWString(name.str()).toStdString());
}

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor)
{
    std::lock_guard<std::mutex> lock(m_reactorLock);
    // Adding a reactor twice keeps one entry, so it is told goodbye once.
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor)
{
    std::lock_guard<std::mutex> lock(m_reactorLock);
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

const std::vector<OdDbEntityPtr>& OdDbBlockTableRecord::entities() const
{
    // Asked on every call, since callers may reach a paper-space block before anything has read
    // it.
    DatabaseLoader::loadBlock(this);
    return m_entities;
}

} // namespace caddb
