/*
 * Builds skin paths by putting a style name into templates below the program folder. The path
 * functions get that folder from getAppAbsPath, so the environment override moves style sheets and
 * images together. They only compose strings and never check that a file exists.
 */
#include "KVXUIResource.h"

#include "KVXStyleHelper.h"

#include <QCoreApplication>

namespace {
const char kStyleName[] = "$StyleName$";

QString programDirOverride()
{
    // Read once: the program folder must not change under a running program.
    static const QString dir = QString::fromLocal8Bit(qgetenv("CONTRAVA_PROGRAM_DIR"));
    return dir;
}

QString withoutTrailingSlash(QString path)
{
    // Callers append "/Skin/...", so a trailing slash would double; "/opt/app//" becomes
    // "/opt/app", while a lone "/" is kept.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
} // namespace

KVXUIResource::KVXUIResource(QObject* parent) : QObject(parent) {}

QString KVXUIResource::getAppAbsPath()
{
    const QString dir = programDirOverride();
    if (!dir.isEmpty())
        return withoutTrailingSlash(dir);
    // Qt can tell the folder only once an application object exists.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath();
}

QString KVXUIResource::getQssAbsPath(const QString& name)
{
    QString path = getAppAbsPath() + QStringLiteral("/Skin/$StyleName$/$StyleName$.qss");
    return path.replace(QLatin1String(kStyleName), name);
}

QString KVXUIResource::getImageAbsPath(const QString& name)
{
    QString path = getAppAbsPath() + QStringLiteral("/Skin/$StyleName$/images/");
    path.replace(QLatin1String(kStyleName), name);
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString KVXUIResource::getImageAbsPath()
{
    return getImageAbsPath(KVXStyleHelper::getInstance()->currentStyle());
}

QString KVXUIResource::getImageAbsPath(const QString& name, const QString& file)
{
    return getImageAbsPath(name) + file;
}

// Here the placeholder stands for the whole image folder with its trailing slash:
// "$StyleName$a.png" becomes ".../images/a.png". The caller's string is changed in place and also
// returned.
QString KVXUIResource::formatQssUrlPath(QString& qss, const QString& name)
{
    qss.replace(QLatin1String(kStyleName), getImageAbsPath(name));
    return qss;
}
