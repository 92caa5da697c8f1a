#pragma once

#include "KVXCollaborationExport.h"

#include <QThread>

class KVXCWLogin;

using KVXInitLoginFunc = void (*)(KVXCWLogin**);

// Creates the login manager in the background through the back end's factory.
class KVXCOLLABORATION_EXPORT KVXInitLoginThread : public QThread
{
    Q_OBJECT
public:
    explicit KVXInitLoginThread(QObject* parent = nullptr);
    void setFactory(KVXInitLoginFunc factory) { m_factory = factory; }

signals:
    // Emitted on this thread; null when there is no factory or it made nothing.
    void initFinish(KVXCWLogin* pLogin);

protected:
    void run() override;

private:
    KVXInitLoginFunc m_factory = nullptr;
};
