/*
 * Gives the login interface a default login that refuses, and turns the fields of a recognition
 * job into text: format name, page list and file digest. The digest is computed on first request
 * and then kept in the job.
 */
#include "KVXCWFileService.h"
#include "KVXCWLogin.h"
#include "KVXCWOCR.h"
#include "KVXCWOCRParams.h"

KVXCWLogin::KVXCWLogin(QObject* parent) : QObject(parent) {}
KVXCWLogin::~KVXCWLogin() = default;

KVXErrorCode KVXCWLogin::login(const QString&, const QString&, LoginType)
{
    // A back end that does not override this overload refuses each login, whatever the
    // credentials.
    return KVX_ERROR_FAILED;
}

KVXCWOCR::KVXCWOCR(QObject* parent) : QObject(parent) {}
KVXCWOCR::~KVXCWOCR() = default;

KVXCWOCRParams::KVXCWOCRParams(QStringList& languages, OCRExportType type, QList<int>& pageIndexes,
                               QString fileName)
    : m_fileName(fileName), m_languages(languages), m_exportType(type), m_pageIndexes(pageIndexes)
{
}

KVXCWOCRParams::KVXCWOCRParams(const KVXCWOCRParams& other) = default;
KVXCWOCRParams& KVXCWOCRParams::operator=(const KVXCWOCRParams& other) = default;
KVXCWOCRParams::~KVXCWOCRParams() = default;

QString KVXCWOCRParams::exportType() const
{
    // The default branch serves Xml and also any value outside the enum.
    switch (m_exportType) {
    case CustomXml:
        return QStringLiteral("customxml");
    case Rtf:
        return QStringLiteral("rtf");
    case Xlsx:
        return QStringLiteral("xlsx");
    default:
        return QStringLiteral("xml");
    }
}

QString KVXCWOCRParams::pageIndexesString() const
{
    QString text;
    // Pages are held counted from 1 and written counted from 0: pages 1 and 3 give "0;2;". An
    // empty list gives an empty string.
    for (int page : m_pageIndexes)
        text += QString::number(page - 1) + QLatin1Char(';');
    return text;
}

QString KVXCWOCRParams::fileMD5()
{
    // An empty m_md5 means "not known yet". Once filled it stays, even if the file changes later.
    if (m_md5.isEmpty())
        m_md5 = md5(m_fileName);
    return m_md5;
}

QString KVXCWOCRParams::md5(QString path)
{
    // The digest needs no back end: hashing here never loads one just to read a file.
    return KVXCWFileService::md5(path);
}
