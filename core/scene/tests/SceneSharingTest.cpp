#include "HeapBytes.h"
#include "SceneTestSupport.h"

#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "scene/DrawScene.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "shx/GShxFontSet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using scenetest::ModelBuilder;
using scenetest::RecordingDevice;

namespace {

// What one kind of entity adds to a drawing: n entities in a row.
using SharingFiller = std::function<void(ModelBuilder&, int n)>;

void addLines(ModelBuilder& b, int n)
{
    for (int i = 0; i < n; ++i)
        b.line(i * 10, 0, i * 10 + 8, 3);
}

void addArcs(ModelBuilder& b, int n)
{
    for (int i = 0; i < n; ++i)
        b.arc(i * 10, 0, 4, 10, 200);
}

void addTexts(ModelBuilder& b, int n)
{
    for (int i = 0; i < n; ++i)
        b.text(QStringLiteral("TEXT-%1").arg(i, 4, 10, QLatin1Char('0')), i * 30, 0, 2.5, 25);
}

void addHatches(ModelBuilder& b, int n)
{
    for (int i = 0; i < n; ++i)
        b.hatch({QPointF(i * 10, 0), QPointF(i * 10 + 6, 0), QPointF(i * 10 + 6, 6), QPointF(i * 10, 6)},
                true);
}

// Every lines call of a draw of the scene, through a camera at scale s over (cx, cy).
QVector<QLineF> drawnLines(GScene& scene, double s, double cx, double cy)
{
    GSceneCamera cam;
    scenetest::aim(cam, 400, 300, s, cx, cy);
    RecordingDevice device(400, 300);
    {
        QPainter painter(&device);
        drawScene(&scene, scenetest::contextFor(&painter, cam));
    }
    return device.allLines();
}

void paintSceneInto(QImage& image, GScene& scene, double s, double cx, double cy)
{
    GSceneCamera cam;
    scenetest::aim(cam, image.width(), image.height(), s, cx, cy);
    QPainter painter(&image);
    drawScene(&scene, scenetest::contextFor(&painter, cam));
}

// The pool's threads started, so that what they keep for themselves is not counted with a scene.
void startThePool()
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    addLines(b, 2);
    GScene scene;
    scene.buildByState(&model);
    scene.prepareRenderers();
}

} // namespace

// A drawing's file view and its group in the overlay hold the same nodes once both colour by compare state:
// the overlay draws them from the geometry the view made, for every kind, and makes none of its own. A
// drawing of the same entities at the same places in another model is not that drawing: it makes its own.
TEST(SceneSharingTest, TheOverlayDrawsADrawingFromTheGeometryItsViewMade)
{
    scenetest::app();
    const std::pair<const char*, SharingFiller> cases[] = {
        {"lines", addLines}, {"arcs", addArcs}, {"texts", addTexts}, {"hatches", addHatches}};
    for (const auto& [kind, fill] : cases) {
        SCOPED_TRACE(kind);
        GCadModel model1, model2, twin;
        for (GCadModel* m : {&model1, &model2, &twin}) {
            ModelBuilder b(*m);
            b.onLayer("0");
            fill(b, 300);
        }
        GScene view1, view2;
        view1.buildByState(&model1);
        view1.prepareRenderers();
        view2.buildByState(&model2);
        view2.prepareRenderers();

        GScene overlay;
        overlay.buildTwoModels(&model1, &model2);
        ASSERT_FALSE(overlay.nodes1.empty());
        ASSERT_FALSE(overlay.nodes2.empty());
        for (auto* group : {&overlay.nodes1, &overlay.nodes2}) {
            for (GEdoSceneNode* node : *group)
                EXPECT_TRUE(GEdoSceneNodeRenderer(node).isBuilt());
        }
        GScene elsewhere;
        elsewhere.buildByState(&twin);
        for (GEdoSceneNode* node : elsewhere.nodes1)
            EXPECT_FALSE(GEdoSceneNodeRenderer(node).isBuilt());
    }
}

// A node that takes another entity after it was drawn draws it as well; the view whose node held the same
// entities before goes on drawing only its own.
TEST(SceneSharingTest, ANodeThatTakesAnotherEntityDrawsItAloneOfTheViewsSharingIt)
{
    scenetest::app();
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0").line(0, 0, 10, 0);
    GScene view, overlay;
    view.buildByState(&model);
    overlay.buildTwoModels(&model, nullptr);
    ASSERT_EQ(drawnLines(view, 0.1, 5, 0).size(), 1);
    ASSERT_EQ(drawnLines(overlay, 0.1, 5, 0).size(), 1);

    ICadEdo* extra = b.line(0, 3, 10, 3);
    GEdoStyle style = GScene::styleOf(extra);
    style.color = GScene::stateColour(extra->getState());
    ASSERT_EQ(overlay.addEntity(&model, extra, style, false), overlay.nodes1[0]);
    EXPECT_EQ(drawnLines(overlay, 0.1, 5, 0).size(), 2);
    EXPECT_EQ(drawnLines(view, 0.1, 5, 0).size(), 1);
}

// A scene of a drawing of texts keeps, for each text, no more than its place and its stand-in line: the
// strokes of texts too small to read, or out of view, are not made.
TEST(SceneMemoryTest, ASceneOfTextsKeepsNoStrokesOfTextsItDoesNotShow)
{
    scenetest::app();
    ASSERT_TRUE(GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR)));
    startThePool();
    constexpr int kTexts = 2000;
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    addTexts(b, kTexts);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    const double before = testheap::heldBytes();
    {
        GScene scene;
        scene.buildByEntityColour(&model);
        scene.prepareRenderers();
        // The whole row, each text under a pixel high; then one text large enough to read.
        paintSceneInto(image, scene, 200.0, kTexts * 15.0, 1.0);
        paintSceneInto(image, scene, 0.1, 10.0, 1.0);
        const double held = testheap::heldBytes() - before;
        EXPECT_LT(held / kTexts, 600.0) << held << " bytes held";
    }
    GShxFontSet::shutdown();
}

// The overlay of a drawing whose view is shown keeps no second copy of the drawing's geometry: what it adds
// is the list of its nodes' entities.
TEST(SceneMemoryTest, TheOverlayOfAShownDrawingKeepsNoSecondGeometry)
{
    scenetest::app();
    startThePool();
    constexpr int kLines = 20000;
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    addLines(b, kLines);
    GScene view;
    view.buildByState(&model);
    view.prepareRenderers();
    const double before = testheap::heldBytes();
    GScene overlay;
    overlay.buildTwoModels(&model, nullptr);
    overlay.prepareRenderers();
    const double held = testheap::heldBytes() - before;
    EXPECT_LT(held / kLines, 24.0) << held << " bytes held";
}
