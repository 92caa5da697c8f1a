#include "VNLRegistry.h"

#include "VNLStrings.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

QString keyOf(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

QString VNLRegistry::groupOf(const QString& registryPath)
{
    QString path = registryPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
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
    settings.setValue(keyOf(group, name), value);
    settings.sync();
}
