/*
 * Declares a project list whose in-memory lookups and edits have default implementations, while
 * refreshing, opening, locking and transferring projects are left to the back end. Records live in
 * m_projectGroups under the names groupKey returns, and the destructor deletes those still there.
 * Between beginUpdate and endUpdate, projectGroups returns nothing.
 */
#pragma once

#include "KVXCollaborationExport.h"
#include "KVXProjectInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>

// The project list a back end may provide, grouped by kind. Owns its projects.
class KVXCOLLABORATION_EXPORT KVXCWProjectList : public QObject
{
    Q_OBJECT
public:
    // The values index the name table in groupKey, so they must stay consecutive from 0 and in the
    // same order. Project and ResourceLibrary are the bounds of its range check.
    enum TProjectsType : int
    {
        Project = 0,
        Stdlib = 1,
        RateLibrary = 2,
        BQLibrary = 3,
        ResourceLibrary = 4,
    };

    explicit KVXCWProjectList(QObject* parent = nullptr);
    ~KVXCWProjectList() override;

    virtual bool refresh() = 0;
    virtual bool createProject(const QString& name, TProjectsType type) = 0;
    // The default deletes only the local record and returns false when no group holds the GUID.
    virtual bool removeProject(const QString& projectGUID);
    virtual bool openProject(const QString& projectGUID) = 0;
    // The default ignores the third argument and accepts a null result.
    virtual bool renameProject(const QString& name, const QString& newName, const QString& unused,
                               double* result);
    virtual bool existsProject(const QString& name);
    virtual bool lockProject(const QString& projectGUID) = 0;
    virtual bool unlockProject(const QString& projectGUID) = 0;
    virtual bool saveProject(const QString& projectGUID) = 0;
    virtual bool closeProject(const QString& projectGUID) = 0;
    // Null when not found. The list keeps ownership, so do not delete the result or use it after
    // the project is removed.
    virtual KVXProjectInfo* getProjectInfoByGUID(const QString& projectGUID);
    // The project of that GUID within the group of the given kind.
    virtual KVXProjectInfo* getProjectInfo(const QString& projectGUID, TProjectsType type);
    virtual bool uploadProject(const QString& projectGUID) = 0;
    virtual bool downloadProject(const QString& projectGUID) = 0;

    bool isUpdating() const { return m_updateCount != 0; }
    // Updates nest: after two calls, two endUpdate calls are needed before isUpdating is false.
    // Keep them paired, since any count other than 0 reads as updating.
    void beginUpdate() { ++m_updateCount; }
    void endUpdate() { --m_updateCount; }
    QMap<QString, QList<KVXProjectInfo*>> projectGroups(TProjectsType type, bool withRateLibrary);

    static QString groupKey(TProjectsType type);

signals:
    void changed();
    void nameChanged();
    void projectRemoved(QString projectGUID);
    void permissionChanged(QString projectGUID, int pProjectOld, int pProjectNew, int pMoneyOld,
                           int pMoneyNew);
    void projectSaved(QString projectGUID);

protected:
    virtual bool clearProject(const QString& projectGUID);

    QMap<QString, QList<KVXProjectInfo*>> m_projectGroups;
    int m_updateCount = 0;
    // Not recursive: code that holds it must not call another method that locks it.
    QReadWriteLock m_lock;
};
