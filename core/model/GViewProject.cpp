/*
 * Binds a scene service to a borrowed model for the life of the project. The model has to stay
 * alive while the project is in use, and a project cannot be duplicated: clone yields null.
 */
#include "model/GViewProject.h"

#include "scene/GSceneService.h"

GViewProject::GViewProject(ICadModel* model) : m_model(model), m_service(new GSceneService(false))
{
    m_service->setModel(model);
}

GViewProject::~GViewProject()
{
    delete m_service;
}

void GViewProject::assign(const IObjectIntf*) {}

IObjectIntf* GViewProject::clone() const
{
    return nullptr;
}

ISingleSceneService* GViewProject::getSceneService()
{
    return m_service;
}

void GViewProject::reserved(void*) {}
