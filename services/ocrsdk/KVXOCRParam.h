#pragma once

#include "KVXOCRSDKExport.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One document for the OCR service: who sends it, its languages, the result format and the pages to
// recognise (numbers counted from 1).
class KVXOCRSDK_EXPORT KVXOCRParam
{
public:
    enum OCRExportType : int
    {
        customxml = 0,
        xml = 1,
        rtf = 2,
        xlsx = 3,
    };

    KVXOCRParam(QString user, QString company, QStringList& languages, OCRExportType type,
                QList<int>& pageIndexes, QString fileName);
    KVXOCRParam(const KVXOCRParam& other);
    KVXOCRParam& operator=(const KVXOCRParam& other);
    ~KVXOCRParam();

    QString user() const;
    QString company() const;
    QString fileName() const;
    QList<int> pageIndexes() const;
    // The languages joined with ",".
    QString languages() const;
    // "customxml", "xml", "rtf" or "xlsx"; "xml" for any value out of range.
    QString exportType() const;
    // For every page p: p - 1 followed by ";".
    QString pageIndexesString() const;
    // The MD5 of the document, computed on first use; empty while the file cannot be read.
    QString fileMD5();
    void setAddtionalInfo(QJsonObject& info);
    QJsonObject& addtionalInfo();
    // The request of the first service call.
    QJsonObject toJson();

private:
    QString m_user;
    QString m_company;
    QString m_fileName;
    QStringList m_languages;
    OCRExportType m_exportType;
    QList<int> m_pageIndexes;
    QString m_fileMD5;
    QJsonObject m_addtionalInfo;
};
