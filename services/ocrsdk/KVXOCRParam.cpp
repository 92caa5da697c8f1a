/*
 * Holds the data of one OCR request and turns it into the texts and the JSON that the service
 * calls and the cache path are built from. Pages are kept as the caller gave them, counted from 1,
 * and are shifted to 0-based numbers on output. The document's digest is computed when first asked
 * for and then kept, so a later change of the file goes unnoticed by this object.
 */
#include "KVXOCRParam.h"

#include "KVXSystem.h"

#include <QFileInfo>
#include <QJsonArray>

// The lists come in as modifiable references but are copied, so the caller may change or drop them
// afterwards.
KVXOCRParam::KVXOCRParam(QString user, QString company, QStringList& languages, OCRExportType type,
                         QList<int>& pageIndexes, QString fileName)
    : m_user(std::move(user)), m_company(std::move(company)), m_fileName(std::move(fileName)),
      m_languages(languages), m_exportType(type), m_pageIndexes(pageIndexes)
{
}

KVXOCRParam::KVXOCRParam(const KVXOCRParam& other) = default;
KVXOCRParam& KVXOCRParam::operator=(const KVXOCRParam& other) = default;
KVXOCRParam::~KVXOCRParam() = default;

QString KVXOCRParam::user() const
{
    return m_user;
}

QString KVXOCRParam::company() const
{
    return m_company;
}

QString KVXOCRParam::fileName() const
{
    return m_fileName;
}

QList<int> KVXOCRParam::pageIndexes() const
{
    return m_pageIndexes;
}

QString KVXOCRParam::languages() const
{
    return m_languages.join(QLatin1Char(','));
}

QString KVXOCRParam::exportType() const
{
    switch (m_exportType) {
    case customxml:
        return QStringLiteral("customxml");
    case rtf:
        return QStringLiteral("rtf");
    case xlsx:
        return QStringLiteral("xlsx");
    default:
        return QStringLiteral("xml");
    }
}

QString KVXOCRParam::pageIndexesString() const
{
    QString text;
    for (int page : m_pageIndexes)
        text += QString::number(page - 1) + QLatin1Char(';');
    return text;
}

QString KVXOCRParam::fileMD5()
{
    // An empty digest is not taken as final: the next call tries the file again.
    if (m_fileMD5.isEmpty())
        m_fileMD5 = KVXSystem::fileMD5(m_fileName);
    return m_fileMD5;
}

void KVXOCRParam::setAddtionalInfo(QJsonObject& info)
{
    m_addtionalInfo = info;
}

QJsonObject& KVXOCRParam::addtionalInfo()
{
    return m_addtionalInfo;
}

// For pages {1, 3} "pageIndexes" is [0, 2]. "pageIndex" and "LocalFileName" are starting values
// that the job overwrites in its copy as it goes through the pages.
QJsonObject KVXOCRParam::toJson()
{
    QJsonArray pages;
    for (int page : m_pageIndexes)
        pages.append(page - 1);
    return QJsonObject{{QStringLiteral("company"), m_company.toLower()},
                       {QStringLiteral("user"), m_user.toLower()},
                       {QStringLiteral("version"), QStringLiteral("v2")},
                       {QStringLiteral("filename"), m_fileName},
                       {QStringLiteral("md5"), fileMD5()},
                       {QStringLiteral("languages"), languages()},
                       {QStringLiteral("exportFormat"), exportType()},
                       {QStringLiteral("pageIndexes"), pages},
                       {QStringLiteral("pageIndex"), 0},
                       {QStringLiteral("localFilename"), m_fileName},
                       {QStringLiteral("LocalFileName"), m_fileName},
                       {QStringLiteral("FileName"), QFileInfo(m_fileName).fileName()},
                       {QStringLiteral("addtionalInfo"), m_addtionalInfo}};
}
