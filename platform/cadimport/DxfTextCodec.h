#pragma once

#include <QString>

#include <string>

class QTextCodec;

namespace wqcad {

// Turns the byte strings of a drawing into text: UTF-8 from AutoCAD 2007 on, the $DWGCODEPAGE code page
// before, plus the escapes every version uses (\U+XXXX, \M+NXXXX and, in single-line texts, %%c and the
// other control codes).
class DxfTextCodec
{
public:
    DxfTextCodec() = default;
    DxfTextCodec(const std::string& acadVersion, const std::string& codePage);

    bool isUtf8() const { return codec_ == nullptr; }
    // Bytes to text without resolving any escape (MTEXT, whose formatting codes come first).
    QString decodeRaw(const std::string& raw) const;
    // Plain decoding plus \U+ and \M+ escapes (names, MTEXT before its formatting is removed).
    QString decode(const std::string& raw) const;
    // Single-line text: also %%c, %%d, %%p, %%nnn, %%% and the %%u / %%o / %%k toggles.
    QString decodeText(const std::string& raw) const;

    // Code page of a $DWGCODEPAGE name, null for UTF-8 or an unknown name.
    static QTextCodec* codecForCodePage(const std::string& codePage);
    // Resolves \U+XXXX and \M+NXXXX escapes.
    static QString resolveEscapes(const QString& text);
    // Replaces the %% control codes of single-line texts.
    static QString resolveControlCodes(const QString& text);

private:
    QTextCodec* codec_ = nullptr; // null: UTF-8
};

} // namespace wqcad
