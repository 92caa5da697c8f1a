/*
 * Builds a text's line segments in three stages: the constructor loads the fonts and scales them
 * to the first one, makeGlyph turns a character's strokes into segments held in a slot, and
 * drawText walks a text, placing those segments or taking their extent. The free functions at the
 * top connect the set to the text measuring and the importer through hooks that init installs and
 * shutdown clears. Two locks guard the lifetime: g_lifeLock for the count and g_useLock for the
 * hooks' use of the set, taken in that order. A third, m_lock, serialises glyph making.
 */
#include "shx/GShxFontSet.h"

#include "model/CadTextMeasure.h"
#include "shx/DrawLineFunc.h"
#include "shx/GShxFont.h"
#include "shx/GShxFontCache.h"
#include "shx/GShxFontSlot.h"
#include "shx/GShxGlyph.h"
#include "shx/GShxOutlineSource.h"
#include "shx/GShxShapeSource.h"

#include "WQCADImporter.h"

#include <QMutexLocker>
#include <QReadWriteLock>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>

using HarlDiffer::Point2d;

namespace {

constexpr int32_t kQuestionMark = 63;
constexpr int32_t kCapitalPhi = 0x3A6;
constexpr int32_t kEmptySet = 0x2205;

// The order must match SlotIndex: the constructor fills the slots in this order, takes the first
// as the scale reference and pairs the others with it by index.
const char* const kFontNames[] = {"txt.shx", "chineset_uni.shx", "gbcbig_uni.shx", "ANGSANA.shx"};

// Serialises init and shutdown and holds the count of inits in force.
QMutex g_lifeLock;
int g_users = 0;
// Measurements hold it for reading while they use the set; the last shutdown takes it for writing.
QReadWriteLock g_useLock;
std::atomic<GShxFontSet*> g_set{nullptr};

bool measureText(const QString& text, double height, double widthFactor, double* advance, double* lowY,
                 double* highY)
{
    // Held until the text is measured, so that shutdown cannot free the set in the middle. A false
    // return leaves the three outputs untouched.
    QReadLocker use(&g_useLock);
    GShxFontSet* set = g_set.load(std::memory_order_acquire);
    if (!set || !set->hasTextFont())
        return false;
    *advance = set->drawText(text, nullptr, lowY, highY, height, widthFactor);
    return true;
}

// The CAD importer's drawer of SHAPE entities (see WQDXFShapeProc).
int32_t drawShape(const WQChar* shapeName, const WQChar* const* shapeFiles, int32_t fileCount,
                  const WQChar* drawingPath, WQDXFShapePoint* points, int32_t capacity, double* unitsPerSize,
                  void*)
{
    // Returns the full stroke count even when fewer points fit, or -1 for bad arguments or a shape
    // that was not drawn. With 250 strokes and a capacity of 100, it fills 100 points and returns
    // 250; the same request repeated with room for 250 gets the kept strokes.
    QReadLocker use(&g_useLock);
    GShxFontSet* set = g_set.load(std::memory_order_acquire);
    if (!set || !shapeName || !unitsPerSize || (fileCount > 0 && !shapeFiles) || (capacity > 0 && !points))
        return -1;
    QStringList files;
    for (int32_t i = 0; i < fileCount; ++i) {
        if (shapeFiles[i])
            files << QString::fromUtf16(shapeFiles[i]);
    }
    const QString drawing = drawingPath ? QString::fromUtf16(drawingPath) : QString();
    // The importer asks again, with more room, for a large shape: it gets the strokes drawn the first time.
    struct LastShape
    {
        QString name, drawing;
        QStringList files;
        GShxStrokeList strokes;
        double units = 1.0;
        bool drawn = false;
        bool askedAgain = false; // the last call had too little room
    };
    // One per thread, so threads importing at the same time don't overwrite each other's strokes
    // and no lock is needed here.
    thread_local LastShape last;
    const QString name = QString::fromUtf16(shapeName);
    if (!last.askedAgain || name != last.name || drawing != last.drawing || files != last.files) {
        last.name = name;
        last.drawing = drawing;
        last.files = files;
        last.drawn = set->shapeSource()->draw(name, files, drawing, set, last.strokes, last.units) !=
                     GShxShapeSource::NotDrawn;
    }
    const GShxStrokeList& strokes = last.strokes;
    const double units = last.units;
    if (!last.drawn || strokes.size() > size_t(INT32_MAX))
        return -1;
    last.askedAgain = strokes.size() > size_t(std::max(capacity, 0));
    // A negative capacity is raised to 0 before the cast; cast directly, it would become a huge
    // size_t and the loop would write past the caller's array.
    for (size_t i = 0; i < strokes.size() && i < size_t(std::max(capacity, 0)); ++i)
        points[i] = {strokes[i].x, strokes[i].y, strokes[i].bulge, strokes[i].penDown ? 1 : 0, 0};
    *unitsPerSize = units;
    return int32_t(strokes.size());
}

// Frees a set still there when the library is unloaded.
struct SetReaper
{
    ~SetReaper()
    {
        // The hook goes before the set it uses. After a regular shutdown the exchange yields null
        // and the delete does nothing.
        setCadTextMeasureFunc(nullptr);
        delete g_set.exchange(nullptr);
    }
} g_reaper;

// Collects the line segments of a glyph in glyph units and its largest x.
class SegmentSink
{
public:
    explicit SegmentSink(GShxGlyph& glyph) : m_glyph(glyph) {}

    void moveTo(const Point2d& p) { m_current = p; }
    void lineTo(const Point2d& p)
    {
        // The extent is updated before the zero-length test, so a dot counts towards the width
        // although it adds no segment.
        m_maxX = std::max({m_maxX, m_current.x, p.x});
        m_drawn = true;
        if (m_current.x != p.x || m_current.y != p.y) {
            m_glyph.points.push_back(m_current);
            m_glyph.points.push_back(p);
        }
        m_current = p;
    }
    // The arc of bulge b from q to p (font units), flattened to equal steps about its centre.
    void arcTo(const Point2d& q, const Point2d& p, double b)
    {
        // Needs a bulge other than 0, since it divides by b; makeGlyph sends straight strokes to
        // lineTo. The centre lies on the chord's perpendicular bisector: for q (0,0), p (2,0) and
        // b = 1, k is 0, the centre is (1,0) and the sweep is 4·atan(1), a half circle taken in 43
        // steps. A negative bulge makes the step negative and turns the other way.
        const double k = (1.0 / b - b) / 2.0;
        const Point2d d = p - q;
        const Point2d c((q.x + p.x - k * d.y) / 2.0, (q.y + p.y + k * d.x) / 2.0);
        const double step = 4.0 * std::atan(b) / GShxFontSet::kArcSteps;
        const double cs = std::cos(step), sn = std::sin(step);
        Point2d at = q;
        for (int i = 0; i < GShxFontSet::kArcSteps; ++i) {
            at = Point2d(c.x + (at.x - c.x) * cs - (at.y - c.y) * sn,
                         c.y + (at.x - c.x) * sn + (at.y - c.y) * cs);
            lineTo(at * GShxFontSet::kGlyphUnits);
        }
    }
    void finish() { m_glyph.width = m_drawn ? m_maxX : -1.0; }

private:
    GShxGlyph& m_glyph;
    Point2d m_current;
    double m_maxX = -1e300;
    bool m_drawn = false;
};

} // namespace

bool GShxFontSet::init(const QString& folder)
{
    QMutexLocker life(&g_lifeLock);
    if (g_users++ > 0)
        return true;
    auto* set = new GShxFontSet(folder);
    {
        // The set is built before this lock is taken, so measurements wait for the pointer store
        // and not for the loading of fonts.
        QWriteLocker use(&g_useLock);
        g_set.store(set, std::memory_order_release);
    }
    setCadTextMeasureFunc(measureText);
    WQDXFSetShapeProc(drawShape, nullptr);
    return true;
}

GShxFontSet* GShxFontSet::instance()
{
    return g_set.load(std::memory_order_acquire);
}

bool GShxFontSet::hold()
{
    // Taking the life lock keeps the last shutdown from running between the test and the
    // increment.
    QMutexLocker life(&g_lifeLock);
    if (g_users == 0 || !g_set.load(std::memory_order_acquire))
        return false;
    ++g_users;
    return true;
}

void GShxFontSet::shutdown()
{
    QMutexLocker life(&g_lifeLock);
    if (g_users == 0 || --g_users > 0)
        return;
    // The hooks go first so that new calls stop arriving. The write lock then waits for the
    // readers already inside, and a late one finds null. After that the set can be deleted outside
    // the lock.
    setCadTextMeasureFunc(nullptr);
    WQDXFSetShapeProc(nullptr, nullptr);
    GShxFontSet* set = nullptr;
    {
        QWriteLocker use(&g_useLock);
        set = g_set.exchange(nullptr, std::memory_order_acq_rel);
    }
    delete set;
}

GShxFontSet::GShxFontSet(const QString& folder)
    : m_folder(folder), m_cache(std::make_unique<GShxFontCache>(folder)),
      m_shapes(std::make_unique<GShxShapeSource>(folder))
{
    GShxFont* txt = nullptr;
    for (const char* name : kFontNames) {
        GShxFont* font = m_cache->getFont(QString::fromLatin1(name));
        if (!font)
            qInfo("SHX font %s is missing or unreadable; its characters are drawn with the other fonts",
                  qUtf8Printable(m_cache->folder() + QString::fromLatin1(name)));
        double scale = 1.0;
        // Fonts are brought to the height of the first one: with above() of 6 there and 8 here,
        // the scale is 0.75. A missing font still gets a slot, which keeps the later indices in
        // place.
        if (m_slots.empty())
            txt = font;
        else if (font && txt && font->above() != 0)
            scale = double(txt->above()) / font->above();
        m_slots.push_back(std::make_unique<GShxFontSlot>(font, scale));
    }
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        m_pairs[i].first = i == 0 ? nullptr : m_slots[i].get();
        m_pairs[i].second = m_slots[TxtSlot].get();
    }
    if (txt && txt->above() > 0 && GShxOutlineSource::available()) {
        m_outline = std::make_unique<GShxOutlineSource>(txt->above() * kGlyphUnits);
        m_outlineSlot = std::make_unique<GShxFontSlot>(nullptr, 1.0);
    }
}

// Defined here, where the types held by the unique_ptr members are complete; the header merely
// declares them.
GShxFontSet::~GShxFontSet() = default;

bool GShxFontSet::hasTextFont() const
{
    return m_slots[TxtSlot]->font() != nullptr;
}

template <typename Present, typename Make>
const GShxGlyph* GShxFontSet::lookUp(GShxFontSlot* slot, int32_t code, Present present, Make make)
{
    bool found = false;
    const GShxGlyph* glyph = slot->published(code, found);
    if (found)
        return glyph;
    QMutexLocker lock(&m_lock);
    // Asked again because another thread may have made the glyph while this one waited. The lock
    // is not recursive, so present and make must not come back to lookUp.
    glyph = slot->published(code, found);
    if (found)
        return glyph;
    return slot->getOrMake(code, present(), make);
}

const GShxGlyph* GShxFontSet::getGlyph(GShxFontSlot* slot, int32_t code)
{
    // Capital phi is looked up as the empty set sign. getOutlineGlyph has no such swap, so a phi
    // that reaches the outline font is drawn from its own code.
    if (code == kCapitalPhi)
        code = kEmptySet;
    if (!slot || !slot->font() || code < 1 || code > 0xFFFF)
        return nullptr;
    return lookUp(
        slot, code, [&] { return slot->font()->findShape(uint16_t(code)) >= 1; },
        [&](GShxGlyph& g) { makeGlyph(slot, code, g); });
}

const GShxGlyph* GShxFontSet::getOutlineGlyph(int32_t code)
{
    if (!m_outline || code < 1 || code > 0xFFFF)
        return nullptr;
    return lookUp(
        m_outlineSlot.get(), code, [&] { return m_outline->covers(code); },
        [&](GShxGlyph& g) { m_outline->makeGlyph(code, g); });
}

void GShxFontSet::makeGlyph(GShxFontSlot* slot, int32_t code, GShxGlyph& glyph)
{
    GShxStrokeList strokes;
    double x = 0.0; // where the shape leaves the pen: its advance
    // Codes 1 to 4 draw nothing and leave x at 0, which gives them a width of -1 below.
    if (code < 1 || code > 4) {
        GShxFont* font = slot->font();
        const double k = slot->scale();
        double y = 0.0;
        if (!font->drawCharScaled(false, false, uint16_t(code), false, x, y, 0.0, 0.0, k, strokes)) {
            // A failed attempt may leave strokes behind; they are dropped and the pen reset before
            // "?" is drawn in place of the character.
            strokes.clear();
            font->resetPen();
            double scale = k;
            font->drawShape(kQuestionMark, x, y, scale, false, strokes);
        }
    }
    SegmentSink sink(glyph);
    // The first stroke just sets the start point; its pen state and bulge are not looked at.
    if (!strokes.empty())
        sink.moveTo(Point2d(strokes[0].x, strokes[0].y) * kGlyphUnits);
    for (size_t i = 1; i < strokes.size(); ++i) {
        const Point2d p(strokes[i].x, strokes[i].y);
        if (!strokes[i].penDown)
            sink.moveTo(p * kGlyphUnits);
        else if (strokes[i].bulge == 0.0)
            sink.lineTo(p * kGlyphUnits);
        else
            sink.arcTo(Point2d(strokes[i - 1].x, strokes[i - 1].y), p, strokes[i].bulge);
    }
    sink.finish();
    // A character that draws nothing (a space) still moves the pen by its advance: the layout adds the
    // gap after it, so it takes its advance less the gap.
    if (glyph.width < 0.0)
        glyph.width = std::max(-1.0, x * kGlyphUnits - kGap);
}

GShxFontPair* GShxFontSet::selectFont(const QString& text)
{
    int best = 0;
    int bestCount = -1;
    for (int i = 0; i < int(m_pairs.size()); ++i) {
        GShxFontPair& p = m_pairs[size_t(i)];
        int count = 0;
        for (const QChar c : text) {
            // Looking a character up also makes its glyph, so the drawing that follows finds it
            // ready. Outline glyphs don't count as covered.
            if (getGlyph(p.second, c.unicode()) || (p.first && getGlyph(p.first, c.unicode())))
                ++count;
        }
        // An empty text matches here at once and gets pair 0.
        if (count == text.size())
            return &p;
        // Counts of 7, 9, 9 and 8 for a text of ten characters choose pair 2, as a tie goes to the
        // later pair.
        if (count >= bestCount) {
            best = i;
            bestCount = count;
        }
    }
    return &m_pairs[size_t(best)];
}

double GShxFontSet::drawText(GShxFontPair* pair, const QString& text, DrawLineFunc* f, double* minY,
                             double* maxY, double height, double widthFactor)
{
    if (minY && maxY) {
        *minY = 1.0;
        *maxY = 0.0;
    }
    if (!pair || !pair->second || !pair->second->font())
        return 0.0;
    const double unitY = height / kUnitsPerHeight;
    const double unitX = unitY * widthFactor;
    // The pen starts one gap in, so even an empty text has an advance. At height 96 and width
    // factor 0.5, unitX is 0.5 and the pen starts at 10; a glyph of width 60 moves it by 40 to 50.
    double pen = kGap * unitX;
    for (const QChar c : text) {
        const GShxGlyph* g = getGlyph(pair->second, c.unicode());
        if (!g && pair->first)
            g = getGlyph(pair->first, c.unicode());
        if (!g)
            g = getOutlineGlyph(c.unicode());
        if (!g)
            g = getGlyph(pair->second, kQuestionMark);
        if (!g) {
            // A "txt.shx" without "?": the character takes the room of an empty one.
            pen += (kGap - 1.0) * unitX;
            continue;
        }
        const std::vector<Point2d>& pts = g->points;
        if (f) {
            for (size_t i = 0; i + 1 < pts.size(); i += 2)
                f->drawLine(pts[i].x * unitX + pen, pts[i].y * unitY, pts[i + 1].x * unitX + pen,
                            pts[i + 1].y * unitY);
        } else if (minY && maxY && !pts.empty()) {
            // A minimum above the maximum means no point has been seen yet. The first point then
            // sets both, which the else-if below relies on; a text without segments leaves 1 and 0
            // for the caller to recognise.
            if (*minY > *maxY)
                *minY = *maxY = pts.front().y * unitY;
            for (const Point2d& p : pts) {
                const double y = p.y * unitY;
                if (y < *minY)
                    *minY = y;
                else if (y > *maxY)
                    *maxY = y;
            }
        }
        pen += (g->width + kGap) * unitX;
    }
    return pen;
}

double GShxFontSet::drawText(const QString& text, DrawLineFunc* f, double* minY, double* maxY, double height,
                             double widthFactor)
{
    return drawText(selectFont(text), text, f, minY, maxY, height, widthFactor);
}
