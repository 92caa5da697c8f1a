#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

#include "OdDbDatabase.h"

#include <QObject>
#include <QString>

#include <memory>

class CompareModel;
namespace caddb {
class OdDbEntity;
}

// Compares the model spaces of two CAD databases entity by entity: every entity with extents ends in
// state 1 (same), 2 (only in drawing 2), 3 (only in drawing 1) or 4 (changed), and is recoloured in its
// database: grey first, then added green, deleted yellow and changed red. The entities keep the colours
// read from their files (OdDbEntity::ownColor). States and boxes live in TCADEntityCache.
class HARLLIB_EXPORT TCADComparer : public QObject
{
    Q_OBJECT

public:
    // Keeps both databases for the comparer's life; drops every other database from the cache.
    TCADComparer(const caddb::OdDbDatabasePtr& database1, const caddb::OdDbDatabasePtr& database2,
                 QObject* parent = nullptr);
    ~TCADComparer() override;

    // The whole comparison. False, with the reason in errorString and the log, when a database cannot be
    // compared (its model space is not a block, say); nothing is thrown.
    bool compare();
    QString errorString() const { return m_error; }

    // Workers of the next compare; 0 (the default) means processors + 1.
    void setWorkerCount(int count) { m_workerCount = count < 0 ? 0 : count; }

    CompareModel* model1() const { return m_model1.get(); }
    CompareModel* model2() const { return m_model2.get(); }

    // The cached box of an entity (computed on first use), its cached state (0 without a record), and the
    // state stored (making the record when absent).
    static HarlDiffer::Box2d entityBox(const caddb::OdDbEntity* entity);
    static int entityState(const caddb::OdDbEntity* entity);
    static void setEntityState(const caddb::OdDbEntity* entity, int state);
    // Every model-space entity back to the colour read from its file: the colours of a comparison are
    // only shown over the drawing's own ones.
    static void restoreColours(const caddb::OdDbDatabasePtr& database);
    // 0 equal, 1 different, -1 not comparable (other classes, texts of other strings, curves without
    // geometry).
    static int entityEqual(const caddb::OdDbEntity* e, const caddb::OdDbEntity* c);

signals:
    // Once with (0, total), then once per entity handled.
    void progress(int compared, int total);

private:
    void runWorkers(int total);
    void recolour(const CompareModel& model);

    caddb::OdDbDatabasePtr m_database1;
    caddb::OdDbDatabasePtr m_database2;
    std::unique_ptr<CompareModel> m_model1;
    std::unique_ptr<CompareModel> m_model2;
    int m_workerCount = 0;
    QString m_error;
};
