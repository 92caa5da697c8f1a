#pragma once

#include "KVXLoginExport.h"

#include <QStringList>
#include <QThread>

#include <atomic>

// Runs one server search of the login manager once the manager is ready, unless stopped before.
class KVXLOGIN_EXPORT KVXSearchServerThread : public QThread
{
    Q_OBJECT

public:
    explicit KVXSearchServerThread(int searchArgument = 3000);

    void setStop(bool stop) { m_stop = stop; }
    bool isStopped() const { return m_stop; }

signals:
    void searchBegin();
    void searchfinish(QStringList list);

protected:
    void run() override;

private:
    int m_searchArgument;
    std::atomic<bool> m_stop{false};
};
