// Real drawings through the importer, the service and the camera into an image: pixels land where the
// camera says.
#include "SceneTestSupport.h"

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/GSceneCamera.h"
#include "scene/GSceneService.h"
#include "shx/GShxFontSet.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Format_RGB32 pixels read back with alpha FF, so the constant carries it too and can be compared
// with image.pixel() directly.
constexpr QRgb kBlackBackground = 0xFF000000u;

// The longest line of the model.
ICadLineEdo* longestLine(ICadModel& model)
{
    // Null stays the result when the model holds no line, so callers check it. Among equally long
    // lines the first one met wins, because the comparison is strict.
    ICadLineEdo* best = nullptr;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        auto* line = dynamic_cast<ICadLineEdo*>(it->current());
        if (line && (!best || line->getLength() > best->getLength()))
            best = line;
    }
    return best;
}

// Whether a pixel of the colour lies within one pixel of (x, y).
bool colourNear(const QImage& image, const Point2d& at, QRgb colour)
{
    // Floor and not a plain cast, which rounds towards zero: -0.4 belongs to pixel -1, not to
    // pixel 0.
    const int x = int(std::floor(at.x)), y = int(std::floor(at.y));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The bounds are tested first, since a point near the edge has neighbours outside the
            // image. The colour must match exactly; a blended pixel does not count.
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                return true;
        }
    }
    return false;
}

// Draws the service's scene into an 800 x 600 image, the view size the tests give their cameras,
// so that worldToScreen results are pixel positions in it.
QImage render(GSceneService& service, const QString& pngName)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(kBlackBackground);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved or returned.
        QPainter p(&image);
        service.draw(&p);
    }
    // Without this variable no file is written; with it, the pictures can be looked at after a
    // run.
    const QByteArray dir = qgetenv("CONTRAVA_SCENE_PNG_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(pngName));
    return image;
}

// Imports the corpus drawing afresh for each test, so a test may change the model, as the offset
// test does, without touching the others.
class SceneDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scenetest::app();
        path = scenetest::corpusFile(QStringLiteral("dxf/libdxf_qcad-example_R12.dxf"));
        // Both a skip and a failed ASSERT in SetUp keep the test body from running, so the bodies
        // use the model and the line without checking them again.
        if (path.isEmpty())
            GTEST_SKIP() << "the shared drawing corpus is absent";
        GDwgFileImporter importer(path);
        ASSERT_TRUE(importer.importLayout(QString(), &model));
        line = longestLine(model);
        ASSERT_NE(line, nullptr);
    }

    QString path;
    GCadModel model;
    // Points into the model above and is valid only as long as that entity is.
    ICadLineEdo* line = nullptr;
};

} // namespace

TEST_F(SceneDrawingTest, FittedDrawingLandsWhereTheCameraSays)
{
    GSceneService service(false);
    service.setModel(&model);
    ISceneCamera* cam = service.getCamera();
    cam->setViewSize(800, 600);
    cam->zoomToBox(service.getBoundingBox());
    const QImage image = render(service, QStringLiteral("scene_fit.png"));

    const Point2d mid = line->getStartPoint().MiddlePoint(line->getEndPoint());
    // The entity's colour has its alpha bits filled in to match what the image returns: 0xFF0000
    // is looked for as 0xFFFF0000.
    const QRgb colour = 0xFF000000u | QRgb(line->getColor());
    EXPECT_TRUE(colourNear(image, cam->worldToScreen(mid), colour));
    // The margins around the fitted box stay empty.
    for (const QPoint corner : {QPoint(2, 2), QPoint(797, 2), QPoint(2, 597), QPoint(797, 597)})
        EXPECT_EQ(image.pixel(corner), kBlackBackground);
    // Counts the pixels that differ from the background. More than 1000 of the 480000 must be
    // drawn, so one line landing in the right place is not enough to pass.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != kBlackBackground;
    }
    EXPECT_GT(drawn, 1000);
}

TEST_F(SceneDrawingTest, TextsInStrokeFonts)
{
    // The fonts are set up before the scene is drawn and released at the end. The checks in
    // between are EXPECTs, which do not leave the function, so a failure still reaches the
    // shutdown.
    GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR));
    GSceneService service(false);
    service.setModel(&model);
    ISceneCamera* cam = service.getCamera();
    cam->setViewSize(800, 600);
    cam->zoomToBox(service.getBoundingBox());
    const QImage image = render(service, QStringLiteral("scene_fit_shx.png"));
    int texts = 0;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        auto* text = dynamic_cast<ICadTextEdo*>(it->current());
        // The scale is in world units per pixel, so the quotient is the text height in pixels. A
        // height of 2.5 at scale 0.5 gives 5 pixels and is checked; at scale 1 it gives 2.5 and is
        // passed over.
        if (!text || text->getHeight() / cam->getScale() < 3.0)
            continue;
        // Some stroke lies inside the text's box on screen.
        const Box2d b = text->getBox();
        // World y grows upwards and screen y downwards, so the box's minx and maxy make the top
        // left corner on screen.
        const Point2d a = cam->worldToScreen(Point2d(b.minx, b.maxy));
        const Point2d c = cam->worldToScreen(Point2d(b.maxx, b.miny));
        bool lit = false;
        // Both loops end at the first lit pixel; parts of the box outside the image count as
        // unlit.
        for (int y = int(a.y); y <= int(c.y) && !lit; ++y) {
            for (int x = int(a.x); x <= int(c.x) && !lit; ++x)
                lit = image.valid(x, y) && image.pixel(x, y) != kBlackBackground;
        }
        EXPECT_TRUE(lit) << text->getText().toStdString();
        ++texts;
    }
    // Without this the test would pass when every text was too small and nothing had been checked.
    EXPECT_GE(texts, 1);
    GShxFontSet::shutdown();
}

TEST_F(SceneDrawingTest, OffsetAndScaledDrawingIsMappedAndNotCulled)
{
    // A drawing point p is expected at p * 2 + (100, 50) in the world: (10, 10) goes to (120, 70).
    model.setOffsetScale(Point2d(100, 50), 2.0);
    GSceneService service(false);
    service.setModel(&model);
    ISceneCamera* cam = service.getCamera();
    cam->setViewSize(800, 600);
    Box2d box = service.getBoundingBox();
    // The service's box is taken as being in the drawing's own coordinates, so the test maps both
    // corners itself before fitting the camera to them.
    box = Box2d(box.minx * 2 + 100, box.miny * 2 + 50, box.maxx * 2 + 100, box.maxy * 2 + 50);
    cam->zoomToBox(box);
    const Point2d mid = line->getStartPoint().MiddlePoint(line->getEndPoint());
    // The line's end points are unmapped as well, so the midpoint gets the same mapping before it
    // is given to the camera.
    const Point2d world(mid.x * 2 + 100, mid.y * 2 + 50);
    const QRgb colour = 0xFF000000u | QRgb(line->getColor());

    QImage image = render(service, QStringLiteral("scene_offset_fit.png"));
    EXPECT_TRUE(colourNear(image, cam->worldToScreen(world), colour));

    // Ten times closer around the mapped midpoint: most of the drawing is off screen, the line is not.
    cam->zoomAt(0.1, world.x, world.y);
    image = render(service, QStringLiteral("scene_offset_zoom.png"));
    // Asked for again after the zoom, because a screen position holds only for the camera state it
    // was computed with.
    const Point2d at = cam->worldToScreen(world);
    EXPECT_TRUE(colourNear(image, at, colour));
}

TEST(SceneHugeCoordinatesTest, DrawsWhereTheCameraSays)
{
    scenetest::app();
    const QString path = scenetest::corpusFile(QStringLiteral("bad/qcad_epsg3857_huge_coords.dxf"));
    if (path.isEmpty())
        GTEST_SKIP() << "the shared drawing corpus is absent";
    GCadModel model;
    GDwgFileImporter importer(path);
    ASSERT_TRUE(importer.importLayout(QString(), &model));
    ICadLineEdo* line = longestLine(model);
    ASSERT_NE(line, nullptr);
    GSceneService service(false);
    service.setModel(&model);
    ISceneCamera* cam = service.getCamera();
    cam->setViewSize(800, 600);
    const Box2d box = service.getBoundingBox();
    // Makes sure the drawing really is far from the origin. Near a million, neighbouring
    // single-precision floats are already 0.0625 apart, so coordinates narrowed to float would
    // visibly shift.
    ASSERT_GT(std::max(std::abs(box.maxx), std::abs(box.maxy)), 1.0e6);
    cam->zoomToBox(box);
    const Point2d mid = line->getStartPoint().MiddlePoint(line->getEndPoint());
    const QImage image = render(service, QStringLiteral("scene_huge.png"));
    EXPECT_TRUE(colourNear(image, cam->worldToScreen(mid), 0xFF000000u | QRgb(line->getColor())));
    EXPECT_EQ(image.pixel(2, 2), kBlackBackground);
}

// A text is drawn in its box: fitted to the scene's extents, every pixel of its glyphs lies within the
// text's box on screen, for every alignment and turn, descenders included, so the view shows it whole.
TEST(SceneTextBoxTest, FittedTextIsDrawnWithinItsBox)
{
    scenetest::app();
    GShxFontSet::init(QStringLiteral(CONTRAVA_FONT_DIR));
    for (const char* s : {"CENTRED TITLE", "jumpy gypsy"}) {
        // Radians: unturned, a slant and upside down. With two strings and nine alignments this
        // makes 54 drawings.
        for (double angle : {0.0, 0.5, 3.141592653589793}) {
            for (int h = -1; h <= 1; ++h) {
                for (int v = -1; v <= 1; ++v) {
                    // Names the string, angle and alignment in any failure message, since the same
                    // checks run for every combination.
                    SCOPED_TRACE(std::string(s) + " at " + std::to_string(angle) + ", alignment " +
                                 std::to_string(h) + " " + std::to_string(v));
                    GCadModel model;
                    auto* text = dynamic_cast<ICadTextEdo*>(model.getCreator()->createEdo(EdoText));
                    model.addEdo(text);
                    // getText and getPosition return references, so these assignments change the
                    // entity itself. The content, height, angle and position are in place before
                    // layoutTextBox is called.
                    text->getText() = QString::fromUtf8(s);
                    text->setHeight(10.0);
                    text->setAngle(angle);
                    text->getPosition() = Point2d(40, 30);
                    text->layoutTextBox(h, v);
                    GSceneService service(false);
                    service.setModel(&model);
                    ISceneCamera* cam = service.getCamera();
                    cam->setViewSize(800, 600);
                    cam->zoomToBox(service.getBoundingBox());
                    // Every combination saves under the same name, so when pictures are kept only
                    // the last one remains.
                    const QImage image = render(service, QStringLiteral("scene_text.png"));
                    const Box2d b = text->getBox();
                    const Point2d topLeft = cam->worldToScreen(Point2d(b.minx, b.maxy));
                    const Point2d bottomRight = cam->worldToScreen(Point2d(b.maxx, b.miny));
                    int lit = 0;
                    int outside = 0;
                    for (int y = 0; y < image.height(); ++y) {
                        for (int x = 0; x < image.width(); ++x) {
                            if (image.pixel(x, y) == kBlackBackground)
                                continue;
                            ++lit;
                            // The slack of 1.5 pixels allows for whole pixels against a fractional
                            // box edge. With the left edge at 100.0, a lit pixel at x = 99 is
                            // accepted and one at x = 98 counts as outside.
                            outside += x < topLeft.x - 1.5 || x > bottomRight.x + 1.5 ||
                                       y < topLeft.y - 1.5 || y > bottomRight.y + 1.5;
                        }
                    }
                    // An empty image would have nothing outside the box either, so enough lit
                    // pixels are required too.
                    EXPECT_GT(lit, 100);
                    EXPECT_EQ(outside, 0);
                }
            }
        }
    }
    // Each model and service is gone at the end of its pass, so no scene is left when the fonts
    // are released.
    GShxFontSet::shutdown();
}
