/*
 * Opens a drawing through the importer's C interface and turns what it reports into values that
 * tests can keep. Drawing initialises the library before opening the file, and its destructor
 * releases things in the reverse order. Drawing::records hands a local RecordCollector to the
 * enumeration as the user pointer; the callback casts it back and appends one Rec per call.
 * Strings and arrays are copied during the call, so the result does not lean on the pointers in
 * the reported record.
 */
#include "RecordCollector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// A null vertex gives the origin with no bulge, the defaults of Pt.
Pt pt(const WQDXFVertex* v)
{
    Pt p;
    if (v) {
        p.x = v->x;
        p.y = v->y;
        p.bulge = v->bulge;
        p.hasBulge = v->hasBulge != 0;
    }
    return p;
}

QString str(const WQChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

int32_t layoutCallback(const WQChar* name, int32_t order, void* user)
{
    static_cast<std::vector<std::pair<QString, int>>*>(user)->push_back({QString::fromUtf16(name), order});
    return 0;
}

} // namespace

int32_t RecordCollector::callback(WQDXFRecord* r, void* self)
{
    Rec c;
    c.kind = r->kind;
    c.count = r->count;
    c.lineType = r->lineType;
    c.color = r->color;
    c.lineWidth = r->lineWidth;
    c.rotation = r->rotation;
    c.layer = str(r->layerName);
    c.text = str(r->text);
    c.font = str(r->fontName);
    c.sourceType = r->sourceType ? r->sourceType : "";
    for (const WQDXFVertex* v : {r->point0, r->point1, r->point2, r->point3}) {
        if (v)
            c.points.push_back(pt(v));
    }
    // For hatches and fills count is the number of loops, not of vertices, so this case must come
    // before the plain vertex copy.
    if (r->kind == WQ_KIND_HATCH || r->kind == WQ_KIND_FILL) {
        for (int i = 0; i < r->count && r->loops; ++i) {
            std::vector<Pt> loop;
            // The first vertex of a loop carries the loop's length in loopCount, so it is read
            // before the others.
            const WQDXFVertex* v = r->loops[i];
            for (int k = 0; k < v[0].loopCount; ++k)
                loop.push_back(pt(v + k));
            c.loops.push_back(loop);
        }
        for (int i = 0; i < r->patternCount; ++i)
            c.pattern.push_back({Pt{r->patternStarts[i].x, r->patternStarts[i].y, 0, false},
                                 Pt{r->patternEnds[i].x, r->patternEnds[i].y, 0, false}});
    } else if (r->vertices) {
        for (int i = 0; i < r->count; ++i)
            c.vertices.push_back(pt(r->vertices + i));
        // Two values per vertex, start then end width: 3 vertices copy 6 doubles.
        if (r->kind == WQ_KIND_POLYLINE && r->widths)
            c.widths.assign(r->widths, r->widths + 2 * r->count);
    }
    if (r->dashes && r->dashCount > 0)
        c.dashes.assign(r->dashes, r->dashes + r->dashCount);
    // Each boundary links to the next through its own clip pointer, and null ends the chain. Both
    // vectors grow together, so clipsInverted[i] belongs to clips[i].
    for (const WQDXFRecord* b = r->clip; b; b = b->clip) {
        std::vector<Pt> loop;
        for (int i = 0; i < b->count; ++i)
            loop.push_back(pt(b->boundary + i));
        c.clips.push_back(loop);
        c.clipsInverted.push_back((b->textFlags & WQ_CLIP_INVERTED) != 0);
    }
    c.radius = r->radius;
    c.sweep = r->sweep;
    c.closed = r->closed != 0;
    c.filled = r->filled;
    c.hAlign = r->hAlign;
    c.textFlags = r->textFlags;
    c.widthFactor = r->widthFactor;
    if (r->runs)
        c.runs.assign(r->runs, r->runs + r->runCount);
    c.vAlign = r->vAlign;
    c.handle = r->handle;
    c.depth = r->depth;
    c.entityIndex = r->entityIndex;
    static_cast<RecordCollector*>(self)->records.push_back(std::move(c));
    return 0;
}

std::vector<Rec> RecordCollector::ofKind(int kind) const
{
    std::vector<Rec> out;
    for (const Rec& r : records) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

Drawing::Drawing(const QString& path)
{
    WQInitTeigha();
    handle_ = WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), nullptr);
    if (!handle_)
        error_ = QString::fromUtf8(WQDXFLastError());
}

Drawing::~Drawing()
{
    // The handle must be closed while the library is still initialised.
    if (handle_)
        WQDXFClose(handle_);
    WQUnInitTeigha();
}

std::vector<std::pair<QString, int>> Drawing::layouts() const
{
    std::vector<std::pair<QString, int>> out;
    WQDXFEnumLayouts(handle_, layoutCallback, &out);
    return out;
}

std::vector<Rec> Drawing::records(const QString& layout, int32_t* rc, int flags,
                                  const std::vector<int32_t>& filter) const
{
    RecordCollector collector;
    WQDXFRecord buffer;
    const int32_t result =
        WQDXFEnum(handle_, flags, &buffer, &RecordCollector::callback, &collector,
                  reinterpret_cast<const WQChar*>(layout.utf16()), static_cast<int32_t>(filter.size()),
                  filter.empty() ? nullptr : filter.data());
    if (rc)
        *rc = result;
    return collector.records;
}

QString writeTempFile(const QString& name, const QByteArray& content)
{
    // One folder serves all calls and is removed when the static is destroyed at exit. Writing the
    // same name again replaces the earlier content.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    const QString path = QDir(dir->path()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}
