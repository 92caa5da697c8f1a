#pragma once

#include "KVXCommonExport.h"

#include <QColor>
#include <QFont>
#include <QString>

// Plain text into a small HTML document for a rich-text label.
namespace kvxhtmlutils {

// Whether the text holds at least two fill-in marks (U+25B3): the text between a pair is underlined.
KVXCOMMON_EXPORT bool hasFillbackChar(const QString& text);
// Escapes text in place (markup characters, blanks, line feeds, fill-in pairs) and embeds it.
KVXCOMMON_EXPORT QString generateHtml(QString& text, const QFont& font, const QColor& color);

} // namespace kvxhtmlutils
