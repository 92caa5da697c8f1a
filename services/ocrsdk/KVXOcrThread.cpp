/*
 * Carries one document through the service's protocol on a thread of its own. run goes through
 * upload, queue wait, start and page loop in that order, and a failed step before the page loop
 * ends the job with one error. m_request is the shared state: it begins as the parameter object's
 * JSON, and the steps write the service name, id and page index into it before the next call.
 * Waits go through sleep, which feeds the time limit, and the loops look at the cancel flag and
 * that limit between calls.
 */
#include "KVXOcrThread.h"

#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXOCRClientImpl.h"
#include "KVXOCRParam.h"
#include "KVXOcrSleeper.h"
#include "KVXZipFile.h"
#include "VNLZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

namespace {

QString fileText(const QString& pattern, const QString& file)
{
    return pattern.arg(file);
}

QString pageText(const char* pattern, const QString& file, int page)
{
    return QString::fromLatin1(pattern).arg(file).arg(page);
}

// The name of the archive's first file entry, or empty when it holds none.
QString firstFileEntry(const QString& zipFile)
{
    const VNLZipFilePtr zip = createZipFile(QString());
    if (!zip->open(zipFile))
        return QString();
    for (int i = 0; i < zip->count(); ++i)
        if (!zip->isFolder(i))
            return zip->entryName(i);
    return QString();
}

// Copies source to target without ever replacing an existing target (another job may have put the same
// page there first) and without a half-written target being visible.
bool copyIntoCache(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(QFileInfo(target).path());
    // The partial file lies beside the target, so the rename stays within one folder, and its
    // unique name keeps jobs writing the same page apart.
    const QString part =
        target + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QFile::copy(source, part))
        return false;
    // QFile::rename does not overwrite, so it fails when another job was first. That job's file
    // then serves as the result, which is why the last check asks for the target and not for the
    // rename's success.
    if (!QFile::rename(part, target))
        QFile::remove(part);
    return QFileInfo::exists(target);
}

} // namespace

// The estimate is two seconds per page, so 2 pages give 4. The clock starts here, so time spent
// before the thread runs counts towards the limit.
KVXOcrThread::KVXOcrThread(const QString& serverUrl, bool useCache, KVXOCRParam* param,
                           KVXOCRClientImpl* client)
    : m_serverUrl(serverUrl), m_useCache(useCache), m_param(param), m_client(client),
      m_startTime(QTime::currentTime()), m_estimatedSeconds(param ? 2 * param->pageIndexes().size() : 0),
      m_timeLimitMinutes(timeLimitMinutesFromSettings())
{
    m_clock.start();
}

int KVXOcrThread::timeLimitMinutesFromSettings()
{
    bool ok = false;
    const int minutes = QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
                            .value(QStringLiteral("Ocr/JobTimeoutMinutes"), 30)
                            .toInt(&ok);
    // Zero, a negative number or a text that is no number falls back to 30.
    return ok && minutes > 0 ? minutes : 30;
}

qint64 KVXOcrThread::secondsLeft() const
{
    // The larger of the two times counts, not their sum, because real sleeps are already in the
    // clock. With a limit of 1 minute, 2 s on the clock and 45 s of simulated sleep, 15 s are
    // left.
    return qint64(m_timeLimitMinutes) * 60 - std::max(m_clock.elapsed() / 1000, m_sleptSeconds);
}

bool KVXOcrThread::timedOut() const
{
    return secondsLeft() <= 0;
}

QString KVXOcrThread::timeLimitText() const
{
    return QStringLiteral("ocr job time limit of %1 minutes reached").arg(m_timeLimitMinutes);
}

KVXOcrThread::~KVXOcrThread()
{
    // Frees the parameter object when the job is deleted before onFinished ran, as the client's
    // destructor may do.
    delete m_param;
}

void KVXOcrThread::onFinished()
{
    delete m_param;
    // The destructor deletes the pointer again, so it must be null by then.
    m_param = nullptr;
    deleteLater();
}

bool KVXOcrThread::cancelled() const
{
    return m_client->cancelFlag().load();
}

void KVXOcrThread::sleep(int seconds)
{
    // With 5 s left a wait of 16 becomes 5. The lower bound of 1 keeps the counted time moving
    // even when nothing is left.
    seconds = int(std::max<qint64>(1, std::min<qint64>(seconds, secondsLeft())));
    m_sleptSeconds += seconds;
    KVXOcrSleeper::sleep(seconds, m_client->cancelFlag());
}

bool KVXOcrThread::call(const QString& service, const char* path, QJsonObject& response, bool* sent)
{
    m_request[QStringLiteral("service")] = service;
    // Starts from an empty answer, so a statuscode from the previous round of a loop cannot pass
    // for a new one.
    response = QJsonObject();
    const bool ok = KVXNetwork::getInstance()->send_v1(m_serverUrl + QLatin1String(path) + m_param->fileMD5(),
                                                       m_request, response, nullptr, nullptr);
    if (sent)
        *sent = ok;
    // A missing code converts to 0 and counts as a failure; going through QVariant also accepts a
    // code sent as text.
    return response.value(QStringLiteral("statuscode")).toVariant().toInt() == 1;
}

void KVXOcrThread::run()
{
    // uploadStep is where a null parameter object is caught; the steps after it use m_param
    // unchecked and must stay behind it.
    if (!uploadStep()) {
        const QString file = m_param ? m_param->fileName() : QString();
        emit ocrError(file, -1, QStringLiteral("upload file failed"));
        KVXLog::logError(fileText(QStringLiteral("upload file:%1 failed"), file));
        return;
    }
    emit ocrUploaded(m_param->fileName());
    const WaitOutcome outcome = waitStep();
    if (outcome != WaitOutcome::Ready) {
        reportWaitFailure(outcome);
        return;
    }
    if (!startStep()) {
        emit ocrError(m_param->fileName(), 0, QStringLiteral("ocr failed"));
        KVXLog::logError(QStringLiteral("ocr failed"));
        return;
    }
    KVXLog::logInfo(QStringLiteral("**Ocr Thread Begin"));
    pageLoop();
    // Also sent when the page loop broke off on a cancel or at the time limit, but not after a
    // failure in an earlier step.
    emit ocrFinished(m_param->fileName());
    KVXLog::logInfo(QStringLiteral("**Ocr Thread Finished"));
}

// Asks first whether the service already holds the document and uploads it only if not. Either way
// a success leads to the same ocrUploaded report.
bool KVXOcrThread::uploadStep()
{
    if (!m_param)
        return false;
    m_request = m_param->toJson();
    QJsonObject response;
    if (call(QStringLiteral("hasupload"), "/v2/hasupload/", response)) {
        // The conversion turns a numeric id such as 4711 into the text "4711"; it goes out with
        // the later calls until the start supplies a new one.
        m_request[QStringLiteral("id")] = response.value(QStringLiteral("id")).toVariant().toString();
        return true;
    }
    return call(QStringLiteral("upload"), "/v2/upload/", response);
}

KVXOcrThread::WaitOutcome KVXOcrThread::waitStep()
{
    QJsonObject response;
    int interval = 1;
    bool answered = call(QStringLiteral("remaintime"), "/v2/remaintime/", response);
    while (answered) {
        // Cancel and time limit come before the remaining time, so a cancelled job does not go on
        // even when the queue has just emptied.
        if (cancelled())
            return WaitOutcome::Cancelled;
        if (timedOut())
            return WaitOutcome::TimedOut;
        const int remain = response.value(QStringLiteral("remaintime")).toVariant().toInt();
        if (remain <= 0)
            break;
        emit ocrWaitingTime(remain + m_estimatedSeconds);
        sleep(interval);
        // The waits run 1, 2, 4, 8, 16 and then start over at 2.
        interval = interval < 16 ? interval * 2 : 2;
        answered = call(QStringLiteral("remaintime"), "/v2/remaintime/", response);
    }
    if (!answered)
        return WaitOutcome::Failed;
    return confirmUpload();
}

// Polls until the service confirms that it holds the document. The waits are 1, 2, 4, 8 and 16
// seconds, so after five refusals and 31 seconds it gives up.
KVXOcrThread::WaitOutcome KVXOcrThread::confirmUpload()
{
    QJsonObject response;
    int interval = 1;
    while (!call(QStringLiteral("hasupload"), "/v2/hasupload/", response)) {
        if (cancelled())
            return WaitOutcome::Cancelled;
        if (timedOut())
            return WaitOutcome::TimedOut;
        sleep(interval);
        if (interval > 15)
            return WaitOutcome::NotConfirmed;
        interval *= 2;
    }
    return WaitOutcome::Ready;
}

void KVXOcrThread::reportWaitFailure(WaitOutcome outcome)
{
    const QString file = m_param->fileName();
    switch (outcome) {
    case WaitOutcome::Failed:
        // Page -1 marks an error of the document as a whole; a failed start reports 0, and real
        // pages count from 1.
        emit ocrError(file, -1, QStringLiteral("get waitingtime failed"));
        KVXLog::logError(fileText(QStringLiteral("PAGEError(get waitingtime Failed):%1"), file));
        break;
    case WaitOutcome::NotConfirmed:
        emit ocrError(file, -1, QStringLiteral("hasupload failed"));
        KVXLog::logError(fileText(QStringLiteral("PAGEError(hasupload Failed):%1"), file));
        break;
    case WaitOutcome::Cancelled:
        emit ocrError(file, -1, QStringLiteral("cancel waiting"));
        KVXLog::logError(fileText(QStringLiteral("PAGEError(cancel waiting): %1"), file));
        break;
    case WaitOutcome::TimedOut:
        emit ocrError(file, -1, timeLimitText());
        KVXLog::logError(QStringLiteral("PAGEError(%1): %2").arg(timeLimitText(), file));
        break;
    case WaitOutcome::Ready:
        break;
    }
}

bool KVXOcrThread::startStep()
{
    QJsonObject response;
    if (!call(QStringLiteral("ocrservice"), "/v2/ocr/", response))
        return false;
    // From here on the id is that of the started recognition and replaces any id from the upload
    // check.
    m_request[QStringLiteral("id")] = response.value(QStringLiteral("id")).toVariant().toString();
    return true;
}

// Fetches the pages in the order given. A page that fails gets its own error and the loop goes on;
// a cancel or the time limit ends it. Signals carry the page counted from 1, while the service and
// the cache get page - 1.
void KVXOcrThread::pageLoop()
{
    const QString file = m_param->fileName();
    const QList<int> pages = m_param->pageIndexes();
    for (int page : pages) {
        if (cancelled()) {
            QJsonObject ignored;
            call(QStringLiteral("cancel"), "/v2/cancel/", ignored);
            break;
        }
        if (timedOut()) {
            endAtTimeLimit(page);
            break;
        }
        // An empty path, from a switched-off cache or a name that cachePath refuses, sends the
        // page to the service.
        const QString cached = m_useCache ? KVXOCRClientImpl::cachePath(m_param, page - 1) : QString();
        if (!cached.isEmpty() && QFileInfo::exists(cached)) {
            emit pageOcred(file, page, cached);
            KVXLog::logInfo(pageText("PAGEOCRED:%1--%2", file, page));
            continue;
        }
        if (!queryPage(page, page == pages.first())) {
            // queryPage returns false for several reasons; asking the limit again separates a
            // used-up job, which must stop, from a single failed page.
            if (timedOut()) {
                endAtTimeLimit(page);
                break;
            }
            emit ocrError(file, page, QStringLiteral("page %1 ocr failed").arg(page));
            KVXLog::logError(pageText("PAGEError(Ocr Failed):%1--%2", file, page));
            continue;
        }
        QString result;
        bool ok = downloadPage(page, result);
        if (!ok) {
            sleep(2);
            ok = downloadPage(page, result);
        }
        if (ok) {
            emit pageOcred(file, page, result);
            KVXLog::logInfo(pageText("PAGEOCRED:%1--%2", file, page));
        } else {
            emit ocrError(file, page, QStringLiteral("page %1 ocrResult download failed").arg(page));
            KVXLog::logError(pageText("PAGEError(Download Failed):%1--%2", file, page));
        }
    }
}

// The service is told to stop, as on a cancellation; the pages not done get no report of their own.
void KVXOcrThread::endAtTimeLimit(int page)
{
    QJsonObject ignored;
    call(QStringLiteral("cancel"), "/v2/cancel/", ignored);
    const QString file = m_param->fileName();
    emit ocrError(file, page, timeLimitText());
    KVXLog::logError(
        QStringLiteral("PAGEError(%1):%2--%3").arg(timeLimitText(), file, QString::number(page)));
}

bool KVXOcrThread::queryPage(int page, bool firstPage)
{
    m_request[QStringLiteral("pageIndex")] = page - 1;
    QJsonObject response;
    if (!call(QStringLiteral("query"), "/v2/query/", response))
        return false;
    int interval = 1;
    for (;;) {
        if (cancelled()) {
            QJsonObject ignored;
            call(QStringLiteral("cancel"), "/v2/cancel/", ignored);
            return false;
        }
        // A missing state converts to 0 and is treated as still waiting.
        const int state = response.value(QStringLiteral("ocrstate")).toVariant().toInt();
        // Checked before the time limit, so a page that is ready just then is still fetched.
        if (state == 2)
            return true;
        if (timedOut())
            return false;
        if (state != 0 && state != 1)
            return false;
        // A countdown from the estimate: with 2 pages and 3 s gone it reports 1, and it stops at
        // 0. Later pages stay silent.
        if (firstPage)
            emit ocrWaitingTime(std::max(m_estimatedSeconds - m_startTime.secsTo(QTime::currentTime()), 0));
        sleep(interval);
        // The waits run 1, 2, 4, 8, then 2, 4, 8 again.
        interval = interval < 8 ? interval * 2 : 2;
        if (!call(QStringLiteral("query"), "/v2/query/", response))
            return false;
    }
}

// The archive gets a fresh name for each attempt, so a retry or another job never meets an old
// one. It is removed whatever the outcome, as the result has been unpacked or copied by then.
bool KVXOcrThread::downloadPage(int page, QString& resultFile)
{
    const int index = page - 1;
    const QString zipFile = QDir::tempPath() + QLatin1Char('/') +
                            QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".zip");
    m_request[QStringLiteral("pageIndex")] = index;
    m_request[QStringLiteral("LocalFileName")] = zipFile;
    QJsonObject response;
    bool sent = false;
    const bool answered = call(QStringLiteral("download"), "/v2/download/", response, &sent);
    resultFile = sent && answered ? extractResult(zipFile, index) : QString();
    QFile::remove(zipFile);
    return !resultFile.isEmpty() && QFileInfo::exists(resultFile);
}

// The result is the archive's first file entry, looked up among the unpacked files by its entry
// name.
QString KVXOcrThread::extractResult(const QString& zipFile, int pageIndex)
{
    const QString first = firstFileEntry(zipFile);
    if (first.isEmpty())
        return QString();
    // Every download unpacks into a folder of its own: jobs running side by side may get archives whose
    // entries have the same names.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/KVXOcr-XXXXXX"));
    QMap<QString, QString> files;
    if (!folder.isValid() || !KVXZipFile::extractFiles(zipFile, folder.path(), files, QString()))
        return QString();
    const QString extracted = files.value(first);
    if (extracted.isEmpty())
        return QString();
    const QString cached = m_useCache ? KVXOCRClientImpl::cachePath(m_param, pageIndex) : QString();
    // The copy must be made before returning, because the temporary folder goes with this
    // function. A failed copy counts as a failed download.
    if (!cached.isEmpty())
        return copyIntoCache(extracted, cached) ? cached : QString();
    // Without the cache the caller reads the result where it was unpacked.
    folder.setAutoRemove(false);
    return extracted;
}
