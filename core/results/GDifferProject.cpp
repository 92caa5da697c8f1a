/*
 * Creates and frees what a project owns, and passes saving to a GProjectFile made for that one
 * call, whose result code goes back unchanged.
 */
#include "results/GDifferProject.h"

#include "results/GDifferItems.h"
#include "results/GProjectFile.h"
#include "scene/GSceneService.h"

GDifferProject::GDifferProject(ICadModel* model1, ICadModel* model2)
    : m_model1(model1), m_model2(model2), m_items(new GDifferItems(0.0, 0.0, 1.0)),
      m_scene1(new GSceneService(true)), m_scene2(new GSceneService(true))
{
}

GDifferProject::~GDifferProject()
{
    delete m_scene1;
    delete m_scene2;
    delete m_items;
}

void GDifferProject::assign(const IObjectIntf*) {}

IObjectIntf* GDifferProject::clone() const
{
    // Copying is not supported, so a caller must expect null here.
    return nullptr;
}

int GDifferProject::save(const QString& path)
{
    GProjectFile file(path);
    return file.save(this);
}
