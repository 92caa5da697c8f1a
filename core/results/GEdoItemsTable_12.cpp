#include "results/GEdoItemsTable_12.h"

#include "model/GCadArcEdo.h"
#include "model/GCadCircleEdo.h"
#include "model/GCadHatchEdo.h"
#include "model/GCadLineEdo.h"
#include "model/GCadModel.h"
#include "model/GCadPointEdo.h"
#include "model/GCadTextEdo.h"
#include "model/GPoolMap.h"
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
#include <climits>
#include <memory>
#include <mutex>

using namespace HarlDiffer;

namespace {

const int kBlockRows = 100000;
// What splitPart gives for a damaged frame.
const size_t kBadPart = size_t(-1);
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

// The rows of one drawing: one place per row for its entity (null for a row that makes none) and for its
// id in the file. Each block fills its own range of places, so the workers never share a place.
struct GEdoItemsTable_12::Part
{
    GCadModel* model = nullptr;
    // The model id of the first entity, were no row skipped.
    int firstId = 0;
    std::vector<ICadEdo*> edos;
    // The part's range of the load's scratch list.
    int* fileIds = nullptr;

    Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    ~Part() { qDeleteAll(edos); }
};

// One block of rows, its compressed bytes still in the table's body.
struct GEdoItemsTable_12::Block
{
    Part* part = nullptr;
    int rows = 0;
    // Where its rows go in the part's lists.
    size_t first = 0;
    const char* packed = nullptr;
    int packedSize = 0;
    int rc = TableOk;
    int made = 0;
    int largestId = INT_MIN;
};

namespace {

// The working memory of a load: the table's body as read and the file id of each row. It is kept from one
// load to the next (up to kKeptScratchBytes): on some systems taking tens of megabytes of fresh pages
// costs more than the load's own work. Loads at the same time each get their own.
struct Scratch
{
    QByteArray body;
    std::vector<int> fileIds;
};

const size_t kKeptScratchBytes = size_t(64) << 20;
// The most a worker keeps for decompressed rows between blocks.
const int kKeptPlainBytes = 16 << 20;

std::mutex& scratchLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<Scratch>& keptScratch()
{
    static std::unique_ptr<Scratch> kept;
    return kept;
}

std::unique_ptr<Scratch> takeScratch()
{
    std::lock_guard<std::mutex> guard(scratchLock());
    std::unique_ptr<Scratch> s = std::move(keptScratch());
    return s ? std::move(s) : std::make_unique<Scratch>();
}

// Gives the scratch back for the next load when it is not too large.
struct ScratchReturn
{
    std::unique_ptr<Scratch> scratch;
    ~ScratchReturn()
    {
        if (size_t(scratch->body.capacity()) + scratch->fileIds.capacity() * sizeof(int) > kKeptScratchBytes)
            return;
        std::lock_guard<std::mutex> guard(scratchLock());
        keptScratch() = std::move(scratch);
    }
};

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

bool GEdoItemsTable_12::readRow(GBlockReader& r, Part& part, size_t at, int& made, int& largestId) const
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
    edo->setModel(part.model);
    edo->setId(part.firstId + int(at));
    part.edos[at] = edo;
    part.fileIds[at] = c.id;
    ++made;
    largestId = qMax(largestId, c.id);
    return true;
}

void GEdoItemsTable_12::buildBlock(Block& block) const
{
    // No block holds more than its rows can fill; a larger stated size is forged.
    const qint64 maxBytes = qMin<qint64>(qint64(block.rows) * kMaxRowBytes, 0x7fffffff);
    // Each worker decompresses into the same memory block after block: fresh pages for every block
    // would cost more than decompressing into them.
    static thread_local QByteArray t_plain;
    TableCodec::unpackBlockInto(QByteArray::fromRawData(block.packed, block.packedSize), t_plain, maxBytes);
    GBlockReader r(t_plain);
    for (int i = 0; i < block.rows && block.rc == TableOk; ++i) {
        if (!readRow(r, *block.part, block.first + size_t(i), block.made, block.largestId))
            block.rc = TableShortRead;
    }
    // An unusually large block's memory is not kept.
    if (t_plain.capacity() > kKeptPlainBytes) {
        r = GBlockReader();
        t_plain = QByteArray();
    }
}

size_t GEdoItemsTable_12::splitPart(GBlockReader& body, Part& part, std::vector<Block>& blocks)
{
    size_t rows = 0;
    for (;;) {
        Block block;
        block.part = &part;
        block.first = rows;
        if (!body.readInt32(block.rows))
            return kBadPart;
        if (block.rows == -1)
            break;
        if (block.rows < 1 || block.rows > kBlockRows || body.remaining() == 0 ||
            !body.readInt32(block.packedSize) || !body.readView(block.packedSize, block.packed))
            return kBadPart;
        rows += size_t(block.rows);
        blocks.push_back(block);
    }
    // Every place is written by its block or stays null.
    part.firstId = part.model->takeIds(0);
    part.edos.resize(rows, nullptr);
    return rows;
}

int GEdoItemsTable_12::read(QIODevice* d, int length)
{
    // The body is read at once; the blocks of both drawings are then decompressed and made into entities
    // in parallel. The entities join their models and get their ids in file order, as a row-by-row load
    // would give them. A damaged block fails the load before any entity reaches a model.
    if (length < 0 || (!d->isSequential() && length > d->size() - d->pos()))
        return TableShortRead;
    ScratchReturn scratch{takeScratch()};
    QByteArray& bytes = scratch.scratch->body;
    bytes.reserve(length);
    bytes.resize(length);
    if (d->read(bytes.data(), length) != length)
        return TableShortRead;
    GBlockReader body(bytes);
    Part parts[2];
    parts[0].model = m_context->loadedModel1;
    parts[1].model = m_context->loadedModel2;
    std::vector<Block> blocks;
    size_t rows = 0;
    for (Part& part : parts) {
        const size_t partRows = splitPart(body, part, blocks);
        if (partRows == kBadPart)
            return TableShortRead;
        rows += partRows;
    }
    // Bytes after the second part: the body is not what its length says.
    if (body.remaining() != 0)
        return TableShortRead;
    std::vector<int>& fileIds = scratch.scratch->fileIds;
    fileIds.resize(rows);
    parts[0].fileIds = fileIds.data();
    parts[1].fileIds = fileIds.data() + parts[0].edos.size();
    poolMap(blocks, [this](Block& block) { buildBlock(block); });
    int largestId = INT_MIN;
    for (const Block& block : blocks) {
        if (block.rc != TableOk)
            return block.rc;
        largestId = qMax(largestId, block.largestId);
    }
    size_t total = 0;
    for (Part& part : parts)
        total += numberPart(part, blocks);
    m_context->reserveEdos(total, largestId);
    for (Part& part : parts) {
        for (size_t i = 0; i < part.edos.size(); ++i)
            if (part.edos[i])
                m_context->enterEdo(part.fileIds[i], part.edos[i]);
        part.model->addNewEdos(std::move(part.edos));
        part.edos.clear();
    }
    return TableOk;
}

size_t GEdoItemsTable_12::numberPart(Part& part, const std::vector<Block>& blocks)
{
    size_t made = 0;
    for (const Block& block : blocks)
        made += block.part == &part ? size_t(block.made) : 0;
    // The workers numbered the entities as if every row made one: right unless a row was skipped.
    const int first = part.model->takeIds(int(made));
    if (first != part.firstId || made != part.edos.size()) {
        int id = first;
        for (ICadEdo* edo : part.edos)
            if (edo)
                edo->setId(id++);
    }
    return made;
}
