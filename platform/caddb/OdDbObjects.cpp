/*
 * Gives the database's classes their run-time types and carries their common behaviour: ids open
 * objects, iterators walk blocks and tables, and entities answer for their text, centre or layer
 * from their stored pieces. Erasing, colouring and switching layers each write their value first
 * and then raise one generation number shared by the whole process. A block compares that number
 * with the one its extents were worked out under and measures again when they differ. A new kind
 * of change that views show has to raise it too, after its own store.
 */
#include "DisplayGeneration.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbHatch.h"
#include "OdDbLayerTable.h"
#include "OdDbLayout.h"
#include "OdDbLeader.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbSolid.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbViewportTable.h"

#include <atomic>

namespace caddb {

// Each line names a class and its direct base.
CADDB_DEFINE_MEMBERS(OdGiDrawable, OdRxObject)
CADDB_DEFINE_MEMBERS(OdDbObject, OdGiDrawable)
CADDB_DEFINE_MEMBERS(OdDbEntity, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbLine, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbArc, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbSpline, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve)
CADDB_DEFINE_MEMBERS(OdDbText, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbMText, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbHatch, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbDimension, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbLeader, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbSolid, OdDbEntity)
CADDB_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbLayerTable, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbViewportTable, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbLayout, OdDbObject)
CADDB_DEFINE_MEMBERS(OdDbDatabase, OdRxObject)

namespace {
// One counter serves all open drawings, so a change in one also makes the others measure their
// extents again.
std::atomic<uint64_t> s_generation{1};
} // namespace

uint64_t DisplayGeneration::current()
{
    return s_generation.load(std::memory_order_acquire);
}

void DisplayGeneration::bump()
{
    s_generation.fetch_add(1, std::memory_order_acq_rel);
}

OdDbDatabaseReactor::~OdDbDatabaseReactor() = default;

// Object ids

bool OdDbObjectId::isErased() const
{
    return m_object && m_object->isErased();
}

OdDbDatabase* OdDbObjectId::database() const
{
    return m_object ? m_object->database() : nullptr;
}

// An erased object opens as null just as a null id does, so callers have to check the result; the
// mode makes no difference.
OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode) const
{
    return m_object && !m_object->isErased() ? OdDbObjectPtr(m_object) : OdDbObjectPtr();
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode) const
{
    // The two failures carry different codes, and the one for an erased object names its class.
    if (!m_object)
        throw OdError(eNullObjectId);
    if (m_object->isErased())
        throw OdError(eWasErased, m_object->isA()->name());
    return OdDbObjectPtr(m_object);
}

void OdDbObject::erase(bool erasing)
{
    m_erased.store(erasing, std::memory_order_release);
    // Raised after the store: raised before it, another thread could measure with the old flag and
    // keep that result under the new number.
    DisplayGeneration::bump();
}

// Entities

OdCmColor OdDbEntity::color() const
{
    // Loaded once, so the test and the value used agree even if another thread restores the colour
    // in between.
    const int64_t set = m_setRgb.load(std::memory_order_acquire);
    return OdCmColor::fromRgb(set >= 0 ? static_cast<uint32_t>(set) : m_ownRgb);
}

void OdDbEntity::setColor(const OdCmColor& color)
{
    // The 32-bit colour widens to a non-negative number, so black is stored as 0 and stays
    // distinct from -1, which means none is set.
    m_setRgb.store(color.rgb(), std::memory_order_release);
    DisplayGeneration::bump();
}

void OdDbEntity::restoreColor()
{
    m_setRgb.store(-1, std::memory_order_release);
    DisplayGeneration::bump();
}

const TextRuns& OdDbEntity::runsOf(uint32_t i) const
{
    // The shared empty value lets the method return a reference for an index without runs.
    static const TextRuns none;
    return i < m_runs.size() ? m_runs[i] : none;
}

OdDbLayerTableRecord* OdDbEntity::layerRecord() const
{
    // The first piece speaks for the entire entity, even when a block reference has pieces on
    // several layers.
    return m_parts.empty() ? nullptr : m_parts.front().layer;
}

OdString OdDbEntity::layer() const
{
    const OdDbLayerTableRecord* l = layerRecord();
    // Without a layer record the name falls back to "0", the layer that every drawing has.
    return l ? l->getName() : OdString(L"0");
}

OdGePoint3d OdDbArc::center() const
{
    return m_parts.empty() ? OdGePoint3d() : OdGePoint3d(m_parts[0].a[0], m_parts[0].a[1], 0.0);
}

double OdDbArc::radius() const
{
    return m_parts.empty() ? 0.0 : m_parts[0].a[2];
}

OdGePoint3d OdDbCircle::center() const
{
    return m_parts.empty() ? OdGePoint3d() : OdGePoint3d(m_parts[0].a[0], m_parts[0].a[1], 0.0);
}

double OdDbCircle::radius() const
{
    // The third value is a radius in a circle piece but something else in other kinds, such as the
    // height in a text, hence the check.
    return m_parts.empty() || m_parts[0].kind != EntityPart::Circle ? 0.0 : m_parts[0].a[2];
}

namespace {

// The pointer goes into the entity's own list and is null when it has no text piece. In a text
// piece the values are x, y, height and rotation, and first is the index of its string.
const EntityPart* firstText(const std::vector<EntityPart>& parts)
{
    for (const EntityPart& p : parts)
        if (p.kind == EntityPart::Text)
            return &p;
    return nullptr;
}

} // namespace

OdString OdDbText::textString() const
{
    const EntityPart* t = firstText(m_parts);
    return t && t->first < m_strings.size() ? OdString(m_strings[t->first].toStdWString()) : OdString();
}

OdGePoint3d OdDbText::position() const
{
    const EntityPart* t = firstText(m_parts);
    return t ? OdGePoint3d(t->a[0], t->a[1], 0.0) : OdGePoint3d();
}

double OdDbText::rotation() const
{
    const EntityPart* t = firstText(m_parts);
    return t ? t->a[3] : 0.0;
}

double OdDbText::height() const
{
    const EntityPart* t = firstText(m_parts);
    return t ? t->a[2] : 0.0;
}

OdString OdDbMText::contents() const
{
    QString s;
    for (const EntityPart& p : m_parts)
        if (p.kind == EntityPart::Text && p.first < m_strings.size()) {
            // The separator waits until there is text before it: "A", "", "B" gives "A\P\PB",
            // while an empty first line leaves no mark.
            if (!s.isEmpty())
                s += QStringLiteral("\\P");
            s += m_strings[p.first];
        }
    return OdString(s.toStdWString());
}

OdGePoint3d OdDbMText::location() const
{
    const EntityPart* t = firstText(m_parts);
    return t ? OdGePoint3d(t->a[0], t->a[1], 0.0) : OdGePoint3d();
}

double OdDbMText::rotation() const
{
    const EntityPart* t = firstText(m_parts);
    return t ? t->a[3] : 0.0;
}

// Layers and tables

void OdDbLayerTableRecord::setIsOff(bool off)
{
    m_off.store(off, std::memory_order_release);
    DisplayGeneration::bump();
}

void OdDbLayerTableRecord::setIsFrozen(bool frozen)
{
    m_frozen.store(frozen, std::memory_order_release);
    DisplayGeneration::bump();
}

OdDbSymbolTableIteratorPtr OdDbLayerTable::newIterator() const
{
    // The iterator gets its own list of pointers converted to the base type, so one iterator class
    // serves both layers and viewports.
    return OdDbSymbolTableIteratorPtr(
        new OdDbSymbolTableIterator(std::vector<OdDbObjectPtr>(m_records.begin(), m_records.end())));
}

OdDbObjectId OdDbLayerTable::getAt(const OdString& name) const
{
    // The first match wins, and an erased layer is still found; opening its id then gives null.
    for (const OdDbLayerTableRecordPtr& r : m_records)
        if (r->getName() == name)
            return r->objectId();
    return {};
}

OdDbSymbolTableIteratorPtr OdDbViewportTable::newIterator() const
{
    return OdDbSymbolTableIteratorPtr(
        new OdDbSymbolTableIterator(std::vector<OdDbObjectPtr>(m_records.begin(), m_records.end())));
}

// Block iteration

OdDbObjectIterator::OdDbObjectIterator(const std::vector<OdDbEntityPtr>* entities, bool skipErased)
    : m_entities(entities), m_skipErased(skipErased)
{
    // Moves off erased entities at the front, so that the first position is already a valid one.
    skip();
}

void OdDbObjectIterator::skip()
{
    // The bounds test comes before the element is read, which lets this stop at the end when all
    // the remaining entities are erased.
    while (m_skipErased && m_index < m_entities->size() && (*m_entities)[m_index]->isErased())
        ++m_index;
}

void OdDbObjectIterator::step()
{
    // Stepping at the end stays there. With the second of three entities erased, a step from index
    // 0 lands on 2.
    if (m_index < m_entities->size())
        ++m_index;
    skip();
}

OdDbObjectId OdDbObjectIterator::objectId() const
{
    return done() ? OdDbObjectId() : (*m_entities)[m_index]->objectId();
}

OdDbEntityPtr OdDbObjectIterator::entity(OdDb::OpenMode) const
{
    // An entity erased while the iterator stands on it is still returned; only moving on skips it.
    return done() ? OdDbEntityPtr() : (*m_entities)[m_index];
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const
{
    const std::vector<OdDbEntityPtr>& list = entities();
    // The iterator keeps a pointer to the block's own list, so the block has to outlive it.
    OdDbObjectIteratorPtr it(new OdDbObjectIterator(&list, skipErased));
    // Starting at the end means past the last entity, where done() is true and entity() gives
    // null.
    if (!atBeginning)
        while (!it->done())
            it->step();
    return it;
}

OdResult OdDbBlockTableRecord::getGeomExtents(OdGeExtents3d& extents) const
{
    // Fetched before the lock is taken, so that a first read of the layout does not run while
    // holding it.
    const std::vector<OdDbEntityPtr>& list = entities();
    std::lock_guard<std::mutex> lock(m_extentsLock);
    // Read before measuring: if it is 7 here and an erase raises it to 8 during the loop, the
    // result is stored under 7 and the next call measures again.
    const uint64_t generation = DisplayGeneration::current();
    if (!m_extentsKnown || m_extentsGeneration != generation) {
        OdGeExtents3d all;
        for (const OdDbEntityPtr& e : list) {
            OdGeExtents3d one;
            if (!e->isErased() && e->getShownExtents(one) == eOk)
                all.addExt(one);
        }
        // The failure is remembered as well, so an empty block is not walked again until something
        // changes.
        m_extentsResult = all.isValidExtents() ? eOk : eInvalidExtents;
        m_extents = all;
        m_extentsGeneration = generation;
        m_extentsKnown = true;
    }
    if (m_extentsResult == eOk)
        extents = m_extents;
    return m_extentsResult;
}

} // namespace caddb
