/*
 * Runs an HTTP service whose replies are scripted per service name. Most routes go through
 * plain(), which logs the call, picks the stored answer and runs it; upload and download have
 * handlers of their own. Handlers and the test's setters and getters share the scripts, counters
 * and logs, so each access after the constructor's setup takes m_mutex. Scripts are copied out
 * under the lock and run after it is released.
 */
#include "OcrServer.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QBuffer>
#include <QJsonDocument>

QByteArray makeZip(const QList<QPair<QString, QByteArray>>& entries)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto& entry : entries) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first));
        file.write(entry.second);
        file.close();
    }
    // Closing the archive writes its central directory into the buffer; bytes taken before this
    // would not be a readable zip.
    zip.close();
    return bytes;
}

namespace {

QJsonObject parse(const std::string& body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

QJsonObject ok(const QJsonObject& extra = QJsonObject())
{
    QJsonObject reply = extra;
    // Set after the copy, so a statuscode in extra is overwritten.
    reply[QStringLiteral("statuscode")] = 1;
    return reply;
}

} // namespace

OcrServer::OcrServer()
{
    m_answers[QStringLiteral("hasupload")] = [](const QJsonObject&, int n) {
        // The first call reports nothing held, later ones an id: n = 0 gives statuscode 0, n = 1
        // gives statuscode 1 with id 77.
        return n == 0 ? QJsonObject{{QStringLiteral("statuscode"), 0}} : ok({{QStringLiteral("id"), 77}});
    };
    m_answers[QStringLiteral("remaintime")] = [](const QJsonObject&, int) {
        return ok({{QStringLiteral("remaintime"), 0}});
    };
    m_answers[QStringLiteral("ocrservice")] = [](const QJsonObject&, int) {
        return ok({{QStringLiteral("id"), QStringLiteral("job-9")}});
    };
    m_answers[QStringLiteral("query")] = [](const QJsonObject&, int) {
        return ok({{QStringLiteral("ocrstate"), 2}});
    };
    m_answers[QStringLiteral("cancel")] = [](const QJsonObject&, int) { return ok(); };
    m_download = [](const QJsonObject& request, int) {
        const QByteArray text =
            "<page md5=\"" + request.value(QStringLiteral("md5")).toString().toUtf8() + "\" index=\"" +
            QByteArray::number(request.value(QStringLiteral("pageIndex")).toInt()) + "\"/>";
        return Download{200, makeZip({{QStringLiteral("result.xml"), text}})};
    };
    httplib::Server& s = m_server.server();
    // The path only selects this handler; the answer is looked up by the body's service field. A
    // post to the ocr path thus gets the default job id only when its body names ocrservice.
    s.Post(R"(/v2/(hasupload|remaintime|ocr|query|cancel)/.*)",
           [this](const httplib::Request& req, httplib::Response& res) {
               const QJsonObject reply = plain(parse(req.body));
               res.set_content(QJsonDocument(reply).toJson().toStdString(), "application/json");
           });
    s.Post(R"(/v2/upload/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls << QStringLiteral("upload");
        res.status = m_uploadStatus;
        res.set_content(req.has_file("dataPart") ? "{}" : "no file", "application/json");
    });
    s.Post(R"(/v2/download/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        const QJsonObject request = parse(req.body);
        DownloadAnswer answer;
        int n = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls << QStringLiteral("download:%1").arg(request.value(QStringLiteral("pageIndex")).toInt());
            m_last[QStringLiteral("download")] = request;
            n = m_counts[QStringLiteral("download")]++;
            answer = m_download;
        }
        const Download d = answer(request, n);
        res.status = d.status;
        res.set_content(d.body.toStdString(), "application/octet-stream");
    });
    // Started last, so the answers and routes are in place before requests come in.
    m_server.start();
}

QJsonObject OcrServer::plain(const QJsonObject& request)
{
    const QString service = request.value(QStringLiteral("service")).toString();
    Answer answer;
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QString call = service;
        if (service == QLatin1String("query"))
            call += QStringLiteral(":%1").arg(request.value(QStringLiteral("pageIndex")).toInt());
        m_calls << call;
        m_last[service] = request;
        n = m_counts[service]++;
        answer = m_answers.value(service);
    }
    // Runs unlocked because the mutex is not recursive: a script that calls calls() or
    // lastRequest() would otherwise deadlock. A service without an answer gets an empty object.
    return answer ? answer(request, n) : QJsonObject();
}

void OcrServer::answer(const QString& service, Answer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The service's counter is not reset: an answer set after two calls first sees n = 2.
    m_answers[service] = std::move(answer);
}

void OcrServer::answerUpload(int status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploadStatus = status;
}

void OcrServer::answerDownload(DownloadAnswer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_download = std::move(answer);
}

QStringList OcrServer::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

QJsonObject OcrServer::lastRequest(const QString& service) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last.value(service);
}
