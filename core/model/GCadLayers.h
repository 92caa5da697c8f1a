#pragma once

#include "HarlLibExport.h"
#include "model/ICadLayers.h"

#include <QString>

#include <map>
#include <vector>

class HARLLIB_EXPORT GCadLayers : public ICadLayers
{
public:
    GCadLayers();
    ~GCadLayers() override;

    GCadLayers(const GCadLayers&) = delete;
    GCadLayers& operator=(const GCadLayers&) = delete;

    // From another GCadLayers: own layers dropped, then a copy of each of
    // other's layers (name, id) in order. Anything else is ignored.
    void assign(const IObjectIntf* other) override;

    int size() const override { return static_cast<int>(m_layers.size()); }
    ICadLayer* get(int index) const override;
    ICadLayer* createLayer(const QString& name) override;
    void addLayer(ICadLayer* layer) override;
    ICadLayer* findByName(const QString& name) const override;
    ICadLayer* findById(int id) const override;
    void sortByName() override;

private:
    void clearLayers();

    std::vector<ICadLayer*> m_layers;
    std::map<QString, ICadLayer*> m_byName;
    std::map<int, ICadLayer*> m_byId;
};
