/*
 * Stores the layers of both drawings as one list of id and name, and rebuilds that list in the
 * loaded models. Writing merges the layers by id, checks them all and then puts out the count and
 * the entries in ascending id order. Reading fills the layers of loadedModel1 and then assigns
 * them to loadedModel2, so both models end up with the same merged set.
 */
#include "results/GLayerItemsTable_11.h"

#include "model/GCadModel.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "results/GDifferProject.h"
#include "results/GProjectContext.h"
#include "results/GTableCodec.h"

#include <map>

using namespace TableCodec;

GLayerItemsTable_11::GLayerItemsTable_11(GProjectContext* context) : GFileTable(3), m_context(context) {}

int GLayerItemsTable_11::write(QIODevice* d)
{
    // emplace keeps the first entry under an id, so where both drawings use the same id the name
    // from drawing 1 is stored.
    std::map<int, QString> byId;
    for (ICadModel* m : {m_context->project->getModel1(), m_context->project->getModel2()}) {
        ICadLayers* layers = m ? m->getLayers() : nullptr;
        for (int i = 0; layers && i < layers->size(); ++i)
            byId.emplace(layers->get(i)->getId(), layers->get(i)->getName());
    }
    for (const auto& l : byId) {
        // Entity rows hold the layer id in 16 bits.
        if (l.first < -32768 || l.first > 32767 || !stringFits(l.second)) {
            m_context->errorDetail = QStringLiteral("layer %1 \"%2\"").arg(l.first).arg(l.second.left(80));
            return TableValueTooLarge;
        }
    }
    if (!writeInt32(d, qint32(byId.size())))
        return TableShortRead;
    for (const auto& l : byId) {
        if (!writeInt32(d, l.first) || !writeString(d, l.second))
            return TableShortRead;
    }
    return TableOk;
}

// The bound leaves out the 4 bytes of the count itself: a body of 16 bytes admits at most (16 - 4)
// / 6 = 2 layers. The product is taken in 64 bits so that a huge count cannot overflow past the
// test.
int GLayerItemsTable_11::read(QIODevice* d, int length)
{
    int count = 0;
    // Each layer takes at least 6 bytes: a count beyond the body is damage, not a request to allocate.
    if (!readInt32(d, count) || count < 0 || qint64(count) * 6 > qint64(length) - 4)
        return TableShortRead;
    ICadLayers* layers = m_context->loadedModel1->getLayers();
    for (int i = 0; i < count; ++i) {
        int id = 0;
        QString name;
        if (!readInt32(d, id) || !readString(d, name))
            return TableShortRead;
        ICadLayer* layer = layers->createLayer(name);
        layer->setId(id);
        layers->addLayer(layer);
    }
    m_context->loadedModel2->getLayers()->assign(layers);
    return TableOk;
}
