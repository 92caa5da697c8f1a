/*
 * Owns a list of models in the order they were added. createModel only builds a model; addModel
 * enters it in the list and takes ownership. From then on removeModel or the destructor deletes
 * it.
 */
#include "model/GCadModelContainer.h"

#include "model/GCadModel.h"

#include <algorithm>

GCadModelContainer::GCadModelContainer() = default;

GCadModelContainer::~GCadModelContainer()
{
    for (ICadModel* model : m_models)
        delete model;
}

ICadModel* GCadModelContainer::findModel(const QString&, const QString&)
{
    return nullptr;
}

void GCadModelContainer::addModel(ICadModel* model)
{
    if (model)
        m_models.push_back(model);
}

void GCadModelContainer::removeModel(ICadModel* model)
{
    auto it = std::find(m_models.begin(), m_models.end(), model);
    // A model that is not in the list is not deleted.
    if (it == m_models.end())
        return;
    // Erased before the delete, since a GCadModel notifies its listeners while being destroyed and
    // they should no longer find it here.
    m_models.erase(it);
    delete model;
}

ICadModel* GCadModelContainer::get(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_models[static_cast<size_t>(index)];
}

ICadModel* GCadModelContainer::createModel()
{
    return new GCadModel();
}
