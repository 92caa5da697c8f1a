#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// What the scripted back end answers and what it was asked; shared by the back end and the tests.
struct LoginScript
{
    QMutex mutex;
    QList<int> codes; // the next login results, in order; 1 once empty
    int loginDelayMs = 0;
    bool loginHeld = false;        // a login under way waits while this holds (a minute at most)
    QMap<QString, QString> states; // serverState per host; "running" otherwise
    QString port = QStringLiteral("9100");
    int leftCount = 3;
    QString gid = QStringLiteral("GID-7");
    int loginsStarted = 0; // logins under way or done: a test waits for one to be under way
    int loginCalls = 0;
    QStringList logins;         // "user|type" per call, in order
    QList<QStringList> proxies; // the setProxy arguments of each call
    QStringList searchResult;
    QStringList searchProgress; // reported through the progress signal while the search runs
    int searchDelayMs = 0;
    int searchesStarted = 0;
    bool searchStopped = false;
    int stopCalls = 0;

    void reset()
    {
        QMutexLocker lock(&mutex);
        codes.clear();
        loginDelayMs = 0;
        loginHeld = false;
        states.clear();
        leftCount = 3;
        loginsStarted = 0;
        loginCalls = 0;
        logins.clear();
        proxies.clear();
        searchResult.clear();
        searchProgress.clear();
        searchDelayMs = 0;
        searchesStarted = 0;
        searchStopped = false;
        stopCalls = 0;
    }
};
