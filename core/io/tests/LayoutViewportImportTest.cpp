// A paper-space layout reaches the drawing model with what its viewports show of the model space, so the
// viewer and the compare windows draw and compare it as the layout is plotted.

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadTextEdo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct Shown
{
    QString text, layer;
    double x = 0.0, y = 0.0;
};

std::vector<Shown> layoutTexts(const QString& path, const QString& layout)
{
    GDwgFileImporter importer(path);
    GCadModel model;
    EXPECT_TRUE(importer.importLayout(layout, &model));
    std::vector<Shown> out;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        auto* text = dynamic_cast<ICadTextEdo*>(it->current());
        if (!text)
            continue;
        const ICadLayer* layer = model.getLayers()->findById(it->current()->getLayer());
        out.push_back({text->getText(), layer ? layer->getName() : QString(), text->getPosition().x,
                       text->getPosition().y});
    }
    return out;
}

// The viewports of the drawing on the paper: x and y ranges and the layer each freezes.
struct Window
{
    double x0, x1, y0, y1;
    QString frozen;
    bool holds(const Shown& s) const { return s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1; }
};

} // namespace

TEST(LayoutViewportImport, LayoutShowsTheModelThroughEachViewportWithoutItsFrozenLayers)
{
    const QString path =
        QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/ezdxf_viewport_frozen_layers.dxf");
    const std::vector<Shown> texts = layoutTexts(path, QStringLiteral("Layout1"));
    const Window windows[3] = {
        {11.812, 81.105, 129.776, 175.500, QString()},
        {11.812, 81.105, 42.205, 87.929, QStringLiteral("Layer1")},
        {121.298, 190.591, 42.205, 87.929, QStringLiteral("Layer2")},
    };
    // The three paper labels (outside the viewports), and the four model texts through each viewport but
    // its frozen layer's.
    std::map<int, int> perWindow;
    int paper = 0;
    for (const Shown& s : texts) {
        int in = -1;
        for (int w = 0; w < 3; ++w) {
            if (windows[w].holds(s))
                in = w;
        }
        if (in < 0) {
            ++paper;
            continue;
        }
        ++perWindow[in];
        EXPECT_NE(s.layer, windows[in].frozen) << s.text.toStdString();
    }
    EXPECT_EQ(paper, 3);
    EXPECT_EQ(perWindow[0], 4);
    EXPECT_EQ(perWindow[1], 3);
    EXPECT_EQ(perWindow[2], 3);
    EXPECT_EQ(texts.size(), 3u + 4u + 3u + 3u);
}
