#include "model/GCadLayer.h"

#include "model/GCadLayerRegistry.h"

// Layers built from equal names start with equal ids.
GCadLayer::GCadLayer(const QString& name) : m_id(GCadLayerRegistry::idOf(name)), m_name(name) {}

GCadLayer::~GCadLayer() = default;
