/*
 * Turns OCR jobs of the collaboration front into client jobs and hands them to one KVXOCRClient,
 * whose signals are passed straight on as this object's own. startOcr needs a current user from
 * the login manager, because each job is sent under that user's email and company account.
 */
#include "KVXLocalCWOCRImpl.h"

#include "KVXCWLogin.h"
#include "KVXCWOCRParams.h"
#include "KVXCollaborator.h"
#include "KVXLocalServerInfo.h"
#include "KVXLog.h"
#include "KVXOCRClient.h"
#include "KVXUser.h"

namespace {

KVXOCRParam::OCRExportType clientExportType(const QString& name)
{
    if (name == QLatin1String("customxml"))
        return KVXOCRParam::customxml;
    if (name == QLatin1String("rtf"))
        return KVXOCRParam::rtf;
    if (name == QLatin1String("xlsx"))
        return KVXOCRParam::xlsx;
    // Other names, including differently cased ones such as "RTF", fall back to xml.
    return KVXOCRParam::xml;
}

} // namespace

KVXLocalCWOCRImpl::KVXLocalCWOCRImpl() : m_client(KVXOCRClient::create())
{
    // The address is read once here, so a later change of the server record does not reach this
    // client.
    m_client->setServerUrl(KVXLocalServerInfo::getInstance()->ocrUrl());
    m_client->setUseCache(true);
    connect(m_client, &KVXOCRClient::pageOcred, this, &KVXCWOCR::pageOcred);
    connect(m_client, &KVXOCRClient::finished, this, &KVXCWOCR::finished);
    connect(m_client, &KVXOCRClient::error, this, &KVXCWOCR::error);
    connect(m_client, &KVXOCRClient::waitingTime, this, &KVXCWOCR::remainTime);
}

KVXLocalCWOCRImpl::~KVXLocalCWOCRImpl()
{
    delete m_client;
}

KVXOCRParam* KVXLocalCWOCRImpl::toOcrParam(const KVXCWOCRParams& job, const QString& user,
                                           const QString& company)
{
    // Empty parts are dropped but blanks are kept: "en,, de" gives "en" and " de".
    QStringList languages = job.languages().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> pages = job.pageIndexes();
    return new KVXOCRParam(user.toLower(), company.toLower(), languages, clientExportType(job.exportType()),
                           pages, job.fileName());
}

bool KVXLocalCWOCRImpl::startOcr(QList<KVXCWOCRParams*> jobs)
{
    KVXCWLogin* login = KVXCollaborator::getInstance()->loginManager();
    KVXUser* user = login ? login->currentUser() : nullptr;
    if (!user) {
        KVXLog::logError(QStringLiteral("OCR: no user is logged in; %1 job(s) dropped").arg(jobs.size()));
        qDeleteAll(jobs);
        return false;
    }
    const QString email = user->email();
    const QString company = login->companyAccount();
    QList<KVXOCRParam*> params;
    for (KVXCWOCRParams* job : jobs) {
        params.append(toOcrParam(*job, email, company));
        // The client job is built from the job's values first; from here on only params is needed.
        delete job;
    }
    const bool started = m_client->startOcr(params);
    // A refusing client leaves its jobs with us.
    if (!started)
        qDeleteAll(params);
    // After a successful start the client is responsible for params, so they are not freed here.
    return started;
}

void KVXLocalCWOCRImpl::cancel()
{
    m_client->cancel();
}
