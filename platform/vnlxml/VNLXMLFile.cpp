/*
 * Two free functions move a QDomDocument from and to disk. Failures on a given path are logged; an
 * empty file name is turned away silently.
 */
#include "VNLXMLFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

QDomDocument loadXMLDocument(const QString& fileName)
{
    QDomDocument document;
    if (fileName.isEmpty())
        return document;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "XML file could not be read:" << fileName << file.errorString();
        return document;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &error, &line, &column)) {
        qWarning() << "XML file is not well formed:" << fileName << error << "line" << line << "column"
                   << column;
        // A fresh document is returned because the failed parse may have filled the local one
        // partly.
        return QDomDocument();
    }
    return document;
}

bool saveXMLDocument(const QDomDocument& document, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    QSaveFile file(fileName);
    // The short circuit lets commit() run only after open and write succeeded; otherwise QSaveFile
    // drops its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toByteArray(2)) < 0 || !file.commit()) {
        qWarning() << "XML file could not be written:" << fileName << file.errorString();
        return false;
    }
    return true;
}
