/*
 * Opens an INI file through QSettings and turns its values into colours. openIniFile() must
 * succeed before getColor() can answer anything but the default; colorFromText() does the parsing
 * and needs no open file.
 */
#include "StyleHelper.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace HarloRibbon {

StyleHelper::StyleHelper() = default;
StyleHelper::~StyleHelper() = default;

bool StyleHelper::openIniFile(const QString& path)
{
    // The previous file is dropped before the new path is checked, so a failed open leaves the
    // helper closed.
    m_settings.reset();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    QScopedPointer<QSettings> settings(new QSettings(path, QSettings::IniFormat));
    if (settings->status() != QSettings::NoError)
        return false;
    m_settings.swap(settings);
    return true;
}

void StyleHelper::close()
{
    m_settings.reset();
}

QString StyleHelper::fileName() const
{
    return m_settings ? m_settings->fileName() : QString();
}

QColor StyleHelper::getColor(const QString& section, const QString& key, const QColor& defaultColor) const
{
    if (!m_settings)
        return defaultColor;
    const QVariant value = m_settings->value(section + QLatin1Char('/') + key);
    if (!value.isValid())
        return defaultColor;
    // "10, 20, 30" arrives from QSettings as a list.
    const QString text =
        value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(' ')) : value.toString();
    const QColor color = colorFromText(text);
    return color.isValid() ? color : defaultColor;
}

QColor StyleHelper::colorFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QColor();
    // A leading digit selects the number form; other text goes to QColor as a name.
    if (trimmed.at(0).isDigit()) {
        const QStringList parts = trimmed.split(QRegExp(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        if (parts.size() != 3 && parts.size() != 4)
            return QColor();
        // Alpha starts opaque: "10 20 30" gives (10, 20, 30, 255), and a fourth number replaces
        // the 255.
        int channels[4] = {0, 0, 0, 255};
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            // Signs, fractions and values above 255 make the whole colour invalid; nothing is
            // clamped.
            const uint v = parts.at(i).toUInt(&ok);
            if (!ok || v > 255)
                return QColor();
            channels[i] = int(v);
        }
        return QColor(channels[0], channels[1], channels[2], channels[3]);
    }
    QColor color;
    color.setNamedColor(trimmed);
    return color;
}

} // namespace HarloRibbon
