#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/CurveSegment.h"
#include "geometry/LoopSet.h"

#include "WQCADImporter.h"

#include <QPolygonF>
#include <QSet>
#include <QString>
#include <QVector>

#include <vector>

class GCadTextEdo;
class ICadEdo;
class ICadLayers;
class ICadModel;
class ICadTextEdo;

// Turns the CAD importer's entity records into lines, arcs, circles, texts and hatches of a model. One
// converter is the user data of one enumeration; the library calls onRecord for every record.
class HARLLIB_EXPORT GCadRecordConverter
{
public:
    // sharedLayers (may be null): a new layer takes the id of its same-named layer there. Neither is owned.
    GCadRecordConverter(ICadModel* model, ICadLayers* sharedLayers);
    GCadRecordConverter(const GCadRecordConverter&) = delete;
    GCadRecordConverter& operator=(const GCadRecordConverter&) = delete;

    // The entity callback; userData is the converter. Returns 0 to go on, non-zero only when the conversion
    // itself failed (out of memory), which stops the enumeration.
    static int32_t onRecord(WQDXFRecord* record, void* userData);

    // Converts one record. Its colour is rewritten in place to 0x00RRGGBB, whatever the kind.
    void convert(WQDXFRecord& record);

    // Records that were skipped because their counts or pointers do not hold together.
    int skippedRecords() const { return m_skipped; }
    // The conversion threw; the model holds what was converted before.
    bool failed() const { return m_failed; }

private:
    struct ClipRegion;

    void convertLine(const WQDXFRecord& r, const ClipRegion* clip);
    void convertQuad(const WQDXFRecord& r, const ClipRegion* clip);
    void convertCircle(const WQDXFRecord& r, const ClipRegion* clip);
    void convertArc(const WQDXFRecord& r, const ClipRegion* clip);
    void convertPolyline(const WQDXFRecord& r, const ClipRegion* clip);
    void convertMergedPolyline(const WQDXFRecord& r, const ClipRegion* clip);
    // The box of all a polyline may cover: its vertices, its bulges' arcs and its width.
    static HarlDiffer::Box2d reachBox(const WQDXFRecord& r);
    // The filled outline of each segment of a polyline with widths (cut to the clip region), by segment
    // index; empty when it has no width.
    static std::vector<QVector<QPolygonF>> widthOutlines(const WQDXFRecord& r, const ClipRegion* clip);
    void convertText(const WQDXFRecord& r, const ClipRegion* clip);
    // Gives a text crossing the border of the clip region's shown area that area to be cut at; false when
    // nothing of it is shown.
    static bool clipText(ICadTextEdo* text, const ClipRegion& clip);
    // A Fit or Aligned text's second point, the mirroring flags and the runs of an MTEXT line.
    static void setTextStyle(GCadTextEdo* t, const WQDXFRecord& r);
    void convertPatternHatch(const WQDXFRecord& r, const ClipRegion* clip);
    void convertFilledArea(const WQDXFRecord& r, const ClipRegion* clip);

    // Emits a segment: its clipped pieces with a clip region (may be null), else one line or arc.
    // Zero-length segments are dropped.
    void emitSegment(const WQDXFRecord& r, const HarlDiffer::CurveSegment& seg, const ClipRegion* clip);
    void emitLineOrArc(const WQDXFRecord& r, const HarlDiffer::CurveSegment& seg);
    // Gives the entity the width outline of the segment being emitted, if any.
    template <class Edo> void takeWidthOutline(Edo* edo);
    // Layer, colour and line type of the record.
    void setCommon(ICadEdo* edo, const WQDXFRecord& r);
    int layerId(const WQChar* name);
    bool readHatchLoops(const WQDXFRecord& r, HarlDiffer::LoopSet& loops);

    ICadModel* m_model;
    ICadLayers* m_sharedLayers;
    // Records mostly come in runs on one layer: the last name looked up and its id.
    // Layers the drawing has off or frozen, named by the importer's layer pass: their entities are read
    // and compared, and the layer starts hidden.
    QSet<QString> m_hiddenLayers;
    QString m_lastLayerName;
    int m_lastLayerId = 0;
    bool m_hasLastLayer = false;
    // The width outline of the polyline segment being emitted; taken by the first entity made of it.
    QVector<QPolygonF> m_widthOutline;
    int m_skipped = 0;
    bool m_failed = false;
};
