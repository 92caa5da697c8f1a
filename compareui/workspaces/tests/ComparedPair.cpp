/*
 * Loads two drawings and compares them in two passes: the first only measures how they lie on each
 * other, the second compares with that measurement.
 */
#include "workspaces/tests/ComparedPair.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"

#include "viewers/tests/SceneViewerFixtures.h"

bool ComparedPair::load(const QString& stem)
{
    model1 = viewertest::importDrawing(stem + ".a.dxf");
    model2 = viewertest::importDrawing(stem + ".b.dxf");
    if (!model1 || !model2)
        return false;
    GDWGCompareOptions options;
    {
        // This comparer gets no item list, options or box; it ends with the block, once offset,
        // scale and line tolerance are copied into options.
        GDWGComparer aligner(model1.get(), model2.get(), nullptr, nullptr, nullptr);
        aligner.calcParams();
        options.setOffset(aligner.getOffset());
        options.setScale(aligner.getScale());
        options.setDistTolerance(aligner.getLineTolerance());
    }
    items = std::make_unique<GDifferItems>(options.getOffset().x, options.getOffset().y, options.getScale());
    const HarlDiffer::Box2d whole;
    GDWGComparer comparer(model1.get(), model2.get(), items.get(), &options, &whole);
    comparer.compare(taken1, taken2); // its answer means nothing
    return !comparer.isRefused();
}
