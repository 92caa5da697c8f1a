#include "SceneTestSupport.h"

#include "geometry/GDifferRegion.h"
#include "model/GCadPolygonEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"
#include "scene/BuildShxLines.h"
#include "scene/DrawScene.h"
#include "scene/DrawShxLine.h"
#include "scene/GDifferPolygonSceneNode.h"
#include "scene/GDifferPolygonSceneNodeGLRenderer.h"
#include "scene/GDifferPolygonSceneNodeRenderer.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GLineChunks.h"
#include "scene/GPolygonSceneNode.h"
#include "scene/GPolygonSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "shx/GShxFontSet.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using scenetest::aim;
using scenetest::contextFor;
using scenetest::ModelBuilder;
using scenetest::PaintCall;
using scenetest::RecordingDevice;
using scenetest::sameLine;

namespace {

// The scene drawn through the camera into a recording device of the camera's view size.
std::unique_ptr<RecordingDevice> recordScene(GScene& scene, GSceneCamera& cam)
{
    auto device = std::make_unique<RecordingDevice>(cam.getViewWidth(), cam.getViewHeight());
    QPainter p(device.get());
    drawScene(&scene, contextFor(&p, cam));
    return device;
}

} // namespace

TEST(RendererTest, PolygonClosingEdgeUnlessAlreadyClosed)
{
    struct Case
    {
        std::vector<Point2d> points;
        int lines;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 5}}, 3},
        {{{0, 0}, {10, 0}, {10, 5}, {0.0005, -0.0005}}, 3},
        {{{0, 0}, {10, 0}, {10, 5}, {0.01, 0}}, 4},
    };
    for (const Case& c : cases) {
        GCadPolygonEdo poly;
        *poly.getPoints() = c.points;
        GEdoSceneNode node(GScene::styleOf(&poly));
        node.acceptEntity(GScene::styleOf(&poly), &poly);
        GEdoSceneNodeRenderer r(&node);
        r.buildGeometry();
        EXPECT_EQ(r.lines().size(), c.lines);
        EXPECT_TRUE(sameLine(r.lines()[0], QLineF(0, 0, 10, 0)));
        ASSERT_EQ(r.polygons().size(), 1);
        // Drawn as a closed ring.
        const QPointF gap = r.polygons()[0].last() - r.polygons()[0].first();
        EXPECT_LE(std::abs(gap.x()) + std::abs(gap.y()), 0.002);
    }
}

TEST(RendererTest, PolygonNodesCloseWithThreePoints)
{
    EXPECT_EQ(GPolygonSceneNodeRenderer::outlineLines({{0, 0}, {1, 0}}).size(), 1);
    const QVector<QLineF> tri = GPolygonSceneNodeRenderer::outlineLines({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(tri.size(), 3);
    EXPECT_TRUE(sameLine(tri[2], QLineF(0, 0, 1, -1)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(GPolygonSceneNodeRenderer::outlineLines({{0, 0}, {nan, 0}, {1, 1}}).size(), 1);
}

TEST(RendererTest, TextLevelOfDetail)
{
    struct Case
    {
        double scale;
        bool fonts;
        PaintCall::Kind kind;
        int minLines;
    } cases[] = {
        {1.0, false, PaintCall::Lines, 1}, // 2 pixels high: the one line
        {0.5, false, PaintCall::Text, 0},  // 4 pixels: the Qt font
        {1.0, true, PaintCall::Lines, 1},
        {0.5, true, PaintCall::Lines, 4}, // 4 pixels: the SHX strokes
    };
    scenetest::app();
    for (const Case& c : cases) {
        if (c.fonts)
            GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR));
        GCadModel model;
        ModelBuilder(model).onLayer("0").text("AB", 0, 0, 2.0, 3.0);
        GScene scene;
        scene.buildByEntityColour(&model);
        GSceneCamera cam;
        aim(cam, 200, 200, c.scale, 1, 1);
        const auto device = recordScene(scene, cam);
        const QVector<PaintCall> calls = device->callsOf(c.kind);
        ASSERT_EQ(calls.size(), 1) << c.scale << " " << c.fonts;
        if (c.kind == PaintCall::Text) {
            EXPECT_EQ(calls[0].text, QStringLiteral("AB"));
        } else if (c.minLines == 1) {
            ASSERT_EQ(calls[0].lines.size(), 1);
            EXPECT_TRUE(sameLine(calls[0].lines[0], QLineF(0, -2, 3, -2)));
        } else {
            EXPECT_GE(calls[0].lines.size(), c.minLines);
        }
        if (c.fonts)
            GShxFontSet::shutdown();
    }
}

// A text with a clip (a viewport's outline it crosses) is cut at it however it is drawn: its stand-in line
// and its SHX strokes are cut as lines are, the Qt font is clipped by the painter.
TEST(RendererTest, TextCutAtItsClipInEveryLevelOfDetail)
{
    struct Case
    {
        double scale;
        bool fonts;
    } cases[] = {{1.0, false}, {0.1, true}, {0.1, false}};
    scenetest::app();
    for (const Case& c : cases) {
        if (c.fonts)
            GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR));
        GCadModel model;
        auto* text =
            dynamic_cast<ICadTextEdo*>(ModelBuilder(model).onLayer("0").text("MMMM", 0, 0, 2.0, 6.0));
        ASSERT_NE(text, nullptr);
        // The clip ends at x = 2, a third into the text.
        text->setClip({QPolygonF({QPointF(-1, -1), QPointF(2, -1), QPointF(2, 5), QPointF(-1, 5)})});
        GScene scene;
        scene.buildByEntityColour(&model);
        GSceneCamera cam;
        aim(cam, 200, 100, c.scale, 2, 1);
        const auto device = recordScene(scene, cam);
        const QVector<QLineF> lines = device->allLines();
        if (!device->callsOf(PaintCall::Text).isEmpty()) {
            // The Qt font: in a picture, ink on the kept side only.
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::black);
            {
                QPainter painter(&image);
                drawScene(&scene, contextFor(&painter, cam));
            }
            int kept = 0, beyond = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if ((image.pixel(x, y) & 0xFFFFFFu) == 0)
                        continue;
                    const Point2d w = cam.screenToWorld(Point2d(x + 0.5, y + 0.5));
                    (w.x < 2.0 + c.scale ? kept : beyond)++;
                }
            }
            EXPECT_GT(kept, 20);
            EXPECT_EQ(beyond, 0);
        } else {
            ASSERT_FALSE(lines.isEmpty()) << c.scale << " " << c.fonts;
            double right = -1e9;
            for (const QLineF& l : lines)
                right = std::max({right, l.x1(), l.x2()});
            EXPECT_NEAR(right, 2.0, 1e-9) << c.scale << " " << c.fonts;
        }
        if (c.fonts)
            GShxFontSet::shutdown();
    }
}

// Without SHX fonts a text is drawn in the Qt font at its point size, on the bottom of its box. However many
// drawing units high the text is, its glyphs stand whole where the font puts them: the box places them and
// cuts neither their tops nor their ends.
TEST(RendererTest, QtFontTextStandsWholeOnItsBox)
{
    struct Case
    {
        double height;
        double width; // of the box, in text heights
    } cases[] = {{0.25, 3.0}, {2.5, 3.0}, {2500.0, 3.0}, {2.5, 1.0}};
    const double pixels = 62.5; // every text as high on the screen
    const QString s = QStringLiteral("HIH");
    scenetest::app();
    for (const Case& c : cases) {
        GCadModel model;
        ModelBuilder(model).onLayer("0").text(s, 0, 0, c.height, c.width * c.height);
        GScene scene;
        scene.buildByEntityColour(&model);
        GSceneCamera cam;
        aim(cam, 400, 200, c.height / pixels, 1.5 * c.height, 0.5 * c.height);
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QFont font;
        {
            QPainter painter(&image);
            font = painter.font();
            drawScene(&scene, contextFor(&painter, cam));
        }
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFFu) != 0)
                    ink |= QRect(x, y, 1, 1);
        if (ink.isEmpty()) {
            ADD_FAILURE() << "no ink for a text " << c.height << " high";
            continue;
        }
        // The ink of the same font as high as the text is on the screen, on the box's bottom left.
        font.setPointSizeF(pixels * 0.75);
        const QFontMetricsF metrics(font, &image);
        const Point2d corner = cam.worldToScreen(Point2d(0, 0));
        const double baseline = corner.y - metrics.descent();
        const QRectF glyphs = metrics.tightBoundingRect(s).translated(corner.x, baseline);
        EXPECT_NEAR(ink.top(), glyphs.top(), 2.0) << c.height << " " << c.width;
        EXPECT_NEAR(ink.bottom() + 1, glyphs.bottom(), 2.0) << c.height << " " << c.width;
        EXPECT_NEAR(ink.right() + 1, glyphs.right(), 2.0) << c.height << " " << c.width;
    }
}

TEST(RendererTest, ShxFunctorsTurnAndPlaceStrokes)
{
    QVector<QLineF> lines;
    BuildShxLines build(&lines, 10, -20, M_PI / 2);
    build.drawLine(0, 0, 1, 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(sameLine(lines[0], QLineF(10, -20, 10, -21), 1e-12));

    RecordingDevice device;
    QPainter p(&device);
    DrawShxLine draw(&p, 10, -20);
    draw.drawLine(1, 2, 3, 4);
    p.end();
    ASSERT_EQ(device.allLines().size(), 1);
    EXPECT_TRUE(sameLine(device.allLines()[0], QLineF(11, -22, 13, -24)));
}

TEST(RendererTest, PenPriorityHighlightCheckedKey)
{
    struct Case
    {
        bool flag, highlighted, checked;
        int colour;
    } cases[] = {
        {true, true, true, 0x0000FF},  {true, true, false, 0x0000FF}, {false, true, false, 0xABCDEF},
        {false, true, true, 0x666666}, {true, false, true, 0x666666}, {true, false, false, 0xABCDEF},
    };
    for (const Case& c : cases) {
        GEdoStyle key;
        key.color = 0xABCDEF;
        key.highlighted = c.highlighted;
        key.checked = c.checked;
        GEdoSceneNode node(key);
        EXPECT_EQ(GEdoSceneNodeRenderer::penColour(&node, c.flag), c.colour)
            << c.flag << c.highlighted << c.checked;
    }
}

TEST(RendererTest, PenWidthStyleAndColourReachThePainter)
{
    GCadModel model;
    ICadEdo* e = ModelBuilder(model).onLayer("0").colour(0x112233).line(0, 0, 10, 0);
    e->setLineType(1);
    GScene scene;
    scene.buildByEntityColour(&model);
    for (double s : {0.5, 2.7}) {
        GSceneCamera cam;
        aim(cam, 100, 100, s, 5, 0);
        const auto device = recordScene(scene, cam);
        const QVector<PaintCall> calls = device->callsOf(PaintCall::Lines);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].pen.color(), QColor(0x11, 0x22, 0x33));
        EXPECT_EQ(calls[0].pen.width(), s < 1 ? 0 : 2);
        EXPECT_EQ(calls[0].pen.style(), Qt::DashLine);
    }
}

TEST(RendererTest, DifferenceOutlinePens)
{
    // The painter twin: blue only when selected and asked for, nothing once checked. The GL twin: blue
    // whenever selected, checked items too.
    GDifferItems items(0, 0, 1);
    IDifferItem* item = items.createItem();
    items.addItem(item);
    GDifferPolygonSceneNode node({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, item);
    GSceneCamera cam;
    aim(cam, 100, 100, 0.25, 5, 5);
    struct Case
    {
        bool selectionFlag, selected, checked;
        QColor painter, gl; // invalid: nothing drawn
    } cases[] = {
        {true, true, false, QColor(0, 0, 255), QColor(0, 0, 255)},
        {false, true, false, QColor(Qt::white), QColor(0, 0, 255)},
        {true, false, false, QColor(Qt::white), QColor(Qt::white)},
        {true, true, true, QColor(), QColor(0, 0, 255)},
        {false, false, true, QColor(), QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        item->setSelected(c.selected);
        item->setChecked(c.checked);
        GDifferPolygonSceneNodeRenderer painter(&node);
        GDifferPolygonSceneNodeGLRenderer gl(&node);
        const std::pair<GSceneNodeRenderer*, QColor> twins[] = {{&painter, c.painter}, {&gl, c.gl}};
        for (const auto& [renderer, colour] : twins) {
            RecordingDevice device(100, 100);
            {
                QPainter p(&device);
                GRenderContext ctx = contextFor(&p, cam);
                ctx.selection = c.selectionFlag;
                renderer->draw(ctx);
            }
            const QVector<PaintCall> calls = device.callsOf(PaintCall::Lines);
            ASSERT_EQ(calls.size(), colour.isValid() ? 1 : 0)
                << c.selectionFlag << c.selected << c.checked << (renderer == &gl ? " GL" : " painter");
            if (calls.isEmpty())
                continue;
            EXPECT_EQ(calls[0].lines.size(), 4);
            EXPECT_EQ(calls[0].pen.color(), colour);
            EXPECT_EQ(calls[0].pen.style(), Qt::DashLine);
            EXPECT_DOUBLE_EQ(calls[0].pen.widthF(), 0.25);
        }
    }
}

TEST(RendererTest, HatchesSolidPatternAndSmall)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0").colour(0x00FF00);
    b.hatch({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    b.hatch({{20, 0}, {20.5, 0}, {20.5, 0.5}, {20, 0.5}}, true);
    ICadEdo* pattern = b.hatch({{0, 20}, {10, 20}, {10, 30}, {0, 30}}, false);
    dynamic_cast<ICadHatchEdo*>(pattern)->getAuxList().push_back(HarlDiffer::CurveSegment(0, 20, 10, 30));
    GScene scene;
    scene.buildByEntityColour(&model);
    ASSERT_EQ(scene.nodes1.size(), 2u);
    GSceneCamera cam;
    aim(cam, 400, 400, 1.0, 10, 10);
    RecordingDevice device(400, 400);
    {
        QPainter p(&device);
        drawScene(&scene, contextFor(&p, cam));
        EXPECT_EQ(p.brush().style(), Qt::NoBrush) << "the fill brush does not leak";
    }
    const QVector<PaintCall> polygons = device.callsOf(PaintCall::Polygon);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].brush.color(), QColor(0, 255, 0));
    EXPECT_EQ(polygons[0].polygon.boundingRect(), QRectF(0, -10, 10, 10));
    QVector<QLineF> lines = device.allLines();
    ASSERT_EQ(lines.size(), 2);
    // The small hatch (area 0.25) becomes its diagonal; the pattern hatch its pattern line.
    bool diagonal = false, patternLine = false;
    for (const QLineF& l : lines) {
        diagonal |= sameLine(l, QLineF(20, 0, 20.5, -0.5));
        patternLine |= sameLine(l, QLineF(0, -20, 10, -30));
    }
    EXPECT_TRUE(diagonal);
    EXPECT_TRUE(patternLine);
}

// A solid hatch of a square with a square island holding a smaller square: the even-odd rule over all
// loops leaves the island open and fills the square inside it again, whichever way each loop runs.
TEST(RendererTest, SolidHatchLeavesItsIslandsOpen)
{
    scenetest::app();
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0").colour(0x00FF00);
    auto* hatch = dynamic_cast<ICadHatchEdo*>(b.hatch({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true));
    ASSERT_NE(hatch, nullptr);
    hatch->getLoops()->push_back(new HarlDiffer::Loop{{30, 30}, {30, 70}, {70, 70}, {70, 30}});
    hatch->getLoops()->push_back(new HarlDiffer::Loop{{45, 45}, {55, 45}, {55, 55}, {45, 55}, {45, 45}});
    b.hatch({{120, 0}, {160, 0}, {160, 40}, {120, 40}}, true); // one loop: filled whole
    // In normal form one island is bridged into the outer loop: one loop, its hole open as well.
    auto* bridged = dynamic_cast<ICadHatchEdo*>(b.hatch({{170, 0}, {230, 0}, {230, 60}, {170, 60}}, true));
    bridged->getLoops()->push_back(new HarlDiffer::Loop{{190, 20}, {210, 20}, {210, 40}, {190, 40}});
    bridged->normalize();
    ASSERT_EQ(bridged->getLoops()->size(), 1u);

    GScene scene;
    scene.buildByEntityColour(&model);
    GSceneCamera cam;
    cam.setViewSize(480, 200);
    cam.zoomToBox(Box2d(-5, -5, 235, 105));
    QImage image(480, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        drawSceneInView(&scene, &cam, &painter, 0);
    }
    const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!shots.isEmpty())
        image.save(shots + QStringLiteral("/solid-hatch-with-island.png"));
    auto colourAt = [&](double x, double y) {
        const Point2d s = cam.worldToScreen(Point2d(x, y));
        return image.pixel(int(s.x), int(s.y)) & 0xFFFFFFu;
    };
    const struct
    {
        double x, y;
        unsigned colour;
    } cases[] = {
        {15, 15, 0x00FF00u},  {85, 50, 0x00FF00u},  // between the boundary and the island
        {37, 37, 0x000000u},  {62, 50, 0x000000u},  // the island
        {50, 50, 0x00FF00u},                        // the square inside the island
        {140, 20, 0x00FF00u}, {110, 20, 0x000000u}, // the hatch of one loop, and outside both
        {180, 30, 0x00FF00u}, {200, 30, 0x000000u}, // the bridged hatch and its hole
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourAt(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(RendererTest, NonFiniteCoordinatesNeverReachThePainter)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    b.line(0, 0, 10, 10);
    b.line(nan, 0, 10, 10);
    b.line(0, inf, 10, 10);
    b.circle(nan, 0, 5);
    b.arc(0, 0, 5, nan, 90);
    b.hatch({{0, 0}, {inf, 0}, {1, 1}}, true);
    b.text("X", nan, 0, 5, 5);
    GScene scene;
    scene.buildByEntityColour(&model);
    GSceneCamera cam;
    aim(cam, 100, 100, 0.1, 5, 5);
    const auto device = recordScene(scene, cam);
    int drawn = 0;
    for (const PaintCall& c : device->calls()) {
        for (const QLineF& l : c.lines) {
            EXPECT_TRUE(std::isfinite(l.x1()) && std::isfinite(l.y1()) && std::isfinite(l.x2()) &&
                        std::isfinite(l.y2()));
            ++drawn;
        }
        for (const QPointF& pt : c.polygon)
            EXPECT_TRUE(std::isfinite(pt.x()) && std::isfinite(pt.y()));
    }
    EXPECT_EQ(drawn, 1);
}

TEST(RendererTest, ChunksDrawOnlyWhatIsVisible)
{
    // A 100 x 100 grid of short lines.
    QVector<QLineF> grid;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j)
            grid.append(QLineF(i * 10, j * 10, i * 10 + 5, j * 10));
    }
    GLineChunks chunks;
    chunks.build(QVector<QLineF>(grid));
    EXPECT_EQ(chunks.lines().size(), 10000);
    EXPECT_GT(chunks.chunkCount(), 10);

    RecordingDevice device;
    {
        QPainter p(&device);
        chunks.draw(&p, QRectF(-10, -10, 2000, 2000));
    }
    // All visible: one call with every line.
    ASSERT_EQ(device.callsOf(PaintCall::Lines).size(), 1);
    EXPECT_EQ(device.allLines().size(), 10000);

    device.clear();
    const QRectF window(200, 200, 100, 100);
    {
        QPainter p(&device);
        chunks.draw(&p, window);
    }
    const QVector<QLineF> drawn = device.allLines();
    EXPECT_LT(drawn.size(), 2500);
    // Every line that meets the window is among those drawn.
    int inside = 0;
    for (const QLineF& l : grid) {
        if (l.x2() >= window.left() && l.x1() <= window.right() && l.y1() >= window.top() &&
            l.y1() <= window.bottom()) {
            ++inside;
            EXPECT_TRUE(drawn.contains(l));
        }
    }
    EXPECT_GT(inside, 100);
}

TEST(RendererTest, GroupTransformIsExactAndCullingUsesModelCoordinates)
{
    // Model 2 drawn with offset (100.5, 50.25) and scale 2: its line from (0, 0) to (10, 0) lands on the
    // world line (100.5, 50.25) - (120.5, 50.25).
    GCadModel m1, m2;
    ModelBuilder(m1).onLayer("0").line(0, 0, 10, 0);
    ModelBuilder(m2).onLayer("0").line(0, 0, 10, 0);
    m2.setOffsetScale(Point2d(100.5, 50.25), 2.0);
    GScene scene;
    scene.buildTwoModels(&m1, &m2);
    GSceneCamera cam;
    aim(cam, 200, 200, 0.1, 110.5, 50.25); // world 100.5 .. 120.5 across the view
    const auto device = recordScene(scene, cam);
    const QVector<PaintCall> calls = device->callsOf(PaintCall::Lines);
    // Model 1's line is off screen and culled; model 2's is drawn.
    ASSERT_EQ(calls.size(), 1);
    const QLineF onScreen = calls[0].transform.map(calls[0].lines[0]);
    const Point2d a = cam.worldToScreen(Point2d(100.5, 50.25));
    const Point2d b = cam.worldToScreen(Point2d(120.5, 50.25));
    EXPECT_TRUE(sameLine(onScreen, QLineF(a.x, a.y, b.x, b.y), 1e-6));
}

TEST(RendererTest, MappedVisibleRectangle)
{
    const QRectF r = mapVisibleRectToGroup(QRectF(100, -60, 20, 10), 100, 50, 2);
    EXPECT_EQ(r, QRectF(0, -5, 10, 5));
    EXPECT_EQ(mapVisibleRectToGroup(QRectF(0, 0, 10, 10), 0, 0, -1), QRectF(-10, -10, 10, 10));
    EXPECT_TRUE(mapVisibleRectToGroup(QRectF(0, 0, 1, 1), 0, 0, 0).isNull());
}

TEST(RendererTest, TempNodeRendererLivesForOneDraw)
{
    GScene scene;
    GCadPolygonEdo poly;
    *poly.getPoints() = {{0, 0}, {10, 0}, {10, 10}};
    scene.setTempEntity(&poly);
    GSceneCamera cam;
    aim(cam, 100, 100, 0.5, 5, 5);
    RecordingDevice device(100, 100);
    {
        QPainter p(&device);
        drawScene(&scene, contextFor(&p, cam));
        poly.getPoints()->push_back(Point2d(0, 10));
        drawScene(&scene, contextFor(&p, cam));
    }
    const QVector<PaintCall> calls = device.callsOf(PaintCall::Polyline);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].polygon.size(), 4);
    EXPECT_EQ(calls[1].polygon.size(), 5);
}

TEST(RendererTest, FarOutShortLinesBecomeTheirEndPixels)
{
    // Short lines (0.2 to 1.4 pixels at the far zoom) over a 200 x 200 pixel field, some longer ones
    // among them.
    QVector<QLineF> lines;
    for (int i = 0; i < 4000; ++i) {
        const double x = (i * 7919 % 1990) / 10.0, y = (i * 104729 % 1990) / 10.0;
        const double len = 0.2 + (i % 7) * 0.2;
        lines.append(QLineF(x, y, x + len * ((i % 3) - 1), y + len * ((i % 5) - 2) / 2.0));
    }
    GLineChunks chunks;
    chunks.build(QVector<QLineF>(lines));

    auto render = [&](double pixelSize) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(QPen(Qt::white, 0));
        chunks.draw(&p, QRectF(0, 0, 200, 200), pixelSize);
        return image;
    };
    const QImage exact = render(0.0);
    const QImage points = render(1.0);
    // The point kept for a pixel cell may sit one pixel beside the pixel its line would light, and the
    // cells are not aligned with the pixels: within two pixels.
    auto litNear = [](const QImage& image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) != qRgb(0, 0, 0))
                    return true;
            }
        }
        return false;
    };
    int litExact = 0, litPoints = 0, stray = 0, missed = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool e = exact.pixel(x, y) != qRgb(0, 0, 0), pt = points.pixel(x, y) != qRgb(0, 0, 0);
            litExact += e;
            litPoints += pt;
            stray += pt && !litNear(exact, x, y);
            missed += e && !litNear(points, x, y);
        }
    }
    EXPECT_GT(litExact, 2000);
    // A line far below a pixel may light nothing when drawn as a line; its end point still shows.
    EXPECT_LE(stray, litPoints / 100);
    EXPECT_EQ(missed, 0);
    EXPECT_GT(litPoints, litExact / 3);

    // Recorded: points at the far zoom, lines close up.
    RecordingDevice device(200, 200);
    {
        QPainter p(&device);
        chunks.draw(&p, QRectF(0, 0, 200, 200), 1.0);
    }
    EXPECT_TRUE(device.callsOf(PaintCall::Lines).isEmpty());
    EXPECT_FALSE(device.callsOf(PaintCall::Points).isEmpty());
    device.clear();
    {
        QPainter p(&device);
        chunks.draw(&p, QRectF(0, 0, 200, 200), 0.25);
    }
    EXPECT_TRUE(device.callsOf(PaintCall::Points).isEmpty());
    EXPECT_EQ(device.allLines().size(), 4000);
}
