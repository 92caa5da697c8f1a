/*
 * Both typed readers share one lookup, which yields an invalid QVariant for whatever cannot be
 * read, and parse its text themselves. Text that does not parse therefore counts like a missing
 * key.
 */
#include "VNLBxocSetting.h"

#include "VNLPaths.h"

#include <QSettings>
#include <QVariant>

namespace {

QVariant readSetting(const QString& key)
{
    const QString path = exePath() + QStringLiteral("BxocSetting.ini");
    if (!fileExists(path))
        return QVariant();
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QVariant();
    return settings.value(key + QLatin1Char('/') + key);
}

} // namespace

bool bxocSettingBool(const QString& key, bool defaultValue)
{
    const QVariant value = readSetting(key);
    if (!value.isValid())
        return defaultValue;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    return defaultValue;
}

int bxocSettingInt(const QString& key, int defaultValue)
{
    bool ok = false;
    // An invalid QVariant becomes an empty string, which fails to parse, so a missing key needs no
    // check of its own.
    const int value = readSetting(key).toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}
