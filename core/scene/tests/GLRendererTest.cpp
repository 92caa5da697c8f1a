/*
 * Checks the GL drawing pass and its renderers, partly against the painter pass over the same
 * drawings. The first three tests make GL renderers directly, and let them or the whole pass draw
 * into a RecordingDevice, so that exact lines, pens and brushes can be compared. The last two draw
 * the TwoDrawings fixture into images through render() and compare whole pictures. Painter
 * coordinates negate the world's y, which is why the expected lines carry negative values.
 */
#include "SceneTestSupport.h"

#include "model/ICadHatchEdo.h"
#include "scene/DrawScene.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeGLRenderer.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GPolygonSceneNode.h"
#include "scene/GPolygonSceneNodeGLRenderer.h"
#include "scene/GRegionSceneNode.h"
#include "scene/GRegionSceneNodeGLRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "shx/GShxFontSet.h"

#include <QPainter>

#include <gtest/gtest.h>

using HarlDiffer::Point2d;
using scenetest::aim;
using scenetest::contextFor;
using scenetest::ModelBuilder;
using scenetest::PaintCall;
using scenetest::RecordingDevice;
using scenetest::sameLine;

namespace {

// qRgb sets alpha to 255, as QImage::pixel returns for an RGB32 image, so an untouched pixel
// compares equal to it.
const QRgb kBackground = qRgb(25, 30, 36);

// The scene drawn by one pass into a picture of the camera's view on the drawing background.
QImage render(GScene& scene, GSceneCamera& cam, void (*pass)(GScene*, const GRenderContext&))
{
    QImage image(cam.getViewWidth(), cam.getViewHeight(), QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    // The pass is drawScene or drawSceneGL. Renderers are kept in the scene, so what one pass
    // leaves there is present when the next one draws.
    pass(&scene, contextFor(&p, cam));
    return image;
}

int drawnPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != kBackground;
    return n;
}

// Two drawings of lines, circles and an arc, grey (compare state unchanged); drawing 2 at offset (100, 50)
// with scale 2.
struct TwoDrawings
{
    // Declared before the scene so that the models outlive it: its nodes refer to their entities.
    GCadModel m1, m2;
    GScene scene;
    GSceneCamera cam;

    TwoDrawings()
    {
        scenetest::app();
        ModelBuilder(m1).onLayer("0").line(0, 0, 40, 30);
        ModelBuilder(m1).onLayer("0").circle(20, 10, 8);
        // Filled by the painter pass, outlined by the GL pass: the two passes' pictures differ.
        ModelBuilder(m1).onLayer("0").hatch({{50, 0}, {70, 0}, {70, 20}, {50, 20}}, true);
        ModelBuilder(m2).onLayer("0").line(0, 0, 10, 5);
        ModelBuilder(m2).onLayer("0").circle(5, 5, 3);
        ModelBuilder(m2).onLayer("0").arc(0, 0, 6, 0, 135);
        m2.setOffsetScale(Point2d(100, 50), 2.0);
        scene.buildTwoModels(&m1, &m2);
        // 300 by 200 pixels at 0.5 units per pixel show x from -15 to 135 and y from -10 to 90.
        // Drawing 2's line, mapped to (100, 50) to (120, 60), is therefore in view with drawing 1.
        aim(cam, 300, 200, 0.5, 60, 40);
    }
};

} // namespace

TEST(GLRendererTest, TextIsTheTopOfItsBoxAndItsStrokes)
{
    scenetest::app();
    // SHX strokes need the font set, so it is loaded before any geometry is built.
    GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR));
    GCadModel model;
    ModelBuilder(model).onLayer("0").text("AB", 0, 0, 2.0, 3.0);
    GScene scene;
    scene.buildByEntityColour(&model);
    ASSERT_EQ(scene.nodes1.size(), 1u);
    GEdoSceneNodeGLRenderer gl(scene.nodes1[0]);
    GEdoSceneNodeRenderer painter(scene.nodes1[0]);
    gl.buildGeometry();
    painter.buildGeometry();
    ASSERT_EQ(gl.lines().size(), 1);
    const HarlDiffer::Box2d box = (*scene.nodes1[0]->getEdos().begin())->getBox();
    EXPECT_TRUE(sameLine(gl.lines()[0], QLineF(box.minx, -box.maxy, box.maxx, -box.maxy)));
    ASSERT_GE(gl.shxLines().size(), 4);
    EXPECT_EQ(gl.shxLines().size(), painter.shxLines().size());

    // Two pixels high: the top line; four pixels: the strokes.
    for (double scale : {1.0, 0.5}) {
        GSceneCamera cam;
        aim(cam, 200, 200, scale, 1, 1);
        RecordingDevice device(200, 200);
        {
            QPainter p(&device);
            drawSceneGL(&scene, contextFor(&p, cam));
        }
        const QVector<QLineF> drawn = device.allLines();
        // The exact count also shows that the top line is a substitute: it is not drawn along with
        // the strokes at 0.5.
        EXPECT_EQ(drawn.size(), scale == 1.0 ? 1 : gl.shxLines().size()) << scale;
    }
    GShxFontSet::shutdown();
}

TEST(GLRendererTest, HatchIsItsOutlineOrDiagonalWithoutPatternLines)
{
    scenetest::app();
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0").colour(0x00FF00);
    ICadEdo* big = b.hatch({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    // A pattern line inside the big hatch: if the GL pass drew it, allLines below would hold two
    // lines instead of one.
    dynamic_cast<ICadHatchEdo*>(big)->getAuxList().push_back(HarlDiffer::CurveSegment(0, 0, 10, 10));
    // Half a unit a side, so at scale 1.0 it covers a quarter of a square pixel against the big
    // hatch's 100.
    b.hatch({{20, 0}, {20.5, 0}, {20.5, 0.5}, {20, 0.5}}, false);
    GScene scene;
    scene.buildByEntityColour(&model);
    ASSERT_EQ(scene.nodes1.size(), 1u);
    GEdoSceneNodeGLRenderer gl(scene.nodes1[0]);
    gl.buildGeometry();
    // Each hatch keeps both forms, outline and diagonal; which of them appears is settled when
    // drawing.
    ASSERT_EQ(gl.polygons().size(), 2);
    ASSERT_EQ(gl.lines().size(), 2);
    ASSERT_EQ(gl.areas().size(), 2);
    ASSERT_EQ(gl.bounds().size(), 2);

    GSceneCamera cam;
    aim(cam, 400, 400, 1.0, 10, 10);
    RecordingDevice device(400, 400);
    {
        QPainter p(&device);
        drawSceneGL(&scene, contextFor(&p, cam));
        // The painter still has its default brush after the pass, so later shapes would not be
        // filled by a leftover one.
        EXPECT_EQ(p.brush().style(), Qt::NoBrush);
    }
    const QVector<PaintCall> outlines = device.callsOf(PaintCall::Polygon);
    ASSERT_EQ(outlines.size(), 1);
    EXPECT_EQ(outlines[0].brush.style(), Qt::NoBrush);
    EXPECT_EQ(outlines[0].pen.color(), QColor(0, 255, 0));
    // World y from 0 to 10 becomes -10 to 0, hence the top at -10.
    EXPECT_EQ(outlines[0].polygon.boundingRect(), QRectF(0, -10, 10, 10));
    // The small hatch (area 0.25) is its diagonal; the pattern line of the big one is not drawn.
    const QVector<QLineF> lines = device.allLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(sameLine(lines[0], QLineF(20, 0, 20.5, -0.5)));
}

TEST(GLRendererTest, PolygonAndRegionTwins)
{
    scenetest::app();
    GPolygonSceneNode polygon({{0, 0}, {10, 0}, {10, 10}});
    GRegionSceneNode region(QRegion(0, 0, 10, 10));
    GPolygonSceneNodeGLRenderer polygonGL(&polygon);
    GRegionSceneNodeGLRenderer regionGL(&region);
    RecordingDevice device(100, 100);
    {
        QPainter p(&device);
        p.setPen(QColor(1, 2, 3));
        GSceneCamera cam;
        aim(cam, 100, 100, 0.25, 5, 5);
        regionGL.draw(contextFor(&p, cam));
        polygonGL.draw(contextFor(&p, cam));
    }
    const QVector<PaintCall> calls = device.calls();
    // The region twin is drawn first yet adds no call; the single one comes from the polygon.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].lines.size(), 3);
    // The polygon twin draws with the pen its caller set.
    EXPECT_EQ(calls[0].pen.color(), QColor(1, 2, 3));
    // The third line is the closing edge between (10, 10) and (0, 0), which the corner list leaves
    // implicit.
    EXPECT_TRUE(sameLine(calls[0].lines[2], QLineF(0, 0, 10, -10)));
}

TEST(DrawSceneGLTest, SecondDrawingLandsWhereThePainterPassPutsIt)
{
    TwoDrawings d;
    // Only drawing 1 has a hatch, which the two passes draw differently. With it hidden, the
    // pictures can be compared for equality.
    d.scene.showGroup1 = false;
    const QImage painter = render(d.scene, d.cam, drawScene);
    // A second scene that the painter pass never touched, so the GL picture cannot depend on
    // renderers left by the first.
    GScene fresh;
    fresh.buildTwoModels(&d.m1, &d.m2);
    fresh.showGroup1 = false;
    const QImage gl = render(fresh, d.cam, drawSceneGL);
    // The middle of model 2's line (5, 2.5) lands at world (110, 55); the unmapped place stays empty.
    const Point2d at = d.cam.worldToScreen(Point2d(100 + 2 * 5, 50 + 2 * 2.5));
    // This point falls near pixel (40, 175), inside the picture, so finding background there means
    // the line was moved, not that the place is out of view.
    const Point2d unmapped = d.cam.worldToScreen(Point2d(5, 2.5));
    EXPECT_EQ(gl.pixel(int(at.x), int(at.y)), qRgb(0x66, 0x66, 0x66));
    EXPECT_EQ(gl.pixel(int(unmapped.x), int(unmapped.y)), kBackground);
    EXPECT_GT(drawnPixels(gl), 100);
    EXPECT_EQ(gl, painter);
}

TEST(DrawSceneGLTest, BothPassesKeepTheirOwnRenderers)
{
    TwoDrawings d;
    // Each reference scene is drawn by one pass only, which gives pictures free of any influence
    // from the other pass.
    GScene painterOnly, glOnly;
    painterOnly.buildTwoModels(&d.m1, &d.m2);
    glOnly.buildTwoModels(&d.m1, &d.m2);
    const QImage painterPicture = render(painterOnly, d.cam, drawScene);
    const QImage glPicture = render(glOnly, d.cam, drawSceneGL);
    // If the pictures were equal, a pass drawing with the other's renderers would go unnoticed
    // below.
    ASSERT_NE(painterPicture, glPicture);

    // GL first, then the painter, then GL again: each pass draws as it does alone.
    EXPECT_EQ(render(d.scene, d.cam, drawSceneGL), glPicture);
    EXPECT_EQ(render(d.scene, d.cam, drawScene), painterPicture);
    EXPECT_EQ(render(d.scene, d.cam, drawSceneGL), glPicture);
    // The casts check that alternating the passes left each list with renderers of its own kind.
    for (auto* r : d.scene.renderers1)
        EXPECT_NE(dynamic_cast<GEdoSceneNodeRenderer*>(r), nullptr);
    for (auto* r : d.scene.glRenderers1)
        EXPECT_NE(dynamic_cast<GEdoSceneNodeGLRenderer*>(r), nullptr);
    // Still one GL renderer per node after two GL draws: the second added none.
    EXPECT_EQ(d.scene.glRenderers2.size(), d.scene.nodes2.size());
}
