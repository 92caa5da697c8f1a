// Circles and arcs through the scene services of the compare views (one drawing side by side, two
// overlaid) into an image: round at every zoom, their chords fitted to the frame's scale.
#include "SceneTestSupport.h"

#include "scene/DrawScene.h"
#include "scene/GCombineSceneService.h"
#include "scene/GCurveChunks.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeGLRenderer.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "scene/GSceneService.h"

#include "EntityGeometry.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using HarlDiffer::Point2d;
using scenetest::ModelBuilder;
using scenetest::RecordingDevice;

namespace {

constexpr QRgb kCurveBackground = 0xFF000000u;
constexpr int kCurveView = 400;

// A pixel other than the background within `reach` pixels of (x, y).
bool litNearCurve(const QImage& image, double x, double y, int reach = 1)
{
    const int px = int(std::floor(x)), py = int(std::floor(y));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (image.valid(px + dx, py + dy) && image.pixel(px + dx, py + dy) != kCurveBackground)
                return true;
        }
    }
    return false;
}

// The two services the compare views draw drawings with: one drawing (each view of the side-by-side
// pair), and two drawings overlaid.
std::unique_ptr<ISceneService> curveServiceOf(bool overlay, GCadModel* model)
{
    if (overlay) {
        auto service = std::make_unique<GCombineSceneService>();
        service->setModels(model, nullptr);
        return service;
    }
    auto service = std::make_unique<GSceneService>(false);
    service->setModel(model);
    return service;
}

QImage drawnCurves(ISceneService& service, const QString& pngName)
{
    QImage image(kCurveView, kCurveView, QImage::Format_RGB32);
    image.fill(kCurveBackground);
    {
        QPainter p(&image);
        service.draw(&p);
    }
    const QByteArray dir = qgetenv("CONTRAVA_SCENE_PNG_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(pngName));
    return image;
}

struct CurveZoomCase
{
    const char* name;
    double pixelsPerUnit; // the radius of 100 is this many hundred pixels
    Point2d centre;       // world point at the middle of the view
    // World points of the curve to look at, each with the point a little inside the curve (the
    // polygon of too few chords passes there).
    std::function<std::vector<std::pair<Point2d, Point2d>>()> points;
};

// The circle of radius 100 about the origin, and the arc from -30 to 60 degrees on it.
void addTestCurves(GCadModel& model, bool arc)
{
    if (arc)
        ModelBuilder(model).onLayer("0").arc(0, 0, 100, 330, 60);
    else
        ModelBuilder(model).onLayer("0").circle(0, 0, 100);
}

std::pair<Point2d, Point2d> curvePointAndInside(double degrees, double inside)
{
    const double a = degrees * M_PI / 180.0;
    return {Point2d(100 * std::cos(a), 100 * std::sin(a)),
            Point2d((100 - inside) * std::cos(a), (100 - inside) * std::sin(a))};
}

} // namespace

// Seen whole (150 pixels across its radius) and seen closely (20000 pixels), the curve's pixels lie on the
// true circle, between the points a fixed polygon would have, and not on the polygon's chords.
TEST(CurveDrawingTest, CurvesAreRoundAtEveryZoomInEveryCompareView)
{
    scenetest::app();
    const CurveZoomCase zooms[] = {
        {"whole", 1.5, Point2d(0, 0),
         [] {
             // Every 10 degrees from -25 to 55: the midpoints of 12-gon and 20-degree chords among them;
             // 3 pixels (2 units) inside lies within a 12-gon's chord.
             std::vector<std::pair<Point2d, Point2d>> out;
             for (double d = -25; d <= 55; d += 10)
                 out.push_back(curvePointAndInside(d, 2.0));
             return out;
         }},
        {"close", 200.0, Point2d(100, 0),
         [] {
             // Rows 50 pixels apart across the view near 0 degrees; 5 pixels inside.
             std::vector<std::pair<Point2d, Point2d>> out;
             for (double y = -0.75; y <= 0.75; y += 0.25) {
                 const double x = std::sqrt(100.0 * 100.0 - y * y);
                 out.push_back({Point2d(x, y), Point2d(x - 0.025, y)});
             }
             return out;
         }},
    };
    for (bool overlay : {false, true}) {
        for (bool arc : {false, true}) {
            for (const CurveZoomCase& z : zooms) {
                GCadModel model;
                addTestCurves(model, arc);
                auto service = curveServiceOf(overlay, &model);
                ISceneCamera* cam = service->getCamera();
                cam->setViewSize(kCurveView, kCurveView);
                cam->zoomToBox(
                    HarlDiffer::Box2d(z.centre.x - 1, z.centre.y - 1, z.centre.x + 1, z.centre.y + 1));
                cam->zoomAt(1.0 / (z.pixelsPerUnit * cam->getScale()), z.centre.x, z.centre.y);
                const QString name = QStringLiteral("curve_%1_%2_%3.png")
                                         .arg(overlay ? "overlay" : "single", arc ? "arc" : "circle", z.name);
                const QImage image = drawnCurves(*service, name);
                for (const auto& [on, inside] : z.points()) {
                    const Point2d s = cam->worldToScreen(on);
                    const Point2d t = cam->worldToScreen(inside);
                    EXPECT_TRUE(litNearCurve(image, s.x, s.y))
                        << name.toStdString() << " at " << on.x << ", " << on.y;
                    EXPECT_FALSE(litNearCurve(image, t.x, t.y, 0))
                        << name.toStdString() << " inside " << inside.x << ", " << inside.y;
                }
            }
        }
    }
}

// An arc's chords run counter-clockwise from its exact start point to its exact end point on the circle,
// across 0 degrees when the end angle is the smaller; finer at a finer pixel.
TEST(CurveDrawingTest, ArcChordsRunFromStartToEndOnTheCircle)
{
    const struct
    {
        double start, end, sweep;
    } cases[] = {{0, 90, 90}, {5, 15, 10}, {330, 30, 60}, {0, 360, 360}, {-30, 60, 90}};
    for (const auto& c : cases) {
        GCadModel model;
        ModelBuilder(model).onLayer("0").arc(3, 4, 10, c.start, c.end);
        GScene scene;
        scene.buildByEntityColour(&model);
        ASSERT_EQ(scene.nodes1.size(), 1u);
        GEdoSceneNodeRenderer r(scene.nodes1[0]);
        r.buildGeometry();
        EXPECT_TRUE(r.lines().isEmpty());
        int previous = 0;
        for (double pixel : {1.0, 0.1, 0.001}) {
            const QVector<QLineF> chords = r.curves().chords(pixel);
            ASSERT_FALSE(chords.isEmpty());
            const double a0 = c.start * M_PI / 180.0, a1 = c.end * M_PI / 180.0;
            EXPECT_NEAR(chords.first().x1(), 3 + 10 * std::cos(a0), 1e-9) << c.start;
            EXPECT_NEAR(chords.first().y1(), -4 - 10 * std::sin(a0), 1e-9) << c.start;
            EXPECT_NEAR(chords.last().x2(), 3 + 10 * std::cos(a1), 1e-9) << c.end;
            EXPECT_NEAR(chords.last().y2(), -4 - 10 * std::sin(a1), 1e-9) << c.end;
            double turned = 0.0;
            for (int i = 0; i < chords.size(); ++i) {
                const QLineF& l = chords[i];
                EXPECT_NEAR(std::hypot(l.x2() - 3, l.y2() + 4), 10.0, 1e-9);
                if (i > 0)
                    EXPECT_EQ(l.p1(), chords[i - 1].p2());
                const double from = std::atan2(-(l.y1() + 4), l.x1() - 3);
                const double to = std::atan2(-(l.y2() + 4), l.x2() - 3);
                const double step = std::remainder(to - from, 2 * M_PI);
                EXPECT_GT(step, 0.0);
                turned += step;
                // Within a quarter pixel of the arc.
                const double sagitta = 10.0 * (1 - std::cos(step / 2));
                EXPECT_LE(sagitta, 0.25 * pixel + 1e-12);
            }
            EXPECT_NEAR(turned * 180.0 / M_PI, c.sweep, 1e-6);
            EXPECT_GE(chords.size(), previous);
            previous = chords.size();
        }
    }
}

// Seen so closely that one circle of many is 10000 pixels across its radius, that circle gets the chords
// that keep it round, and only the curves that meet the view get chords.
TEST(CurveDrawingTest, CloseFramesMakeChordsOnlyForTheCurvesInView)
{
    scenetest::app();
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0");
    for (int i = 0; i < 1000; ++i)
        b.circle(300.0 * (i % 40), 300.0 * (i / 40), 100.0);
    GScene scene;
    scene.buildByEntityColour(&model);
    GSceneCamera cam;
    scenetest::aim(cam, kCurveView, kCurveView, 0.01, 100, 0); // the right edge of the first circle
    RecordingDevice device(kCurveView, kCurveView);
    {
        QPainter p(&device);
        drawScene(&scene, scenetest::contextFor(&p, cam));
    }
    const QVector<QLineF> lines = device.allLines();
    ASSERT_FALSE(lines.isEmpty());
    // One circle's chords, within a quarter pixel of it at this scale (or half of it, the zoom level's).
    EXPECT_GE(lines.size(), caddb::EntityGeometry::chordCount(2 * M_PI, 100.0, 0.01));
    EXPECT_LE(lines.size(), caddb::EntityGeometry::chordCount(2 * M_PI, 100.0, 0.01 / 2));
    for (const QLineF& l : lines)
        EXPECT_NEAR(std::hypot(l.x1(), l.y1()), 100.0, 1e-6);
}

// The GL twin holds the curves the painter renderer holds.
TEST(CurveDrawingTest, GLTwinHasThePainterTwinsCurves)
{
    GCadModel model;
    ModelBuilder b(model);
    b.onLayer("0").circle(5, 7, 2);
    b.arc(3, 4, 10, 330, 30);
    b.arc(3, 4, 10, 5, 15);
    GScene scene;
    scene.buildByEntityColour(&model);
    ASSERT_EQ(scene.nodes1.size(), 2u);
    for (GEdoSceneNode* node : scene.nodes1) {
        GEdoSceneNodeRenderer painter(node);
        GEdoSceneNodeGLRenderer gl(node);
        painter.buildGeometry();
        gl.buildGeometry();
        for (double pixel : {0.0, 0.5, 0.01})
            EXPECT_EQ(gl.curves().chords(pixel), painter.curves().chords(pixel)) << pixel;
    }
}
