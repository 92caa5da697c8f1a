#pragma once
// A scripted OCR service on 127.0.0.1: it records every call (service and page) and answers as the test
// says; by default a service that holds nothing yet, has no queue and recognises every page at once.

#include "TestServers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <functional>
#include <mutex>

// A zip archive holding the given entries (name -> content), in the given order.
QByteArray makeZip(const QList<QPair<QString, QByteArray>>& entries);

class OcrServer
{
public:
    struct Download
    {
        int status = 200;
        QByteArray body;
    };
    // service -> answer for the n-th call of that service (n from 0); the request is the job's.
    using Answer = std::function<QJsonObject(const QJsonObject& request, int n)>;
    using DownloadAnswer = std::function<Download(const QJsonObject& request, int n)>;

    OcrServer();
    QString url() const { return m_server.url(QString()); }
    void answer(const QString& service, Answer answer);
    void answerUpload(int status);
    void answerDownload(DownloadAnswer answer);
    // "service" or "service:pageIndex" for query and download, in call order.
    QStringList calls() const;
    QJsonObject lastRequest(const QString& service) const;

private:
    QJsonObject plain(const QJsonObject& request);

    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    QMap<QString, Answer> m_answers;
    QMap<QString, int> m_counts;
    QMap<QString, QJsonObject> m_last;
    DownloadAnswer m_download;
    int m_uploadStatus = 200;
    QStringList m_calls;
};
