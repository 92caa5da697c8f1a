#pragma once

#include "KVXUIStyleExport.h"

#include <QObject>
#include <QString>

// Paths of the skins that live beside the program.
class KVXUISTYLE_EXPORT KVXUIResource : public QObject
{
    Q_OBJECT
public:
    explicit KVXUIResource(QObject* parent = nullptr);

    // The program folder: CONTRAVA_PROGRAM_DIR when set (read once), else the application's folder.
    static QString getAppAbsPath();
    static QString getQssAbsPath(const QString& name);
    static QString getImageAbsPath(const QString& name);
    static QString getImageAbsPath();
    static QString getImageAbsPath(const QString& name, const QString& file);
    static QString formatQssUrlPath(QString& qss, const QString& name);
};
