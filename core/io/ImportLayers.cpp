/*
 * Looks up a model's layer by name and creates it on first use.
 */
#include "io/ImportLayers.h"

#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadModel.h"

int ImportLayerId(ICadModel* model, ICadLayers* sharedLayers, const QString& name)
{
    ICadLayers* layers = model->getLayers();
    ICadLayer* layer = layers->findByName(name);
    if (!layer) {
        layer = layers->createLayer(name);
        if (sharedLayers) {
            // The shared id is set before addLayer, so the layer enters the table with its final
            // id.
            if (ICadLayer* shared = sharedLayers->findByName(name))
                layer->setId(shared->getId());
        }
        layers->addLayer(layer);
    }
    return layer->getId();
}
