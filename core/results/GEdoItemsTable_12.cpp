#include "results/GEdoItemsTable_12.h"

#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GBlockBuffer.h"
#include "results/GBlockReader.h"
#include "results/GDifferProject.h"
#include "results/GProjectContext.h"
#include "results/GTableCodec.h"

#include <QIODevice>
#include <memory>

using namespace HarlDiffer;

namespace {

const int kBlockRows = 100000;
// The smallest row: id, layer, colour, line type, type, state.
const qint64 kMinRowBytes = 4 + 2 + 4 + 1 + 1 + 1;
// The largest row is a hatch of 32767 loops of 32767 points: far beyond any block, so the bound
// that matters is the block's own compressed size.
const qint64 kMaxRowBytes = kMinRowBytes + 2 + 32767LL * (2 + 32767LL * 8) + 4 + 16LL * 0x7fffffff;

bool fitsInt16(size_t n)
{
    return n <= 32767;
}

} // namespace

GEdoItemsTable_12::GEdoItemsTable_12(GProjectContext* context) : GFileTable(4), m_context(context) {}

QString GEdoItemsTable_12::describe(ICadEdo* edo)
{
    return QStringLiteral("entity %1 (type %2) of %3")
        .arg(edo->getId())
        .arg(edo->getType())
        .arg(edo->getModel() ? edo->getModel()->getFileName() : QString());
}

int GEdoItemsTable_12::appendRow(GBlockBuffer& b, ICadEdo* edo)
{
    const int layer = edo->getLayer();
    if (layer < -32768 || layer > 32767) {
        m_context->errorDetail = describe(edo) + QStringLiteral(": layer id %1").arg(layer);
        return TableValueTooLarge;
    }
    b.appendInt32(m_context->idOf(edo));
    b.appendInt16(qint16(layer));
    b.appendInt32(edo->getColor());
    b.appendByte(quint8(edo->getLineType()));
    b.appendByte(quint8(edo->getType()));
    b.appendByte(quint8(edo->getState()));
    switch (edo->getType()) {
    case EdoLine: {
        auto* e = dynamic_cast<ICadLineEdo*>(edo);
        b.appendFloat(e->getStartPoint().x);
        b.appendFloat(e->getStartPoint().y);
        b.appendFloat(e->getEndPoint().x);
        b.appendFloat(e->getEndPoint().y);
        break;
    }
    case EdoArc: {
        auto* e = dynamic_cast<ICadArcEdo*>(edo);
        b.appendFloat(e->getCenter().x);
        b.appendFloat(e->getCenter().y);
        b.appendFloat(e->getRadius());
        b.appendFloat(e->getStartAngle());
        b.appendFloat(e->getEndAngle());
        break;
    }
    case EdoCircle: {
        auto* e = dynamic_cast<ICadCircleEdo*>(edo);
        b.appendFloat(e->getCenter().x);
        b.appendFloat(e->getCenter().y);
        b.appendFloat(e->getRadius());
        break;
    }
    case EdoText:
        return appendText(b, edo);
    case EdoHatch:
        return appendHatch(b, edo);
    default:
        break;
    }
    return TableOk;
}

int GEdoItemsTable_12::appendText(GBlockBuffer& b, ICadEdo* edo)
{
    auto* e = dynamic_cast<ICadTextEdo*>(edo);
    if (!b.appendString(e->getText())) {
        m_context->errorDetail =
            describe(edo) + QStringLiteral(": a text of %1 characters").arg(e->getText().size());
        return TableValueTooLarge;
    }
    b.appendFloat(e->getPosition().x);
    b.appendFloat(e->getPosition().y);
    b.appendFloat(e->getTextWidth());
    b.appendFloat(e->getHeight());
    b.appendFloat(e->getAngle());
    b.appendFloat(e->getAlignPoint().x);
    b.appendFloat(e->getAlignPoint().y);
    const Box2d box = edo->getBox();
    b.appendFloat(box.minx);
    b.appendFloat(box.miny);
    b.appendFloat(box.width());
    b.appendFloat(box.height());
    return TableOk;
}

int GEdoItemsTable_12::appendHatch(GBlockBuffer& b, ICadEdo* edo)
{
    auto* e = dynamic_cast<ICadHatchEdo*>(edo);
    const LoopSet* loops = e->getLoops();
    const size_t loopCount = loops ? loops->size() : 0;
    bool fits = fitsInt16(loopCount);
    for (size_t i = 0; fits && i < loopCount; ++i)
        fits = fitsInt16((*loops)[i]->size());
    if (!fits) {
        m_context->errorDetail =
            describe(edo) + QStringLiteral(": more than 32767 loops or points in a loop");
        return TableValueTooLarge;
    }
    b.appendInt16(qint16(loopCount));
    for (size_t i = 0; i < loopCount; ++i) {
        const Loop& loop = *(*loops)[i];
        b.appendInt16(qint16(loop.size()));
        for (const Point2d& p : loop) {
            b.appendFloat(p.x);
            b.appendFloat(p.y);
        }
    }
    const auto& aux = e->getAuxList();
    b.appendInt32(qint32(aux.size()));
    for (const CurveSegment& s : aux) {
        b.appendFloat(s.start.x);
        b.appendFloat(s.start.y);
        b.appendFloat(s.end.x);
        b.appendFloat(s.end.y);
    }
    return TableOk;
}

int GEdoItemsTable_12::writePart(QIODevice* d, ICadModel* model, bool changedOnly)
{
    GBlockBuffer buffer;
    int rows = 0;
    const auto flush = [&]() -> int {
        if (!TableCodec::writeInt32(d, rows) || TableCodec::writeCompressedBlock(d, buffer) != TableOk)
            return TableShortRead;
        buffer.clear();
        rows = 0;
        return TableOk;
    };
    std::unique_ptr<ICadEdoIterator> it(model ? model->createIterator() : nullptr);
    while (it && it->moveNext()) {
        ICadEdo* edo = it->current();
        if (!edo || (changedOnly && (edo->getState() == EdoNotCompared || edo->getState() == EdoSame)))
            continue;
        const int rc = appendRow(buffer, edo);
        if (rc != TableOk)
            return rc;
        if (++rows == kBlockRows && flush() != TableOk)
            return TableShortRead;
    }
    if (rows > 0 && flush() != TableOk)
        return TableShortRead;
    return TableCodec::writeInt32(d, -1) ? TableOk : TableShortRead;
}

int GEdoItemsTable_12::write(QIODevice* d)
{
    const int rc = writePart(d, m_context->project->getModel1(), false);
    return rc != TableOk ? rc : writePart(d, m_context->project->getModel2(), true);
}

bool GEdoItemsTable_12::readText(GBlockReader& r, ICadEdo* edo)
{
    auto* e = dynamic_cast<ICadTextEdo*>(edo);
    double px, py, width, height, angle, ax = 0, ay = 0, bx, by, bw, bh;
    if (!r.readString(e->getText()) || !r.readFloat(px) || !r.readFloat(py) || !r.readFloat(width) ||
        !r.readFloat(height) || !r.readFloat(angle))
        return false;
    if (!m_version11 && (!r.readFloat(ax) || !r.readFloat(ay)))
        return false;
    if (!r.readFloat(bx) || !r.readFloat(by) || !r.readFloat(bw) || !r.readFloat(bh))
        return false;
    e->getPosition() = Point2d(px, py);
    e->setTextWidth(width);
    e->setHeight(height);
    e->setAngle(angle);
    e->setTextBox(Box2d(bx, by, bx + bw, by + bh));
    // Old files have no alignment point: the box corner stands in for it.
    e->getAlignPoint() = m_version11 ? Point2d(bx, by) : Point2d(ax, ay);
    return true;
}

bool GEdoItemsTable_12::readHatch(GBlockReader& r, ICadEdo* edo)
{
    auto* e = dynamic_cast<ICadHatchEdo*>(edo);
    int loopCount = 0;
    // Every loop takes at least 2 bytes, every point 8, every pattern record 16: counts beyond
    // the bytes left are damage.
    if (!r.readInt16(loopCount) || loopCount < 0 || loopCount * 2 > r.remaining())
        return false;
    auto* loops = new LoopSet();
    bool ok = true;
    for (int i = 0; ok && i < loopCount; ++i) {
        int points = 0;
        ok = r.readInt16(points) && points >= 0 && qint64(points) * 8 <= r.remaining();
        if (!ok)
            break;
        auto* loop = new Loop();
        loop->reserve(size_t(points));
        for (int k = 0; ok && k < points; ++k) {
            double x, y;
            ok = r.readFloat(x) && r.readFloat(y);
            loop->emplace_back(x, y);
        }
        loops->push_back(loop);
    }
    if (!ok) {
        FreeLoops(*loops);
        delete loops;
        return false;
    }
    e->setLoops(loops);
    if (m_version11)
        return true;
    int patterns = 0;
    if (!r.readInt32(patterns) || patterns < 0 || qint64(patterns) * 16 > r.remaining())
        return false;
    auto& aux = e->getAuxList();
    aux.clear();
    for (int i = 0; i < patterns; ++i) {
        double x1, y1, x2, y2;
        if (!r.readFloat(x1) || !r.readFloat(y1) || !r.readFloat(x2) || !r.readFloat(y2))
            return false;
        aux.emplace_back(x1, y1, x2, y2);
    }
    e->setSolid(patterns == 0);
    return true;
}

bool GEdoItemsTable_12::readGeometry(GBlockReader& r, ICadEdo* edo)
{
    double v[5];
    switch (edo->getType()) {
    case EdoLine: {
        if (!r.readFloat(v[0]) || !r.readFloat(v[1]) || !r.readFloat(v[2]) || !r.readFloat(v[3]))
            return false;
        auto* e = dynamic_cast<ICadLineEdo*>(edo);
        e->setStartPoint(Point2d(v[0], v[1]));
        e->setEndPoint(Point2d(v[2], v[3]));
        return true;
    }
    case EdoArc: {
        for (double& x : v)
            if (!r.readFloat(x))
                return false;
        auto* e = dynamic_cast<ICadArcEdo*>(edo);
        e->getCenter() = Point2d(v[0], v[1]);
        e->setRadius(v[2]);
        e->setStartAngle(v[3]);
        e->setEndAngle(v[4]);
        return true;
    }
    case EdoCircle: {
        if (!r.readFloat(v[0]) || !r.readFloat(v[1]) || !r.readFloat(v[2]))
            return false;
        auto* e = dynamic_cast<ICadCircleEdo*>(edo);
        e->getCenter() = Point2d(v[0], v[1]);
        e->setRadius(v[2]);
        return true;
    }
    case EdoText:
        return readText(r, edo);
    case EdoHatch:
        return readHatch(r, edo);
    default:
        return true;
    }
}

int GEdoItemsTable_12::readRow(GBlockReader& r, GCadModel* model)
{
    int id, layer, colour, lineType, type, state;
    if (!r.readInt32(id) || !r.readInt16(layer) || !r.readInt32(colour) || !r.readByte(lineType) ||
        !r.readByte(type) || !r.readByte(state))
        return TableShortRead;
    // A polygon row carries the common fields only and no entity can be made of it.
    if (type == EdoPolygon)
        return TableOk;
    // An unknown type has no known length; a state outside the known ones is damage as well.
    if (type < EdoLine || type > EdoPoint || state < EdoNotCompared || state > EdoChanged)
        return TableShortRead;
    ICadEdo* edo = model->getCreator()->createEdo(type);
    if (!edo)
        return TableShortRead;
    std::unique_ptr<ICadEdo> guard(edo);
    edo->setLayer(layer);
    edo->setLineType(lineType);
    edo->setColor(colour);
    edo->setState(state);
    if (!readGeometry(r, edo))
        return TableShortRead;
    model->addEdo(guard.release());
    m_context->enterEdo(id, edo);
    return TableOk;
}

int GEdoItemsTable_12::readPart(QIODevice* d, qint64 end, GCadModel* model)
{
    for (;;) {
        int rows = 0;
        if (!TableCodec::readInt32(d, rows))
            return TableShortRead;
        if (rows == -1)
            return TableOk;
        if (rows < 1 || rows > kBlockRows || d->pos() >= end)
            return TableShortRead;
        // No block holds more than its rows can fill; a larger stated size is forged.
        const qint64 maxBytes = qint64(rows) * kMaxRowBytes;
        std::unique_ptr<GBlockReader> r(
            TableCodec::readCompressedBlock(d, qMin<qint64>(maxBytes, 0x7fffffff)));
        if (!r || d->pos() > end)
            return TableShortRead;
        for (int i = 0; i < rows; ++i) {
            const int rc = readRow(*r, model);
            if (rc != TableOk)
                return rc;
        }
    }
}

int GEdoItemsTable_12::read(QIODevice* d, int length)
{
    const qint64 end = d->pos() + length;
    const int rc = readPart(d, end, m_context->loadedModel1);
    return rc != TableOk ? rc : readPart(d, end, m_context->loadedModel2);
}
