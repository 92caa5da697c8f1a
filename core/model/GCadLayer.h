/*
 * Declares a layer as a name fixed at construction, an id and a visibility flag.
 */
#pragma once

#include "HarlLibExport.h"
#include "model/ICadLayer.h"

class HARLLIB_EXPORT GCadLayer : public ICadLayer
{
public:
    // The id comes from the process-wide registry.
    explicit GCadLayer(const QString& name);
    ~GCadLayer() override;

    int getId() const override { return m_id; }
    // Changes this object only: the registry keeps its own id for the name.
    void setId(int id) override { m_id = id; }
    const QString& getName() const override { return m_name; }
    bool isVisible() const override { return m_visible; }
    void setVisible(bool visible) override { m_visible = visible; }

private:
    int m_id;
    QString m_name;
    bool m_visible = true;
};
