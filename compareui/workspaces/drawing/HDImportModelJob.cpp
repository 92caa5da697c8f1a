#include "workspaces/drawing/HDImportModelJob.h"

#include "io/GCadLayoutReader.h"
#include "io/GDwgFileImporter.h"
#include "io/GPdfFileImporter.h"
#include "model/GMemoryRelease.h"
#include "model/GUtilFunc.h"
#include "model/ICadModel.h"
#include "model/ICadModelListener.h"
#include "scene/GScene.h"

#include <QFileInfo>

#include <algorithm>

HDImportModelJob::HDImportModelJob(const QString& file, ICadModel* model, const QString& layout,
                                   ICadLayers* layers)
    : m_file(file), m_layout(layout), m_model(model), m_layers(layers)
{
}

HDImportModelJob::~HDImportModelJob() = default;

bool HDImportModelJob::readsAsCad(const QString& file)
{
    return GUtilFunc::IsCADFile(file);
}

int HDImportModelJob::pageIndexOf(const QString& layout)
{
    return layout.toInt();
}

void HDImportModelJob::run()
{
    m_model->getFileName() = m_file;
    m_model->getLayoutName() = m_layout;
    // Check marks belong to this version: its digest is read here, away from the window.
    m_stamp = HDDrawingStamp::ofFile(m_file);
    m_failed = !(readsAsCad(m_file) ? importCad() : importPdf());
    m_model->notifyListeners(ModelLoaded);
    if (!m_failed && m_scene) {
        if (m_byState)
            m_scene->buildByState(m_model);
        else
            m_scene->buildByEntityColour(m_model);
        m_scene->prepareRenderers();
    }
    // The reader's buffers of a large file are free now.
    GMemoryRelease::request();
}

bool HDImportModelJob::importCad()
{
    GDwgFileImporter importer(m_file);
    importer.setLayers(m_layers);
    const bool imported = importer.importLayout(m_model->getLayoutName(), m_model);
    m_error = importer.errorString();
    // The drawing is open already: its layouts come at little cost, for what a comparison leaves out.
    QStringList layouts;
    if (imported && importer.getLayoutNames(layouts)) {
        layouts.erase(std::remove_if(layouts.begin(), layouts.end(), &GCadLayoutReader::isModelLayout),
                      layouts.end());
        m_model->setPaperLayouts(layouts);
    }
    return imported;
}

bool HDImportModelJob::importPdf()
{
    GPdfFileImporter importer(m_file);
    importer.setLayers(m_layers);
    importer.setImportFill(1);
    importer.setTextMode(2);
    // The importer closes the document it opened when it goes.
    const int page = pageIndexOf(m_layout);
    if (importer.importPage(page, m_model))
        return true;
    const int pages = importer.getPageCount();
    // The engine calls no bytes a damaged PDF.
    if (pages < 1 && QFileInfo(m_file).size() == 0)
        m_error = QStringLiteral("the file is empty");
    else if (pages < 1)
        m_error = QStringLiteral("not a PDF file or damaged");
    else if (page >= pages)
        m_error = QStringLiteral("it has no page %1").arg(page + 1);
    else
        m_error = QStringLiteral("its page %1 cannot be read").arg(page + 1);
    return false;
}
