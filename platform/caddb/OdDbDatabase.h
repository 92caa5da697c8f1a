#pragma once

#include "LinePattern.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayout.h"
#include "OdDbViewportTable.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>
#include <vector>

namespace caddb {

class OdDbDatabaseReactor;

// One drawing read from a DXF or DWG file: its layouts with their entities, its layers and its saved
// view. Made by OdDbHostAppServices::readFile; reference-counted and safe to hand between threads.
class CADDB_EXPORT OdDbDatabase : public OdRxObject
{
    CADDB_DECLARE_MEMBERS(OdDbDatabase)

public:
    ~OdDbDatabase() override;

    OdDbObjectId getModelSpaceId() const;
    OdDbObjectId getLayerTableId() const;
    OdDbObjectId getViewportTableId() const;
    // The layouts in tab order, model space first.
    std::vector<OdDbObjectId> getLayoutIds() const;
    // The layout of that exact name, or a null id.
    OdDbObjectId findLayoutNamed(const OdString& name) const;
    OdDbObjectId findActiveLayout() const;
    // Makes the named layout current; OdError eKeyNotFound when there is none.
    void setCurrentLayout(const OdString& name);
    const QString& getFilename() const { return m_fileName; }
    // What the read of the file and of its model space could not read or left out (a damaged file, block
    // references nested too deep), for the user; empty when the drawing was read whole.
    const QStringList& readWarnings() const { return m_readWarnings; }
    // Whether the drawing shows its line weights ($LWDISPLAY), or draws every line thin.
    bool lineWeightDisplay() const { return m_lineWeightDisplay; }
    // Whether SOLIDs, TRACEs, solid hatches and wide polylines are drawn filled ($FILLMODE), or as their
    // outlines.
    bool fillMode() const { return m_fillMode; }
    // Whether wipeouts are drawn with their frames (WIPEOUTVARIABLES), or only hide what lies under them.
    bool wipeoutFrame() const { return m_wipeoutFrame; }
    // How points are shown: the drawing's $PDMODE and $PDSIZE (see PointMark).
    int32_t pointMode() const { return m_pointMode; }
    double pointSize() const { return m_pointSize; }

    // Reactors are told of the database's end; not owned.
    void addReactor(OdDbDatabaseReactor* reactor);
    void removeReactor(OdDbDatabaseReactor* reactor);

private:
    friend class DatabaseLoader;
    OdDbDatabase() = default;

    QString m_fileName;
    QStringList m_readWarnings;
    bool m_lineWeightDisplay = false;
    bool m_fillMode = true;
    bool m_wipeoutFrame = true;
    int32_t m_pointMode = 0;
    double m_pointSize = 0.0;
    int32_t m_handle = 0; // the importer's document, kept for the layouts read on first use
    std::mutex m_importLock;
    OdDbLayerTablePtr m_layers;
    OdDbViewportTablePtr m_viewports;
    std::vector<OdDbLayoutPtr> m_layouts;
    std::vector<OdDbBlockTableRecordPtr> m_blocks; // one per layout, same order
    size_t m_current = 0;
    mutable std::mutex m_reactorLock;
    std::vector<OdDbDatabaseReactor*> m_reactors;
    // The line types' dash patterns the entities' pieces point to, each once; added to under the import lock
    // as layouts are read, never moved, so that frames drawn meanwhile may follow the pointers.
    std::deque<LinePattern> m_linePatterns;
};

using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

} // namespace caddb
