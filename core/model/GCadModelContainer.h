/*
 * Declares an owning, index-addressed list of models.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadModelContainer.h"

#include <vector>

class HARLLIB_EXPORT GCadModelContainer : public ICadModelContainer
{
public:
    GCadModelContainer();
    // Deletes every model.
    ~GCadModelContainer() override;

    // A copy would hold the same pointers, and both containers would delete them.
    GCadModelContainer(const GCadModelContainer&) = delete;
    GCadModelContainer& operator=(const GCadModelContainer&) = delete;

    ICadModel* findModel(const QString& file, const QString& layout) override;
    void addModel(ICadModel* model) override;
    void removeModel(ICadModel* model) override;
    int size() const override { return static_cast<int>(m_models.size()); }
    // Null outside 0 to size() - 1. Removing a model moves the later ones down by one index.
    ICadModel* get(int index) const override;
    ICadModel* createModel() override;

private:
    std::vector<ICadModel*> m_models;
};
