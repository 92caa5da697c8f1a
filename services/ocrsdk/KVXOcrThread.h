#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>
#include <QTime>

class KVXOCRClientImpl;
class KVXOCRParam;

// One OCR job: makes sure the service holds the document, waits for the service's queue, starts the
// recognition and fetches every requested page's result, from the local cache when allowed. Runs once on
// its own thread; every failure is reported by ocrError and the family log, never thrown.
// A service that answers "waiting" or "running" for ever would hold the job, and with it the client, for
// ever: the job has an overall time limit (setting Ocr/JobTimeoutMinutes, default 30) and ends with an
// error when it is reached.
class KVXOcrThread : public QThread
{
    Q_OBJECT
public:
    // Takes over param. client is read only for its cancel flag and must outlive the thread.
    KVXOcrThread(const QString& serverUrl, bool useCache, KVXOCRParam* param, KVXOCRClientImpl* client);
    ~KVXOcrThread() override;

    // The job's overall time limit in minutes (setting Ocr/JobTimeoutMinutes; default 30).
    static int timeLimitMinutesFromSettings();

signals:
    void pageOcred(QString fileName, int pageIndex, QString ocredResultFileName);
    void ocrFinished(QString fileName);
    void ocrError(QString fileName, int pageIndex, QString errorString);
    void ocrWaitingTime(int remain);
    void ocrUploaded(QString fileName);

public slots:
    // Connected to the thread's own end: frees the parameter object and, later, the thread object.
    void onFinished();

protected:
    void run() override;

private:
    enum class WaitOutcome
    {
        Ready,
        Failed,
        NotConfirmed,
        Cancelled,
        TimedOut,
    };

    // One send_v1 call; true when the answer's statuscode is 1.
    bool call(const QString& service, const char* path, QJsonObject& response, bool* sent = nullptr);
    bool uploadStep();
    WaitOutcome waitStep();
    WaitOutcome confirmUpload();
    bool startStep();
    void pageLoop();
    bool queryPage(int page, bool firstPage);
    void endAtTimeLimit(int page);
    bool downloadPage(int page, QString& resultFile);
    // Unpacks the page archive; the result file, or empty when the archive is empty, damaged or unsafe.
    QString extractResult(const QString& zipFile, int pageIndex);
    bool cancelled() const;
    // Sleeps the interval, never past the time limit.
    void sleep(int seconds);
    bool timedOut() const;
    qint64 secondsLeft() const;
    QString timeLimitText() const;
    void reportWaitFailure(WaitOutcome outcome);

    QString m_serverUrl;
    bool m_useCache;
    KVXOCRParam* m_param;
    KVXOCRClientImpl* m_client;
    QJsonObject m_request;
    QTime m_startTime;
    int m_estimatedSeconds;
    int m_timeLimitMinutes;
    QElapsedTimer m_clock;
    // Seconds spent in sleeps: the job's time even where waits are not real (a test's sleeper).
    qint64 m_sleptSeconds = 0;
};
