#pragma once

#include "HarlLibExport.h"

#include "PdfIngest.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"

#include <QString>

#include <cstdint>
#include <vector>

class ICadEdo;
class ICadLayers;
class ICadModel;

// A vertex of one subpath: a point with the bulge of the arc that starts there (0: a straight piece).
struct PdfPathVertex
{
    HarlDiffer::Point2d point;
    double bulge = 0.0;
    bool hasBulge = false;
};

// Turns the records of one page into entities of a model: the state of one enumeration (model, shared
// layers, scale and the stack of clip regions).
class HARLLIB_EXPORT GPdfImportContext
{
public:
    GPdfImportContext(ICadModel* model, ICadLayers* sharedLayers, double scale);
    ~GPdfImportContext();
    GPdfImportContext(const GPdfImportContext&) = delete;
    GPdfImportContext& operator=(const GPdfImportContext&) = delete;

    // The library's entity callback; userData is the context.
    static bool onEntity(const PdfEntity* entity, void* userData);
    void handle(const PdfEntity& entity);

    // The bulge of the circular arc that a cubic Bézier group follows within 5 % of its radius.
    static bool fitArc(const HarlDiffer::Point2d p[4], double* bulge);
    // Appends the vertices of one piece; arcs are tried only when tryArcs is set.
    static void appendVertices(const PdfPathPiece& piece, bool tryArcs, std::vector<PdfPathVertex>& out);

    int clipDepth() const { return int(m_clips.size()); }

private:
    // One entry per begin clip; an entry that does not clip keeps the region below it.
    struct ClipEntry
    {
        bool clips = false;
        HarlDiffer::LoopSet loops;
    };

    const HarlDiffer::LoopSet* activeClip() const;
    void setCommon(ICadEdo* edo, const PdfEntity& entity);
    int layerId(const PdfWChar* name);
    void stroke(const PdfEntity& entity);
    void fill(const PdfEntity& entity);
    void text(const PdfEntity& entity);
    void beginClip(const PdfEntity& entity);
    void endClip();
    void emitPolyline(const PdfEntity& entity, const std::vector<PdfPathVertex>& vertices, bool closed);
    void emitSegment(const PdfEntity& entity, const PdfPathVertex& a, const PdfPathVertex& b);
    void emitLine(const PdfEntity& entity, const HarlDiffer::Point2d& a, const HarlDiffer::Point2d& b);
    void emitArc(const PdfEntity& entity, const PdfPathVertex& a, const PdfPathVertex& b);
    bool pathLoops(const PdfEntity& entity, HarlDiffer::LoopSet& loops) const;

    ICadModel* m_model;
    ICadLayers* m_sharedLayers;
    double m_scale;
    std::vector<ClipEntry*> m_clips;
};
