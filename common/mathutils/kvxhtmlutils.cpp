#include "kvxhtmlutils.h"

namespace kvxhtmlutils {

namespace {

const QChar kFillback(0x25B3);

QString htmlTemplate()
{
    const QString gap(19, QLatin1Char(' '));
    return QStringLiteral("<html>") + gap + QStringLiteral("<head>") + gap +
           QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />") + gap +
           QStringLiteral("</head>") + gap + QStringLiteral("<style>") + gap + QStringLiteral("%7") + gap +
           QStringLiteral("font{font-size:%1pt; color: %2; font-family: %6;%8}") + gap +
           QStringLiteral(".underline{color: #4d51ff;}") + gap + QStringLiteral("</style>") + gap +
           QStringLiteral(" <body>") + gap + QStringLiteral("<font>%3%4%5</font>") + gap +
           QStringLiteral("</body>") + gap + QStringLiteral("</html>");
}

// Each pair of marks, taken from the left, encloses underlined text; an odd last mark stays as it is.
// The marks themselves are replaced directly, so the user's own characters never turn into markup.
QString underlinePairs(const QString& text)
{
    const int total = text.count(kFillback);
    QString result;
    result.reserve(text.size() + 32);
    int seen = 0;
    for (const QChar c : text) {
        if (c != kFillback) {
            result += c;
            continue;
        }
        ++seen;
        const bool opening = seen % 2 == 1;
        if (opening && seen == total)
            result += c;
        else if (opening)
            result += kFillback + QStringLiteral("<u class = \"underline\">");
        else
            result += QStringLiteral("</u>") + kFillback;
    }
    return result;
}

} // namespace

bool hasFillbackChar(const QString& text)
{
    return text.count(kFillback) >= 2;
}

QString generateHtml(QString& text, const QFont& font, const QColor& color)
{
    // The ampersand first, so that the entities written below and the user's own "&lt;" both survive.
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (hasFillbackChar(text))
        text = underlinePairs(text);
    // One multi-argument fill: a "%6" in the user's text is not substituted again.
    return htmlTemplate().arg(QString::number(font.pointSizeF(), 'g', 6), color.name(),
                              font.underline() ? QStringLiteral("<u>") : QString(),
                              font.bold() ? QStringLiteral("<strong>") : QString(), text, font.family(),
                              font.strikeOut() ? QStringLiteral("body {text-decoration:line-through}")
                                               : QString(),
                              font.italic() ? QStringLiteral("font-style:italic;") : QString());
}

} // namespace kvxhtmlutils
