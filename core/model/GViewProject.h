#pragma once

#include "HarlLibExport.h"
#include "model/IViewProject.h"

#include <QString>

class GSceneService;

// Holds one model (not owned) and a scene service made for it with the entities' own colours.
class HARLLIB_EXPORT GViewProject : public IViewProject
{
public:
    // The service shows the model from the start.
    explicit GViewProject(ICadModel* model);
    ~GViewProject() override;
    GViewProject(const GViewProject&) = delete;
    GViewProject& operator=(const GViewProject&) = delete;

    void assign(const IObjectIntf* other) override;
    IObjectIntf* clone() const override;

    ICadModel* getModel() override { return m_model; }
    ISingleSceneService* getSceneService() override;
    int getIntValue() override { return m_value; }
    void setIntValue(int value) override { m_value = value; }
    void reserved(void* argument) override;

    QString& getName() { return m_name; }

private:
    QString m_name;
    ICadModel* m_model;
    int m_value = 0;
    GSceneService* m_service;
};
