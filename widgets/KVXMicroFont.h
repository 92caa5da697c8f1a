/*
 * Declares a font value that copies member by member and packs its style switches and their marks
 * into one word.
 */
#pragma once

#include "KVXUIStyleExport.h"

#include <QFont>
#include <QString>

// A compact, comparable font description: family, size and style bits with "was once on" marks.
class KVXUISTYLE_EXPORT KVXMicroFont
{
public:
    // Single bits of the low byte: shifted eight places up, the highest, 0x08, gives the mark
    // 0x0800. A new value must be one bit below 0x100, or its mark falls outside the 16-bit word.
    enum KVXFontStyle
    {
        FontBold = 0x01,
        FontItalic = 0x02,
        FontUnderline = 0x04,
        FontOverLine = 0x08
    };

    KVXMicroFont();
    KVXMicroFont(const QString& name, double size);
    KVXMicroFont(QFont font);
    KVXMicroFont(const KVXMicroFont& other);
    KVXMicroFont& operator=(const KVXMicroFont& other);
    ~KVXMicroFont();

    QString fontName() const;
    void setFontName(QString name);
    double fontSizeF() const;
    void setFontSizeF(double size);
    // Returns values and marks together, 0x0101 after setBold(true) on a fresh object; use
    // getFontStyle() to test one style.
    int fontStyle() const;
    void setFontStyle(const int& style);

    bool bold() const;
    bool italic() const;
    bool underline() const;
    bool overLine() const;
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setOverLine(bool on);

    bool getFontStyle(KVXFontStyle style) const;
    bool isValid() const;
    bool isNull(KVXFontStyle style) const;
    bool operator==(const KVXMicroFont& other) const;

protected:
    void setFontStyle(KVXFontStyle style, bool on);

private:
    QString m_name;
    double m_size;
    quint16 m_style;
};
