/*
 * Tests files by opening them for reading and turns the first failure into a message for the user;
 * an empty string means no problem was found.
 */
#include "workspaces/shared/CompareFileCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CompareFileCheck::reasonOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QCoreApplication::translate("CompareFileCheck", "The file is missing.");
    QFile probe(file);
    // A folder exists too, but has no content to read. The probe closes again when it goes out of
    // scope.
    if (info.isDir() || !probe.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("CompareFileCheck", "The file cannot be read.");
    return QString();
}

QString CompareFileCheck::problemOf(const QStringList& files)
{
    for (const QString& file : files) {
        const QString reason = reasonOf(file);
        if (!reason.isEmpty())
            return QCoreApplication::translate("CompareFileCheck", "%1 cannot be compared.\n%2")
                .arg(QDir::toNativeSeparators(file), reason);
    }
    return QString();
}
