/*
 * Exports a single drawing or a comparison of two drawings as a one-page PDF. Both functions
 * overwrite the layers, items and shift in the caller's context, convert the entities onto the
 * page and only then create a GPdfDocWriter to write and save it. The context is shared by all
 * conversions, so it must be set for a model before that model's entities are added.
 */
#include "io/GPdfExport.h"

#include "io/GPdfDocWriter.h"
#include "io/GPdfExportContext.h"
#include "io/GPdfPage.h"

#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"
#include "results/IDifferProject.h"

#include <QtDebug>

#include <functional>
#include <memory>

namespace {

constexpr double kPageWidth = 1200.0;
constexpr double kPageHeight = 900.0;

// Every entity of the model in iterator order that the filter takes, converted onto the last page.
void addModel(GPdfPageList& pages, const GPdfExportContext& context, ICadModel* model, bool unshifted,
              const std::function<bool(ICadEdo*)>& take)
{
    // The iterator is owned here and freed on return. A null iterator adds nothing, and moveNext()
    // has to come before the first current().
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it && it->moveNext())
        if (ICadEdo* edo = it->current(); edo && take(edo))
            pages.back()->addEntity(context, edo, unshifted);
}

bool all(ICadEdo*)
{
    return true;
}

} // namespace

bool exportModelToPdf(ICadModel* model, GPdfExportContext& context, const QString& path,
                      GPdfForgeLibrary* library)
{
    if (!model) {
        qWarning("PDF export to %s: no drawing", qUtf8Printable(path));
        return false;
    }
    GPdfPageList pages;
    addPage(pages, kPageWidth, kPageHeight);
    // The context may still hold values of an earlier comparison. Without items the entities keep
    // their own colours.
    context.items = nullptr;
    context.dx = context.dy = 0;
    context.layers = model->getLayers();
    addModel(pages, context, model, true, all);
    GPdfDocWriter writer(library);
    writer.setTitle(context.title);
    return writer.writeDocument(pages, path);
}

bool exportProjectToPdf(IDifferProject* project, GPdfExportContext& context, const QString& path,
                        GPdfForgeLibrary* library)
{
    if (!project || !project->getModel1() || !project->getModel2()) {
        qWarning("PDF export to %s: the comparison has no drawings", qUtf8Printable(path));
        return false;
    }
    GPdfPageList pages;
    addPage(pages, kPageWidth, kPageHeight);
    context.items = project->getDifferItems();
    const HarlDiffer::Point2d offset = project->getOffset();
    // Negated, because drawing 2 is moved back onto drawing 1: with an offset of (10, -5) its
    // point (110, 45) lands on (100, 50).
    context.dx = -offset.x;
    context.dy = -offset.y;
    context.layers = project->getModel1()->getLayers();
    addModel(pages, context, project->getModel1(), true, all);
    // Layer ids are looked up in the table of the model they come from, so the table changes
    // between the two passes.
    context.layers = project->getModel2()->getLayers();
    // Entities marked EdoSame are left out, since drawing 1 has already put their counterparts on
    // the page.
    addModel(pages, context, project->getModel2(), false,
             [](ICadEdo* edo) { return edo->getState() != EdoSame; });
    GPdfDocWriter writer(library);
    return writer.writeDocument(pages, path);
}
