#include "results/GEdoItemsTable_12.h"

#include "model/GCadArcEdo.h"
#include "model/GCadCircleEdo.h"
#include "model/GCadHatchEdo.h"
#include "model/GCadLineEdo.h"
#include "model/GCadModel.h"
#include "model/GCadPointEdo.h"
#include "model/GCadTextEdo.h"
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
#include <QtConcurrent/QtConcurrentMap>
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

// One block of rows: read from the file in turn, then decompressed and made into entities on a worker
// thread. The entities stay the block's until they are handed to their model in file order.
struct GEdoItemsTable_12::Block
{
    GCadModel* model = nullptr;
    int rows = 0;
    QByteArray packed;
    int rc = TableOk;
    int firstId = 0;
    std::vector<int> ids;
    std::vector<ICadEdo*> edos;

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    Block(Block&&) = default;
    Block& operator=(Block&&) = default;
    ~Block() { qDeleteAll(edos); }
};

namespace {

struct Common
{
    int id, layer, colour, lineType, type, state;
};

template <typename T> T* made(const Common& c)
{
    auto* e = new T();
    e->setLayer(c.layer);
    e->setLineType(c.lineType);
    e->setColor(c.colour);
    e->setState(c.state);
    return e;
}

bool readFloats(GBlockReader& r, double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!r.readFloat(v[i]))
            return false;
    return true;
}

ICadEdo* readLine(GBlockReader& r, const Common& c)
{
    double v[4];
    if (!readFloats(r, v, 4))
        return nullptr;
    auto* e = made<GCadLineEdo>(c);
    e->setStartPoint(Point2d(v[0], v[1]));
    e->setEndPoint(Point2d(v[2], v[3]));
    return e;
}

ICadEdo* readArc(GBlockReader& r, const Common& c)
{
    double v[5];
    if (!readFloats(r, v, 5))
        return nullptr;
    auto* e = made<GCadArcEdo>(c);
    e->getCenter() = Point2d(v[0], v[1]);
    e->setRadius(v[2]);
    e->setStartAngle(v[3]);
    e->setEndAngle(v[4]);
    return e;
}

ICadEdo* readCircle(GBlockReader& r, const Common& c)
{
    double v[3];
    if (!readFloats(r, v, 3))
        return nullptr;
    auto* e = made<GCadCircleEdo>(c);
    e->getCenter() = Point2d(v[0], v[1]);
    e->setRadius(v[2]);
    return e;
}

ICadEdo* readText(GBlockReader& r, const Common& c, bool version11)
{
    QString text;
    // Position, width, height, angle, [alignment point,] box corner, width and height.
    double v[11] = {};
    double* box = version11 ? v + 5 : v + 7;
    if (!r.readString(text) || !readFloats(r, v, 5) || (!version11 && !readFloats(r, v + 5, 2)) ||
        !readFloats(r, box, 4))
        return nullptr;
    auto* e = made<GCadTextEdo>(c);
    e->getText() = std::move(text);
    e->getPosition() = Point2d(v[0], v[1]);
    e->setTextWidth(v[2]);
    e->setHeight(v[3]);
    e->setAngle(v[4]);
    e->setTextBox(Box2d(box[0], box[1], box[0] + box[2], box[1] + box[3]));
    // Old files have no alignment point: the box corner stands in for it.
    e->getAlignPoint() = version11 ? Point2d(box[0], box[1]) : Point2d(v[5], v[6]);
    return e;
}

bool readLoops(GBlockReader& r, LoopSet& loops)
{
    int loopCount = 0;
    // Every loop takes at least 2 bytes, every point 8: counts beyond the bytes left are damage.
    if (!r.readInt16(loopCount) || loopCount < 0 || loopCount * 2 > r.remaining())
        return false;
    loops.reserve(size_t(loopCount));
    for (int i = 0; i < loopCount; ++i) {
        int points = 0;
        if (!r.readInt16(points) || points < 0 || qint64(points) * 8 > r.remaining())
            return false;
        auto* loop = new Loop();
        loops.push_back(loop);
        loop->reserve(size_t(points));
        for (int k = 0; k < points; ++k) {
            double x, y;
            if (!r.readFloat(x) || !r.readFloat(y))
                return false;
            loop->emplace_back(x, y);
        }
    }
    return true;
}

ICadEdo* readHatch(GBlockReader& r, const Common& c, bool version11)
{
    auto* loops = new LoopSet();
    if (!readLoops(r, *loops)) {
        FreeLoops(*loops);
        delete loops;
        return nullptr;
    }
    std::unique_ptr<GCadHatchEdo> e(made<GCadHatchEdo>(c));
    e->setLoops(loops);
    if (version11)
        return e.release();
    int patterns = 0;
    // Every pattern record takes 16 bytes.
    if (!r.readInt32(patterns) || patterns < 0 || qint64(patterns) * 16 > r.remaining())
        return nullptr;
    auto& aux = e->getAuxList();
    aux.reserve(size_t(patterns));
    for (int i = 0; i < patterns; ++i) {
        double v[4];
        if (!readFloats(r, v, 4))
            return nullptr;
        aux.emplace_back(v[0], v[1], v[2], v[3]);
    }
    e->setSolid(patterns == 0);
    return e.release();
}

// The entity of a row whose common fields are read, or null when its geometry is short.
ICadEdo* readEntity(GBlockReader& r, const Common& c, bool version11)
{
    switch (c.type) {
    case EdoLine:
        return readLine(r, c);
    case EdoArc:
        return readArc(r, c);
    case EdoCircle:
        return readCircle(r, c);
    case EdoText:
        return readText(r, c, version11);
    case EdoHatch:
        return readHatch(r, c, version11);
    case EdoPoint:
        // Points keep only the common fields.
        return made<GCadPointEdo>(c);
    default:
        return nullptr;
    }
}

} // namespace

bool GEdoItemsTable_12::readRow(GBlockReader& r, Block& block) const
{
    Common c;
    if (!r.readInt32(c.id) || !r.readInt16(c.layer) || !r.readInt32(c.colour) || !r.readByte(c.lineType) ||
        !r.readByte(c.type) || !r.readByte(c.state))
        return false;
    // A polygon row carries the common fields only and no entity can be made of it.
    if (c.type == EdoPolygon)
        return true;
    // An unknown type has no known length; a state outside the known ones is damage as well.
    if (c.type < EdoLine || c.type > EdoPoint || c.state < EdoNotCompared || c.state > EdoChanged)
        return false;
    ICadEdo* edo = readEntity(r, c, m_version11);
    if (!edo)
        return false;
    edo->setModel(block.model);
    block.edos.push_back(edo);
    block.ids.push_back(c.id);
    return true;
}

void GEdoItemsTable_12::buildBlock(Block& block) const
{
    // No block holds more than its rows can fill; a larger stated size is forged.
    const qint64 maxBytes = qMin<qint64>(qint64(block.rows) * kMaxRowBytes, 0x7fffffff);
    GBlockReader r(TableCodec::unpackBlock(block.packed, maxBytes));
    block.packed = QByteArray();
    block.ids.reserve(size_t(block.rows));
    block.edos.reserve(size_t(block.rows));
    for (int i = 0; i < block.rows; ++i) {
        if (!readRow(r, block)) {
            block.rc = TableShortRead;
            return;
        }
    }
}

int GEdoItemsTable_12::readPart(QIODevice* d, qint64 end, GCadModel* model, std::vector<Block>& blocks)
{
    for (;;) {
        Block block;
        block.model = model;
        if (!TableCodec::readInt32(d, block.rows))
            return TableShortRead;
        if (block.rows == -1)
            return TableOk;
        if (block.rows < 1 || block.rows > kBlockRows || d->pos() >= end)
            return TableShortRead;
        if (!TableCodec::readPackedBlock(d, block.packed) || d->pos() > end)
            return TableShortRead;
        blocks.push_back(std::move(block));
    }
}

int GEdoItemsTable_12::read(QIODevice* d, int length)
{
    // The blocks of both drawings are read in turn, then made into entities in parallel; the entities join
    // their models and get their ids in file order, as a row-by-row load would give them. A damaged block
    // fails the load before any entity reaches a model.
    const qint64 end = d->pos() + length;
    std::vector<Block> blocks;
    int rc = readPart(d, end, m_context->loadedModel1, blocks);
    if (rc == TableOk)
        rc = readPart(d, end, m_context->loadedModel2, blocks);
    if (rc != TableOk)
        return rc;
    QtConcurrent::blockingMap(blocks, [this](Block& block) { buildBlock(block); });
    for (const Block& block : blocks)
        if (block.rc != TableOk)
            return block.rc;
    // Ids in file order, as createEdo would have given them row by row; each block numbers its own
    // entities on a worker, so that no thread walks all of them.
    for (Block& block : blocks)
        block.firstId = block.model->takeIds(int(block.edos.size()));
    QtConcurrent::blockingMap(blocks, [](Block& block) {
        int id = block.firstId;
        for (ICadEdo* edo : block.edos)
            edo->setId(id++);
    });
    size_t total = 0;
    for (const Block& block : blocks)
        total += block.edos.size();
    m_context->reserveEdos(total);
    for (GCadModel* model : {m_context->loadedModel1, m_context->loadedModel2}) {
        std::vector<ICadEdo*> edos;
        for (Block& block : blocks) {
            if (block.model != model)
                continue;
            for (size_t i = 0; i < block.edos.size(); ++i)
                m_context->enterEdo(block.ids[i], block.edos[i]);
            if (edos.empty())
                edos.swap(block.edos);
            else
                edos.insert(edos.end(), block.edos.begin(), block.edos.end());
            block.edos.clear();
        }
        model->addNewEdos(std::move(edos));
    }
    return TableOk;
}
