/*
 * Keeps named values in a QSettings store and turns registry-style paths into its groups. Reads
 * and writes build their key through one helper and open a QSettings object of their own, so they
 * meet in the same store without sharing an object. Reads choose by the stored type and fall back
 * to the caller's default. Writes also look after the file's mode, and a separate check reports a
 * file that other users can read.
 */
#include "VNLRegistry.h"

#include "KVXLog.h"
#include "VNLPaths.h"
#include "VNLStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <atomic>

namespace {

// An empty group yields the bare name, so no key starts with a slash: "G" and "list" give
// "G/list", "" and "list" give "list".
QString keyOf(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

QString VNLRegistry::groupOf(const QString& registryPath)
{
    QString path = registryPath;
    // Must come first, since the patterns and loops below look for forward slashes only.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The closing (/+|$) makes SOFTWARE match as a whole word, so a key such as SOFTWAREX keeps
    // its root.
    static const QRegularExpression root(QStringLiteral("^/*HKEY_[A-Z_]+/+SOFTWARE(/+|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    path.remove(root);
    static const QRegularExpression repeated(QStringLiteral("/{2,}"));
    path.replace(repeated, QStringLiteral("/"));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString VNLRegistry::readString(const QString& group, const QString& name, const QString& defaultValue)
{
    QSettings settings(organization(), application());
    const QVariant v = settings.value(keyOf(group, name));
    // An absent value has an invalid type and a list has its own, so both reach the default
    // branch; scalars are turned into text.
    switch (v.userType()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return v.toString();
    default:
        return defaultValue;
    }
}

bool VNLRegistry::readBool(const QString& group, const QString& name, bool defaultValue)
{
    QSettings settings(organization(), application());
    const QVariant v = settings.value(keyOf(group, name));
    // On Unix a bool written in this run can come back as Bool, but as the text "true" once it is
    // loaded from the file, so both forms are accepted.
    switch (v.userType()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
        return strToBoolDef(v.toString(), defaultValue);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    default:
        return defaultValue;
    }
}

void VNLRegistry::writeValue(const QString& group, const QString& name, const QVariant& value)
{
    QSettings settings(organization(), application());
    const QString file = settings.fileName();
    // Made owner-only before the first write; QSettings keeps the mode of the file it replaces.
    if (!fileExists(file) && QDir().mkpath(QFileInfo(file).absolutePath()))
        createOwnerOnlyFile(file, QByteArray());
    settings.setValue(keyOf(group, name), value);
    // Forces the write to disk now, so that the mode set below applies to the file that holds the
    // new value.
    settings.sync();
    // Also narrows a file that already existed with a wider mode.
    if (fileExists(file))
        setOwnerOnly(file);
}

QString VNLRegistry::fileName()
{
    return QSettings(organization(), application()).fileName();
}

bool VNLRegistry::warnIfReadableByOthers()
{
    const QString file = fileName();
    if (!isReadableByOthers(file))
        return false;
    static std::atomic<bool> warned{false};
    // The exchange lets a single caller log, even with several threads; the return value does not
    // depend on it.
    if (!warned.exchange(true))
        KVXLog::logError(QStringLiteral("The settings file %1 holds secrets and is readable by other users; "
                                        "make it readable by its owner only (chmod 600).")
                             .arg(file));
    return true;
}
