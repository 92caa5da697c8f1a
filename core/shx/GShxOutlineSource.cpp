#include "shx/GShxOutlineSource.h"

#include "shx/GShxFontSet.h"
#include "shx/GShxGlyph.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>

using HarlDiffer::Point2d;

namespace {

// A character as tall as the big fonts draw their characters: the ideograph "guo" (country), whose box is
// the full square of the ideographs.
constexpr int32_t kReferenceIdeograph = 0x56FD;

QString textOf(int32_t code)
{
    return QString(QChar(char16_t(code)));
}

// A fresh font for each use: fonts are not shared between the threads that make glyphs.
QFont outlineFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(GShxOutlineSource::kPixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    return font;
}

} // namespace

GShxOutlineSource::GShxOutlineSource(double capUnits) : m_capUnits(capUnits)
{
    if (available())
        m_family = QGuiApplication::font().family();
}

bool GShxOutlineSource::available()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool GShxOutlineSource::isWide(int32_t code)
{
    switch (QChar::script(uint(code))) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return true;
    default:
        break;
    }
    // CJK punctuation, enclosed and compatibility forms, and the fullwidth forms.
    return (code >= 0x3000 && code <= 0x33FF) || (code >= 0xFE30 && code <= 0xFE4F) ||
           (code >= 0xFF01 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6);
}

bool GShxOutlineSource::covers(int32_t code)
{
    if (!available() || m_family.isEmpty() || code < 0x20 || code > 0xFFFF)
        return false;
    const QChar c{char16_t(code)};
    if (c.isSurrogate() || c.category() == QChar::Other_Control || c.category() == QChar::Other_NotAssigned)
        return false;
    return QFontMetricsF(outlineFont(m_family)).inFontUcs4(uint(code));
}

void GShxOutlineSource::measure()
{
    if (m_measured)
        return;
    m_measured = true;
    const QFont font = outlineFont(m_family);
    const QFontMetricsF metrics(font);
    // Qt's y grows downwards: a capital spans from -capHeight to the baseline.
    double cap = metrics.capHeight();
    if (!(cap > 0.0))
        cap = 0.7 * metrics.ascent();
    m_narrow.factor = m_capUnits / cap;
    m_narrow.baseline = 0.0;
    m_wide = m_narrow;
    if (!metrics.inFontUcs4(uint(kReferenceIdeograph)))
        return;
    QPainterPath reference;
    reference.addText(QPointF(0.0, 0.0), font, textOf(kReferenceIdeograph));
    const QRectF box = reference.boundingRect();
    if (box.height() > 0.0) {
        m_wide.factor = m_capUnits / box.height();
        m_wide.baseline = box.bottom();
    }
}

GShxOutlineSource::Scale GShxOutlineSource::scaleFor(int32_t code) const
{
    return isWide(code) ? m_wide : m_narrow;
}

bool GShxOutlineSource::makeGlyph(int32_t code, GShxGlyph& glyph)
{
    if (!covers(code))
        return false;
    measure();
    const QFont font = outlineFont(m_family);
    const QString text = textOf(code);
    QPainterPath path;
    path.addText(QPointF(0.0, 0.0), font, text);
    const Scale s = scaleFor(code);
    // Into glyph units, y up, the scale's baseline on y = 0; the curves flatten in glyph units.
    const QTransform toGlyph(s.factor, 0.0, 0.0, -s.factor, 0.0, s.baseline * s.factor);
    glyph.points.clear();
    double maxX = -1.0;
    for (QPolygonF polygon : path.toSubpathPolygons(toGlyph)) {
        if (polygon.size() > 1 && polygon.first() != polygon.last())
            polygon.append(polygon.first());
        for (int i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[i + 1];
            maxX = std::max({maxX, a.x(), b.x()});
            if (a == b)
                continue;
            glyph.points.emplace_back(a.x(), a.y());
            glyph.points.emplace_back(b.x(), b.y());
        }
    }
    // The set's layout puts a fixed gap after the ink; a character whose ink is narrower than its advance
    // (punctuation, a wide space) keeps its advance.
    const double advance = QFontMetricsF(font).horizontalAdvance(text) * s.factor;
    glyph.width = std::max(maxX, advance - GShxFontSet::kGap);
    return true;
}
