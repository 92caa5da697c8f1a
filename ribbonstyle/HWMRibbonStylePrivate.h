#pragma once

#include "HWMRibbonStyleExport.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <RibbonStylePrivate.h>

// The ribbon style's data: the theme table read from "HWMRibbonStyle.ini" (colours, integers and
// picture paths, each named by its key) and the name of the loaded theme.
class HWMRIBBONSTYLE_EXPORT HWMRibbonStylePrivate : public HarloRibbon::RibbonStylePrivate
{
    Q_OBJECT
public:
    HWMRibbonStylePrivate();
    ~HWMRibbonStylePrivate() override;

    // Entries by key; an unknown key gives an invalid colour, 0 or an empty text.
    QColor color(const char* key) const { return m_colors.value(QByteArray(key)); }
    int integer(const char* key) const { return m_integers.value(QByteArray(key)); }
    QString text(const char* key) const { return m_texts.value(QByteArray(key)); }
    int colorCount() const { return m_colors.size(); }
    // The ribbon bar's background picture (strRibbonBarBackImagePath), read on first use after each theme
    // load: painting must not read a file. Null when the theme has none or it cannot be read.
    const QPixmap& ribbonBarBackImage() const;

    QString currentTheme;

    // Reads every key of the file (a missing key takes its "absent" default); a missing file changes nothing.
    void loadTheme(const QString& path);
    // The theme file of a theme name in the program folder.
    static QString themeFilePath(const QString& name);
    // "r g b" or "r g b a"; empty or too short a list gives an invalid colour.
    static QColor colorFromNumbers(const QString& text, bool withAlpha);

    void createPaintManager() override;

private:
    void setEntry(int index, const QString& value);

    QHash<QByteArray, QColor> m_colors;
    QHash<QByteArray, int> m_integers;
    QHash<QByteArray, QString> m_texts;
    mutable QPixmap m_backImage;
    mutable bool m_backImageRead = false;
};
