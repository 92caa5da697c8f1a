/*
 * Picks a text codec from the drawing's version and code page, then decodes strings in layers.
 * decodeRaw() turns bytes into characters, decode() adds the backslash escapes, and decodeText()
 * adds the %% codes on top. The order matters: in code pages such as Shift_JIS the second byte of
 * a character can equal a backslash, so escapes are looked for in decoded characters, not in
 * bytes. A null codec_ stands for UTF-8 throughout. Malformed or unknown escapes stay in the text
 * as they were written.
 */
#include "DxfTextCodec.h"

#include <QTextCodec>

#include <algorithm>
#include <cctype>

namespace wqcad {

namespace {

// Qt returns null for a codec name it does not support, so callers list alternatives in order of
// preference. The result is null if none is available.
QTextCodec* firstCodec(std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (QTextCodec* c = QTextCodec::codecForName(n))
            return c;
    }
    return nullptr;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// \M+N: the code page numbers of AutoCAD's multibyte escapes.
QTextCodec* multiByteCodec(int n)
{
    // The digit picks the code page for that one character, independent of the drawing's own
    // codec. Other digits give null, and the escape then stays as text.
    switch (n) {
    case 1:
        return firstCodec({"Shift_JIS", "windows-932"});
    case 2:
        return firstCodec({"Big5", "windows-950"});
    case 3:
        return firstCodec({"windows-949", "cp949", "EUC-KR"});
    case 4:
        return firstCodec({"Johab", "windows-1361", "windows-949", "EUC-KR"});
    case 5:
        return firstCodec({"GBK", "GB18030", "windows-936"});
    default:
        return nullptr;
    }
}

} // namespace

DxfTextCodec::DxfTextCodec(const std::string& acadVersion, const std::string& codePage)
{
    // AC1021 (2007) and later store UTF-8 whatever the header's code page says.
    const bool modern = acadVersion.size() >= 6 && acadVersion.compare(0, 2, "AC") == 0 &&
                        acadVersion.compare(2, 4, "1021") >= 0;
    // The four digits are compared as text, which orders them like numbers because their length is
    // fixed: "1018" sorts before "1021", "1032" after it. A version that is too short or lacks the
    // AC prefix counts as old and gets a code page.
    if (!modern)
        codec_ = codecForCodePage(codePage.empty() ? std::string("ANSI_1252") : codePage);
}

QTextCodec* DxfTextCodec::codecForCodePage(const std::string& rawName)
{
    std::string name(rawName);
    // The lambda takes unsigned char because toupper is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name == "UTF8" || name == "UTF-8")
        return nullptr;
    if (name == "ANSI_936" || name == "GB2312" || name == "GBK")
        return firstCodec({"GBK", "GB18030", "windows-936"});
    if (name == "ANSI_950" || name == "BIG5")
        return firstCodec({"Big5", "windows-950"});
    if (name == "ANSI_932" || name == "SHIFTJIS" || name == "SHIFT_JIS")
        return firstCodec({"Shift_JIS", "windows-932"});
    if (name == "ANSI_949" || name == "KSC5601")
        return firstCodec({"windows-949", "cp949", "EUC-KR"});
    if (name == "ANSI_1361" || name == "JOHAB")
        return firstCodec({"Johab", "windows-1361", "windows-949"});
    if (name == "ANSI_874")
        return firstCodec({"windows-874", "TIS-620", "CP874"});
    // "ANSI_1251" has nine characters and gives "windows-1251". The length is tested before
    // compare(5, ...), which would throw on a name shorter than five characters. The temporary
    // string behind c_str() lives until the call has returned.
    if (name.compare(0, 5, "ANSI_") == 0 && name.size() == 9 && name.compare(5, 2, "12") == 0)
        return firstCodec({("windows-" + name.substr(5)).c_str(), "windows-1252"});
    if (name == "DOS437" || name == "DOS850" || name == "DOS852" || name == "DOS855" || name == "DOS857" ||
        name == "DOS860" || name == "DOS861" || name == "DOS863" || name == "DOS864" || name == "DOS865" ||
        name == "DOS866" || name == "DOS869") {
        const std::string n = name.substr(3);
        // "DOS850" is tried as "IBM 850", "IBM850" and "cp850" before falling back to Windows
        // Latin-1.
        return firstCodec({("IBM " + n).c_str(), ("IBM" + n).c_str(), ("cp" + n).c_str(), "windows-1252"});
    }
    if (name == "DOS932")
        return firstCodec({"Shift_JIS"});
    if (name == "MAC-ROMAN" || name == "MACINTOSH")
        return firstCodec({"Apple Roman", "macintosh", "windows-1252"});
    if (name.compare(0, 7, "ISO8859") == 0) {
        const std::string part = name.substr(name.find_first_of("0123456789", 7));
        return firstCodec({("ISO-8859-" + part).c_str(), "windows-1252"});
    }
    // ASCII, ANSI_1252 and unknown names: Windows Latin-1 is a superset of all of them.
    return firstCodec({"windows-1252", "ISO-8859-1"});
}

QString DxfTextCodec::decodeRaw(const std::string& raw) const
{
    // The cap of 16777216 bytes keeps the length within an int; anything beyond it is dropped.
    const int n = static_cast<int>(std::min<size_t>(raw.size(), 1u << 24));
    return codec_ ? codec_->toUnicode(raw.data(), n) : QString::fromUtf8(raw.data(), n);
}

QString DxfTextCodec::decode(const std::string& raw) const
{
    QString s = decodeRaw(raw);
    if (s.contains(QLatin1Char('\\')))
        s = resolveEscapes(s);
    return s;
}

QString DxfTextCodec::resolveEscapes(const QString& in)
{
    QString out;
    out.reserve(in.size());
    const int n = in.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = in[i];
        if (c == QLatin1Char('\\') && i + 2 < n && in[i + 2] == QLatin1Char('+')) {
            const QChar kind = in[i + 1].toUpper();
            // The bound covers all seven characters of \U+XXXX, so the digit loop cannot run past
            // the end. For \U+00B0 the digits give 176, the degree sign; i moves on by 6 and the
            // loop's own step makes it 7. A bad digit or the value 0 leaves the escape as text.
            if (kind == QLatin1Char('U') && i + 6 < n) {
                int code = 0;
                bool ok = true;
                for (int k = 0; k < 4 && ok; ++k) {
                    const int h = hexValue(in[i + 3 + k]);
                    ok = h >= 0;
                    code = code * 16 + h;
                }
                if (ok && code > 0) {
                    out += QChar(static_cast<ushort>(code));
                    i += 6;
                    continue;
                }
            } else if (kind == QLatin1Char('M') && i + 7 < n) {
                const int page = in[i + 3].digitValue();
                int bytes[4];
                bool ok = page > 0;
                for (int k = 0; k < 4 && ok; ++k) {
                    bytes[k] = hexValue(in[i + 4 + k]);
                    ok = bytes[k] >= 0;
                }
                if (ok) {
                    // The four hex digits form two bytes that are decoded together. \M+182A0
                    // selects page 1, Shift_JIS, with the bytes 0x82 and 0xA0, which is the
                    // hiragana letter U+3042.
                    const char mb[2] = {static_cast<char>(bytes[0] * 16 + bytes[1]),
                                        static_cast<char>(bytes[2] * 16 + bytes[3])};
                    if (QTextCodec* codec = multiByteCodec(page)) {
                        out += codec->toUnicode(mb, 2);
                        i += 7;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

QString DxfTextCodec::decodeText(const std::string& raw) const
{
    // Escapes are resolved before control codes, so a percent sign written as \U+0025 can still
    // become part of a %% code.
    return resolveControlCodes(decode(raw));
}

QString DxfTextCodec::resolveControlCodes(const QString& s)
{
    if (!s.contains(QLatin1String("%%")))
        return s;
    QString out;
    out.reserve(s.size());
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        if (s[i] == QLatin1Char('%') && i + 2 < n && s[i + 1] == QLatin1Char('%')) {
            const QChar k = s[i + 2].toLower();
            if (k == QLatin1Char('c')) {
                out += QChar(0x2300); // diameter sign
                i += 2;
                continue;
            }
            if (k == QLatin1Char('d')) {
                out += QChar(0x00B0);
                i += 2;
                continue;
            }
            if (k == QLatin1Char('p')) {
                out += QChar(0x00B1);
                i += 2;
                continue;
            }
            // Three percent signs stand for one: "50%%%" becomes "50%".
            if (k == QLatin1Char('%')) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (k == QLatin1Char('u') || k == QLatin1Char('o') || k == QLatin1Char('k')) {
                i += 2; // underline, overline, strike-through toggles draw no characters
                continue;
            }
            if (k.isDigit()) {
                int code = 0, digits = 0;
                // Reads at most three digits, starting at i + 2. "%%065" gives 65, the letter A; i
                // advances by 1 + 3 and the loop adds one more, past all five characters. A code
                // of 0 is not replaced.
                while (digits < 3 && i + 2 + digits < n && s[i + 2 + digits].isDigit()) {
                    code = code * 10 + s[i + 2 + digits].digitValue();
                    ++digits;
                }
                if (code > 0) {
                    out += QChar(static_cast<ushort>(code));
                    i += 1 + digits;
                    continue;
                }
            }
        }
        // An unknown code falls through to here with its first percent sign, and scanning resumes
        // at the next character, so "%%x" comes out unchanged.
        out += s[i];
    }
    return out;
}

} // namespace wqcad
