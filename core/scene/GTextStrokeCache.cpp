/*
 * Caches the line strokes of texts so that repeated draws need not build them again. Each entry is
 * keyed by the entity pointer and carries a snapshot of the values its strokes were made from; a
 * differing snapshot causes a rebuild. A list ordered by last use and a running stroke total keep
 * the cache within its limit, and one mutex guards all of it.
 */
#include "scene/GTextStrokeCache.h"

#include "model/GCadTextEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/EdoLines.h"
#include "scene/SceneGeometry.h"
#include "shx/GShxFontSet.h"

#include <QMutexLocker>

#include <algorithm>

GTextStrokeCache::GTextStrokeCache(int maxStrokes) : m_maxStrokes(maxStrokes) {}

GTextStrokeCache::~GTextStrokeCache() = default;

bool GTextStrokeCache::Source::operator==(const Source& other) const
{
    return text == other.text && align.x == other.align.x && align.y == other.align.y &&
           angle == other.angle && height == other.height && frame == other.frame &&
           clipLoops == other.clipLoops && fonts == other.fonts;
}

GTextStrokeCache::Source GTextStrokeCache::sourceOf(ICadEdo* edo)
{
    Source s;
    auto* text = dynamic_cast<ICadTextEdo*>(edo);
    if (!text)
        return s;
    s.text = text->getText();
    s.align = text->getAlignPoint();
    s.angle = text->getAngle();
    s.height = text->getHeight();
    // Stretched, mirrored and formatted texts are placed by their frame.
    if (auto* own = dynamic_cast<GCadTextEdo*>(text); own && !own->isPlain())
        s.frame = own->frame();
    s.clipLoops = text->getClip().size();
    // Part of the snapshot, so strokes made with another font set instance no longer match.
    s.fonts = GShxFontSet::instance();
    return s;
}

void GTextStrokeCache::appendStrokes(ICadEdo* text, QVector<QLineF>& out)
{
    if (!text || !GShxFontSet::instance())
        return;
    Source source = sourceOf(text);
    QMutexLocker lock(&m_mutex);
    auto found = m_entries.find(text);
    if (found != m_entries.end() && found->second.source == source) {
        // Splicing moves the list element to the front without invalidating the iterator stored in
        // the entry.
        m_uses.splice(m_uses.begin(), m_uses, found->second.use);
        out.append(found->second.strokes);
        return;
    }
    QVector<QLineF> strokes = strokesOf(text);
    out.append(strokes);
    // The outdated entry has to go first: emplace would leave an existing key untouched, and its
    // strokes would be counted twice.
    if (found != m_entries.end()) {
        m_held -= found->second.strokes.size();
        m_uses.erase(found->second.use);
        m_entries.erase(found);
    }
    // A text above the whole limit has been handed out but is not kept, as it would push out all
    // the others.
    if (strokes.size() > m_maxStrokes)
        return;
    m_uses.push_front(text);
    // Counted before the strokes are moved into the entry.
    m_held += strokes.size();
    m_entries.emplace(text, Entry{std::move(source), std::move(strokes), m_uses.begin()});
    if (m_held > m_maxStrokes)
        letGoOfOldest();
}

QVector<QLineF> GTextStrokeCache::strokesOf(ICadEdo* text)
{
    QVector<QLineF> strokes;
    EdoLines::appendTextStrokes(text, strokes);
    EdoLines::cutToTextClip(text, strokes, 0);
    // Runs after the clip, so non-finite lines from either step are dropped before they are cached
    // or drawn.
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(),
                                 [](const QLineF& l) { return !SceneGeometry::isFinite(l); }),
                  strokes.end());
    return strokes;
}

void GTextStrokeCache::letGoOfOldest()
{
    // Down to three quarters: the next texts drawn find room without letting go again at once.
    const int target = m_maxStrokes / 4 * 3;
    while (m_held > target && !m_uses.empty()) {
        // List and map hold the same texts, so this lookup finds its entry.
        auto oldest = m_entries.find(m_uses.back());
        m_held -= oldest->second.strokes.size();
        m_entries.erase(oldest);
        m_uses.pop_back();
    }
}

int GTextStrokeCache::heldTexts() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

int GTextStrokeCache::heldStrokes() const
{
    QMutexLocker lock(&m_mutex);
    return m_held;
}
