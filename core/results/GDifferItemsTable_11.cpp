#include "results/GDifferItemsTable_11.h"

#include "results/GBlockReader.h"
#include "results/GDifferItems.h"
#include "results/GDifferProject.h"
#include "results/GProjectContext.h"
#include "results/GTableCodec.h"
#include "results/IDifferItem.h"

#include <QIODevice>
#include <memory>

using namespace TableCodec;

namespace {
// id, parent, two counts, type, colour, checked, three empty strings.
const qint64 kMinItemBytes = 4 * 6 + 1 + 3 * 2;
} // namespace

GDifferItemsTable_11::GDifferItemsTable_11(GProjectContext* context) : GFileTable(2), m_context(context) {}

int GDifferItemsTable_11::write(QIODevice* d)
{
    GDifferItems* items = m_context->project->getDifferItems();
    int count = 0;
    items->forEach(nullptr, [&count](IDifferItem*) {
        ++count;
        return true;
    });
    if (!writeInt32(d, count))
        return TableShortRead;
    int rc = TableOk;
    items->forEach(nullptr, [&](IDifferItem* item) {
        rc = writeItem(d, item);
        return rc == TableOk;
    });
    return rc;
}

int GDifferItemsTable_11::writeItem(QIODevice* d, IDifferItem* item)
{
    for (const QString* s : {&item->getCreateTime(), &item->getCreator(), &item->getRemark()}) {
        if (!stringFits(*s)) {
            m_context->errorDetail = QStringLiteral("difference item %1: a text of %2 characters")
                                         .arg(m_context->idOf(item))
                                         .arg(s->size());
            return TableValueTooLarge;
        }
    }
    GProjectContext& c = *m_context;
    bool ok = writeInt32(d, c.idOf(item)) && writeInt32(d, c.idOf(item->getParent()));
    ok = ok && writeInt32(d, item->getEdo1Count());
    for (int i = 0; ok && i < item->getEdo1Count(); ++i)
        ok = writeInt32(d, c.idOf(item->getEdo1(i)));
    ok = ok && writeInt32(d, item->getEdo2Count());
    for (int i = 0; ok && i < item->getEdo2Count(); ++i)
        ok = writeInt32(d, c.idOf(item->getEdo2(i)));
    ok = ok && writeInt32(d, item->getType()) && writeInt32(d, item->getColor()) &&
         writeByte(d, item->isChecked() ? 1 : 0) && writeString(d, item->getCreateTime()) &&
         writeString(d, item->getCreator()) && writeString(d, item->getRemark());
    return ok ? TableOk : TableShortRead;
}

int GDifferItemsTable_11::read(QIODevice* d, int length)
{
    // The body is read at once and parsed in memory: an item is a dozen small fields, and a read from
    // the file for each would cost more than making the item.
    if (length < 0 || (!d->isSequential() && length > d->size() - d->pos()))
        return TableShortRead;
    GBlockReader body(d->read(length));
    int count = 0;
    if (body.size() != length || !body.readInt32(count) || count < 0 ||
        qint64(count) * kMinItemBytes > body.remaining())
        return TableShortRead;
    GDifferItems* items = m_context->loadedItems;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        int parentId = 0;
        if (!body.readInt32(id) || !body.readInt32(parentId))
            return TableShortRead;
        IDifferItem* item = items->createItem();
        // A parent that names no item read before: the item goes to the top level.
        IDifferItem* parent = parentId != 0 ? m_context->itemOf(parentId) : nullptr;
        if (parent)
            parent->addChild(item);
        else
            items->addItem(item);
        m_context->enterItem(id, item);
        const int rc = readItem(body, item);
        if (rc != TableOk)
            return rc;
    }
    // Bytes after the last item: the body is not what its length says.
    return body.remaining() == 0 ? TableOk : TableShortRead;
}

int GDifferItemsTable_11::readItem(GBlockReader& body, IDifferItem* item)
{
    for (int drawing = 1; drawing <= 2; ++drawing) {
        int n = 0;
        if (!body.readInt32(n) || n < 0 || qint64(n) * 4 > body.remaining())
            return TableShortRead;
        for (int k = 0; k < n; ++k) {
            int id = 0;
            if (!body.readInt32(id))
                return TableShortRead;
            // Ids of entities the file leaves out (drawing-2 entities found the same) are skipped.
            ICadEdo* edo = m_context->edoOf(id);
            if (edo && drawing == 1)
                item->addEdo1(edo);
            else if (edo)
                item->addEdo2(edo);
        }
    }
    int type = 0;
    int colour = 0;
    int checked = 0;
    if (!body.readInt32(type) || !body.readInt32(colour) || !body.readByte(checked) ||
        !body.readString(item->getCreateTime()) || !body.readString(item->getCreator()) ||
        !body.readString(item->getRemark()))
        return TableShortRead;
    item->setType(type);
    item->setColor(colour);
    item->setChecked(checked != 0);
    return TableOk;
}
