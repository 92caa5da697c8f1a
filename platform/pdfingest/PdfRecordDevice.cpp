#include "PdfRecordDevice.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace contrava::pdfingest {

namespace {

struct RecordDevice
{
    fz_device super;
    PdfRecordSink* sink;
};

PdfRecordSink* sinkOf(fz_device* dev)
{
    return reinterpret_cast<RecordDevice*>(dev)->sink;
}

// ---- paths ----

struct PathBuilder
{
    fz_matrix ctm;
    std::vector<PdfPageRecords::Piece> pieces;
    PdfPageRecords::Piece current;
    fz_point start{0, 0};
    fz_point last{0, 0};
    bool open = false;

    void finishPiece()
    {
        const bool keep =
            current.kind == PDF_PIECE_CURVE ? current.points.size() >= 8 : current.points.size() >= 4;
        if (keep)
            pieces.push_back(current);
        current = PdfPageRecords::Piece();
    }
    void startPiece(int32_t kind, bool continues)
    {
        current.kind = kind;
        current.continues = continues;
        current.closed = false;
    }
    void add(fz_point p)
    {
        current.points.push_back(float(p.x));
        current.points.push_back(float(p.y));
    }
    static bool finite(fz_point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
};

PathBuilder* builderOf(void* arg)
{
    return static_cast<PathBuilder*>(arg);
}

void walkMoveTo(fz_context*, void* arg, float x, float y)
{
    PathBuilder* b = builderOf(arg);
    const fz_point p = fz_transform_point_xy(x, y, b->ctm);
    if (!PathBuilder::finite(p))
        return;
    b->finishPiece();
    b->startPiece(PDF_PIECE_STRAIGHT, false);
    b->add(p);
    b->start = b->last = p;
    b->open = true;
}

// Begins a piece of the given kind at the current point when the current piece is of another kind.
void ensureKind(PathBuilder* b, int32_t kind)
{
    bool continues = false;
    if (b->open) {
        if (b->current.kind == kind)
            return;
        // A piece holding only its moveto point is replaced; anything longer ends and the new one continues
        // it.
        const bool onlyStart = b->current.kind == PDF_PIECE_STRAIGHT && b->current.points.size() == 2;
        continues = onlyStart ? b->current.continues : true;
        if (onlyStart)
            b->current.points.clear();
        else
            b->finishPiece();
    }
    b->startPiece(kind, continues);
    b->open = true;
    if (kind == PDF_PIECE_STRAIGHT)
        b->add(b->last);
}

void walkLineTo(fz_context*, void* arg, float x, float y)
{
    PathBuilder* b = builderOf(arg);
    const fz_point p = fz_transform_point_xy(x, y, b->ctm);
    if (!PathBuilder::finite(p))
        return;
    ensureKind(b, PDF_PIECE_STRAIGHT);
    b->add(p);
    b->last = p;
}

void walkCurveTo(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
{
    PathBuilder* b = builderOf(arg);
    const fz_point c1 = fz_transform_point_xy(x1, y1, b->ctm);
    const fz_point c2 = fz_transform_point_xy(x2, y2, b->ctm);
    const fz_point e = fz_transform_point_xy(x3, y3, b->ctm);
    if (!PathBuilder::finite(c1) || !PathBuilder::finite(c2) || !PathBuilder::finite(e))
        return;
    ensureKind(b, PDF_PIECE_CURVE);
    b->add(b->last);
    b->add(c1);
    b->add(c2);
    b->add(e);
    b->last = e;
}

void walkClosePath(fz_context*, void* arg)
{
    PathBuilder* b = builderOf(arg);
    if (!b->open)
        return;
    b->current.closed = true;
    b->finishPiece();
    b->open = false;
    b->last = b->start;
}

const fz_path_walker kWalker = {walkMoveTo, walkLineTo, walkCurveTo, walkClosePath,
                                nullptr,    nullptr,    nullptr,     nullptr};

// Walks a path into pieces; fz_walk_path only calls the functions above, which do not throw into MuPDF.
bool buildPieces(fz_context* ctx, const fz_path* path, fz_matrix ctm, std::vector<PdfPageRecords::Piece>* out)
{
    try {
        PathBuilder builder;
        builder.ctm = ctm;
        fz_walk_path(ctx, path, &kWalker, &builder);
        builder.finishPiece();
        *out = std::move(builder.pieces);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- colours ----

void convertToRgb(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params, float* rgb)
{
    fz_try(ctx) fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
    fz_catch(ctx)
    {
        rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

uint32_t toBgr(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params)
{
    if (!cs || !color)
        return 0;
    float rgb[3] = {0, 0, 0};
    convertToRgb(ctx, cs, color, params, rgb);
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(rgb[0]) | (byte(rgb[1]) << 8) | (byte(rgb[2]) << 16);
}

void recordPath(fz_context* ctx, fz_device* dev, int32_t type, int32_t paint, uint32_t color,
                const fz_path* path, fz_matrix ctm)
{
    PdfRecordSink* sink = sinkOf(dev);
    std::vector<PdfPageRecords::Piece> pieces;
    try {
        if (path && !buildPieces(ctx, path, ctm, &pieces))
            sink->failed = true;
        sink->records->addPath(type, paint, color, pieces);
    } catch (...) {
        sink->failed = true;
    }
}

void recordPlain(fz_device* dev, int32_t type)
{
    PdfRecordSink* sink = sinkOf(dev);
    try {
        if (type == PDF_ENTITY_BEGIN_CLIP)
            sink->records->addPath(type, 0, 0, {});
        else
            sink->records->addPlain(type, 0);
    } catch (...) {
        sink->failed = true;
    }
}

void fillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float, fz_color_params params)
{
    if (sinkOf(dev)->importFill)
        recordPath(ctx, dev, PDF_ENTITY_PATH, PDF_PAINT_FILL, toBgr(ctx, cs, color, params), path, ctm);
}

void strokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    recordPath(ctx, dev, PDF_ENTITY_PATH, PDF_PAINT_STROKE, toBgr(ctx, cs, color, params), path, ctm);
}

void clipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_rect)
{
    recordPath(ctx, dev, PDF_ENTITY_BEGIN_CLIP, 0, 0, path, ctm);
}

void clipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state*,
                    fz_matrix ctm, fz_rect)
{
    recordPath(ctx, dev, PDF_ENTITY_BEGIN_CLIP, 0, 0, path, ctm);
}

// ---- text ----

float glyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode)
{
    volatile float advance = 0.5f;
    fz_try(ctx) advance = fz_advance_glyph(ctx, font, gid, wmode);
    fz_catch(ctx) advance = 0.5f;
    return advance;
}

float spaceAdvance(fz_context* ctx, fz_font* font)
{
    volatile float advance = 0.25f;
    fz_try(ctx)
    {
        const int gid = fz_encode_character(ctx, font, ' ');
        if (gid > 0)
            advance = fz_advance_glyph(ctx, font, gid, 0);
    }
    fz_catch(ctx) advance = 0.25f;
    return advance > 0 ? advance : 0.25f;
}

void appendUcs(std::u16string* text, int ucs)
{
    if (ucs < 0)
        return;
    const char32_t c = char32_t(ucs);
    *text += QString::fromUcs4(&c, 1).toStdU16String();
}

// A run of glyphs on one baseline with one font, size and angle.
struct TextRun
{
    bool open = false;
    fz_font* font = nullptr;
    fz_point origin{0, 0};
    fz_point axis{1, 0};
    float size = 0, height = 0, angle = 0, end = 0, space = 0;
    std::u16string text;
};

void flushRun(PdfRecordSink* sink, uint32_t color, TextRun* run)
{
    if (run->open && !run->text.empty())
        sink->records->addText(color, run->text, run->origin.x, run->origin.y, run->height, run->angle);
    run->open = false;
    run->text.clear();
}

void recordTextSpans(fz_context* ctx, PdfRecordSink* sink, const fz_text* text, fz_matrix ctm, uint32_t color)
{
    TextRun run;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        const fz_matrix trm = fz_concat(span->trm, ctm);
        const float advanceScale = std::hypot(trm.a, trm.b);
        const float height = std::hypot(trm.c, trm.d);
        const float angle = std::atan2(trm.b, trm.a);
        const fz_point axis =
            advanceScale > 0 ? fz_point{trm.a / advanceScale, trm.b / advanceScale} : fz_point{1, 0};
        const float space = spaceAdvance(ctx, span->font) * advanceScale;
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            if (item.gid < 0) { // further characters of a ligature
                if (run.open)
                    appendUcs(&run.text, item.ucs);
                continue;
            }
            const fz_point p = fz_transform_point_xy(item.x, item.y, ctm);
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            bool joins =
                run.open && sink->textMode == 2 && std::fabs(run.size - advanceScale) <= 1e-3f * run.size &&
                std::fabs(run.height - height) <= 1e-3f * run.height && std::fabs(run.angle - angle) <= 1e-3f;
            if (joins) {
                const float dx = p.x - run.origin.x, dy = p.y - run.origin.y;
                const float along = dx * run.axis.x + dy * run.axis.y;
                const float across = -dx * run.axis.y + dy * run.axis.x;
                // Glyphs of another font join only where they go straight on, as a symbol that the text's
                // own font lacks does when the writer shows it with a second font; with the same font a
                // gap up to a space's width still joins.
                const float reach = run.font == span->font ? run.space : 0.1f * run.height;
                joins = std::fabs(across) <= 0.05f * run.height && std::fabs(along - run.end) <= reach;
            }
            if (!joins) {
                flushRun(sink, color, &run);
                run.open = true;
                run.font = span->font;
                run.origin = p;
                run.axis = axis;
                run.size = advanceScale;
                run.height = height;
                run.angle = angle;
                run.space = space;
                run.end = 0;
            }
            const float dx = p.x - run.origin.x, dy = p.y - run.origin.y;
            run.end = dx * run.axis.x + dy * run.axis.y +
                      glyphAdvance(ctx, span->font, item.gid, span->wmode) * advanceScale;
            appendUcs(&run.text, item.ucs);
        }
    }
    flushRun(sink, color, &run);
}

void recordText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, uint32_t color)
{
    PdfRecordSink* sink = sinkOf(dev);
    if (sink->textMode == 0)
        return;
    try {
        recordTextSpans(ctx, sink, text, ctm, color);
    } catch (...) {
        sink->failed = true;
    }
}

void fillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float, fz_color_params params)
{
    recordText(ctx, dev, text, ctm, toBgr(ctx, cs, color, params));
}

void strokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    recordText(ctx, dev, text, ctm, toBgr(ctx, cs, color, params));
}

void clipText(fz_context*, fz_device* dev, const fz_text*, fz_matrix, fz_rect)
{
    recordPlain(dev, PDF_ENTITY_BEGIN_CLIP);
}

void clipStrokeText(fz_context*, fz_device* dev, const fz_text*, const fz_stroke_state*, fz_matrix, fz_rect)
{
    recordPlain(dev, PDF_ENTITY_BEGIN_CLIP);
}

void clipImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_rect)
{
    recordPlain(dev, PDF_ENTITY_BEGIN_CLIP);
}

void popClip(fz_context*, fz_device* dev)
{
    recordPlain(dev, PDF_ENTITY_END_CLIP);
}

// A soft mask is popped by pop_clip like a clip; its begin is recorded when the mask is complete.
void endMask(fz_context*, fz_device* dev)
{
    recordPlain(dev, PDF_ENTITY_BEGIN_CLIP);
}

void fillShade(fz_context*, fz_device* dev, fz_shade*, fz_matrix, float, fz_color_params)
{
    recordPlain(dev, PDF_ENTITY_IMAGE);
}

void fillImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params)
{
    recordPlain(dev, PDF_ENTITY_IMAGE);
}

void fillImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_colorspace*, const float*, float,
                   fz_color_params)
{
    recordPlain(dev, PDF_ENTITY_IMAGE);
}

void beginLayer(fz_context*, fz_device* dev, const char* name)
{
    PdfRecordSink* sink = sinkOf(dev);
    try {
        sink->records->beginLayer(QString::fromUtf8(name ? name : "").toStdU16String());
    } catch (...) {
        sink->failed = true;
    }
}

void endLayer(fz_context*, fz_device* dev)
{
    sinkOf(dev)->records->endLayer();
}

} // namespace

fz_device* newRecordDevice(fz_context* ctx, PdfRecordSink* sink)
{
    auto* dev = fz_new_derived_device(ctx, RecordDevice);
    dev->sink = sink;
    dev->super.fill_path = fillPath;
    dev->super.stroke_path = strokePath;
    dev->super.clip_path = clipPath;
    dev->super.clip_stroke_path = clipStrokePath;
    dev->super.fill_text = fillText;
    dev->super.stroke_text = strokeText;
    dev->super.clip_text = clipText;
    dev->super.clip_stroke_text = clipStrokeText;
    dev->super.fill_shade = fillShade;
    dev->super.fill_image = fillImage;
    dev->super.fill_image_mask = fillImageMask;
    dev->super.clip_image_mask = clipImageMask;
    dev->super.pop_clip = popClip;
    dev->super.end_mask = endMask;
    dev->super.begin_layer = beginLayer;
    dev->super.end_layer = endLayer;
    return &dev->super;
}

} // namespace contrava::pdfingest
