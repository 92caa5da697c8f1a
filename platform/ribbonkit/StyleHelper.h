#pragma once

#include "HarloRibbonExport.h"

#include <QColor>
#include <QScopedPointer>
#include <QString>

class QSettings;

namespace HarloRibbon {

// Reads colours from an INI colour file. A value is a colour name QColor understands
// ("#58A7F7", "steelblue") or three or four numbers "r g b [a]"; anything missing or unreadable
// gives the caller's default.
class HARLORIBBON_EXPORT StyleHelper
{
public:
    StyleHelper();
    ~StyleHelper();
    StyleHelper(const StyleHelper&) = delete;
    StyleHelper& operator=(const StyleHelper&) = delete;

    // Opens the file for getColor; false (and every later getColor answers its default) when
    // the file is missing or unreadable.
    bool openIniFile(const QString& path);
    void close();
    bool isOpen() const { return !m_settings.isNull(); }
    QString fileName() const;

    QColor getColor(const QString& section, const QString& key, const QColor& defaultColor = QColor()) const;

    // The colour a value text stands for; invalid when the text names none.
    static QColor colorFromText(const QString& text);

private:
    QScopedPointer<QSettings> m_settings;
};

} // namespace HarloRibbon
