// Polyline widths and line weights in the compare views: drawings written here, read by the importer and
// drawn through the single and the combined scene services into an image.
#include "DxfFixture.h"
#include "SceneTestSupport.h"

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "scene/GCombineSceneService.h"
#include "scene/GScene.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>

using HarlDiffer::Point2d;

namespace {

constexpr QRgb kBackground = 0xFF000000u;

QByteArray lwpolyline(std::initializer_list<std::array<double, 4>> vertices, const QByteArray& extra = {},
                      bool closed = false)
{
    QByteArray out = G(0, "LWPOLYLINE") + G(8, "0") + G(62, 7) + G(90, int(vertices.size())) +
                     G(70, closed ? 1 : 0) + extra;
    for (const auto& v : vertices)
        out += G(10, v[0]) + G(20, v[1]) + G(40, v[2]) + G(41, v[3]);
    return out;
}

// A wide band, a tapered polyline and a wide right-angled corner, framed so that the fit leaves them
// large.
QByteArray wideDrawing()
{
    return lwpolyline({{{0, 0, 2, 2}}, {{40, 0, 2, 2}}}) + lwpolyline({{{0, 20, 0, 6}}, {{40, 20, 0, 0}}}) +
           lwpolyline({{{60, 0, 4, 4}}, {{80, 0, 4, 4}}, {{80, 20, 0, 0}}}) + line(-5, -10, 90, -10) +
           line(-5, 30, 90, 30);
}

// The points a view must fill: inside the band but off its centre line, the wide end of the taper, and
// the mitred corner outside its bevel. The last is near the thin start of the taper, left thin.
const Point2d kFilled[] = {Point2d(20, 0.8), Point2d(38, 22.2), Point2d(81.5, -1.5)};
const Point2d kThin(2, 22.2);

bool importDrawing(const QTemporaryDir& dir, const QString& name, const QByteArray& content, GCadModel& model)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    f.close();
    GDwgFileImporter importer(f.fileName());
    return importer.importLayout(QString(), &model);
}

void setStates(ICadModel& model, int state)
{
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext())
        it->current()->setState(state);
}

template <class Service> QImage render(Service& service)
{
    ISceneCamera* cam = service.getCamera();
    cam->setViewSize(800, 600);
    cam->zoomToBox(service.getBoundingBox());
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    service.draw(&p);
    return image;
}

QRgb pixelAt(const QImage& image, ISceneCamera* cam, const Point2d& world)
{
    const Point2d s = cam->worldToScreen(world);
    return image.pixel(int(s.x), int(s.y)) | 0xFF000000u;
}

// How many pixels of the column through the world point are drawn within 20 pixels of it.
int thicknessAt(const QImage& image, ISceneCamera* cam, const Point2d& world)
{
    const Point2d s = cam->worldToScreen(world);
    int n = 0;
    for (int y = int(s.y) - 20; y <= int(s.y) + 20; ++y)
        n += image.valid(int(s.x), y) && image.pixel(int(s.x), y) != kBackground;
    return n;
}

} // namespace

TEST(WidthDrawingTest, WidePolylinesAreFilledInTheirStateColourSideBySideAndOverlaid)
{
    scenetest::app();
    QTemporaryDir dir;
    GCadModel model1, model2;
    ASSERT_TRUE(importDrawing(dir, QStringLiteral("wide.dxf"), dxfEntities(wideDrawing()), model1));
    ASSERT_TRUE(importDrawing(dir, QStringLiteral("wide2.dxf"), dxfEntities(wideDrawing()), model2));
    setStates(model1, EdoDeleted);
    setStates(model2, EdoChanged);
    const QRgb deleted = 0xFF000000u | QRgb(GScene::stateColour(EdoDeleted));
    const QRgb changed = 0xFF000000u | QRgb(GScene::stateColour(EdoChanged));

    // Side by side: each drawing in a view of its own.
    GSceneService side(true);
    side.setModel(&model1);
    const QImage sideImage = render(side);
    for (const Point2d& p : kFilled)
        EXPECT_EQ(pixelAt(sideImage, side.getCamera(), p), deleted) << p.x << ", " << p.y;
    EXPECT_EQ(pixelAt(sideImage, side.getCamera(), kThin), kBackground);

    // Overlaid: drawing 2 over drawing 1.
    GCombineSceneService overlay;
    overlay.setModels(&model1, &model2);
    const QImage overlayImage = render(overlay);
    for (const Point2d& p : kFilled)
        EXPECT_EQ(pixelAt(overlayImage, overlay.getCamera(), p), changed) << p.x << ", " << p.y;
    EXPECT_EQ(pixelAt(overlayImage, overlay.getCamera(), kThin), kBackground);
}

TEST(WidthDrawingTest, LineWeightsShowAsTheDrawingAsks)
{
    scenetest::app();
    QTemporaryDir dir;
    for (int display : {0, 1}) {
        DxfParts p;
        p.header = G(9, "$LWDISPLAY") + G(290, display);
        p.entities = line(0, 0, 100, 0, G(370, 200)) + line(0, 50, 100, 50);
        GCadModel model;
        ASSERT_TRUE(importDrawing(dir, QStringLiteral("weights%1.dxf").arg(display), dxf(p), model));
        EXPECT_EQ(model.getLineWeightDisplay(), display == 1);
        GSceneService side(true);
        side.setModel(&model);
        GCombineSceneService overlay;
        overlay.setModels(&model, nullptr);
        const int sideThickness = thicknessAt(render(side), side.getCamera(), Point2d(50, 0));
        const int overlayThickness = thicknessAt(render(overlay), overlay.getCamera(), Point2d(50, 0));
        const int thinLine = thicknessAt(render(side), side.getCamera(), Point2d(50, 50));
        EXPECT_LE(thinLine, 2) << "a line of the default weight stays thin";
        if (display == 1) {
            EXPECT_GE(sideThickness, 6);
            EXPECT_GE(overlayThickness, 6);
        } else {
            EXPECT_LE(sideThickness, 2);
            EXPECT_LE(overlayThickness, 2);
        }
    }
}

// The fit holds all of a wide polyline that is drawn: a band 10 wide along a line 40 long reaches 5 past
// its centre line on both sides, in the single and in the combined view.
TEST(WidthDrawingTest, FitHoldsTheWholeWidth)
{
    scenetest::app();
    QTemporaryDir dir;
    GCadModel model;
    ASSERT_TRUE(importDrawing(dir, QStringLiteral("band.dxf"),
                              dxfEntities(lwpolyline({{{0, 0, 10, 10}}, {{40, 0, 10, 10}}})), model));
    GSceneService side(true);
    side.setModel(&model);
    GCombineSceneService overlay;
    overlay.setModels(&model, nullptr);
    for (const HarlDiffer::Box2d& box : {side.getBoundingBox(), overlay.getBoundingBox()}) {
        EXPECT_LE(box.miny, -5.0 + 1e-9);
        EXPECT_GE(box.maxy, 5.0 - 1e-9);
        EXPECT_DOUBLE_EQ(box.minx, 0.0);
        EXPECT_DOUBLE_EQ(box.maxx, 40.0);
    }
}
