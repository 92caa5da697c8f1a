// A compare view shows every marked entity in its colour, whatever unchanged entities share its pixels: at
// Fit one pixel holds many entities of either drawing, and the nodes batch them by style, not by place.
#include "SceneTestSupport.h"

#include "model/ICadEdo.h"
#include "scene/DrawScene.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using scenetest::aim;
using scenetest::contextFor;
using scenetest::ModelBuilder;

namespace {

struct Case
{
    const char* name;
    // Where the marked line lies, and the state it has.
    bool markedInDrawing2;
    int state;
    // Unchanged lines of the marked line's drawing, drawn elsewhere, that fill its first grey node, so that a
    // further grey node is made after the marked one.
    int fillers;
    // The unchanged line on the same place: in drawing 2 (else in the marked line's drawing).
    bool unchangedInDrawing2;
    QRgb expected;
};

class MarkedOverUnchangedTest : public ::testing::TestWithParam<Case>
{
};

// The pixel in the middle of the world line (0, 0) - (40, 0), drawn at one unit a pixel.
QRgb middlePixel(GScene& scene)
{
    GSceneCamera cam;
    aim(cam, 100, 100, 1.0, 20.0, 0.0);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        drawScene(&scene, contextFor(&p, cam));
    }
    const HarlDiffer::Point2d at = cam.worldToScreen(HarlDiffer::Point2d(20.0, 0.0));
    return image.pixel(int(at.x), int(at.y)) & 0xFFFFFFu;
}

TEST_P(MarkedOverUnchangedTest, MarkedEntityShowsInItsPixel)
{
    scenetest::app();
    const Case& c = GetParam();
    GCadModel model1, model2;
    GCadModel& marked = c.markedInDrawing2 ? model2 : model1;
    ModelBuilder builder(marked);
    builder.onLayer(QStringLiteral("0"));
    for (int i = 0; i < c.fillers; ++i)
        builder.line(1000.0 + i, 1000.0, 1000.5 + i, 1000.0);
    builder.line(0, 0, 40, 0)->setState(c.state);
    GCadModel& other = c.unchangedInDrawing2 ? model2 : model1;
    ModelBuilder(other).onLayer(QStringLiteral("0")).line(0, 0, 40, 0)->setState(EdoSame);

    GScene scene;
    scene.buildTwoModels(&model1, &model2);
    EXPECT_EQ(middlePixel(scene), c.expected);
}

constexpr QRgb kRed = 0xFF0000u;
constexpr QRgb kYellow = 0xFFFF00u;
constexpr QRgb kGreen = 0x00FF00u;

INSTANTIATE_TEST_SUITE_P(
    Views, MarkedOverUnchangedTest,
    ::testing::Values(
        // One drawing: its second grey node comes after the node of the changed line.
        Case{"OneDrawingLaterGreyNode", false, EdoChanged, GEdoSceneNode::kFillLimit + 1, false, kRed},
        // The overlay: drawing 2's unchanged line lies on drawing 1's changed and deleted ones.
        Case{"OverlayDrawing2OverChanged", false, EdoChanged, 0, true, kRed},
        Case{"OverlayDrawing2OverDeleted", false, EdoDeleted, 0, true, kYellow},
        // ... and drawing 1's unchanged line under drawing 2's added one.
        Case{"OverlayDrawing1UnderAdded", true, EdoAdded, 0, false, kGreen}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
