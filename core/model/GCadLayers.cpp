/*
 * Owns layers in an ordered list, with two maps beside it that point to the same objects by name
 * and by id. A layer from createLayer belongs to the caller until addLayer enters it in the list
 * and both maps. The layers are deleted through the list alone, and the maps are emptied with it.
 */
#include "model/GCadLayers.h"

#include "model/GCadLayer.h"

#include <algorithm>

GCadLayers::GCadLayers() = default;

GCadLayers::~GCadLayers()
{
    clearLayers();
}

void GCadLayers::clearLayers()
{
    for (ICadLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
    m_byName.clear();
    m_byId.clear();
}

void GCadLayers::assign(const IObjectIntf* other)
{
    const auto* src = dynamic_cast<const GCadLayers*>(other);
    // Assigning to itself would drop the very layers it copies from.
    if (!src || src == this)
        return;
    clearLayers();
    for (ICadLayer* layer : src->m_layers) {
        ICadLayer* copy = createLayer(layer->getName());
        // Must come before addLayer, which files the layer under the id it has at that moment.
        copy->setId(layer->getId());
        addLayer(copy);
    }
}

ICadLayer* GCadLayers::get(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_layers[static_cast<size_t>(index)];
}

ICadLayer* GCadLayers::createLayer(const QString& name)
{
    return new GCadLayer(name);
}

void GCadLayers::addLayer(ICadLayer* layer)
{
    if (!layer)
        return;
    m_layers.push_back(layer);
    // emplace leaves an existing key alone: of two layers with the same name, findByName returns
    // the one added first, while the list holds both.
    m_byName.emplace(layer->getName(), layer);
    m_byId.emplace(layer->getId(), layer);
}

ICadLayer* GCadLayers::findByName(const QString& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

ICadLayer* GCadLayers::findById(int id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// Reorders the list only, so indexes passed to get change meaning while both maps stay valid.
void GCadLayers::sortByName()
{
    // QString's operator< compares UTF-16 code units, without locale.
    std::sort(m_layers.begin(), m_layers.end(),
              [](const ICadLayer* a, const ICadLayer* b) { return a->getName() < b->getName(); });
}
