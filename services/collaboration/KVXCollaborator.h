#pragma once

#include "IKVXSingleton.h"
#include "KVXCollaborationExport.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

class KVXCWCommon;
class KVXCWFileService;
class KVXCWIDManager;
class KVXCWLogin;
class KVXCWMessage;
class KVXCWOCR;
class KVXCWProjectData;
class KVXCWProjectList;
class KVXCWProjectPermission;
class KVXCWUser;
class KVXCollaborator;
class KVXInitLoginThread;

extern template class IKVXSingleton<KVXCollaborator>;

// The process-wide entry to collaboration: loads one back end by server kind from the program folder and
// hands out the managers its factories make. Getters and resets may be called from any thread.
class KVXCOLLABORATION_EXPORT KVXCollaborator : public QObject, public IKVXSingleton<KVXCollaborator>
{
    Q_OBJECT
    friend class IKVXSingleton<KVXCollaborator>;

public:
    enum CollaborationServer : int
    {
        NetServer = 0,
        CloudServer = 1,
        LocalServer = 2,
        TrelvoServer = 3,
    };

    // False once a back end is loaded.
    bool setCollaborationServer(CollaborationServer kind);
    CollaborationServer getCollaborationServer() const;
    // The back-end file name of a kind ("lib<Name>.so"); empty for unknown kinds.
    static QString libraryFileName(CollaborationServer kind);

    void initLoginManager();
    KVXCWLogin* loginManager();
    bool checkLoginManagerInited(int milliseconds);

    KVXCWUser* userManager();
    KVXCWProjectList* projectListManager();
    KVXCWProjectPermission* projectPermissionManager();
    KVXCWProjectData* projectDataSynchronizer(const QString& projectGUID);
    KVXCWIDManager* idManager(const QString& projectGUID);
    KVXCWOCR* ocrer();
    KVXCWFileService* fileService();
    KVXCWMessage* messager();
    KVXCWCommon* common();

    void reset(bool keepManagers, const QString& projectGUID);
    void resetAll(bool keepManagers);

protected slots:
    void onInitFinish(KVXCWLogin* pLogin);

private:
    KVXCollaborator();
    ~KVXCollaborator() override;

    // Callers hold m_mutex.
    bool loadDll();
    void releaseNetwork();
    void deleteSharedManagers();
    QFunctionPointer resolve(const char* name);
    template <class T> T* cached(T*& slot, const char* factory);
    template <class T>
    T* perProject(QHash<QString, QObject*>& objects, const QString& guid, const char* factory);

    mutable QMutex m_mutex;
    QWaitCondition m_loginReady;
    QLibrary m_library;
    bool m_loaded = false;
    CollaborationServer m_server = LocalServer;
    KVXCWLogin* m_loginManager = nullptr;
    KVXCWUser* m_userManager = nullptr;
    KVXCWProjectList* m_projectListManager = nullptr;
    KVXCWProjectPermission* m_projectPermissionManager = nullptr;
    QHash<QString, QObject*> m_projectData;
    QHash<QString, QObject*> m_idManagers;
    KVXCWOCR* m_ocrer = nullptr;
    KVXCWFileService* m_fileService = nullptr;
    KVXCWMessage* m_messager = nullptr;
    KVXCWCommon* m_common = nullptr;
    // 0 not started, 1 creation running, 2 done; guarded by m_mutex.
    int m_loginState = 0;
    KVXInitLoginThread* m_initThread;
};
