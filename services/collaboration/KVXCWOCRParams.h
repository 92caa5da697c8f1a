#pragma once

#include "KVXCollaborationExport.h"

#include <QList>
#include <QString>
#include <QStringList>

// One recognition job: a file, its languages, pages and result format.
class KVXCOLLABORATION_EXPORT KVXCWOCRParams
{
public:
    enum OCRExportType : int
    {
        CustomXml = 0,
        Xml = 1,
        Rtf = 2,
        Xlsx = 3,
    };

    KVXCWOCRParams(QStringList& languages, OCRExportType type, QList<int>& pageIndexes, QString fileName);
    KVXCWOCRParams(const KVXCWOCRParams& other);
    KVXCWOCRParams& operator=(const KVXCWOCRParams& other);
    ~KVXCWOCRParams();

    QString fileName() const { return m_fileName; }
    QString languages() const { return m_languages.join(QLatin1Char(',')); }
    QString exportType() const;
    QList<int> pageIndexes() const { return m_pageIndexes; }
    // Each page counted from 0 and followed by ";".
    QString pageIndexesString() const;
    // Computed once; an unreadable file is tried again on the next call.
    QString fileMD5();

private:
    static QString md5(QString path);

    QString m_fileName;
    QStringList m_languages;
    OCRExportType m_exportType;
    QList<int> m_pageIndexes;
    QString m_md5;
};
