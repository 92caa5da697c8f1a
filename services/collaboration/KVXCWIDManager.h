/*
 * Declares the contract for numeric ids kept per table: single ids, reserved blocks, table locks
 * and persistence are all left to the back end's subclass. KVXCollaborator creates the object
 * through a library factory, gives it its project GUID and only then caches and returns it.
 */
#pragma once

#include "KVXCollaborationExport.h"

#include <QObject>

// The id manager of one project, made per project GUID: hands out ids unique across collaborators.
class KVXCOLLABORATION_EXPORT KVXCWIDManager : public QObject
{
    Q_OBJECT
public:
    explicit KVXCWIDManager(QObject* parent = nullptr);
    ~KVXCWIDManager() override;

    // The collaborator calls this once, right after creation and before any caller gets the
    // object.
    virtual void setProjectGUID(const QString& projectGUID) = 0;
    virtual qint64 nextId(const QString& table) = 0;
    virtual qint64 reserveIds(const QString& table, int count) = 0;
    virtual bool releaseId(const QString& table, qint64 id) = 0;
    virtual bool isOwnId(const QString& table, qint64 id) = 0;
    virtual qint64 currentId(const QString& table) = 0;
    virtual bool setCurrentId(const QString& table, qint64 id) = 0;
    virtual bool lockTable(const QString& table) = 0;
    virtual bool unlockTable(const QString& table) = 0;
    virtual bool isTableLocked(const QString& table) = 0;
    virtual bool load() = 0;
    virtual bool save() = 0;
    virtual bool synchronize() = 0;
    virtual void clear() = 0;

signals:
    void changed();
};
